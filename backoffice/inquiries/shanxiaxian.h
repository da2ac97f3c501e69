#pragma once
// Unit Shanxiaxian: TForm51 "库存上下限", the stock rows of fact_kuchun at or beyond their limits (upper,
// lower or either), searched like the stock status, the rows at or below the lower limit tinted.

#include "backoffice/inquiries/stockwindow.h"

class QRadioButton;

namespace Kavrel {

class TForm51 : public StockWindow {
    Q_OBJECT
public:
    TForm51();

    QRadioButton* RadioButton1; // 上限
    QRadioButton* RadioButton2; // 下限
    QRadioButton* RadioButton3; // 上下限
    QToolButton* SpeedButton2;  // 字段设置
    QToolButton* SpeedButton3;  // 打印
    QToolButton* SpeedButton5;  // 关闭

    StockLimitMode LimitMode() const;

public slots:
    void Edit1Change() override; // the search
};

// Form51: the stock limit report while it is open, else null.
TForm51* Form51();

} // namespace Kavrel
