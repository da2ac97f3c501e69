#include "backoffice/inquiries/core/stocksearch.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "backoffice/masterdata/pricing/stocklimits.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace stocksearch {

struct KindColumns {
    const char16_t* item;
    QStringList columns;
};

const QList<KindColumns>& kinds() {
    static const QList<KindColumns> all{
        {u"名称编号", {u"编号"_s, u"名称"_s}},
        {u"类别", {u"类别"_s}},
        {u"品牌名", {u"品牌名"_s}},
        {u"拼音码", {u"拼音码"_s}},
        {u"厂商", {u"厂商"_s}},
        {u"供应商", {u"供应商"_s}},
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
    return u"(库存数量 >= 库存上限 or 库存数量 <= 库存下限)"_s;
}

} // namespace stocksearch

QStringList stockSearchKinds() {
    QStringList items;
    for (const auto& k : stocksearch::kinds())
        items << QString::fromUtf16(k.item);
    return items;
}

Platform::BoundQuery stockSearchQuery(const StockSearch& search, std::optional<StockLimitMode> limits) {
    QStringList conditions;
    QVariantList values;
    if (!search.text.trimmed().isEmpty()) {
        const auto& all = stocksearch::kinds();
        const auto kind = std::find_if(
            all.begin(), all.end(), [&](const auto& k) { return search.kind == QString::fromUtf16(k.item); });
        if (kind == all.end())
            return {};
        QStringList tests;
        for (const QString& column : kind->columns) {
            tests << ContainsTest(column);
            values << ContainsPattern(search.text);
        }
        conditions << u'(' + tests.join(u" or "_s) + u')';
    }
    if (search.warehouse == kAllWarehouses) {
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
