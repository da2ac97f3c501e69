/*
 * Writes the current goods row into the bill's line dataset. It picks the line to fill and, for
 * rule-priced bills, sets the rule's remark and discount. It then copies the goods columns while
 * the line-fill flag is set, and the code, name and category while the code guard is also set.
 * Next it chooses the unit price by the bill type's price source and posts the line. Finally it
 * reports whether the posted price is below the goods' latest purchase price. Both flags are
 * scoped and are restored when the function returns.
 */
#include "backoffice/bills/core/goodsline.h"

#include "backoffice/bills/core/billgoods.h"
#include "backoffice/bills/core/billlines.h"
#include "platform/dataset/clientdataset.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DataSetState;

namespace {

// The line the goods go into: the current one while it has no name, else a new one.
void chooseLine(ClientDataSet& data) {
    // A line counts as named only when the dataset has rows and the current 名称 is not empty.
    const bool named = !data.IsEmpty() && !data.FieldByName(u"名称"_s)->AsString().isEmpty();
    // Outside Browse state, a named line is posted and a new one appended, while an unnamed line
    // is filled where it stands.
    if (data.State() != DataSetState::Browse) {
        if (named) {
            data.Post();
            data.Append();
        }
        return;
    }
    // In Browse state, an empty dataset or a named line gets a new row, and an unnamed existing
    // row is put into edit.
    if (named || data.IsEmpty())
        data.Append();
    else
        data.Edit();
}

} // namespace

AddedLine AddGoodsLine(BillLines& lines, const ClientDataSet& goods, const RulePrice& rule) {
    AddedLine added;
    if (goods.IsEmpty())
        return added;
    ClientDataSet& data = lines.DataSet();
    const BillType* type = lines.Type();
    const LinePriceSource source = type ? type->priceSource : LinePriceSource::None;
    const auto from = [&goods](const QString& field) { return goods.FieldByName(field)->Value(); };
    const auto set = [&data](const QString& field, const QVariant& value) {
        data.FieldByName(field)->SetValue(value);
    };
    const double factor = GoodsFactor(goods);
    // A price of one base unit counted in the row's unit.
    const auto perUnit = [&](const QString& field) {
        const double value = goods.FieldByName(field)->AsFloat();
        // With a factor of 12, a 进货均价 of 2.5 becomes 30 for the row's unit; a factor of 0 or less
        // leaves the value as it is.
        return factor > 0 ? value * factor : value;
    };

    const FlagScope filling(lines.lineFill, LineFill::Filling);
    chooseLine(data);
    if (source == LinePriceSource::RulePrice) {
        if (rule.remark)
            set(u"备注"_s, *rule.remark);
        if (rule.discount)
            set(u"折扣"_s, *rule.discount);
    }
    {
        const FlagScope guard(lines.codeChangeGuard, true);
        // The code is written only when it differs, so an unchanged code does not set off its
        // field's reaction again.
        if (data.FieldByName(u"编号"_s)->Value() != from(u"编号"_s))
            set(u"编号"_s, from(u"编号"_s));
        set(u"名称"_s, from(u"名称"_s));
        set(u"类别"_s, from(u"类别"_s));
    }
    for (const QString& field : {u"单位"_s, u"路径"_s, u"品牌名"_s, u"规格"_s, u"条码"_s, u"提成比率"_s})
        set(field, from(field));
    set(u"赠品"_s, false);
    set(u"dianweizhekou"_s, from(u"dianweizhekou"_s));
    // A stock-taking bill gets no quantity of 1 here; only the AverageCost branch sets its
    // quantity, from kuchun.
    if (!(type && type->stockTaking))
        set(u"领取数量"_s, 1);
    set(u"是否消耗品"_s, from(u"是否消耗品"_s));
    set(u"产地"_s, from(u"产地"_s));
    set(u"进货均价"_s, perUnit(u"进货均价"_s));
    set(u"附加数量"_s, from(u"库存数量"_s));

    switch (source) {
    case LinePriceSource::RulePrice:
        set(u"单价"_s, rule.price != 0 ? QVariant(rule.price) : from(u"最近销价"_s));
        break;
    case LinePriceSource::LatestPurchase:
        set(u"单价"_s, perUnit(u"最近进价"_s));
        break;
    case LinePriceSource::AverageCost:
        set(u"单价"_s, perUnit(u"进货均价"_s));
        // type is non-null here, since any source other than None comes from a type.
        if (type->stockTaking) {
            const QVariant stock = from(u"kuchun"_s);
            set(u"帐面数量"_s, stock);
            set(u"领取数量"_s, stock);
        }
        break;
    case LinePriceSource::CurrentPrices:
        set(u"单价"_s, from(u"单价"_s));
        set(u"开单价"_s, from(u"销价1"_s));
        set(u"开单金额"_s, from(u"销价2"_s));
        set(u"零售价"_s, from(u"销价3"_s));
        set(u"批发价"_s, from(u"销价4"_s));
        set(u"库存数量"_s, from(u"会员价"_s));
        set(u"优惠金额"_s, perUnit(u"最近进价"_s));
        break;
    case LinePriceSource::None:
        break;
    }
    data.Post();
    // Read from the line after Post; for example, a 单价 of 9 against a 最近进价 of 10 sets belowCost on
    // a type that warns.
    added.belowCost = type && type->warnBelowCost &&
                      data.FieldByName(u"单价"_s)->AsFloat() < goods.FieldByName(u"最近进价"_s)->AsFloat();
    return added;
}

} // namespace Kavrel
