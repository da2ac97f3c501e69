#pragma once
// A settlement bill whose connection went while it was saved may have been stored or not: the window keeps
// its attempts by the shared rule (rules/bills/lostsave.h), so that a receipt or payment whose answer was
// lost does not move the partner's balance a second time. What the rule needs of a settlement bill: what it
// compares, and the bill as it was stored.

#include "backoffice/settlement/core/settlementbill.h"
#include "platform/dataset/appserver.h"
#include "rules/bills/saveattempt.h"

#include <QVariantList>

namespace Kavrel {

// The bill as the attempt stored it: the number and the partner's running number it recorded.
SettlementBill StoredSettlement(const SettlementBill& posted, const Rules::StoredAttempt& stored);
// A stored partner bill's balances before and after it (上欠数, 累计结欠), as the ledger row it wrote holds
// them; an income or expense bill has none. Throws DataError when the server cannot be asked.
void ReadStoredBalances(Platform::AppServer& server, SettlementBill& stored);

// What a stored attempt is compared with the screen by: partner, kind, lines.
QVariantList SettlementLook(const SettlementBill& bill);

} // namespace Kavrel
