#pragma once
// Goods sold without a price: a customer typed before he was created has no price class, and a new shop's
// goods have no 最近销价, so their lines come in at 0.00 and stay so once the customer is picked. 保存 of a
// bill that sells goods asks before it stores them at 0 yuan, as the till does at its tender; returns and
// the bills that buy, move or count goods price their lines otherwise and ask nothing.

#include <QStringList>

namespace Rules {
struct BillType;
}

namespace Kavrel {

// 销售单, 批发销售单, 销售订单 and 维修单 ask; a 销售退货单 and every other type do not.
bool AsksAboutUnpricedLines(const Rules::BillType& type);

// The question before such a bill is stored, naming its goods without a price.
QString UnpricedBillQuestion(const QStringList& names);

} // namespace Kavrel
