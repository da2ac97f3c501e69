#pragma once
// Unit Guiminxi: TForm12 "销售退货明细表", the trade detail list of its bill type.

#include "backoffice/inquiries/tradedetailwindow.h"

namespace Kavrel {

class TForm12 : public TradeDetailWindow {
    Q_OBJECT
public:
    TForm12();
};

// The list while one is open, else null.
TForm12* Form12();

} // namespace Kavrel
