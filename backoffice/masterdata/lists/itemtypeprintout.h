#pragma once
// The banded printout of the income and expense types "收支类型表": on every page the report header line
// A1 (fetched afresh at each print), the title, "第n页，共N页", the print date and the column headings;
// one detail line per row of the list in its current order.

#include "platform/report/report.h"

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

// A1 of the report-header row of `baobiao`; empty when there is none.
QString ReadReportHeaderLine(Platform::AppServer* server);

class ItemTypePrintout {
public:
    explicit ItemTypePrintout(const Platform::ClientDataSet* list);

    Platform::Report& Report() { return m_report; }
    // Lays the pages out under the header line; the page-count label learns the count from a first
    // pass. Returns the page count, 0 when the layout failed.
    int Prepare(const QString& headerLine);

private:
    Platform::Report m_report;
};

} // namespace Kavrel
