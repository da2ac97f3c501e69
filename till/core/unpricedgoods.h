#pragma once
// Goods rung up without a price: a new item nobody gave a 零售价, or a price class the goods have no price
// in, comes into the sale at 0.00 and would leave the shop unpaid. The till adds such a line as any other,
// so that the scanner's next code is taken as before; it names the goods in the key hint and marks the line
// until a price is typed into it, and a save of the sale asks first, no being the default. Which lines those
// are is the bills' rule (rules/bills/linegoods.h), shared with the bill window.

#include <QStringList>

namespace Tolvin {

// The key hint while the sale holds such goods: where to type the price, or, for a cashier who may not
// type one (his typed price would be dropped), what is left to him.
QString UnpricedGoodsHint(const QStringList& names, bool mayTypePrices);
// The question before a sale with such goods is stored.
QString UnpricedSaleQuestion(const QStringList& names);

} // namespace Tolvin
