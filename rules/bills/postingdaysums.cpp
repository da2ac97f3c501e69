#include "rules/bills/postingdaysums.h"

#include "rules/bills/postingvalues.h"

namespace Rules {

using Platform::FieldType;

namespace {

// The columns that take the amount due and the amount taken.
std::pair<QString, QString> columnsOf(DaySums sums) {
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
    return QStringLiteral("%1 = round(cast(coalesce(%1, 0) + ? as numeric), 2)").arg(column);
}

} // namespace

void postDaySums(PostingSql& sql, const BillHeader& header, DaySums sums) {
    if (sums == DaySums::None)
        return;
    const auto [dueColumn, takenColumn] = columnsOf(sums);
    QList<std::pair<QString, double>> amounts;
    if (!dueColumn.isEmpty())
        amounts = {{dueColumn, roundCents(header.total)}, {takenColumn, roundCents(header.received)}};
    addToDayRow(sql,
                {billDayText(header.billDate),
                 QStringLiteral("往来单位"),
                 header.partner,
                 {{QStringLiteral("客户类型"), header.partnerKind}}},
                amounts);
}

void addToDayRow(PostingSql& sql, const DayRow& dayRow, const QList<std::pair<QString, double>>& amounts) {
    const QString key = dayRow.key.trimmed();
    if (key.isEmpty())
        return;
    const QString where = QStringLiteral(" where %1 = ? and 日期 = ?").arg(dayRow.keyColumn);
    if (!amounts.isEmpty()) {
        QStringList sets;
        QVariantList values;
        for (const auto& [column, amount] : amounts) {
            sets << addedTo(column);
            values << roundCents(amount);
        }
        values << key << dayRow.day;
        if (sql.execute(Providers::kDaySums,
                        QStringLiteral("update kehuchaxin set ") + sets.join(QStringLiteral(", ")) + where,
                        values) > 0)
            return;
    } else if (!sql.firstRow(Providers::kDaySums,
                             QStringLiteral("select 日期 from kehuchaxin") + where +
                                 QStringLiteral(" limit 1"),
                             {key, dayRow.day})
                    .isEmpty()) {
        return;
    }
    RowsToAppend row;
    row.table = QStringLiteral("kehuchaxin");
    row.addField(QStringLiteral("日期"), FieldType::Text);
    row.addField(dayRow.keyColumn, FieldType::Text);
    QVariantList values{dayRow.day, dayRow.key};
    for (const auto& [column, value] : dayRow.newRowColumns) {
        row.addField(column, FieldType::Text);
        values << value;
    }
    for (const auto& [column, amount] : amounts) {
        row.addField(column, FieldType::Float);
        values << roundCents(amount);
    }
    row.rows.append(values);
    sql.append(Providers::kDaySums, row);
}

} // namespace Rules
