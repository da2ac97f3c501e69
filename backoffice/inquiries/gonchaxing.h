#pragma once
// Unit Gonchaxing: TForm10 "进货明细表", the trade detail list of its bill type.

#include "backoffice/inquiries/tradedetailwindow.h"

namespace Kavrel {

class TForm10 : public TradeDetailWindow {
    Q_OBJECT
public:
    TForm10();
};

// The list while one is open, else null.
TForm10* Form10();

} // namespace Kavrel
