#pragma once
// ReportHeaderFooter as printouts read it: the header lines A1, A2 and footer lines A3, A4 of the one
// `baobiao` row, fetched afresh for each print so that a line just set in 表头表尾设置 prints at once.

#include <QStringList>

namespace Platform {
class AppServer;
}

namespace Kavrel {

// Always four texts, A1 to A4; empty ones when the row is missing.
QStringList ReadReportHeaderFooter(Platform::AppServer* server);

} // namespace Kavrel
