#pragma once
// Prepared pages onto paper, PDF and pictures.

#include "platform/report/preparedreport.h"

#include <QImage>

class QPrinter;

namespace Platform {

bool exportPdf(const PreparedReport& report, const QString& path, QString* error = nullptr);
// Paints the pages onto a printer that is ready to print (its page range applies when it has one).
void printPages(const PreparedReport& report, QPrinter& printer);
QImage renderPage(const PreparedReport& report, int page, double dpi = kReportDpi);
// The paper of the report as a printer layout without margins, so that pages are painted from the
// paper's corner.
QPageLayout paperLayout(const ReportPageSetup& page);

} // namespace Platform
