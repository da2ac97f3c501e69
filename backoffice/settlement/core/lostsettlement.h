#pragma once
// A settlement bill whose connection went while it was saved may have been stored or not: the window keeps
// the bill as it was posted and, before it is saved again, asks whether its attempt was stored, so that a
// receipt or payment whose answer was lost does not move the partner's balance a second time.

#include "backoffice/settlement/core/settlementbill.h"
#include "platform/dataset/appserver.h"

#include <optional>

namespace Kavrel {

// The attempt as it was stored (number, the partner's running number, his balances before and after it),
// found by the attempt; none when it was not stored. Throws DataError when the server cannot be asked.
std::optional<SettlementBill> FindLostSettlement(Platform::AppServer& server, const SettlementBill& posted);

// Whether the bill on screen differs from the attempt (partner, kind, lines): changes made after a stored
// attempt are not in it.
bool ChangedSinceLostSettlement(const SettlementBill& posted, const SettlementBill& now);

} // namespace Kavrel
