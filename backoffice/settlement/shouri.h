#pragma once
// Unit Shouri: TForm23, the income and expense bill ("收入单" for the menu's code 10, "费用单" for 11).
// Income and expenses booked against an income or expense type; saving adds the total to the type's
// row of the day and moves no balance.

#include "backoffice/settlement/settlementwindow.h"

namespace Kavrel {

class TForm23 : public SettlementWindow {
    Q_OBJECT
public:
    TForm23();

public slots:
    void SpeedButton9Click() override; // 收支类型: the type list (raised when open)
};

// Form23: the income or expense bill most recently opened or asking the type list, null when gone.
TForm23* Form23();

} // namespace Kavrel
