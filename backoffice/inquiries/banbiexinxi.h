#pragma once
// Unit Banbiexinxi: TForm41 "班别查询", the till's finished shifts (banbei) whose end lies in a range of
// days, of every cashier or of the one typed, with their seven money sums in the status bar; column
// settings and a printout.

#include "backoffice/listwindows/rangelistwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace Kavrel {

class ColumnSettings;

class TForm41 : public RangeListWindow {
    Q_OBJECT
public:
    TForm41();

    QComboBox* ComboBox1;                    // the filter column: 操作员
    QLineEdit* Edit2;                        // the cashier's name
    QToolButton* SpeedButton8;               // 字段设置
    QStatusBar* StatusBar1;                  // the seven sums
    QPushButton* Button2;                    // hidden: ApplyColumnSettings
    Platform::ClientDataSet* ClientDataSet1; // the shifts, every column of banbei

public slots:
    void SpeedButton4Click() override; // 查询
    void SpeedButton8Click();          // 字段设置
    void Button2Click();               // ApplyColumnSettings; the column-settings dialog calls it back

private:
    ColumnSettings* m_columns;
    QList<QLabel*> m_panels;
};

// The finished-shift list while one is open, else null.
TForm41* Form41();

} // namespace Kavrel
