#include "svr/procedures/goodsrows.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/dataerror.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"
#include "svr/schema/sqldialect.h"

#include <QScopeGuard>
#include <functional>

namespace Sedran {

namespace {
// The goods columns that a stock row repeats.
const char* const kCopiedColumns =
    "编号, 条码, 名称, 类别, 品牌名, 规格, 型号, 厂商, 单位, 单价, 销价1, 销价2, "
    "销价3, 销价4, 会员价, 最近进价, 进货均价, 最近销价, 是否消耗品, 产地, 路径, "
    "母路径, 子路径, 拼音码, 图片路径, 备注, 供应商, 库存上限, 库存下限";

QString warehouseWhere(const std::optional<QString>& warehouse) {
    return warehouse ? sameText(QStringLiteral("仓库")) : QStringLiteral("仓库 IS NULL");
}

QVariantList nameAndWarehouse(const QString& name, const std::optional<QString>& warehouse) {
    QVariantList values{name};
    if (warehouse)
        values.append(*warehouse);
    return values;
}
} // namespace

QString goodsRowWhere() {
    return QStringLiteral("fujia IS NULL AND 子路径 IS NULL AND ") + sameText(QStringLiteral("名称"));
}

QString goodsRowsWhere() {
    return QStringLiteral("子路径 IS NULL AND ") + sameText(QStringLiteral("名称"));
}

QString factRowsWhere() {
    return sameText(QStringLiteral("名称"));
}

Platform::DataError noSuchGoods(const SqlRunner& sql, const QString& name) {
    QSqlQuery& q = sql.run(QStringLiteral("SELECT 名称 FROM kuchun WHERE ") +
                               Platform::ContainsTest(QStringLiteral("名称")),
                           {Platform::ContainsPattern(name)});
    const auto finished = qScopeGuard([&] { q.finish(); });
    while (q.next()) {
        const QString stored = q.value(0).toString();
        if (stored != name && Platform::TrimBlanks(stored) == name)
            return Platform::DataError(
                QStringLiteral("商品“%1”的名称前后有空格，请在商品资料中重新保存后再用").arg(stored));
    }
    return Platform::DataError(QStringLiteral("商品“%1”不存在").arg(name));
}

GoodsFigures loadGoods(const SqlRunner& sql, const QString& name) {
    QSqlQuery& q = sql.run(QStringLiteral("SELECT kushulian, 进货均价 FROM kuchun WHERE ") + goodsRowWhere() +
                               QStringLiteral(" LIMIT 1"),
                           {name});
    if (!q.next()) {
        q.finish();
        throw noSuchGoods(sql, name);
    }
    const GoodsFigures figures{q.value(0).toDouble(), q.value(1).toDouble()};
    q.finish();
    return figures;
}

void holdGoodsRow(const SqlRunner& sql, const QString& name) {
    if (!SqlDialect::of(sql.db()).writersTakeTurns())
        sql.run(QStringLiteral("UPDATE kuchun SET kushulian = kushulian WHERE ") + goodsRowWhere(), {name});
}

QString goodsRowHeldFirst(const SqlRunner& sql) {
    if (SqlDialect::of(sql.db()).writersTakeTurns())
        return {};
    // An uncorrelated EXISTS runs once, before the first row is changed, and locks one row: the goods row
    // (an extra-unit row only where the goods row is missing).
    return QStringLiteral(" AND EXISTS (SELECT 1 FROM kuchun WHERE %1 ORDER BY fujia IS NOT NULL LIMIT 1 "
                          "FOR UPDATE)")
        .arg(goodsRowsWhere());
}

bool ensureStockRow(const SqlRunner& sql, const QString& name, const std::optional<QString>& warehouse) {
    const QString where = factRowsWhere() + QStringLiteral(" AND ") + warehouseWhere(warehouse);
    const QVariantList keys = nameAndWarehouse(name, warehouse);
    if (sql.scalar(QStringLiteral("SELECT 1 FROM fact_kuchun WHERE ") + where + QStringLiteral(" LIMIT 1"),
                   keys)
            .isValid())
        return false;
    const QString columns = QString::fromUtf8(kCopiedColumns);
    sql.run(QStringLiteral(
                "INSERT INTO fact_kuchun (%1, 库存数量, 仓库) SELECT %1, 0, CAST(? AS TEXT) FROM kuchun "
                "WHERE %2")
                .arg(columns, goodsRowWhere()),
            {warehouse ? QVariant(*warehouse) : QVariant(), name});
    // The first extra unit serves as the auxiliary unit of the stock lists.
    QSqlQuery& extra =
        sql.run(QStringLiteral("SELECT 单位, 库存数量 FROM kuchun WHERE fujia IS NOT NULL AND ") +
                    goodsRowsWhere() + QStringLiteral(" ORDER BY 库存数量 LIMIT 1"),
                {name});
    if (extra.next()) {
        QVariantList values{extra.value(0), extra.value(1).toDouble()};
        extra.finish();
        values.append(keys);
        sql.run(QStringLiteral("UPDATE fact_kuchun SET 辅助单位 = ?, 辅助数量 = ? WHERE ") + where, values);
    }
    return true;
}

namespace {
// "column = CASE WHEN <row 1> THEN coalesce(column, 0) + ? WHEN <row 2> THEN ... ELSE column END" with its
// values. The values are cast: PostgreSQL would read a bare parameter in CASE as text.
void addChange(QStringList& sets, QVariantList& values, const QString& column, const char* type,
               const QList<StockMove>& moves, const std::function<QVariant(double)>& amount) {
    QString cases;
    for (const StockMove& m : moves) {
        cases += QStringLiteral(" WHEN %1 THEN coalesce(%2, 0) + CAST(? AS %3)")
                     .arg(warehouseWhere(m.warehouse), column, QLatin1String(type));
        if (m.warehouse)
            values << *m.warehouse;
        values << amount(m.change);
    }
    sets << QStringLiteral("%1 = CASE%2 ELSE %1 END").arg(column, cases);
}

// What adding the moves to their stock rows sets (SET list and values), and which rows they are (a
// condition and its values).
struct StockUpdate {
    QString set;
    QVariantList setValues;
    QString moved;
    QVariantList movedValues;
    bool everyRow = false; // the SET goes to every stock row of the goods, not only the moved ones
};

StockUpdate stockUpdate(const QList<StockMove>& moves, const QString& sizeColumn,
                        const StockRowValues& everyRow) {
    StockUpdate u;
    QStringList sets;
    addChange(sets, u.setValues, QStringLiteral("库存数量"), "double precision", moves,
              [](double c) { return QVariant(c); });
    if (!sizeColumn.isEmpty())
        addChange(sets, u.setValues, sizeColumn, "integer", moves,
                  [](double c) { return QVariant(wholePairs(c)); });
    sets += everyRow.sets;
    u.setValues += everyRow.values;
    u.set = sets.join(QStringLiteral(", "));
    QStringList rows;
    for (const StockMove& m : moves) {
        rows << warehouseWhere(m.warehouse);
        if (m.warehouse)
            u.movedValues << *m.warehouse;
    }
    u.moved = rows.join(QStringLiteral(" OR "));
    u.everyRow = !everyRow.sets.isEmpty();
    return u;
}

// The sum of the first column of every row the query returns.
qint64 sumOfReturned(QSqlQuery& q) {
    qint64 sum = 0;
    while (q.next())
        sum += q.value(0).toLongLong();
    q.finish();
    return sum;
}

// The rows moved that exist, changed.
qint64 addToExistingRows(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                         const QString& sizeColumn, const StockRowValues& everyRow) {
    const StockUpdate u = stockUpdate(moves, sizeColumn, everyRow);
    const QVariantList rows = QVariantList{name} + u.movedValues;
    if (!u.everyRow || SqlDialect::of(sql.db()).writersTakeTurns()) {
        const qint64 moved = sql.runCount(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2 AND (%3)")
                                              .arg(u.set, factRowsWhere(), u.moved),
                                          u.setValues + rows);
        // Where no other transaction writes meanwhile, the other rows take the values every row takes in a
        // statement of their own: SQLite gathers a RETURNING clause's rows in a table made for each run.
        if (u.everyRow)
            sql.runCount(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2 AND (%3) IS NOT TRUE")
                             .arg(everyRow.sets.join(QStringLiteral(", ")), factRowsWhere(), u.moved),
                         everyRow.values + rows);
        return moved;
    }
    // Every stock row of the goods takes the values, in the same statement; the moved ones say so.
    return sumOfReturned(
        sql.run(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2 RETURNING CASE WHEN %3 THEN 1 ELSE 0 END")
                    .arg(u.set, factRowsWhere(), u.moved),
                u.setValues + rows));
}

// Some row was missing: the rows that were there have their change, the new ones get theirs (and the
// values every row takes, from the goods row they copy).
void addToMissingRows(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                      const QString& sizeColumn) {
    QList<StockMove> made;
    for (const StockMove& m : moves)
        if (ensureStockRow(sql, name, m.warehouse))
            made.append(m);
    if (!made.isEmpty())
        addToExistingRows(sql, name, made, sizeColumn, {});
}
} // namespace

void addToStockRows(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                    const QString& sizeColumn, const StockRowValues& everyRow) {
    if (addToExistingRows(sql, name, moves, sizeColumn, everyRow) < moves.size())
        addToMissingRows(sql, name, moves, sizeColumn);
}

std::optional<qint64> moveWithGoodsRows(const SqlRunner& sql, const GoodsRowsUpdate& goods,
                                        const QString& name, const QList<StockMove>& moves,
                                        const QString& sizeColumn, const StockRowValues& everyRow) {
    if (SqlDialect::of(sql.db()).writersTakeTurns())
        return std::nullopt;
    // The stock rows' update reads the goods rows' result, so that it runs after it and only when a goods
    // row was there.
    const StockUpdate u = stockUpdate(moves, sizeColumn, everyRow);
    QSqlQuery& q = sql.run(
        QStringLiteral(
            "WITH goods AS (UPDATE kuchun SET %1 WHERE %2 RETURNING 1), stock AS (UPDATE fact_kuchun "
            "SET %3 WHERE %4%5 AND EXISTS (SELECT 1 FROM goods) RETURNING %6) SELECT (SELECT count(*) "
            "FROM goods), (SELECT coalesce(sum(moved), 0) FROM stock)")
            .arg(goods.set, goods.where, u.set, factRowsWhere(),
                 u.everyRow ? QString() : QStringLiteral(" AND (%1)").arg(u.moved),
                 u.everyRow ? QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END AS moved").arg(u.moved)
                            : QStringLiteral("1 AS moved")),
        goods.values + u.setValues + QVariantList{name} + u.movedValues);
    const qint64 goodsRows = q.next() ? q.value(0).toLongLong() : 0;
    const qint64 stockRows = q.value(1).toLongLong();
    q.finish();
    if (goodsRows > 0 && stockRows < moves.size())
        addToMissingRows(sql, name, moves, sizeColumn);
    return goodsRows;
}

} // namespace Sedran
