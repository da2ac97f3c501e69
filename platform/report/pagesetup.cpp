/*
 * Edits a design's page layout through a temporary QPrinter: the layout is copied in, the dialog
 * changes it, and only an accepted dialog copies it back.
 */
#include "platform/report/pagesetup.h"

#include "platform/report/reportdesign.h"
#include "platform/ui/messagebox.h"

#include <QPageSetupDialog>
#include <QPrinter>

namespace Platform {

bool runPageSetupDialog(ReportPageSetup* page, QWidget* parent) {
    QPrinter printer;
    printer.setPageLayout(page->pageLayout());
    QPageSetupDialog dialog(&printer, parent);
    if (execDialog(dialog) != QDialog::Accepted)
        return false;
    page->setPageLayout(printer.pageLayout());
    return true;
}

} // namespace Platform
