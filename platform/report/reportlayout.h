#pragma once
// Lays a design out into pages: bands repeat over their data sets, break onto new pages, cross-tabs
// flow down and then across pages. The page count is filled in once every page exists.

#include "platform/report/preparedreport.h"
#include "platform/report/reportdatasource.h"

#include <QHash>
#include <functional>

namespace Platform {

struct ReportCallbacks {
    // The value of a report variable; an invalid QVariant when the caller has none.
    std::function<QVariant(const QString& name)> getValue;
    // Runs for each object just before it prints; it may change the object (text, visibility) or fill
    // a cross-tab's data.
    std::function<void(ReportObject& object)> beforePrint;
};

// Data sets by name; names compare without regard to case.
using ReportDataSets = QHash<QString, const ReportDataSource*>;

// A design without bands gives no pages. A design with bands gives at least one page, whatever the
// data: its title, page header and page footer print even when every data set is empty.
PreparedReport layoutReport(const ReportDesign& design, const ReportDataSets& dataSets,
                            const ReportCallbacks& callbacks);

} // namespace Platform
