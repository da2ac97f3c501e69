/*
 * Builds the table of trade bill types once and looks rows up in it. Three builders fill the
 * shared fields: withPartner for customer or supplier types, sale adding the profit kind and
 * below-cost warning on top of it, and partnerless for types whose partner box holds a word.
 * makeTypes then sets the few flags only one type needs. BillTypes keeps the list in a
 * function-local static, so the pointers the lookups return stay valid for the program's life;
 * each lookup scans in list order and returns the first match.
 */
#include "rules/bills/billtypes.h"

namespace Rules {

using namespace Qt::StringLiterals;

namespace {

using S = LinePriceSource;

// A type with a partner: customers on the sales side, suppliers on the purchase side.
BillType withPartner(bool sales, QList<int> codes, const QString& caption, const QString& quantity,
                     const QString& paid, const QString& deliverer, const QString& report,
                     LinePriceSource source) {
    BillType t;
    t.codes = std::move(codes);
    t.caption = caption;
    t.partnerKind = sales ? u"客户"_s : u"供应商"_s;
    t.quantityLabel = quantity;
    t.paidLabel = paid;
    t.partnerNumberLabel = sales ? u"客户单号"_s : u"供应商单号"_s;
    t.delivererLabel = deliverer;
    t.columnKey = sales ? u"销售"_s : u"进货"_s;
    t.reportTemplate = report;
    t.priceSource = source;
    return t;
}

// Every sale type prices its lines by RulePrice; only the profit kind and the below-cost warning
// differ between them.
BillType sale(QList<int> codes, const QString& caption, const QString& quantity, const QString& paid,
              const QString& deliverer, const QString& report, ProfitKind profit, bool warn) {
    BillType t =
        withPartner(true, std::move(codes), caption, quantity, paid, deliverer, report, S::RulePrice);
    t.profit = profit;
    t.warnBelowCost = warn;
    return t;
}

// Purchases leave profit at None and the warning off; only the price source varies, e.g. None for
// 进货待定价单.
BillType purchase(QList<int> codes, const QString& caption, const QString& quantity, const QString& paid,
                  const QString& deliverer, const QString& report, LinePriceSource source) {
    return withPartner(false, std::move(codes), caption, quantity, paid, deliverer, report, source);
}

// The one word is both the partner caption and the column settings key; the paid, partner number
// and deliverer labels stay empty.
BillType partnerless(int code, const QString& caption, const QString& word, const QString& quantity,
                     const QString& report, LinePriceSource source) {
    BillType t;
    t.codes = {code};
    t.caption = caption;
    t.partnerKind = word;
    t.partnerless = true;
    t.quantityLabel = quantity;
    t.columnKey = word;
    t.reportTemplate = report;
    t.priceSource = source;
    return t;
}

// Types that need a flag beyond what the builders set are made first, then placed in the list;
// repair comes first, so its code 90 is tested before the others.
QList<BillType> makeTypes() {
    const QString received = u"实收金额"_s;
    const QString paid = u"实付金额"_s;
    const QString salesQuantity = u"销售数量"_s;
    BillType repair =
        sale({90}, u"维修单"_s, u"数量"_s, received, u"维修人"_s, u"weixiu.fr3"_s, ProfitKind::Sale, false);
    repair.columnKey = u"维修"_s;
    repair.repair = true;
    // Codes 3 and 83 both set this type up; its empty deliverer label leaves the window's box as
    // it is.
    BillType salesReturn =
        sale({3, 83}, u"销售退货单"_s, u"销退数量"_s, paid, {}, u"xiaotui.fr3"_s, ProfitKind::Return, false);
    salesReturn.hidesIntegrity = true;
    // S::None: transfer lines take no price when goods are added.
    BillType transfer =
        partnerless(109, kTransferCaption, u"调拔"_s, u"调拔数量"_s, u"tiaoba.fr3"_s, S::None);
    transfer.targetWarehouse = true;
    BillType stockTaking =
        partnerless(9, u"盘点单"_s, u"盘点"_s, u"实际数量"_s, u"pandian.fr3"_s, S::AverageCost);
    stockTaking.stockTaking = true;
    BillType adjustment = partnerless(77, kPriceAdjustmentCaption, u"调价"_s, u"报损数量"_s, u"tiaojie.fr3"_s,
                                      S::CurrentPrices);
    adjustment.priceAdjustment = true;
    return {
        repair,
        sale({1}, u"销售单"_s, salesQuantity, received, u"送货人"_s, u"xiao.fr3"_s, ProfitKind::Sale, true),
        sale({73}, u"批发销售单"_s, salesQuantity, paid, u"送货人"_s, u"pixiao.fr3"_s, ProfitKind::Sale,
             true),
        sale({72}, u"销售订单"_s, salesQuantity, received, u"送货人"_s, u"xiaoding.fr3"_s, ProfitKind::None,
             true),
        purchase({2, 82}, u"进货单"_s, u"进货数量"_s, paid, u"提货人"_s, u"jinhuo.fr3"_s, S::LatestPurchase),
        purchase({101}, u"进货待定价单"_s, u"进货数量"_s, paid, u"提货人"_s, u"jintai.fr3"_s, S::None),
        purchase({102}, u"进货定价单"_s, u"进货数量"_s, paid, u"提货人"_s, u"jinding.fr3"_s,
                 S::LatestPurchase),
        purchase({71}, u"采购订单"_s, u"进货数量"_s, paid, u"提货人"_s, u"caigou.fr3"_s, S::LatestPurchase),
        salesReturn,
        purchase({4, 84}, u"进货退货单"_s, u"进退数量"_s, received, {}, u"jintui.fr3"_s, S::LatestPurchase),
        partnerless(7, u"报损单"_s, u"报损"_s, u"报损数量"_s, u"baosun.fr3"_s, S::AverageCost),
        transfer,
        stockTaking,
        adjustment,
    };
}

} // namespace

const QList<BillType>& BillTypes() {
    static const QList<BillType> types = makeTypes();
    return types;
}

// A linear scan over the 14 types; no code appears in two types, so the order decides nothing, and
// a code such as 81 gives nullptr.
const BillType* BillTypeForCode(int code) {
    for (const BillType& type : BillTypes())
        if (type.codes.contains(code))
            return &type;
    return nullptr;
}

// An exact match: 调拨单 as the menu spells it finds nothing, the type is named 调拔单.
const BillType* BillTypeNamed(const QString& caption) {
    for (const BillType& type : BillTypes())
        if (type.caption == caption)
            return &type;
    return nullptr;
}

QString ColumnSettingsKey(const QString& caption) {
    const BillType* type = BillTypeNamed(caption);
    // For example 报损单 gives 报损, 维修单 gives 维修 as makeTypes overrides it, and an unknown caption 销售.
    return type ? type->columnKey : u"销售"_s;
}

} // namespace Rules
