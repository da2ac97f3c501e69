#include "till/core/unpricedgoods.h"

#include "rules/bills/linegoods.h"

namespace Tolvin {

using namespace Qt::StringLiterals;

// Builds the till's texts for goods without a price, each naming the goods through the bills'
// shared quoting.
QString UnpricedGoodsHint(const QStringList& names, bool mayTypePrices) {
    // The hint is chosen by whether the cashier may type prices.
    return (mayTypePrices ? u"提示：商品%1没有单价，请在单价栏输入价格。"_s
                          : u"提示：商品%1没有单价，您没有修改单价的权限，请按F8删除或请管理员定价。"_s)
        .arg(Rules::QuotedGoodsNames(names));
}

QString UnpricedSaleQuestion(const QStringList& names) {
    return u"商品%1没有单价，确实要按 0 元结账吗?"_s.arg(Rules::QuotedGoodsNames(names));
}

} // namespace Tolvin
