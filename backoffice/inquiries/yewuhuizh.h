#pragma once
// Unit Yewuhuizh: TForm63, the goods sales summaries (业务员商品销售汇总, 客户商品销售汇总, 客户销售汇总):
// the summary rows of a range of days in the upper grid, the bill lines behind them in the lower grid and
// four totals in the status bar, all from the procedure yewukehu. The mode comes from FormModeTag once,
// at creation, and stays in the caption; each window acts on its own mode only.

#include "backoffice/inquiries/core/goodssummary.h"
#include "backoffice/listwindows/rangelistwindow.h"

class QLabel;
class QSplitter;
class QStatusBar;

namespace Platform {
class DropDownComboBox;
}

namespace Kavrel {

class TForm63 : public RangeListWindow {
    Q_OBJECT
public:
    TForm63();

    QLabel* Label4;                        // 业务员, 客户
    Platform::DropDownComboBox* ComboBox1; // salesman
    QLineEdit* Edit2;                      // customer
    Platform::DBGrid* DBGrid3;             // the customer box's drop-down list
    QLabel* Label2;                        // 至
    QLabel* Label3;                        // 商品名称
    QLineEdit* Edit1;                      // goods name
    QSplitter* Splitter1;
    Platform::DBGrid* DBGrid2; // the bill lines
    QStatusBar* StatusBar1;
    QList<QLabel*> Panels;
    Platform::ClientDataSet* ClientDataSet1;  // summary
    Platform::ClientDataSet* ClientDataSet4;  // bill lines
    Platform::ClientDataSet* ClientDataSet3;  // totals
    Platform::ClientDataSet* ClientDataSet10; // customers
    Platform::ClientDataSet* ClientDataSet25; // salesmen

    const GoodsSummaryMode& Mode() const { return m_mode; }

public slots:
    void SpeedButton4Click() override; // 查询
    void ComboBox1DropDown();          // the salesman names
    void Edit2Change();                // the customer look-up
    void DBGrid3DblClick();            // picks the list's customer
    void FormActivate();               // 客户销售汇总: the goods box takes the focus

private:
    explicit TForm63(const GoodsSummaryMode& mode);
    GoodsSummaryInput Input(const QString& name) const;
    void LoadCustomerLines();
    void PlaceCustomerList();

    const GoodsSummaryMode& m_mode;
};

// Form63: the goods sales summary most recently opened while it is open, else null.
TForm63* Form63();

} // namespace Kavrel
