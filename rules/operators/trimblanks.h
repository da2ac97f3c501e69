#pragma once

#include <QString>

namespace Rules {

// Drops leading and trailing blanks and control characters (every code below or equal to a blank),
// the way typed names and passwords are cleaned before they are compared.
QString TrimBlanks(const QString& text);

} // namespace Rules
