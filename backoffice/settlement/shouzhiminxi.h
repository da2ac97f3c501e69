#pragma once
// Unit Shouzhiminxi: TForm50 "收支明细", the lines of the income and expense bills between two days,
// narrowed by a text that the item contains. Income and expenses come together; only 单据类型 tells them
// apart.

#include "backoffice/listwindows/rangelistwindow.h"

class QLabel;

namespace Kavrel {

class TForm50 : public RangeListWindow {
    Q_OBJECT
public:
    TForm50();

    QLabel* Label3;                          // 收入项目
    QLineEdit* Edit1;                        // the item text
    QLabel* Label2;                          // 至
    Platform::ClientDataSet* ClientDataSet1; // shouri

public slots:
    void SpeedButton4Click() override; // 查询
};

// Form50: the income and expense detail while it is open, else null.
TForm50* Form50();

} // namespace Kavrel
