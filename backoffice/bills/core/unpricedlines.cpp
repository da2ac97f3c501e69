/*
 * Decides which bill types ask before goods are stored at 0 yuan, and words that question with the
 * goods' names.
 */
#include "backoffice/bills/core/unpricedlines.h"

#include "rules/bills/billtypes.h"
#include "rules/bills/linegoods.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

bool AsksAboutUnpricedLines(const Rules::BillType& type) {
    return type.priceSource == Rules::LinePriceSource::RulePrice && type.profit != Rules::ProfitKind::Return;
}

QString UnpricedBillQuestion(const QStringList& names) {
    return u"商品%1没有单价，确实要按 0 元保存吗?"_s.arg(Rules::QuotedGoodsNames(names));
}

} // namespace Kavrel
