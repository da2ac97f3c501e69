#pragma once
// Unit Chukuminxi: TForm11 "销售明细表", the trade detail list of its bill type.

#include "backoffice/inquiries/tradedetailwindow.h"

namespace Kavrel {

class TForm11 : public TradeDetailWindow {
    Q_OBJECT
public:
    TForm11();
};

// The list while one is open, else null.
TForm11* Form11();

} // namespace Kavrel
