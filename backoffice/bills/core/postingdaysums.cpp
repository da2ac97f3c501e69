/*
 * Adds a bill's amount due and amount taken to the partner's kehuchaxin row for the bill's day,
 * through the save's PostingSql. The DaySums kind picks the two columns. An update adds to them in
 * place, and a row is appended only when that update changed none. KeyOnly adds no amounts: it
 * appends a row of the day, partner and kind only when none exists yet.
 */
#include "backoffice/bills/core/postingdaysums.h"

#include "backoffice/bills/core/postingvalues.h"

namespace Kavrel {

using Platform::FieldType;

namespace {

// The columns that take the amount due and the amount taken.
std::pair<QString, QString> columnsOf(DaySums sums) {
    // None and KeyOnly fall through to an empty pair, which postDaySums takes as a row with no
    // amount columns.
    switch (sums) {
    case DaySums::Sales:
        return {QStringLiteral("销售金额"), QStringLiteral("实收")};
    case DaySums::SalesReturn:
        return {QStringLiteral("销退金额"), QStringLiteral("实付")};
    case DaySums::Purchase:
        return {QStringLiteral("进货金额"), QStringLiteral("实付")};
    case DaySums::PurchaseReturn:
        return {QStringLiteral("进退金额"), QStringLiteral("实收")};
    case DaySums::None:
    case DaySums::KeyOnly:
        break;
    }
    return {};
}

// A sum as the column keeps it: to the cent, also when the column holds a float.
QString addedTo(const QString& column) {
    // A NULL column counts as 0, so the first bill of a day adds onto nothing. Each use binds one
    // ?, and the due column's comes before the taken column's, matching the order of the bound
    // values.
    return QStringLiteral("%1 = round(cast(coalesce(%1, 0) + ? as numeric), 2)").arg(column);
}

} // namespace

void postDaySums(PostingSql& sql, const BillHeader& header, DaySums sums) {
    const QString partner = header.partner.trimmed();
    if (sums == DaySums::None || partner.isEmpty())
        return;
    const QString day = billDayText(header.billDate);
    const auto [dueColumn, takenColumn] = columnsOf(sums);
    const double due = roundCents(header.total);
    const double taken = roundCents(header.received);
    if (!dueColumn.isEmpty()) {
        const qint64 changed =
            sql.execute(Providers::kDaySums,
                        QStringLiteral("update kehuchaxin set %1, %2 where 往来单位 = ? and 日期 = ?")
                            .arg(addedTo(dueColumn), addedTo(takenColumn)),
                        {due, taken, partner, day});
        // No row changed means the partner has no row for that day yet, so one is appended below.
        if (changed > 0)
            return;
    } else if (!sql.firstRow(
                       Providers::kDaySums,
                       QStringLiteral("select 日期 from kehuchaxin where 往来单位 = ? and 日期 = ? limit 1"),
                       {partner, day})
                    .isEmpty()) {
        return;
    }
    RowsToAppend row;
    row.table = QStringLiteral("kehuchaxin");
    row.addField(QStringLiteral("日期"), FieldType::Text);
    row.addField(QStringLiteral("往来单位"), FieldType::Text);
    row.addField(QStringLiteral("客户类型"), FieldType::Text);
    QVariantList values{day, header.partner, header.partnerKind};
    if (!dueColumn.isEmpty()) {
        row.addField(dueColumn, FieldType::Float);
        row.addField(takenColumn, FieldType::Float);
        values << due << taken;
    }
    row.rows.append(values);
    sql.append(Providers::kDaySums, row);
}

} // namespace Kavrel
