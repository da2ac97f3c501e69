#include "platform/dataset/dataerror.h"
#include "svr/procedures/factku.h"
#include "svr/procedures/goodsrows.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/procedures/stockrule.h"
#include "svr/schema/sqldialect.h"

#include <cmath>
#include <tuple>

namespace Sedran {

namespace {

// The size column a line moves besides the quantity (码34 .. 码44); empty for a line without a size.
QString sizeColumn(const ProcParams& params) {
    const auto size = params.number(QStringLiteral("@mashu"));
    static const QStringList columns = [] {
        QStringList names;
        for (int size = 34; size <= 44; ++size)
            names << QStringLiteral("码%1").arg(size);
        return names;
    }();
    if (!size || *size != std::trunc(*size) || *size < 34 || *size > 44)
        return {};
    return columns.at(qsizetype(*size) - 34);
}

// The prices a line leaves on the goods: 最近进价 and the weighted 进货均价 of a purchase (prices of the
// base unit), 最近销价 of a sale. A free line keeps the latest price; a line whose price is still to be fixed
// (进货待定价单) keeps both: weighed at 0, its goods would pull the average down for good, as the bill that
// prices them later moves no stock.
struct PriceSets {
    QStringList goodsRows; // kuchun: 最近销价 is the price of the row's own unit
    QStringList stockRows; // fact_kuchun
    QVariantList values;   // the same values for both
};

PriceSets pricesOf(const StockRule& rule, const std::optional<double>& price, const GoodsFigures& before,
                   double quantity) {
    static const QStringList latestAndAverage{QStringLiteral("最近进价 = ?"), QStringLiteral("进货均价 = ?")};
    static const QStringList average{QStringLiteral("进货均价 = ?")};
    static const QStringList goodsSale{QStringLiteral(
        "最近销价 = ? * (CASE WHEN fujia IS NOT NULL AND 库存数量 > 0 THEN 库存数量 ELSE 1 END)")};
    static const QStringList stockSale{QStringLiteral("最近销价 = ?")};
    PriceSets p;
    if (!price || (rule.pricedLater && *price <= 0))
        return p;
    if (rule.purchase) {
        if (*price > 0)
            p.values << roundMoney(*price);
        p.values << roundMoney(weightedAveragePrice(before.stock, before.average, quantity, *price));
        p.goodsRows = p.stockRows = *price > 0 ? latestAndAverage : average;
    } else if (rule.sale && *price > 0) {
        p.goodsRows = goodsSale;
        p.stockRows = stockSale;
        p.values << roundMoney(*price);
    }
    return p;
}

// The texts of a goods rows' update, by what it moves besides the quantity (the size column), the prices
// it sets and whether it holds the goods row first.
struct GoodsForm {
    QString size;
    QStringList prices;
    bool held = false;
    bool operator==(const GoodsForm&) const = default;
};

size_t qHash(const GoodsForm& form, size_t seed = 0) {
    return qHashMulti(seed, form.size, form.prices, form.held);
}

struct GoodsTexts {
    QString set;
    QString where;
    KeptSql update; // UPDATE kuchun SET <set> WHERE <where>
};

GoodsTexts goodsTexts(const SqlRunner& sql, const GoodsForm& form) {
    QStringList sets{QStringLiteral("kushulian = coalesce(kushulian, 0) + ?")};
    if (!form.size.isEmpty())
        sets << QStringLiteral("%1 = coalesce(%1, 0) + ?").arg(form.size);
    sets += form.prices;
    const QString set = sets.join(QStringLiteral(", "));
    const QString where = goodsRowsWhere() + (form.held ? goodsRowHeldFirst(sql) : QString());
    return {set, where, KeptSql(QStringLiteral("UPDATE kuchun SET %1 WHERE %2").arg(set, where))};
}

// The goods row and its extra-unit rows follow the movement and take the prices. `holdFirst`: the
// statement holds the goods row before it changes any row.
const GoodsTexts& goodsRowsUpdate(const SqlRunner& sql, const QString& name, double change,
                                  const QString& size, const PriceSets& prices, bool holdFirst,
                                  GoodsRowsUpdate& update) {
    const GoodsForm form{size, prices.goodsRows, holdFirst && !SqlDialect::of(sql.db()).writersTakeTurns()};
    thread_local FormTexts<GoodsForm, GoodsTexts> kept;
    const GoodsTexts& texts = kept.of(form, [&](const GoodsForm& f) { return goodsTexts(sql, f); });
    update.set = texts.set;
    update.where = texts.where;
    update.values << change;
    if (!size.isEmpty())
        update.values << wholePairs(change);
    update.values += prices.values;
    update.values << name;
    if (form.held)
        update.values << name;
    return texts;
}

// A stock posting of a bill line: the goods rows, then the stock rows of the warehouses it moves.
void moveStock(const SqlRunner& sql, const ProcParams& params, const QString& name, const StockRule& rule) {
    StockLine line;
    line.quantity = params.number(QStringLiteral("@shulian"), 0);
    line.factor = params.number(QStringLiteral("@xiaojie1"), 0);
    line.bookQuantity = params.number(QStringLiteral("@xiaojie2"), 0);
    const std::optional<double> price = params.number(QStringLiteral("@dianjie"));
    const QString size = sizeColumn(params);
    const double change = stockChange(rule, line);
    // Only a purchase needs the figures from before: its average weighs the stock on hand. It holds the
    // goods row before it reads them; any other posting holds it with its first change.
    const bool weighsStock = rule.purchase && price;
    if (weighsStock)
        holdGoodsRow(sql, name);
    const GoodsFigures before = weighsStock ? loadGoods(sql, name) : GoodsFigures{};
    const PriceSets prices = pricesOf(rule, price, before, line.quantity);
    GoodsRowsUpdate goods;
    const GoodsTexts& texts = goodsRowsUpdate(sql, name, change, size, prices, !weighsStock, goods);
    QList<StockMove> moves{{std::nullopt, change}};
    const QString warehouse = params.text(QStringLiteral("@chanku"));
    if (!warehouse.isEmpty())
        moves.append({warehouse, change});
    const StockRowValues everyRow{prices.stockRows, prices.values};
    std::optional<qint64> goodsRows = moveWithGoodsRows(sql, goods, name, moves, size, everyRow);
    const bool stockMoved = goodsRows.has_value();
    if (!goodsRows)
        goodsRows = sql.runCount(texts.update, goods.values);
    if (*goodsRows == 0) {
        // A repair order names its repair items beside the goods: they carry no stock.
        if (rule.repair)
            return;
        throw noSuchGoods(sql, name);
    }
    if (!stockMoved)
        addToStockRows(sql, name, moves, size, everyRow);
}

void transfer(const SqlRunner& sql, const ProcParams& params, const QString& name) {
    const QString from = params.text(QStringLiteral("@chanku"));
    const QString to = params.text(QStringLiteral("@chandi"));
    if (from.isEmpty() || to.isEmpty())
        throw Platform::DataError(QStringLiteral("调拔单需要调出仓库和调入仓库"));
    holdGoodsRow(sql, name);
    loadGoods(sql, name);
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return;
    const double quantity = params.number(QStringLiteral("@shulian"), 0);
    addToStockRows(sql, name, {{from, -quantity}, {to, quantity}}, sizeColumn(params));
}

// A parameter that is not sent keeps the price it would set. A line in an extra unit (a case of 12) carries
// that unit's prices: they go to its own row, while the goods row and the stock rows keep the prices of the
// base unit, which the bills and the till take for one bottle.
void adjustPrices(const SqlRunner& sql, const ProcParams& params, const QString& name) {
    static const char* const pairs[][2] = {{"单价", "@dianjie"},   {"销价1", "@xiaojie1"},
                                           {"销价2", "@xiaojie2"}, {"销价3", "@xiaojie3"},
                                           {"销价4", "@xiaojie4"}, {"会员价", "@huiyuanjie"}};
    static const auto [goods, extraUnit, stock] = [] {
        QStringList sets;
        for (const auto& pair : pairs)
            sets.append(QStringLiteral("%1 = coalesce(?, %1)").arg(QString::fromUtf8(pair[0])));
        const QString set = sets.join(QStringLiteral(", "));
        return std::tuple{
            KeptSql(QStringLiteral("UPDATE kuchun SET %1 WHERE %2").arg(set, goodsRowWhere())),
            KeptSql(QStringLiteral("UPDATE kuchun SET %1 WHERE fujia IS NOT NULL AND %2 AND %3")
                        .arg(set, goodsRowsWhere(), sameText(QStringLiteral("单位")))),
            KeptSql(QStringLiteral("UPDATE fact_kuchun SET %1 WHERE %2").arg(set, factRowsWhere()))};
    }();
    QVariantList values;
    for (const auto& pair : pairs) {
        const auto price = params.number(QString::fromLatin1(pair[1]));
        values.append(price ? QVariant(roundMoney(*price)) : QVariant(QMetaType::fromType<double>()));
    }
    values.append(name);
    if (const QString unit = params.text(QStringLiteral("@dianwei")); !unit.isEmpty()) {
        holdGoodsRow(sql, name);
        if (sql.runCount(extraUnit, values + QVariantList{unit}) > 0)
            return;
    }
    if (sql.runCount(goods, values) == 0)
        throw noSuchGoods(sql, name);
    sql.run(stock, values);
}

} // namespace

ProcedureResult postStockLine(const SqlRunner& sql, const ProcParams& params, const StockRule& rule) {
    const QString name = params.text(QStringLiteral("@minchen"));
    if (name.isEmpty())
        throw Platform::DataError(QStringLiteral("Fact_ku: 缺少商品名称"));
    switch (rule.movement) {
    case StockMovement::PriceAdjustment:
        adjustPrices(sql, params, name);
        break;
    case StockMovement::Transfer:
        transfer(sql, params, name);
        break;
    default:
        moveStock(sql, params, name, rule);
        break;
    }
    ProcedureResult result;
    result.rowsAffected = 1;
    return result;
}

} // namespace Sedran
