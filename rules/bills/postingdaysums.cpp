#include "rules/bills/postingdaysums.h"

#include "platform/dataset/blanks.h"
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

QString whereOf(const DayRow& dayRow) {
    return QStringLiteral(" where %1 = ? and 日期 = ?").arg(dayRow.keyColumn);
}

Platform::BoundQuery storedQuery(const DayRow& dayRow) {
    return {QStringLiteral("select 日期 from kehuchaxin") + whereOf(dayRow) + QStringLiteral(" limit 1"),
            {Platform::TrimBlanks(dayRow.key), dayRow.day}};
}

Platform::BoundQuery updateOf(const DayRow& dayRow, const QList<std::pair<QString, double>>& amounts) {
    QStringList sets;
    QVariantList values;
    for (const auto& [column, amount] : amounts) {
        sets << addedTo(column);
        values << roundCents(amount);
    }
    values << Platform::TrimBlanks(dayRow.key) << dayRow.day;
    return {QStringLiteral("update kehuchaxin set ") + sets.join(QStringLiteral(", ")) + whereOf(dayRow),
            values};
}

RowsToAppend newRowOf(const DayRow& dayRow, const QList<std::pair<QString, double>>& amounts) {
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
    return row;
}

// The day's new row unless it is there. The amounts are cast, so that a database that types a bound value
// by the statement takes them as numbers.
Platform::BoundQuery insertMissingOf(const DayRow& dayRow, const QList<std::pair<QString, double>>& amounts) {
    const RowsToAppend row = newRowOf(dayRow, amounts);
    QStringList columns;
    QStringList items;
    for (const Platform::FieldDef& field : row.fields) {
        columns << field.name;
        items << (field.type == FieldType::Float ? QStringLiteral("cast(? as numeric)")
                                                 : QStringLiteral("?"));
    }
    const Platform::BoundQuery stored = storedQuery(dayRow);
    return {QStringLiteral("insert into kehuchaxin (%1) select %2 where not exists (%3)")
                .arg(columns.join(QStringLiteral(", ")), items.join(QStringLiteral(", ")), stored.sql),
            row.rows.constFirst() + stored.values};
}

} // namespace

DayRow partnerDayRow(const QString& day, const QString& partner, const QString& partnerKind) {
    return {day, QStringLiteral("往来单位"), partner, {{QStringLiteral("客户类型"), partnerKind}}};
}

QList<std::pair<QString, double>> daySumAmounts(DaySums sums, double due, double taken) {
    const auto [dueColumn, takenColumn] = columnsOf(sums);
    if (dueColumn.isEmpty())
        return {};
    return {{dueColumn, roundCents(due)}, {takenColumn, roundCents(taken)}};
}

QList<Platform::BoundQuery> daySumStatements(const DayRow& row,
                                             const QList<std::pair<QString, double>>& amounts) {
    QList<Platform::BoundQuery> statements;
    if (!amounts.isEmpty())
        statements << updateOf(row, amounts);
    statements << insertMissingOf(row, amounts);
    return statements;
}

// The amounts added to the day's row, then the row made with them when the day has none, both sent: no
// read waits while the save holds the counters' row, which keeps two saves of one partner and day from
// both making it.
void postDaySums(PostingSql& sql, const BillHeader& header, DaySums sums) {
    if (sums == DaySums::None || Platform::TrimBlanks(header.partner).isEmpty())
        return;
    const DayRow dayRow = partnerDayRow(billDayText(header.billDate), header.partner, header.partnerKind);
    for (const Platform::BoundQuery& statement :
         daySumStatements(dayRow, daySumAmounts(sums, header.total, header.received)))
        sql.send(Providers::kDaySums, statement.sql, statement.values);
}

void addToDayRow(PostingSql& sql, const DayRow& dayRow, const QList<std::pair<QString, double>>& amounts) {
    if (Platform::TrimBlanks(dayRow.key).isEmpty())
        return;
    if (!amounts.isEmpty()) {
        const Platform::BoundQuery update = updateOf(dayRow, amounts);
        if (sql.execute(Providers::kDaySums, update.sql, update.values) > 0)
            return;
    } else {
        const Platform::BoundQuery stored = storedQuery(dayRow);
        if (!sql.firstRow(Providers::kDaySums, stored.sql, stored.values).isEmpty())
            return;
    }
    sql.append(Providers::kDaySums, newRowOf(dayRow, amounts));
}

} // namespace Rules
