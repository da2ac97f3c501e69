/*
 * Lists the names of the installed printers, as Qt's print support reports them.
 */
#include "platform/device/printerlist.h"

#include <QPrinterInfo>

namespace Platform {

QStringList InstalledPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

} // namespace Platform
