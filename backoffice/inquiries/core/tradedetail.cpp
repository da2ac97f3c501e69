/*
 * Builds the trade detail lists' settings and their filtered query. tradeDetailConfig picks one of
 * four fixed rows by kind, and keyConditions lists the conditions a search key may add.
 * tradeDetailQuery starts from the bill type and the day range, then appends the first condition
 * whose key matches. CalculateTradeLine fills 金额 through TradeLineAmount, and TradeLineTinted
 * decides a row's shade.
 */
#include "backoffice/inquiries/core/tradedetail.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "rules/bills/linearithmetic.h"

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::BoundQuery;

namespace tradedetail {

struct KeyCondition {
    QString key;
    QString sql;    // with one placeholder, or none when `value` is set
    QVariant value; // a fixed value instead of the typed text
};

// The conditions a key adds to a list of that kind; the consumable keys are typed only.
QList<KeyCondition> keyConditions(const TradeDetailConfig& config) {
    QList<KeyCondition> keys{
        {u"编号"_s, u" and 编号 = ?"_s, {}},        {u"名称"_s, u" and 名称 = ?"_s, {}},
        {u"类别"_s, u" and 类别 = ?"_s, {}},        {config.partnerKey, u" and 往来单位 = ?"_s, {}},
        {u"操作员"_s, u" and 操作员 = ?"_s, {}},    {u"单据号"_s, u" and 单据号 = ?"_s, {}},
        {u"物品归属"_s, u" and 物品归属 = ?"_s, {}}};
    // Sales returns filter on the typed text; the other kinds instead offer two keys that bind a
    // fixed true or false, so with key 非消耗品 and text "x" the bound value is false.
    if (config.kind == TradeDetailKind::SaleReturn) {
        keys.append({u"是否消耗品"_s, u" and 是否消耗品 = ?"_s, {}});
    } else {
        keys.append({u"是消耗品"_s, u" and 是否消耗品 = ?"_s, true});
        keys.append({u"非消耗品"_s, u" and 是否消耗品 = ?"_s, false});
    }
    return keys;
}

} // namespace tradedetail

const TradeDetailConfig& tradeDetailConfig(TradeDetailKind kind) {
    // The rows follow the enum's order, because the kind is used as the index.
    static const TradeDetailConfig configs[] = {
        {TradeDetailKind::Purchase, u"进货明细表"_s, u"进货单"_s, u"供应商"_s, 908},
        {TradeDetailKind::Sale, u"销售明细表"_s, u"销售单"_s, u"客户名称"_s, 906},
        {TradeDetailKind::SaleReturn, u"销售退货明细表"_s, u"销售退货单"_s, u"客户名称"_s, 907},
        {TradeDetailKind::PurchaseReturn, u"进货退货明细表"_s, u"进货退货单"_s, u"供应商"_s, 909},
    };
    return configs[static_cast<int>(kind)];
}

QStringList tradeDetailKeys(const TradeDetailConfig& config) {
    return {u"全部"_s, u"编号"_s, u"名称"_s, u"类别"_s, config.partnerKey, u"操作员"_s, u"单据号"_s};
}

BoundQuery tradeDetailQuery(const TradeDetailConfig& config, const TradeDetailSearch& search) {
    BoundQuery query{u"Select * from shanchaxin where 单据类型 = ? and 日期 >= ? and 日期 <= ?"_s,
                     {config.billType, Platform::dayStartText(search.from), Platform::dayEndText(search.to)}};
    if (search.text.trimmed().isEmpty())
        return query;
    // Only the first key equal to search.key adds its condition, and 全部 matches none, so it keeps
    // the plain range; with key 编号 and text A01 the SQL gains " and 编号 = ?" and the values become
    // the bill type, the two day bounds and A01.
    for (const tradedetail::KeyCondition& key : tradedetail::keyConditions(config)) {
        if (key.key != search.key)
            continue;
        query.sql += key.sql;
        // The typed text is bound untrimmed; only the blank check trims it.
        query.values << (key.value.isValid() ? key.value : QVariant(search.text));
        break;
    }
    return query;
}

double TradeLineAmount(double quantity, double price, double discount) {
    return Rules::LineAmount(quantity, price, discount);
}

void CalculateTradeLine(Platform::ClientDataSet& lines) {
    const auto value = [&](const QString& name) { return lines.FieldByName(name)->AsFloat(); };
    lines.FieldByName(u"金额"_s)->SetValue(
        TradeLineAmount(value(u"数量"_s), value(u"单价"_s), value(u"折扣"_s)));
}

bool TradeLineTinted(const QVariant& consumable) {
    // Tinted unless the value is a valid, non-null true, so an empty or null 是否消耗品 is tinted like
    // false.
    return !(consumable.isValid() && !consumable.isNull() && consumable.toBool());
}

} // namespace Kavrel
