#pragma once
// Unit Shanpaihang: TForm29 "商品排行版", the goods ranking: per goods name, the sales, returns,
// purchases, purchase returns and gross profit of the stored bill lines of a range of days, built on the
// client in the layout of sppaihang (never stored), the grand totals in the status bar, sorting by a
// column title and a printout.

#include "backoffice/listwindows/rangelistwindow.h"

#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;

namespace Kavrel {

class TitleClickSort;

class TForm29 : public RangeListWindow {
    Q_OBJECT
public:
    TForm29();
    ~TForm29() override;

    QToolButton* SpeedButton2;               // 商品排行版: the build
    QStatusBar* StatusBar1;                  // the five totals
    QPushButton* Button1;                    // hidden: GoodsRanking
    QPushButton* Button2;                    // hidden: the totals
    Platform::ClientDataSet* ClientDataSet1; // the stored lines of the range (not shown)
    Platform::ClientDataSet* ClientDataSet2; // the ranking rows (sppaihang)

public slots:
    void SpeedButton4Click() override; // the build (the window's query)
    void SpeedButton2Click();          // 商品排行版
    void Button1Click();               // GoodsRanking
    void Button2Click();               // the totals
    void DBGrid1TitleClick(int column, const QString& title);

private:
    std::unique_ptr<TitleClickSort> m_sort;
    QList<QLabel*> m_panels;
};

// The goods ranking while one is open, else null.
TForm29* Form29();

} // namespace Kavrel
