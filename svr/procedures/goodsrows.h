#pragma once
// The rows that carry one goods item: its goods row and extra-unit rows in kuchun, and its stock rows in
// fact_kuchun (one per warehouse and the all-warehouse row with 仓库 NULL).

#include "platform/dataset/dataerror.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace Sedran {

class SqlRunner;

// WHERE fragments; each takes the trimmed name as its one bound value.
QString goodsRowWhere();  // the goods row: fujia NULL, not a category row
QString goodsRowsWhere(); // the goods row and its extra-unit rows
QString factRowsWhere();  // every stock row of the goods

struct GoodsFigures {
    double stock = 0;   // kushulian
    double average = 0; // 进货均价
};

// The refusal of a posting whose goods has no row: "商品“…”不存在", or, where an older version stored the
// goods with blanks around its name (the postings look names up without them), the stored name and what
// to do.
Platform::DataError noSuchGoods(const SqlRunner& sql, const QString& name);

// The goods row's figures; throws DataError when there is no goods of that name.
GoodsFigures loadGoods(const SqlRunner& sql, const QString& name);
// Holds the goods row for the rest of the transaction: the one lock that a session takes before it
// reads or writes any row of the goods (its extra-unit rows, its stock rows). Figures that a write is
// weighed on are then not read while another session's posting of the goods is still open (PostgreSQL
// reads the last committed row without waiting), and two postings never lock the goods' several rows in
// two orders (PostgreSQL finds them in the order their latest versions lie in, which every update
// changes). Nothing to do where writers take turns (SQLite).
void holdGoodsRow(const SqlRunner& sql, const QString& name);
// Holds the goods rows of several goods in one order, the database's order of their names, whatever order
// they are named in: the batch runner takes the goods that a batch's stock postings name this way before it
// runs them, so that two saves of the same goods never each hold a row the other waits for, however their
// clients ordered the lines. Nothing to do where writers take turns.
void holdGoodsRowsInOrder(const SqlRunner& sql, const QStringList& names);
// The same hold taken by the statement that changes the goods rows, before it changes any of them: a
// condition to add to its WHERE (goodsRowsWhere), with the name bound once more; empty where writers take
// turns. Saves a posting that needs no figures from before one statement a line.
QString goodsRowHeldFirst(const SqlRunner& sql);

// Creates the stock row of the goods in the warehouse (no value: the all-warehouse row) from the goods
// row when it is missing; true when it made one. The caller holds the goods row (holdGoodsRow), so that
// two sessions never both make the row, and a row made by a session that held it before is seen.
bool ensureStockRow(const SqlRunner& sql, const QString& name, const std::optional<QString>& warehouse);

// A change of stock in one warehouse (no value: the all-warehouse row).
struct StockMove {
    std::optional<QString> warehouse;
    double change = 0;
};

// Columns that every stock row of the goods takes with a movement ("最近销价 = ?"), and their values.
struct StockRowValues {
    QStringList sets;
    QVariantList values;
};

// Adds each change to its stock row, and to the size column when one is named (码34 .. 码44); the rows
// that are missing are made first. `everyRow` sets its columns on every stock row of the goods; a row
// that is made takes them from the goods row, which must hold them already. One statement when every
// row exists.
void addToStockRows(const SqlRunner& sql, const QString& name, const QList<StockMove>& moves,
                    const QString& sizeColumn = QString(), const StockRowValues& everyRow = {});

// An update of the goods rows (kuchun) a posting makes: "UPDATE kuchun SET <set> WHERE <where>" with the
// values of both, in that order.
struct GoodsRowsUpdate {
    QString set;
    QString where;
    QVariantList values;
};

// The goods rows' update and addToStockRows in one statement, where sessions write side by side (on
// PostgreSQL each statement is a round trip): the goods rows first, the stock rows only when a goods row
// was there. The number of goods rows changed; none where writers take turns, which run the two alone.
std::optional<qint64> moveWithGoodsRows(const SqlRunner& sql, const GoodsRowsUpdate& goods,
                                        const QString& name, const QList<StockMove>& moves,
                                        const QString& sizeColumn = QString(),
                                        const StockRowValues& everyRow = {});

} // namespace Sedran
