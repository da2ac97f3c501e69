/*
 * Parks a sale's lines in kuadan and serves the queries that list, recall, check and remove them.
 * SuspendSale works inside one transaction under the counters' row: it removes any sale it
 * replaces, takes the next number and appends one row per line, with the header columns first and
 * then the kSuspendedLineColumns. A parked sale is keyed by its number together with its 日期 stamp.
 * ParkedSaleOf reads that key back, and ParkedSaleIsThere and RemoveParkedSale match it.
 */
#include "till/core/suspendedsales.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/countersrow.h"
#include "rules/bills/postingsql.h"
#include "rules/bills/postingvalues.h"

namespace Tolvin {

using Platform::FieldType;

namespace {

// The line columns stored as they stand.
const QList<std::pair<const char*, FieldType>> kSuspendedLineColumns = {
    {"编号", FieldType::Text},      {"名称", FieldType::Text},       {"类别", FieldType::Text},
    {"单位", FieldType::Text},      {"帐面数量", FieldType::Float},  {"领取数量", FieldType::Float},
    {"单价", FieldType::Float},     {"物品完整性", FieldType::Text}, {"是否消耗品", FieldType::Bool},
    {"领取人", FieldType::Text},    {"领取事由", FieldType::Text},   {"领取日期", FieldType::Text},
    {"操作员", FieldType::Text},    {"单号", FieldType::Text},       {"备注", FieldType::Text},
    {"进货均价", FieldType::Float}, {"毛利", FieldType::Float},      {"品牌名", FieldType::Text},
    {"码数", FieldType::Int},       {"折扣", FieldType::Float},      {"积分", FieldType::Int},
    {"产地", FieldType::Text}};

} // namespace

qint64 SuspendSale(Platform::AppServer& server, Platform::ClientDataSet& lines, const SuspendedHeader& header,
                   const ParkedSale* replaces) {
    Rules::PostingSql sql(server);
    // The moment of parking tells this sale from a later one under the same number.
    QDateTime parkedAt = header.date;
    // Keeps the header's day but takes the current time of day, so every row of this parking
    // carries one stamp that a later sale under the same number will not share.
    parkedAt.setTime(QTime::currentTime());
    Platform::ClientTransaction transaction(server);
    // A second till parking at the same moment waits here, then reads this one's rows.
    Rules::HoldCountersRow(server);
    if (replaces)
        RemoveParkedSale(sql, *replaces);
    // Numbers follow the highest in kuadan and start at 1 on an empty table; parked 3 and 7 give
    // 8.
    const qint64 number = sql.firstRow(Rules::Providers::kParkedSales,
                                       QStringLiteral("select coalesce(max(挂单单号), 0) + 1 from kuadan"))
                              .value(0)
                              .toLongLong();
    Rules::RowsToAppend rows;
    rows.table = QStringLiteral("kuadan");
    // The fields are added as seven header texts, then 挂单单号, then the line columns; each row below
    // lists its values in exactly that order.
    for (const char* column : {"日期", "对应客户", "客户单号", "单据号", "单据类型", "卡号", "追踪"})
        rows.addField(QString::fromUtf8(column), FieldType::Text);
    rows.addField(QStringLiteral("挂单单号"), FieldType::Int);
    for (const auto& [column, type] : kSuspendedLineColumns)
        rows.addField(QString::fromUtf8(column), type);
    Platform::ForEachRow(lines, [&] {
        // Each row of the sale repeats the same header values, stamp and number; only 追踪 and the
        // line columns differ from line to line.
        QVariantList row{Rules::billDateText(parkedAt),
                         header.customer,
                         header.customerNumber,
                         header.billNumber,
                         header.billType,
                         header.card,
                         StoredTrackingFlag(lines.FieldByName(QStringLiteral("追踪"))->AsString()),
                         number};
        // Copies the line's values in kSuspendedLineColumns order, the order in which their fields
        // were added.
        for (const auto& [column, type] : kSuspendedLineColumns) {
            const QVariant value = lines.FieldByName(QString::fromUtf8(column))->Value();
            row.append(value);
        }
        rows.rows.append(row);
    });
    // All the lines go in one append inside the transaction, before it commits.
    sql.append(Rules::Providers::kParkedSales, rows);
    transaction.commit();
    return number;
}

Platform::BoundQuery SuspendedListQuery() {
    return {QStringLiteral("select * from kuadan order by 挂单单号 desc"), {}};
}

Platform::BoundQuery SuspendedSaleQuery(qint64 number) {
    return {QStringLiteral("select * from kuadan where 挂单单号 = ?"), {number}};
}

// Matches by number alone, so it removes every row under that number whatever its stamp, unlike
// RemoveParkedSale.
void DeleteSuspendedSale(Platform::AppServer& server, qint64 number) {
    Rules::PostingSql(server).execute(Rules::Providers::kParkedSales,
                                      QStringLiteral("delete from kuadan where 挂单单号 = ?"), {number});
}

void EmptySuspendedSales(Platform::AppServer& server) {
    Rules::PostingSql(server).execute(Rules::Providers::kParkedSales, QStringLiteral("delete from kuadan"));
}

// Any row of a parked sale serves, since all of them carry the same number and stamp.
ParkedSale ParkedSaleOf(Platform::ClientDataSet& rows) {
    return {rows.FieldByName(QStringLiteral("挂单单号"))->AsInteger(),
            rows.FieldByName(QStringLiteral("日期"))->AsDateTime()};
}

namespace {
// The shared tail of the count and the delete, so that both match a parked sale by its number and
// its stamp together.
const QString kParkedSaleRows = QStringLiteral(" from kuadan where 挂单单号 = ? and 日期 = ?");
QVariantList keyOf(const ParkedSale& sale) {
    return {sale.number, sale.parkedAt};
}
} // namespace

// True when at least one row has both the number and the stamp; a sale parked under the same
// number since then has another stamp and does not count.
bool ParkedSaleIsThere(Platform::AppServer& server, const ParkedSale& sale) {
    Rules::PostingSql sql(server);
    return sql.firstRow(Rules::Providers::kParkedSales, QStringLiteral("select count(*)") + kParkedSaleRows,
                        keyOf(sale))
               .value(0)
               .toLongLong() > 0;
}

// The count is queued before the delete, so after the commit it tells how many rows were there to
// remove. The delete is sent whether or not any are there.
Rules::LaterRow RemoveParkedSale(Rules::PostingSql& sql, const ParkedSale& sale) {
    const Rules::LaterRow found = sql.readLater(
        Rules::Providers::kParkedSales, {QStringLiteral("select count(*)") + kParkedSaleRows, keyOf(sale)});
    sql.send(Rules::Providers::kParkedSales, QStringLiteral("delete") + kParkedSaleRows, keyOf(sale));
    return found;
}

Platform::BoundQuery ParkedGoodsQuery(const QString& code, const QString& name, const QString& unit) {
    // An empty code or name matches no goods rather than every goods item without one.
    const auto value = [](const QString& text) {
        // A blank text becomes a null parameter, and since "= null" is never true in SQL, a blank
        // code or name matches no row.
        return Platform::TrimBlanks(text).isEmpty() ? QVariant() : QVariant(Platform::TrimBlanks(text));
    };
    // A match by code sorts ahead of a match by name, and limit 1 keeps the first; if one row
    // matches by name and another by code, the code's row is returned. The unit is only trimmed,
    // so a blank unit is compared as empty text.
    return {
        QStringLiteral("select * from kuchun where 子路径 is null and 单位 = ? and (编号 = ? or 名称 = ?) "
                       "order by case when 编号 = ? then 0 else 1 end, case when 名称 = ? then 0 else 1 end "
                       "limit 1"),
        {Platform::TrimBlanks(unit), value(code), value(name), value(code), value(name)}};
}

QStringList RecalledLineColumns() {
    return {QStringLiteral("帐面数量"),   QStringLiteral("领取数量"), QStringLiteral("单价"),
            QStringLiteral("物品完整性"), QStringLiteral("领取人"),   QStringLiteral("领取事由"),
            QStringLiteral("领取日期"),   QStringLiteral("操作员"),   QStringLiteral("单号"),
            QStringLiteral("备注"),       QStringLiteral("折扣"),     QStringLiteral("积分")};
}

// Entries are written as name（unit）, both trimmed, so lines that differ only in blanks merge when
// duplicates are dropped; two lines of 可乐 in 盒 and one in 瓶 give two names.
QString GoodsLeftOutMessage(const QList<ParkedGoods>& gone) {
    QStringList named;
    for (const ParkedGoods& goods : gone)
        named << QStringLiteral("%1（%2）")
                     .arg(Platform::TrimBlanks(goods.name), Platform::TrimBlanks(goods.unit));
    named.removeDuplicates();
    // No gone goods, or an empty list, gives an empty message.
    if (named.isEmpty())
        return {};
    return QStringLiteral("挂单中的商品“%1”已不存在，未取回。").arg(named.join(QStringLiteral("”、“")));
}

QString StoredTrackingFlag(const QString& tracking) {
    // Only the first character counts, taken in upper case, and an empty text gives a null
    // character and so "F"; "yes" gives "T", "no" gives "F".
    const QChar first = tracking.isEmpty() ? QChar() : tracking.front().toUpper();
    return first == u'T' || first == u'Y' ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace Tolvin
