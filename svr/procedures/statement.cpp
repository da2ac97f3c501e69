/*
 * Builds the yewukehu statement packets from shanchaxin bill lines. lineWhere makes the shared
 * filter text with its values in placeholder order. statementLines selects every column of the
 * matching lines. statementSummary groups them by key, bill type and gift flag, folds the groups
 * into one Figures per key, then adds units from kuchun or codes from neibuzenyuan. Both return a
 * packet with its fields even when filter.empty is set.
 */
#include "svr/procedures/statement.h"

#include "rules/bills/discountshare.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"
#include "svr/procedures/summaries.h"
#include "svr/schema/schema.h"
#include "svr/schema/sqldialect.h"

#include <QHash>

namespace Sedran {

namespace {

struct LineWhere {
    QString sql;
    QVariantList values;
};

// Values follow the placeholders: from, to, each sales bill type, then the party name and the
// goods name when those filters apply. The two prepends run in reverse order so that from ends up
// first.
LineWhere lineWhere(const StatementFilter& filter) {
    LineWhere where;
    QStringList marks;
    for (const QString& t : salesBillTypes()) {
        marks.append(QStringLiteral("?"));
        where.values.append(t);
    }
    where.sql =
        QStringLiteral("日期 >= ? AND 日期 <= ? AND 单据类型 IN (%1)").arg(marks.join(QStringLiteral(", ")));
    where.values.prepend(filter.to);
    where.values.prepend(filter.from);
    // Party::All adds no test. The coalesce lets a name of "" match lines whose column is null.
    if (filter.party != StatementFilter::Party::All) {
        where.sql += QStringLiteral(" AND coalesce(%1, '') = ?")
                         .arg(filter.party == StatementFilter::Party::Salesman ? QStringLiteral("业务员")
                                                                               : QStringLiteral("往来单位"));
        where.values.append(filter.name);
    }
    if (!filter.goods.isEmpty()) {
        where.sql += QStringLiteral(" AND ") + sameText(QStringLiteral("名称"));
        where.values.append(filter.goods);
    }
    return where;
}

// Sums for one key over all of its groups. code and lineUnit keep the greatest text seen, matching
// the max() in the SQL.
struct Figures {
    QString code;
    QString lineUnit;
    double soldQuantity = 0;
    double soldAmount = 0;
    double returnedQuantity = 0;
    double returnedAmount = 0;
    double giftQuantity = 0;
    double giftAmount = 0;
    double profit = 0;
};

struct GoodsUnits {
    QString unit;
    QString extraUnit;
    double extraFactor = 0;
};

// Base unit and first extra unit of every goods item that the statement names.
QHash<QString, GoodsUnits> unitsOf(const SqlRunner& sql) {
    QHash<QString, GoodsUnits> units;
    // ORDER BY 4, 3 puts each name's base row (fujia null) before its extra-unit rows, and orders
    // those by ascending 库存数量. So the extra unit kept is the one with the smallest factor; later
    // extra rows are skipped.
    QSqlQuery& q = sql.run(QStringLiteral("SELECT 名称, 单位, 库存数量, CASE WHEN fujia IS NULL THEN 0 "
                                          "ELSE 1 END FROM kuchun WHERE 子路径 IS NULL ORDER BY 4, 3"));
    while (q.next()) {
        GoodsUnits& u = units[q.value(0).toString()];
        if (q.value(3).toInt() == 0)
            u.unit = q.value(1).toString();
        else if (u.extraUnit.isEmpty()) {
            u.extraUnit = q.value(1).toString();
            u.extraFactor = q.value(2).toDouble();
        }
    }
    return units;
}

QHash<QString, QString> customerCodes(const SqlRunner& sql) {
    QHash<QString, QString> codes;
    // When a name is listed twice, the last 编号 read wins.
    QSqlQuery& q = sql.run(QStringLiteral("SELECT 姓名, 编号 FROM neibuzenyuan"));
    while (q.next())
        codes.insert(q.value(0).toString(), q.value(1).toString());
    return codes;
}

} // namespace

Platform::DataPacket statementLines(const SqlRunner& sql, const StatementFilter& filter) {
    const TableDef* table = Schema::findTable(QStringLiteral("shanchaxin"));
    QStringList columns;
    for (const auto& c : table->columns)
        columns.append(c.name);
    const LineWhere where = lineWhere(filter);
    const SqlDialect& dialect = SqlDialect::of(sql.db());
    // On an empty filter, "AND 1 = 0" still runs the query, so the packet gets the table's fields
    // but no rows.
    QSqlQuery& q =
        sql.run(QStringLiteral("SELECT %1 FROM shanchaxin WHERE %2 %3 ORDER BY 日期, 单据号, %4")
                    .arg(columns.join(QStringLiteral(", ")), where.sql,
                         filter.empty ? QStringLiteral("AND 1 = 0") : QString(), dialect.insertionOrder()),
                where.values);
    return packetFromQuery(q, table);
}

Platform::DataPacket statementSummary(const SqlRunner& sql, const StatementFilter& filter,
                                      StatementGrouping grouping, StatementTotals* totals) {
    using Platform::FieldType;
    Platform::DataPacket packet;
    const char* const names[] = {"编号",     "名称",     "单位",     "销售数量", "销售金额", "退货数量",
                                 "退货金额", "赠品数量", "赠品金额", "毛利",     "辅助单位", "辅助数量"};
    // Fields 0–2 and 10 are text; the rest are Float with size 0.
    for (int i = 0; i < 12; ++i) {
        const bool text = i < 3 || i == 10;
        packet.fields.append({QString::fromUtf8(names[i]), text ? FieldType::Text : FieldType::Float, 0});
    }
    if (totals)
        *totals = {};
    // An empty filter returns only the field list, and totals stay zeroed.
    if (filter.empty)
        return packet;

    const QString keyColumn =
        grouping == StatementGrouping::PerGoods ? QStringLiteral("名称") : QStringLiteral("往来单位");
    const QString key =
        SqlDialect::of(sql.db()).asColumnText(QStringLiteral("coalesce(%1, '')").arg(keyColumn));
    const LineWhere where = lineWhere(filter);
    // The bills' 优惠 are shared over all their lines before the party or goods picks some of them.
    QVariantList values{Platform::bitValue(true), filter.from, filter.to};
    values.append(where.values);
    // Column 5 converts quantities to base units by fujiashulian when it is positive: 3 cases with
    // fujiashulian 12 count as 36. Column 7 is the cost at 进货均价.
    QSqlQuery& q = sql.run(
        QStringLiteral(
            "SELECT %1, 单据类型, CASE WHEN 赠品 = ? THEN 1 ELSE 0 END, "
            "max(编号), max(单位), "
            "sum(coalesce(数量, 0) * (CASE WHEN fujiashulian > 0 THEN fujiashulian ELSE 1 END)), "
            "sum(coalesce(金额, 0)), sum(coalesce(数量, 0) * coalesce(进货均价, 0)), sum(coalesce(毛利, 0)), "
            "sum(优惠分摊) FROM %3 WHERE %2 GROUP BY 1, 2, 3 ORDER BY 1")
            .arg(key, where.sql, Rules::historyWithDiscountShares(QStringLiteral("s"))),
        values);

    QStringList keys;
    QHash<QString, Figures> figures;
    while (q.next()) {
        const QString k = q.value(0).toString();
        // keys records each key on first appearance, which follows ORDER BY 1; iterating the QHash
        // would lose that order.
        if (!figures.contains(k))
            keys.append(k);
        Figures& f = figures[k];
        f.code = std::max(f.code, q.value(3).toString());
        f.lineUnit = std::max(f.lineUnit, q.value(4).toString());
        const double quantity = q.value(5).toDouble();
        // What the lines took: each less its share of its bill's 优惠, which a sale's profit loses and a
        // return gives back less of.
        const double discount = q.value(9).toDouble();
        const double amount = q.value(6).toDouble() - discount;
        const bool isReturn = returnBillTypes().contains(q.value(1).toString(), Qt::CaseInsensitive);
        // A gift is valued at its cost (column 7), not its 金额, and gift returns subtract.
        if (q.value(2).toInt() == 1) {
            f.giftQuantity += isReturn ? -quantity : quantity;
            f.giftAmount += isReturn ? -q.value(7).toDouble() : q.value(7).toDouble();
        } else if (isReturn) {
            f.returnedQuantity += quantity;
            f.returnedAmount += amount;
        } else {
            f.soldQuantity += quantity;
            f.soldAmount += amount;
        }
        // Example: a sale group with 金额 100, 毛利 20 and share 5 gives soldAmount 95 and profit 15.
        // A return with share 5 adds 5 back to profit. Gift groups get the same adjustment.
        f.profit += q.value(8).toDouble() + (isReturn ? discount : -discount);
    }

    const bool perGoods = grouping == StatementGrouping::PerGoods;
    // Only the lookup for the grouping in use is loaded. Per customer, the unit and extra unit
    // come out empty and the factor 0.
    const QHash<QString, GoodsUnits> units = perGoods ? unitsOf(sql) : QHash<QString, GoodsUnits>();
    const QHash<QString, QString> codes = perGoods ? QHash<QString, QString>() : customerCodes(sql);
    for (const QString& k : keys) {
        const Figures& f = figures[k];
        const GoodsUnits u = units.value(k);
        // The unit is kuchun's base unit, or else the greatest unit seen on the lines.
        packet.rows.append({perGoods ? f.code : codes.value(k), k,
                            perGoods ? (u.unit.isEmpty() ? f.lineUnit : u.unit) : QString(),
                            roundMoney(f.soldQuantity), roundCents(f.soldAmount),
                            roundMoney(f.returnedQuantity), roundCents(f.returnedAmount),
                            roundMoney(f.giftQuantity), roundCents(f.giftAmount), roundCents(f.profit),
                            u.extraUnit, u.extraFactor});
        if (totals) {
            // Totals add the unrounded figures, so they can differ from the sum of the rounded
            // rows.
            totals->quantity += f.soldQuantity - f.returnedQuantity;
            totals->amount += f.soldAmount - f.returnedAmount;
            totals->giftQuantity += f.giftQuantity;
            totals->profit += f.profit;
        }
    }
    return packet;
}

} // namespace Sedran
