#pragma once
// Unit Rihuizhong: TForm59, the period summaries (日销售汇总, 月进货汇总, 品牌汇总, ...): one of ten
// summaries over a range of days, computed by the summary procedures, shown read-only and printed as a
// cross-tab. The mode comes from FormModeTag once, at creation, and stays in the caption; several
// windows of the class, one per caption, each act on their own mode only.

#include "backoffice/inquiries/core/periodsummary.h"
#include "backoffice/listwindows/rangelistwindow.h"

class QLabel;

namespace Kavrel {

class TForm59 : public RangeListWindow {
    Q_OBJECT
public:
    TForm59();

    QLabel* Label1;                          // 至
    Platform::ClientDataSet* ClientDataSet1; // the procedure's rows

    const PeriodSummaryMode& Mode() const { return m_mode; }

public slots:
    void SpeedButton4Click() override; // 查询

private:
    TForm59(const PeriodSummaryMode& mode);
    const PeriodSummaryMode& m_mode;
};

// Form59: the period summary most recently opened while it is open, else null.
TForm59* Form59();

} // namespace Kavrel
