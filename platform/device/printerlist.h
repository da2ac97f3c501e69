#pragma once
// The printers the system has installed (the print dialogs' list).

#include <QStringList>

namespace Platform {

QStringList InstalledPrinters();

} // namespace Platform
