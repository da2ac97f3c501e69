/*
 * Builds the fact_kuchun search statement from the search kinds table, the warehouse choice and an
 * optional limit mode, joining the conditions with "and". The kinds table is built once and also
 * gives the kind box's items, in the same order.
 */
#include "backoffice/inquiries/core/stocksearch.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "rules/stock/stocklimits.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace stocksearch {

const QList<SearchMode>& kinds() {
    static const QList<SearchMode> all{
        {u"名称编号"_s, {u"编号"_s, u"名称"_s}},
        {u"类别"_s, {u"类别"_s}},
        {u"品牌名"_s, {u"品牌名"_s}},
        {u"拼音码"_s, {u"拼音码"_s}},
        {u"厂商"_s, {u"厂商"_s}},
        {u"供应商"_s, {u"供应商"_s}},
    };
    return all;
}

QString limitCondition(StockLimitMode mode) {
    switch (mode) {
    case StockLimitMode::Upper:
        return u"(库存数量 >= 库存上限)"_s;
    case StockLimitMode::Lower:
        return u"(库存数量 <= 库存下限)"_s;
    case StockLimitMode::Either:
        break;
    }
    // Either, and any value outside the enum, falls through to the test of both limits.
    return u"(库存数量 >= 库存上限 or 库存数量 <= 库存下限)"_s;
}

} // namespace stocksearch

QStringList stockSearchKinds() {
    QStringList items;
    for (const SearchMode& kind : stocksearch::kinds())
        items << kind.name;
    return items;
}

Platform::BoundQuery stockSearchQuery(const StockSearch& search, std::optional<StockLimitMode> limits) {
    QStringList conditions;
    QVariantList values;
    if (!search.text.trimmed().isEmpty()) {
        const SearchMode* kind = FindSearchMode(stocksearch::kinds(), search.kind);
        // The empty BoundQuery is returned at once, before any warehouse or limit condition is
        // added.
        if (!kind)
            return {};
        const Platform::BoundQuery test = ContainsAnyTest(kind->columns, search.text);
        conditions << test.sql;
        values << test.values;
    }
    // The warehouse text is compared to the all-warehouses name untrimmed, but bound trimmed.
    if (search.warehouse == Rules::kAllWarehouses) {
        conditions << u"仓库 is null"_s;
    } else {
        conditions << u"仓库 = ?"_s;
        values << search.warehouse.trimmed();
    }
    if (limits)
        conditions << stocksearch::limitCondition(*limits);
    return {u"select * from fact_kuchun where "_s + conditions.join(u" and "_s), values};
}

} // namespace Kavrel
