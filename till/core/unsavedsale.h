#pragma once
// A sale rung up and not yet stored is the customer's basket: a card typed over it, 新单, 关闭 and a
// recall each ask before they throw it away, no being the default. A stored sale stays on screen until the
// next one and asks nothing; a suspended sale has gone to kuadan already.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// 新单, 关闭 and a recall over such a sale.
inline const QString kDropUnsavedSaleQuestion = QStringLiteral("当前销售单尚未保存，确实要放弃吗?");

// Some line of the sale names goods (a blank line does not) and the sale is not stored; the current line
// stays.
bool HoldsUnsavedGoods(const Platform::ClientDataSet& lines, bool stored);

} // namespace Tolvin
