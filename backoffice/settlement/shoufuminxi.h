#pragma once
// Unit Shoufuminxi: TForm49 "收付款明细", the lines of the receipt and payment bills between two days,
// narrowed by texts that the counterpart and the item contain. Receipts and payments come together; only
// 单据类型 tells them apart.

#include "backoffice/listwindows/rangelistwindow.h"

class QAction;
class QLabel;
class QMenu;

namespace Kavrel {

class TForm49 : public RangeListWindow {
    Q_OBJECT
public:
    TForm49();

    QToolButton* SpeedButton1; // 往来单位: PopupMenu1
    QLineEdit* Edit1;          // the counterpart text
    QLabel* Label2;            // 至
    QLabel* Label3;            // 项目
    QLineEdit* Edit2;          // the item text
    QMenu* PopupMenu1;
    QAction* N2;                             // 供应商
    QAction* N1;                             // 客户
    Platform::ClientDataSet* ClientDataSet1; // shoukuan

public slots:
    void SpeedButton4Click() override; // 查询
    void SpeedButton1Click();          // PopupMenu1 at the mouse
    void N2Click();                    // the supplier list
    void N1Click();                    // the customer list
};

// Form49: the receipt and payment detail while it is open, else null.
TForm49* Form49();

} // namespace Kavrel
