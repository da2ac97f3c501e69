#include "platform/report/pagesetup.h"

#include "platform/report/reportdesign.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace Platform {

bool runPageSetupDialog(ReportPageSetup* page, QWidget* parent) {
    QPrinter printer;
    printer.setPageLayout(page->pageLayout());
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    page->setPageLayout(printer.pageLayout());
    return true;
}

} // namespace Platform
