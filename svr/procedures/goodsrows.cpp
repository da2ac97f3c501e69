#include "svr/procedures/goodsrows.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/dataerror.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"
#include "svr/schema/sqldialect.h"

#include <QScopeGuard>
#include <QVarLengthArray>

namespace Sedran {

namespace {
// The goods columns that a stock row repeats.
const char* const kCopiedColumns =
    "编号, 条码, 名称, 类别, 品牌名, 规格, 型号, 厂商, 单位, 单价, 销价1, 销价2, "
    "销价3, 销价4, 会员价, 最近进价, 进货均价, 最近销价, 是否消耗品, 产地, 路径, "
    "母路径, 子路径, 拼音码, 图片路径, 备注, 供应商, 库存上限, 库存下限";

// A warehouse's stock row (its name bound), or the all-warehouse row.
QString warehouseWhere(bool warehouse) {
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
    static const KeptSql text(QStringLiteral("SELECT kushulian, 进货均价 FROM kuchun WHERE ") +
                              goodsRowWhere() + QStringLiteral(" LIMIT 1"));
    QSqlQuery& q = sql.run(text, {name});
    if (!q.next()) {
        q.finish();
        throw noSuchGoods(sql, name);
    }
    const GoodsFigures figures{q.value(0).toDouble(), q.value(1).toDouble()};
    q.finish();
    return figures;
}

void holdGoodsRow(const SqlRunner& sql, const QString& name) {
    static const KeptSql text(QStringLiteral("UPDATE kuchun SET kushulian = kushulian WHERE ") +
                              goodsRowWhere());
    if (!SqlDialect::of(sql.db()).writersTakeTurns())
        sql.run(text, {name});
}

void holdGoodsRowsInOrder(const SqlRunner& sql, const QStringList& named) {
    if (named.isEmpty() || SqlDialect::of(sql.db()).writersTakeTurns())
        return;
    QStringList names = named;
    names.removeDuplicates();
    // PostgreSQL locks the rows of a SELECT ... ORDER BY ... FOR UPDATE as the sort hands them out. One
    // comparison per name, each as the postings compare names: an IN list would not take the text
    // comparison's index and would read every goods row.
    thread_local FormTexts<qsizetype> texts;
    const KeptSql& text = texts.of(names.size(), [](qsizetype count) {
        const QStringList compared(count, sameText(QStringLiteral("名称")));
        return KeptSql(
            QStringLiteral(
                "SELECT 1 FROM kuchun WHERE fujia IS NULL AND 子路径 IS NULL AND (%1) ORDER BY 名称 "
                "FOR UPDATE")
                .arg(compared.join(QStringLiteral(" OR "))));
    });
    QVariantList values;
    values.reserve(names.size());
    for (const QString& name : names)
        values.append(name);
    sql.run(text, values).finish();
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
    const QString where = factRowsWhere() + QStringLiteral(" AND ") + warehouseWhere(warehouse.has_value());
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
// What a stock rows' update looks like apart from its values: per move, whether it is a warehouse's row or
// the all-warehouse row; the size column; the columns every stock row takes.
struct StockForm {
    QVarLengthArray<bool, 4> warehouses;
    QString sizeColumn;
    QStringList everyRow;
    bool operator==(const StockForm&) const = default;
};

size_t qHash(const StockForm& form, size_t seed = 0) {
    return qHashMulti(seed, form.warehouses, form.sizeColumn, form.everyRow);
}

StockForm formOf(const QList<StockMove>& moves, const QString& sizeColumn, const StockRowValues& everyRow) {
    StockForm form{{}, sizeColumn, everyRow.sets};
    for (const StockMove& m : moves)
        form.warehouses.append(m.warehouse.has_value());
    return form;
}

// "column = CASE WHEN <row 1> THEN coalesce(column, 0) + ? WHEN <row 2> THEN ... ELSE column END". The
// values are cast: PostgreSQL would read a bare parameter in CASE as text.
QString addedChange(const StockForm& form, const QString& column, const char* type) {
    QString cases;
    for (const bool warehouse : form.warehouses)
        cases += QStringLiteral(" WHEN %1 THEN coalesce(%2, 0) + CAST(? AS %3)")
                     .arg(warehouseWhere(warehouse), column, QLatin1String(type));
    return QStringLiteral("%1 = CASE%2 ELSE %1 END").arg(column, cases);
}

// What adding the moves to their stock rows sets (the SET list), which rows they are (a condition), and
// which move a row takes (the bit 1 << i of the i-th move, 0 for a row of none).
struct StockTexts {
    QString set;
    QString moved;
    QString moveBit;
};

StockTexts stockTexts(const StockForm& form) {
    QStringList sets{addedChange(form, QStringLiteral("库存数量"), "double precision")};
    if (!form.sizeColumn.isEmpty())
        sets << addedChange(form, form.sizeColumn, "integer");
    sets += form.everyRow;
    QStringList rows;
    QString bits;
    for (qsizetype i = 0; i < form.warehouses.size(); ++i) {
        rows << warehouseWhere(form.warehouses.at(i));
        bits += QStringLiteral(" WHEN %1 THEN %2").arg(rows.constLast()).arg(1 << i);
    }
    return {sets.join(QStringLiteral(", ")), rows.join(QStringLiteral(" OR ")),
            QStringLiteral("CASE%1 ELSE 0 END").arg(bits)};
}

// The values of stockTexts' SET list, and of its condition.
struct StockValues {
    QVariantList set;
    QVariantList moved;
};

StockValues stockValues(const QList<StockMove>& moves, const QString& sizeColumn,
                        const StockRowValues& everyRow) {
    StockValues v;
    v.set.reserve(2 * moves.size() * (sizeColumn.isEmpty() ? 1 : 2) + everyRow.values.size());
    for (const StockMove& m : moves) {
        if (m.warehouse)
            v.set << *m.warehouse;
        v.set << m.change;
    }
    if (!sizeColumn.isEmpty())
        for (const StockMove& m : moves) {
            if (m.warehouse)
                v.set << *m.warehouse;
            v.set << wholePairs(m.change);
        }
    v.set += everyRow.values;
    for (const StockMove& m : moves)
        if (m.warehouse)
            v.moved << *m.warehouse;
    return v;
}

// A statement's values, its parts in order.
QVariantList inOrder(std::initializer_list<QVariantList> parts) {
    qsizetype size = 0;
    for (const QVariantList& part : parts)
        size += part.size();
    QVariantList values;
    values.reserve(size);
    for (const QVariantList& part : parts)
        values += part;
    return values;
}

// The sum of the first column of every row the query returns.
qint64 sumOfReturned(QSqlQuery& q) {
    qint64 sum = 0;
    while (q.next())
        sum += q.value(0).toLongLong();
    q.finish();
    return sum;
}

// The texts of the updates of a form's stock rows: of the moved rows; of the others, which take the values
// every row takes; of every row, counting the moved ones.
QString movedRowsUpdate(const StockForm& form) {
    const StockTexts t = stockTexts(form);
    return QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2 AND (%3)").arg(t.set, factRowsWhere(), t.moved);
}

QString otherRowsUpdate(const StockForm& form) {
    return QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2 AND (%3) IS NOT TRUE")
        .arg(form.everyRow.join(QStringLiteral(", ")), factRowsWhere(), stockTexts(form).moved);
}

QString everyRowUpdate(const StockForm& form) {
    const StockTexts t = stockTexts(form);
    return QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2 RETURNING CASE WHEN %3 THEN 1 ELSE 0 END")
        .arg(t.set, factRowsWhere(), t.moved);
}

// The rows moved that exist, changed.
qint64 addToExistingRows(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                         const QString& sizeColumn, const StockRowValues& everyRow) {
    const StockForm form = formOf(moves, sizeColumn, everyRow);
    const StockValues v = stockValues(moves, sizeColumn, everyRow);
    const QVariantList rows = inOrder({{name}, v.moved});
    if (everyRow.sets.isEmpty() || SqlDialect::of(sql.db()).writersTakeTurns()) {
        thread_local FormTexts<StockForm> movedRows;
        const qint64 moved = sql.runCount(movedRows.of(form, movedRowsUpdate), inOrder({v.set, rows}));
        // Where no other transaction writes meanwhile, the other rows take the values every row takes in a
        // statement of their own: SQLite gathers a RETURNING clause's rows in a table made for each run.
        if (!everyRow.sets.isEmpty()) {
            thread_local FormTexts<StockForm> otherRows;
            sql.runCount(otherRows.of(form, otherRowsUpdate), inOrder({everyRow.values, rows}));
        }
        return moved;
    }
    // Every stock row of the goods takes the values, in the same statement; the moved ones say so.
    thread_local FormTexts<StockForm> everyRows;
    return sumOfReturned(sql.run(everyRows.of(form, everyRowUpdate), inOrder({v.set, rows})));
}

// Some row was missing: the rows that were there have their change, the new ones get theirs (and the
// values every row takes, from the goods row they copy). Only where the statement that moved the others
// began after the goods row was held: it saw every row there was.
void addToMissingRows(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                      const QString& sizeColumn) {
    QList<StockMove> made;
    for (const StockMove& m : moves)
        if (ensureStockRow(sql, name, m.warehouse))
            made.append(m);
    if (!made.isEmpty())
        addToExistingRows(sql, name, made, sizeColumn, {});
}

// The goods rows' update with the stock rows' of a form, in one statement.
struct MoveForm {
    StockForm stock;
    QString goodsSet;
    QString goodsWhere;
    bool operator==(const MoveForm&) const = default;
};

size_t qHash(const MoveForm& form, size_t seed = 0) {
    return qHashMulti(seed, form.stock, form.goodsSet, form.goodsWhere);
}

// The stock rows the statement changed say which moves they took, a bit each (stockTexts' moveBit).
QString withGoodsUpdate(const MoveForm& form) {
    const StockTexts t = stockTexts(form.stock);
    const bool everyRow = !form.stock.everyRow.isEmpty();
    return QStringLiteral(
               "WITH goods AS (UPDATE kuchun SET %1 WHERE %2 RETURNING 1), stock AS (UPDATE fact_kuchun "
               "SET %3 WHERE %4%5 AND EXISTS (SELECT 1 FROM goods) RETURNING %6 AS moved) SELECT (SELECT "
               "count(*) FROM goods), (SELECT coalesce(bit_or(moved), 0) FROM stock)")
        .arg(form.goodsSet, form.goodsWhere, t.set, factRowsWhere(),
             everyRow ? QString() : QStringLiteral(" AND (%1)").arg(t.moved), t.moveBit);
}

// The moves whose stock rows the statement that held the goods row did not change (a bit of `movedBits`
// clear): rows that were missing, and rows another session made while it held the goods row. The
// statement's snapshot was taken before it waited for that hold, so it passed over those rows; a statement
// after it sees them, and no session makes one meanwhile (making one takes the hold). Each row is made
// where still missing and moved once.
void addToRowsNotMoved(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                       qint64 movedBits, const QString& sizeColumn, const StockRowValues& everyRow) {
    QList<StockMove> notMoved;
    for (qsizetype i = 0; i < moves.size(); ++i)
        if ((movedBits & (qint64(1) << i)) == 0)
            notMoved.append(moves.at(i));
    if (notMoved.isEmpty())
        return;
    for (const StockMove& m : std::as_const(notMoved))
        ensureStockRow(sql, name, m.warehouse);
    addToExistingRows(sql, name, notMoved, sizeColumn, everyRow);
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
    const MoveForm form{formOf(moves, sizeColumn, everyRow), goods.set, goods.where};
    const StockValues v = stockValues(moves, sizeColumn, everyRow);
    thread_local FormTexts<MoveForm> together;
    const KeptSql& text = together.of(form, withGoodsUpdate);
    // The moved rows' condition comes twice where it also picks the rows (no values for every row).
    QSqlQuery& q = sql.run(
        text,
        inOrder({goods.values, v.set, {name}, v.moved, everyRow.sets.isEmpty() ? v.moved : QVariantList()}));
    const qint64 goodsRows = q.next() ? q.value(0).toLongLong() : 0;
    const qint64 movedBits = q.value(1).toLongLong();
    q.finish();
    if (goodsRows > 0)
        addToRowsNotMoved(sql, name, moves, movedBits, sizeColumn, everyRow);
    return goodsRows;
}

} // namespace Sedran
