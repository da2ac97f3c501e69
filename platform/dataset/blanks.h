#pragma once
// What a blank is, and the trims built on it: one rule for the clients, which store names and codes
// trimmed, the postings, which look them up trimmed, and the server, which stores no trailing blanks.

#include <QString>

namespace Platform {

// A space of any width (the full-width "　" of a Chinese input method too) or a control character.
bool IsBlank(QChar c);

// Without blanks at either end: a name, a code or a password as typed is kept and looked up so.
QString TrimBlanks(const QString& text);

// Without blanks at its end: a text as a column stores it.
QString TrimTrailingBlanks(const QString& text);

} // namespace Platform
