#pragma once
// What 删 除 in the card list asks before a card goes. A card that holds stored value or points takes them
// along, and with them what the shop owes its member: the question names them, as the partner lists name
// a balance. A card with neither gets the generic question.

#include "backoffice/masterdata/core/deleteguard.h"

namespace Kavrel {

// The card by its number, with its 当前余额 and 当前积分.
DeleteStep CardDeleteStep(const QString& number, double balance, double points);
// The card list's current row.
DeleteStep CardRowDeleteStep(Platform::ClientDataSet& cards);

} // namespace Kavrel
