#pragma once
// Unit Kehuchaxin: TForm28 "往来单位查询", the partners' daily summary rows (kehuchaxin) of a range of
// days, of every partner or of the one typed or picked from the supplier or customer list, with the
// eleven totals of the rows listed below the grid; sorting by a column title, column settings (901) and
// a printout.

#include "backoffice/listwindows/rangelistwindow.h"

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;

namespace Kavrel {

class ColumnSettings;
class TitleClickSort;

class TForm28 : public RangeListWindow {
    Q_OBJECT
public:
    TForm28();
    ~TForm28() override;

    QToolButton* SpeedButton1; // 往来单位: pops up PopupMenu1
    QMenu* PopupMenu1;         // N2 供应商, N1 客户
    QAction* N2;
    QAction* N1;
    QLineEdit* Edit1;                        // the partner, typed or picked
    QToolButton* SpeedButton2;               // 字段设置
    QStatusBar* StatusBar1;                  // the totals' labels
    QStatusBar* StatusBar2;                  // their values
    QPushButton* Button1;                    // hidden: the totals
    QPushButton* Button2;                    // hidden: ApplyColumnSettings
    Platform::ClientDataSet* ClientDataSet1; // the summary rows
    Platform::ClientDataSet* ClientDataSet2; // the column settings (xianshi)

public slots:
    void SpeedButton4Click() override; // 查询, then the totals
    void Button1Click();               // the totals
    void SpeedButton1Click();          // the partner menu
    void N2Click();                    // 供应商
    void N1Click();                    // 客户
    void SpeedButton2Click();          // 字段设置
    void Button2Click();               // ApplyColumnSettings; the column-settings dialog calls it back
    void DBGrid1TitleClick(int column, const QString& title);

private:
    ColumnSettings* m_columns;
    std::unique_ptr<TitleClickSort> m_sort;
    QList<QLabel*> m_values;
};

// The counterpart inquiry while one is open, else null.
TForm28* Form28();

} // namespace Kavrel
