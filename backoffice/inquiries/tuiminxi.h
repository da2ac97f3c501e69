#pragma once
// Unit Tuiminxi: TForm13 "进货退货明细表", the trade detail list of its bill type.

#include "backoffice/inquiries/tradedetailwindow.h"

namespace Kavrel {

class TForm13 : public TradeDetailWindow {
    Q_OBJECT
public:
    TForm13();
};

// The list while one is open, else null.
TForm13* Form13();

} // namespace Kavrel
