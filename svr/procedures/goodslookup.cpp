#include "svr/procedures/factku.h"
#include "svr/procedures/goodsrows.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/schema/schema.h"

namespace Sedran {

namespace {
ProcedureResult rowsOf(const SqlRunner& sql, const QString& table, const QString& where,
                       const QVariantList& values, const QString& tail = {}) {
    QSqlQuery& q = sql.run(QStringLiteral("SELECT * FROM %1 WHERE %2 %3").arg(table, where, tail), values);
    ProcedureResult result;
    result.rows = packetFromQuery(q, Schema::findTable(table));
    return result;
}

// The goods row comes first, then the extra units from the smallest.
const char* const kGoodsRowFirst = "ORDER BY CASE WHEN fujia IS NULL THEN 0 ELSE 1 END, 库存数量, 单位";
} // namespace

ProcedureResult listUnits(const SqlRunner& sql, const ProcParams& params) {
    return rowsOf(sql, QStringLiteral("kuchun"), goodsRowsWhere(), {params.text(QStringLiteral("@minchen"))},
                  QString::fromUtf8(kGoodsRowFirst));
}

ProcedureResult unitRow(const SqlRunner& sql, const ProcParams& params) {
    return rowsOf(sql, QStringLiteral("kuchun"),
                  goodsRowsWhere() + QStringLiteral(" AND ") + sameText(QStringLiteral("单位")),
                  {params.text(QStringLiteral("@minchen")), params.text(QStringLiteral("@dianwei"))},
                  QString::fromUtf8(kGoodsRowFirst) + QStringLiteral(" LIMIT 1"));
}

ProcedureResult findSupplier(const SqlRunner& sql, const ProcParams& params) {
    return rowsOf(sql, QStringLiteral("gonyinshan"), sameText(QStringLiteral("供应商名称")),
                  {params.text(QStringLiteral("@minchen"))});
}

ProcedureResult findCustomer(const SqlRunner& sql, const ProcParams& params) {
    return rowsOf(sql, QStringLiteral("neibuzenyuan"), sameText(QStringLiteral("姓名")),
                  {params.text(QStringLiteral("@minchen"))});
}

ProcedureResult findGoods(const SqlRunner& sql, const ProcParams& params) {
    return rowsOf(sql, QStringLiteral("kuchun"), goodsRowWhere(), {params.text(QStringLiteral("@minchen"))});
}

ProcedureResult findCar(const SqlRunner& sql, const ProcParams& params) {
    return rowsOf(sql, QStringLiteral("car"), sameText(QStringLiteral("车牌号码")),
                  {params.text(QStringLiteral("@pianhao"))});
}

// The goods row is held before the stock is read, as the posting that follows holds it: no other posting of
// the goods comes between the read and the posting (PostgreSQL would read the last committed stock without
// waiting for a posting still open). One row: the stock of the warehouse @chanku (without one, the goods
// row's own), 0 where the goods has no stock row yet, in base units and in units of @xiaojie1.
ProcedureResult stockTakeBook(const SqlRunner& sql, const ProcParams& params) {
    const QString name = params.text(QStringLiteral("@minchen"));
    const QString warehouse = params.text(QStringLiteral("@chanku"));
    const double perUnit = params.number(QStringLiteral("@xiaojie1"), 0);
    holdGoodsRow(sql, name);
    const QVariant stock =
        warehouse.isEmpty()
            ? sql.scalar(QStringLiteral("SELECT kushulian FROM kuchun WHERE %1 LIMIT 1").arg(goodsRowWhere()),
                         {name})
            : sql.scalar(QStringLiteral("SELECT 库存数量 FROM fact_kuchun WHERE %1 AND %2 LIMIT 1")
                             .arg(factRowsWhere(), sameText(QStringLiteral("仓库"))),
                         {name, warehouse});
    const double book = stock.toDouble();
    ProcedureResult result;
    result.rows.fields = {{QStringLiteral("库存数量"), Platform::FieldType::Float, 0},
                          {QStringLiteral("帐面数量"), Platform::FieldType::Float, 0}};
    result.rows.rows = {{book, book / (perUnit > 0 ? perUnit : 1.0)}};
    return result;
}

} // namespace Sedran
