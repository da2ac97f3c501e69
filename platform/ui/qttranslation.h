#pragma once
// Qt's own dialogs (print, page set-up, file, colour and font choosers, the buttons of message boxes)
// speak the shop's language: Qt's Simplified Chinese translation is loaded at start. Debian ships it in
// qt6-translations-l10n; without it those dialogs stay in Qt's English and everything else works as before.

#include <QString>

class QTranslator;

namespace Platform {

// Installs Qt's zh_CN translation (the catalogue "qtbase", read from Qt's translations folder, or from
// `folder` when given) into the application and returns it (a child of the application); nullptr when it
// is not installed there. Call once after the application object exists.
QTranslator* installQtTranslation(const QString& folder = QString());

} // namespace Platform
