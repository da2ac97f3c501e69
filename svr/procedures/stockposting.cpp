#include "platform/dataset/dataerror.h"
#include "svr/procedures/factku.h"
#include "svr/procedures/goodsrows.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"

namespace Sedran {

namespace {

// The goods row, its extra-unit rows and the all-warehouse row follow every movement; the warehouse row
// follows when the line names a warehouse.
void moveStock(const SqlRunner& sql, const QString& name, const QString& warehouse, double change) {
    sql.run(QStringLiteral("UPDATE kuchun SET kushulian = coalesce(kushulian, 0) + ? WHERE ") +
                goodsRowsWhere(),
            {change, name});
    ensureStockRow(sql, name, std::nullopt);
    addToStockRow(sql, name, std::nullopt, change);
    if (!warehouse.isEmpty()) {
        ensureStockRow(sql, name, warehouse);
        addToStockRow(sql, name, warehouse, change);
    }
}

// 最近进价 and 进货均价 are prices of the base unit on every row of the goods.
void keepPurchasePrices(const SqlRunner& sql, const QString& name, const GoodsFigures& before,
                        double quantity, double price) {
    const double average = roundMoney(weightedAveragePrice(before.stock, before.average, quantity, price));
    const double latest = roundMoney(price);
    const QString set =
        price > 0 ? QStringLiteral("最近进价 = ?, 进货均价 = ?") : QStringLiteral("进货均价 = ?");
    QVariantList values;
    if (price > 0)
        values.append(latest);
    values.append(average);
    values.append(name);
    sql.run(QStringLiteral("UPDATE kuchun SET %1 WHERE %2").arg(set, goodsRowsWhere()), values);
    sql.run(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2").arg(set, factRowsWhere()), values);
}

// 最近销价 is the price of the row's own unit: an extra-unit row holds it for its number of base units.
void keepSalesPrice(const SqlRunner& sql, const QString& name, double price) {
    if (price <= 0)
        return;
    sql.run(QStringLiteral("UPDATE kuchun SET 最近销价 = ? * (CASE WHEN fujia IS NOT NULL AND 库存数量 > 0 "
                           "THEN 库存数量 ELSE 1 END) WHERE ") +
                goodsRowsWhere(),
            {roundMoney(price), name});
    sql.run(QStringLiteral("UPDATE fact_kuchun SET 最近销价 = ? WHERE ") + factRowsWhere(),
            {roundMoney(price), name});
}

void transfer(const SqlRunner& sql, const ProcParams& params, const QString& name, double quantity) {
    const QString from = params.text(QStringLiteral("@chanku"));
    const QString to = params.text(QStringLiteral("@chandi"));
    if (from.isEmpty() || to.isEmpty())
        throw Platform::DataError(QStringLiteral("调拔单需要调出仓库和调入仓库"));
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return;
    ensureStockRow(sql, name, from);
    ensureStockRow(sql, name, to);
    addToStockRow(sql, name, from, -quantity);
    addToStockRow(sql, name, to, quantity);
}

// A parameter that is not sent keeps the price it would set.
void adjustPrices(const SqlRunner& sql, const ProcParams& params, const QString& name) {
    static const char* const pairs[][2] = {{"单价", "@dianjie"},   {"销价1", "@xiaojie1"},
                                           {"销价2", "@xiaojie2"}, {"销价3", "@xiaojie3"},
                                           {"销价4", "@xiaojie4"}, {"会员价", "@huiyuanjie"}};
    QStringList sets;
    QVariantList values;
    for (const auto& pair : pairs) {
        const QString column = QString::fromUtf8(pair[0]);
        sets.append(QStringLiteral("%1 = coalesce(?, %1)").arg(column));
        const auto price = params.number(QString::fromLatin1(pair[1]));
        values.append(price ? QVariant(roundMoney(*price)) : QVariant(QMetaType::fromType<double>()));
    }
    values.append(name);
    const QString set = sets.join(QStringLiteral(", "));
    sql.run(QStringLiteral("UPDATE kuchun SET %1 WHERE %2").arg(set, goodsRowWhere()), values);
    sql.run(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2").arg(set, factRowsWhere()), values);
}

} // namespace

ProcedureResult postStockLine(const SqlRunner& sql, const ProcParams& params) {
    const StockRule rule = *stockRuleFor(params.text(QStringLiteral("@dianliexin")));
    const QString name = params.text(QStringLiteral("@minchen"));
    if (name.isEmpty())
        throw Platform::DataError(QStringLiteral("Fact_ku: 缺少商品名称"));
    const GoodsFigures before = loadGoods(sql, name);
    StockLine line;
    line.quantity = params.number(QStringLiteral("@shulian"), 0);
    line.factor = params.number(QStringLiteral("@xiaojie1"), 0);
    line.bookQuantity = params.number(QStringLiteral("@xiaojie2"), 0);

    switch (rule.movement) {
    case StockMovement::PriceAdjustment:
        adjustPrices(sql, params, name);
        break;
    case StockMovement::Transfer:
        transfer(sql, params, name, line.quantity);
        break;
    default:
        moveStock(sql, name, params.text(QStringLiteral("@chanku")), stockChange(rule, line));
        if (const auto price = params.number(QStringLiteral("@dianjie"))) {
            if (rule.purchase)
                keepPurchasePrices(sql, name, before, line.quantity, *price);
            if (rule.sale)
                keepSalesPrice(sql, name, *price);
        }
        break;
    }
    ProcedureResult result;
    result.rowsAffected = 1;
    return result;
}

} // namespace Sedran
