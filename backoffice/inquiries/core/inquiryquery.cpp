#include "backoffice/inquiries/core/inquiryquery.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "platform/dataset/datetext.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace inquiryquery {

struct KindColumn {
    GoodsKind kind;
    const char16_t* item;
    const char16_t* column;
};

constexpr KindColumn kKinds[] = {
    {GoodsKind::Name, u"商品名称", u"名称"},       {GoodsKind::Code, u"商品编号", u"编号"},
    {GoodsKind::Brand, u"品牌名", u"品牌名"},      {GoodsKind::Category, u"类别", u"路径"},
    {GoodsKind::CardNumber, u"会员卡号", u"卡号"},
};

QString columnOf(GoodsKind kind) {
    for (const KindColumn& k : kKinds)
        if (k.kind == kind)
            return QString::fromUtf16(k.column);
    return {};
}

const QString kOrderBy = u" order by "_s;

// By day and bill, a bill's lines in their order: an order line has its number; the lines of the bill
// history come in the order they were written, which the server keeps among rows an order leaves tied.
QString lineOrder(const QString& table) {
    return kOrderBy + u"日期, 单据号"_s + (table == u"shanding"_s ? u", 行号"_s : QString());
}

} // namespace inquiryquery

QStringList goodsKindItems() {
    QStringList items;
    for (const auto& k : inquiryquery::kKinds)
        items << QString::fromUtf16(k.item);
    return items;
}

std::optional<GoodsKind> goodsKindFor(const QString& item) {
    for (const auto& k : inquiryquery::kKinds)
        if (item == QString::fromUtf16(k.item))
            return k.kind;
    return std::nullopt;
}

DayRange wholeDays(const QDate& first, const QDate& last) {
    // A bill stored at midnight carries its date alone, which sorts before "yyyy-MM-dd 00:00:00".
    return {Platform::dateText(first), Platform::dayEndText(last)};
}

Platform::BoundQuery inquiryQuery(const QString& table, const InquiryFilter& filter) {
    QStringList conditions;
    QVariantList values;
    const QString partner = filter.partner.trimmed();
    if (!partner.isEmpty()) {
        conditions << u"往来单位 = ?"_s;
        values << partner;
    }
    const std::optional<GoodsKind> kind = goodsKindFor(filter.goodsKind);
    const QString goods = filter.goods.trimmed();
    if (kind && !goods.isEmpty()) {
        conditions << ContainsTest(inquiryquery::columnOf(*kind));
        // A category is a whole level of the path: its name followed by the separator.
        values << ContainsPattern(*kind == GoodsKind::Category ? goods + u'\\' : goods);
    }
    const DayRange days = wholeDays(filter.firstDay, filter.lastDay);
    conditions << u"日期 >= ?"_s << u"日期 <= ?"_s;
    values << days.from << days.to;
    if (filter.billType != kAllBillTypes) {
        conditions << u"单据类型 = ?"_s;
        values << filter.billType;
    }
    return {u"select * from "_s + table + u" where "_s + conditions.join(u" and "_s) +
                inquiryquery::lineOrder(table),
            values};
}

Platform::BoundQuery lastLinesOnly(const Platform::BoundQuery& query) {
    QString sql = query.sql;
    sql.insert(sql.lastIndexOf(inquiryquery::kOrderBy), u" and 合计金额 is not null"_s);
    return {sql, query.values};
}

} // namespace Kavrel
