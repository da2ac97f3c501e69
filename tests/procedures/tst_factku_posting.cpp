// Fact_ku stock posting: the sign of each bill type on every row that carries the stock, the rows made
// when missing, averaging, transfers, stock-taking and price adjustments.

#include "platform/dataset/dataerror.h"
#include "tests/procedures/proccase.h"
#include "tests/runner/testentry.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <thread>

using namespace ProcTest;

namespace {
// kGoods is the goods that addCola stores and billLine posts; kStore is the warehouse that
// billLine names by default.
const QString kGoods = QStringLiteral("可乐");
const QString kStore = QStringLiteral("主仓");

double goodsStock(const QSqlDatabase& db, bool extraRow) {
    // extraRow picks the extra-unit row, where fujia is not null, instead of the goods row. Both
    // rows keep the stock in kushulian.
    return scalar(db,
                  QStringLiteral("SELECT kushulian FROM kuchun WHERE 名称 = ? AND fujia IS %1 NULL")
                      .arg(extraRow ? QStringLiteral("NOT") : QString()),
                  {kGoods})
        .toDouble();
}

QVariant warehouseStock(const QSqlDatabase& db, const QVariant& warehouse, const QString& goods = kGoods) {
    // A null warehouse needs the IS NULL form, because "仓库 = ?" bound to null matches no row. That
    // row holds the whole stock in addCola.
    if (warehouse.isNull())
        return scalar(db, QStringLiteral("SELECT 库存数量 FROM fact_kuchun WHERE 名称 = ? AND 仓库 IS NULL"),
                      {goods});
    return scalar(db, QStringLiteral("SELECT 库存数量 FROM fact_kuchun WHERE 名称 = ? AND 仓库 = ?"),
                  {goods, warehouse});
}

// 可乐: 10 bottles in all, 6 of them in 主仓; a case holds 12 bottles.
void addCola(const QSqlDatabase& db, double stock = 10, double average = 2) {
    // The extra-unit row is given the same stock as the goods row, and a posting has to move both.
    addGoods(db, kGoods, QStringLiteral("瓶"), stock, average);
    addExtraUnit(db, kGoods, QStringLiteral("箱"), 12, stock);
    addStockRow(db, kGoods, kStore, 6);
    addStockRow(db, kGoods, QVariant(), stock);
}

// A bill window line: texts with 54 trailing blanks.
QVariantMap billLine(const QString& billType, double quantity, const QString& warehouse = kStore) {
    // Numbers go in unpadded. @chandi holds only blanks, so a transfer has to set it, and @pianhao
    // is the code that addGoods gives 可乐.
    const QString pad = blanks(54);
    return {{"@RETURN_VALUE", 0},
            {"@pianhao", QStringLiteral("C-可乐") + pad},
            {"@minchen", kGoods + pad},
            {"@chanku", warehouse + pad},
            {"@dianliexin", billType + pad},
            {"@dianwei", QStringLiteral("瓶") + pad},
            {"@chandi", pad},
            {"@shulian", quantity},
            {"@dianjie", 0.0},
            {"@xiaojie1", 0.0},
            {"@xiaojie2", 0.0},
            {"@shanxian", 0.0}};
}
} // namespace

class TestFactKuPosting : public ProcCase {
    Q_OBJECT

    QVariant committedValue(const QString& backend, const QString& sql) {
        // Reads through a separate session, so only data already committed is seen.
        return dbs.readCommitted(backend, sql);
    }

private slots:
    void billTypeMovesEveryStockRow_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("billType");
        QTest::addColumn<double>("change");
        // Every bill type posts 4 bottles and adds or takes 4 on the goods row, the extra-unit
        // row, 主仓 and the row without a warehouse. A 销售单, for example, leaves 10 − 4 = 6 in total
        // and 6 − 4 = 2 in 主仓.
        const struct {
            const char* type;
            double change;
        } cases[] = {{"进货单", 4},      {"进货待定价单", 4}, {"销售退货单", 4}, {"Pos退货", 4},
                     {"销售单", -4},     {"批发销售单", -4},  {"维修单", -4},    {"Pos销售", -4},
                     {"进货退货单", -4}, {"报损单", -4}};
        // The lambda captures c by reference; this works because addDatabaseRows calls it before
        // the loop moves on to the next case.
        for (const auto& c : cases)
            addDatabaseRows(c.type, [&](QTestData& row) { row << QString::fromUtf8(c.type) << c.change; });
    }
    void billTypeMovesEveryStockRow() {
        QFETCH(QString, database);
        QFETCH(QString, billType);
        QFETCH(double, change);
        PROC_DB(dbs, database);
        addCola(db);
        // wantRows is false because a posting returns no rows that the case reads.
        call(db, QStringLiteral("Fact_ku"), billLine(billType, 4), false);
        QCOMPARE(goodsStock(db, false), 10 + change);
        QCOMPARE(goodsStock(db, true), 10 + change);
        QCOMPARE(warehouseStock(db, kStore).toDouble(), 6 + change);
        QCOMPARE(warehouseStock(db, QVariant()).toDouble(), 10 + change);
        // 库存数量 of kuchun is the unit factor, never the stock.
        QVERIFY(scalar(db, QStringLiteral("SELECT 库存数量 FROM kuchun WHERE 名称 = ? AND fujia IS NULL"),
                       {kGoods})
                    .isNull());
        // The extra-unit row's factor is still 12 after the posting.
        QCOMPARE(scalar(db, QStringLiteral("SELECT 库存数量 FROM kuchun WHERE fujia IS NOT NULL")).toDouble(),
                 12.0);
    }

    void missingStockRowsAreMadeFromTheGoodsRow_data() {
        addDatabaseColumn();
        addDatabaseRows("made", [](QTestData&) {});
    }
    void missingStockRowsAreMadeFromTheGoodsRow() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addGoods(db, QStringLiteral("雪碧"), QStringLiteral("瓶"), 0);
        addExtraUnit(db, QStringLiteral("雪碧"), QStringLiteral("箱"), 24, 0);
        // 雪碧 has no fact_kuchun row at all, and its name goes in without padding. A purchase of 30
        // into 分仓 has to create both the 分仓 row and the row without a warehouse.
        QVariantMap line = billLine(QStringLiteral("进货单"), 30, QStringLiteral("分仓"));
        line[QStringLiteral("@minchen")] = QStringLiteral("雪碧");
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(warehouseStock(db, QStringLiteral("分仓"), QStringLiteral("雪碧")).toDouble(), 30.0);
        QCOMPARE(warehouseStock(db, QVariant(), QStringLiteral("雪碧")).toDouble(), 30.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 名称 = ?"),
                        {QStringLiteral("雪碧")})
                     .toInt(),
                 2);
        QSqlQuery q(db);
        // The new 分仓 row copies the code, unit, category, brand and three prices from the goods
        // row. It also names the extra unit 箱, with factor 24, as its 辅助单位 and 辅助数量.
        QVERIFY(
            q.exec(QStringLiteral("SELECT 编号, 单位, 类别, 品牌名, 单价, 销价1, 会员价, 辅助单位, 辅助数量 "
                                  "FROM fact_kuchun WHERE 仓库 = '分仓'")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("C-雪碧"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("瓶"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("饮料"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("甲牌"));
        QCOMPARE(q.value(4).toDouble(), 5.0);
        QCOMPARE(q.value(5).toDouble(), 4.5);
        QCOMPARE(q.value(6).toDouble(), 4.8);
        QCOMPARE(q.value(7).toString(), QStringLiteral("箱"));
        QCOMPARE(q.value(8).toDouble(), 24.0);
    }

    void purchaseAveragesOverStockOnHand_data() {
        addDatabaseColumn();
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("average");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("expectedAverage");
        QTest::addColumn<double>("expectedLatest");
        // The weighted case is (10 × 2 + 20 × 3) / 30 = 2.6667. QCOMPARE on doubles is fuzzy only
        // to about twelve digits, so the stored average has to come to four decimals. Negative
        // stock counts as none, so 10 at 4 averages to 4. With empty stock the price is taken as
        // it is. 10 at 3 plus 10 free gives 30 / 20 = 1.5, while the latest purchase price stays
        // 3.
        addDatabaseRows("weighted", [](QTestData& r) { r << 10.0 << 2.0 << 20.0 << 3.0 << 2.6667 << 3.0; });
        addDatabaseRows("negative stock counts as none",
                        [](QTestData& r) { r << -5.0 << 2.0 << 10.0 << 4.0 << 4.0 << 4.0; });
        addDatabaseRows("empty stock", [](QTestData& r) { r << 0.0 << 0.0 << 6.0 << 2.5 << 2.5 << 2.5; });
        addDatabaseRows("free goods lower the average, keep the latest price",
                        [](QTestData& r) { r << 10.0 << 3.0 << 10.0 << 0.0 << 1.5 << 3.0; });
    }
    void purchaseAveragesOverStockOnHand() {
        QFETCH(QString, database);
        QFETCH(double, stock);
        QFETCH(double, average);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, expectedAverage);
        QFETCH(double, expectedLatest);
        PROC_DB(dbs, database);
        addCola(db, stock, average);
        QVariantMap line = billLine(QStringLiteral("进货单"), quantity);
        line[QStringLiteral("@dianjie")] = price;
        call(db, QStringLiteral("Fact_ku"), line, false);
        // Both kuchun rows get the new average, and the min and max over fact_kuchun show that
        // every stock row has it too.
        for (const char* where : {"fujia IS NULL", "fujia IS NOT NULL"})
            QCOMPARE(
                scalar(db, QStringLiteral("SELECT 进货均价 FROM kuchun WHERE %1").arg(QLatin1String(where)))
                    .toDouble(),
                expectedAverage);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 最近进价 FROM kuchun WHERE fujia IS NULL")).toDouble(),
                 expectedLatest);
        QCOMPARE(scalar(db, QStringLiteral("SELECT min(进货均价) FROM fact_kuchun")).toDouble(),
                 expectedAverage);
        QCOMPARE(scalar(db, QStringLiteral("SELECT max(进货均价) FROM fact_kuchun")).toDouble(),
                 expectedAverage);
    }

    // 10 可乐 at 3.00 on hand, 10 more come in on a 进货待定价单: the goods wait for their price, they are
    // not free.
    void pendingPurchaseWithoutAPriceKeepsThePrices_data() {
        addDatabaseColumn();
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("expectedAverage");
        QTest::addColumn<double>("expectedLatest");
        // With a price typed the average is (10 × 3 + 10 × 4) / 20 = 3.5 and the latest price
        // becomes 4. A price of 0 leaves both at 3, whereas on a 进货单 a price of 0 lowers the
        // average.
        addDatabaseRows("no price yet", [](QTestData& r) { r << 0.0 << 3.0 << 3.0; });
        addDatabaseRows("a price typed", [](QTestData& r) { r << 4.0 << 3.5 << 4.0; });
    }
    void pendingPurchaseWithoutAPriceKeepsThePrices() {
        QFETCH(QString, database);
        QFETCH(double, price);
        PROC_DB(dbs, database);
        addCola(db, 10, 3);
        QVariantMap line = billLine(QStringLiteral("进货待定价单"), 10);
        line[QStringLiteral("@dianjie")] = price;
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(goodsStock(db, false), 20.0);
        // 主仓 goes from 6 to 16 by the same 10 bottles.
        QCOMPARE(warehouseStock(db, kStore).toDouble(), 16.0);
        QTEST(scalar(db, QStringLiteral("SELECT 进货均价 FROM kuchun WHERE fujia IS NULL")).toDouble(),
              "expectedAverage");
        QTEST(scalar(db, QStringLiteral("SELECT 最近进价 FROM kuchun WHERE fujia IS NULL")).toDouble(),
              "expectedLatest");
    }

    void saleKeepsLatestSalesPricePerUnit_data() {
        addDatabaseColumn();
        addDatabaseRows("sale", [](QTestData&) {});
    }
    void saleKeepsLatestSalesPricePerUnit() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        // A warehouse the sale does not touch: its row takes the price and keeps its stock (none noted).
        addStockRow(db, kGoods, QStringLiteral("二仓"), 0);
        // With 库存数量 nulled on 二仓, the count of null stock that follows shows the posting leaves a
        // null stock null instead of turning it into a number.
        exec(db, QStringLiteral("UPDATE fact_kuchun SET 库存数量 = NULL WHERE 仓库 = '二仓'"));
        QVariantMap line = billLine(QStringLiteral("销售单"), 24);
        line[QStringLiteral("@dianjie")] = 2.5; // a case line at 30.00: 2.50 per bottle
        // @xiaojie1 carries the case factor, so the extra-unit row's latest sales price becomes
        // 2.5 × 12 = 30. The goods row and every stock row get 2.5. The quantity of 24 is taken in
        // bottles, so 主仓 drops to 6 − 24 = −18.
        line[QStringLiteral("@xiaojie1")] = 12.0;
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 最近销价 FROM kuchun WHERE fujia IS NULL")).toDouble(),
                 2.5);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 最近销价 FROM kuchun WHERE fujia IS NOT NULL")).toDouble(),
                 30.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT min(最近销价) FROM fact_kuchun")).toDouble(), 2.5);
        QCOMPARE(scalar(db, QStringLiteral("SELECT max(最近销价) FROM fact_kuchun")).toDouble(), 2.5);
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 库存数量 IS NULL")).toInt(), 1);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 库存数量 FROM fact_kuchun WHERE 仓库 = ?"), {kStore})
                     .toDouble(),
                 6.0 - 24);
        // A sale leaves addCola's purchase average of 2 untouched.
        QCOMPARE(scalar(db, QStringLiteral("SELECT 进货均价 FROM kuchun WHERE fujia IS NULL")).toDouble(),
                 2.0);

        line[QStringLiteral("@dianjie")] = 0.0; // a gift line keeps the price
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 最近销价 FROM kuchun WHERE fujia IS NULL")).toDouble(),
                 2.5);
        // The gift line still moves stock: 10 − 24 − 24 = −38.
        QCOMPARE(goodsStock(db, false), 10.0 - 48);
    }

    void transferMovesBetweenWarehousesOnly_data() {
        addDatabaseColumn();
        addDatabaseRows("transfer", [](QTestData&) {});
    }
    void transferMovesBetweenWarehousesOnly() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        // A 调拔单 of 5 from 主仓 to the warehouse in @chandi leaves 主仓 at 6 − 5 = 1 and creates 分仓
        // with 5. The totals on the goods rows and on the row without a warehouse stay 10.
        QVariantMap line = billLine(QStringLiteral("调拔单"), 5);
        line[QStringLiteral("@chandi")] = QStringLiteral("分仓") + blanks(54);
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(warehouseStock(db, kStore).toDouble(), 1.0);
        QCOMPARE(warehouseStock(db, QStringLiteral("分仓")).toDouble(), 5.0);
        QCOMPARE(warehouseStock(db, QVariant()).toDouble(), 10.0);
        QCOMPARE(goodsStock(db, false), 10.0);
        QCOMPARE(goodsStock(db, true), 10.0);

        // A destination made only of blanks is refused.
        line[QStringLiteral("@chandi")] = blanks(54);
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, call(db, QStringLiteral("Fact_ku"), line, false));
    }

    void stockTakingMovesFromBookToCounted_data() {
        addDatabaseColumn();
        QTest::addColumn<double>("book");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("counted");
        QTest::addColumn<double>("change");
        // The change is the counted amount minus the book in bottles. In base units 7 − 10 = −3.
        // In cases of 12, a book of 2.5 is 30 bottles, so 36 counted adds 6. A count equal to the
        // book changes nothing. The same change lands on the goods row, 主仓 and the row without a
        // warehouse.
        addDatabaseRows("base unit", [](QTestData& r) { r << 10.0 << 0.0 << 7.0 << -3.0; });
        addDatabaseRows("cases of twelve", [](QTestData& r) { r << 2.5 << 12.0 << 36.0 << 6.0; });
        addDatabaseRows("as booked", [](QTestData& r) { r << 10.0 << 0.0 << 10.0 << 0.0; });
    }
    void stockTakingMovesFromBookToCounted() {
        QFETCH(QString, database);
        QFETCH(double, book);
        QFETCH(double, factor);
        QFETCH(double, counted);
        QFETCH(double, change);
        PROC_DB(dbs, database);
        addCola(db);
        QVariantMap line = billLine(QStringLiteral("盘点单"), counted);
        line[QStringLiteral("@xiaojie1")] = factor;
        line[QStringLiteral("@xiaojie2")] = book;
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(goodsStock(db, false), 10 + change);
        QCOMPARE(warehouseStock(db, kStore).toDouble(), 6 + change);
        QCOMPARE(warehouseStock(db, QVariant()).toDouble(), 10 + change);
    }

    void priceAdjustmentSetsTheSixPrices_data() {
        addDatabaseColumn();
        addDatabaseRows("adjust", [](QTestData&) {});
    }
    void priceAdjustmentSetsTheSixPrices() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        // @dianjie, @xiaojie1 to @xiaojie4 and @huiyuanjie land in 单价, 销价1 to 销价4 and 会员价, in that
        // order. A quantity of 0 moves no stock.
        QVariantMap line = billLine(QStringLiteral("调价单"), 0);
        line[QStringLiteral("@dianjie")] = 6.0;
        line[QStringLiteral("@xiaojie1")] = 5.5;
        line[QStringLiteral("@xiaojie2")] = 5.4;
        line[QStringLiteral("@xiaojie3")] = 5.3;
        line[QStringLiteral("@xiaojie4")] = 5.2;
        line[QStringLiteral("@huiyuanjie")] = 5.8;
        call(db, QStringLiteral("Fact_ku"), line, false);
        const QString prices =
            QStringLiteral("SELECT 单价, 销价1, 销价2, 销价3, 销价4, 会员价 FROM %1 WHERE %2");
        for (const auto& where :
             {prices.arg(QStringLiteral("kuchun"), QStringLiteral("fujia IS NULL")),
              prices.arg(QStringLiteral("fact_kuchun"), QStringLiteral("仓库 IS NULL"))}) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(where), qPrintable(where));
            QVERIFY(q.next());
            const double expected[] = {6.0, 5.5, 5.4, 5.3, 5.2, 5.8};
            for (int i = 0; i < 6; ++i)
                QCOMPARE(q.value(i).toDouble(), expected[i]);
        }
        // The extra unit keeps its 55 and the stock stays as it was, because a bottle line prices
        // only the bottle's rows.
        QCOMPARE(scalar(db, QStringLiteral("SELECT 单价 FROM kuchun WHERE fujia IS NOT NULL")).toDouble(),
                 55.0);
        QCOMPARE(goodsStock(db, false), 10.0);
        QCOMPARE(warehouseStock(db, kStore).toDouble(), 6.0);
    }

    // A case's line carries the case's prices: they reach the case's row, and one bottle keeps its own.
    void priceAdjustmentOfAnExtraUnitKeepsTheBaseUnitsPrices_data() {
        addDatabaseColumn();
        addDatabaseRows("case", [](QTestData&) {});
    }
    void priceAdjustmentOfAnExtraUnitKeepsTheBaseUnitsPrices() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        QVariantMap line = billLine(QStringLiteral("调价单"), 0);
        line[QStringLiteral("@dianwei")] = QStringLiteral("箱") + blanks(54);
        line[QStringLiteral("@dianjie")] = 58.0;
        line[QStringLiteral("@xiaojie1")] = 56.0;
        line[QStringLiteral("@xiaojie2")] = 55.5;
        line[QStringLiteral("@xiaojie3")] = 55.0;
        line[QStringLiteral("@xiaojie4")] = 54.0;
        line[QStringLiteral("@huiyuanjie")] = 57.0;
        call(db, QStringLiteral("Fact_ku"), line, false);
        const QString prices = QStringLiteral("SELECT 单价, 销价1, 销价2, 销价3, 销价4, 会员价 FROM kuchun "
                                              "WHERE fujia IS NOT NULL");
        QSqlQuery q(db);
        QVERIFY2(q.exec(prices), qPrintable(prices));
        QVERIFY(q.next());
        const double expected[] = {58.0, 56.0, 55.5, 55.0, 54.0, 57.0};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(q.value(i).toDouble(), expected[i]);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 单价 FROM kuchun WHERE fujia IS NULL")).toDouble(), 5.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 会员价 FROM kuchun WHERE fujia IS NULL")).toDouble(), 4.8);
        // No stock row takes the case's prices. addStockRow left 单价 null on all of them, and they
        // stay null.
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 单价 IS NOT NULL")).toInt(), 0);
        // The bottle's own line still sets the bottle's prices.
        line[QStringLiteral("@dianwei")] = QStringLiteral("瓶") + blanks(54);
        line[QStringLiteral("@dianjie")] = 6.0;
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 单价 FROM kuchun WHERE fujia IS NULL")).toDouble(), 6.0);
        // The bottle's price reaches the stock rows, while the case's row keeps its 58.
        QCOMPARE(scalar(db, QStringLiteral("SELECT min(单价) FROM fact_kuchun")).toDouble(), 6.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 单价 FROM kuchun WHERE fujia IS NOT NULL")).toDouble(),
                 58.0);
    }

    void sizeColumnsMoveWithTheStock_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("billType");
        QTest::addColumn<int>("size");
        QTest::addColumn<QVariantList>("size38"); // goods row, 主仓, 分仓, all warehouses
        addDatabaseRows("purchase", [](QTestData& r) {
            // size38 lists 码38 of the goods row, 主仓, 分仓 and the row without a warehouse. A
            // purchase of 7 adds 7 wherever the stock moves, and a sale takes 2. A transfer moves
            // 2 from 主仓 to 分仓 without touching the totals. Size 45 leaves every 码38 null rather
            // than setting it to 0.
            r << QStringLiteral("进货单") << 38 << QVariantList{7, 7, QVariant(), 7};
        });
        addDatabaseRows("sale", [](QTestData& r) {
            r << QStringLiteral("销售单") << 38 << QVariantList{-2, -2, QVariant(), -2};
        });
        addDatabaseRows("transfer", [](QTestData& r) {
            r << QStringLiteral("调拔单") << 38 << QVariantList{QVariant(), -2, 2, QVariant()};
        });
        addDatabaseRows("no such size", [](QTestData& r) {
            r << QStringLiteral("销售单") << 45
              << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()};
        });
    }
    void sizeColumnsMoveWithTheStock() {
        QFETCH(QString, database);
        QFETCH(QString, billType);
        QFETCH(int, size);
        QFETCH(QVariantList, size38);
        PROC_DB(dbs, database);
        addCola(db);
        addStockRow(db, kGoods, QStringLiteral("分仓"), 0);
        const bool purchase = billType == QStringLiteral("进货单");
        QVariantMap line = billLine(billType, purchase ? 7 : 2);
        line[QStringLiteral("@mashu")] = size;
        // @chandi is set on every line, but only the transfer touches 分仓.
        line[QStringLiteral("@chandi")] = QStringLiteral("分仓");
        call(db, QStringLiteral("Fact_ku"), line, false);
        const QVariantList found{
            scalar(db, QStringLiteral("SELECT 码38 FROM kuchun WHERE fujia IS NULL")),
            scalar(db, QStringLiteral("SELECT 码38 FROM fact_kuchun WHERE 仓库 = ?"), {kStore}),
            scalar(db, QStringLiteral("SELECT 码38 FROM fact_kuchun WHERE 仓库 = '分仓'")),
            scalar(db, QStringLiteral("SELECT 码38 FROM fact_kuchun WHERE 仓库 IS NULL"))};
        for (int i = 0; i < found.size(); ++i) {
            // Nullness is compared on its own because toInt turns null into 0.
            QCOMPARE(found[i].isNull(), size38[i].isNull());
            if (!found[i].isNull())
                QCOMPARE(found[i].toInt(), size38[i].toInt());
        }
    }

    // The lines of one bill in one session, each of another form than the line before: with or without
    // a size, a price or a warehouse, a sale after a purchase and back. Each line moves and prices only
    // what it names.
    void linesOfEveryFormFollowEachOther_data() {
        addDatabaseColumn();
        addDatabaseRows("one bill", [](QTestData&) {});
    }
    void linesOfEveryFormFollowEachOther() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        const struct {
            const char* type;
            double quantity;
            int size;
            double price;
            bool inStore;
            QVariantList
                expected; // stock, 主仓, 码38 and 码40 of the goods and of 主仓, 进货均价, 最近进价, 最近销价
        } lines[] = {
            {"销售单", 2, 0, 0, true, {8, 4, QVariant(), QVariant(), QVariant(), QVariant(), 2, 2, 0}},
            {"销售单", 2, 38, 0, true, {6, 2, -2, QVariant(), -2, QVariant(), 2, 2, 0}},
            {"进货单", 4, 38, 3, true, {10, 6, 2, QVariant(), 2, QVariant(), 2.4, 3, 0}},
            {"销售单", 1, 0, 5, true, {9, 5, 2, QVariant(), 2, QVariant(), 2.4, 3, 5}},
            {"进货单", 1, 0, 0, true, {10, 6, 2, QVariant(), 2, QVariant(), 2.16, 3, 5}},
            {"销售单", 1, 40, 0, true, {9, 5, 2, -1, 2, -1, 2.16, 3, 5}},
            {"销售单", 1, 0, 4, false, {8, 5, 2, -1, 2, -1, 2.16, 3, 4}},
        };
        // Values are compared as text, so null stays apart from 0. QString::number prints six
        // significant digits, so 2.16 and 2.4 compare exactly.
        const auto texts = [](const QVariantList& values) {
            QStringList t;
            for (const QVariant& v : values)
                t << (v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble()));
            return t;
        };
        for (const auto& l : lines) {
            QVariantMap line =
                billLine(QString::fromUtf8(l.type), l.quantity, l.inStore ? kStore : QString());
            line[QStringLiteral("@dianjie")] = l.price;
            // A size of 0 leaves @mashu out, so it is sent without a value.
            if (l.size)
                line[QStringLiteral("@mashu")] = l.size;
            call(db, QStringLiteral("Fact_ku"), line, false);
            const QVariantList found{
                goodsStock(db, false),
                warehouseStock(db, kStore),
                scalar(db, QStringLiteral("SELECT 码38 FROM kuchun WHERE fujia IS NULL")),
                scalar(db, QStringLiteral("SELECT 码40 FROM kuchun WHERE fujia IS NULL")),
                scalar(db, QStringLiteral("SELECT 码38 FROM fact_kuchun WHERE 仓库 = ?"), {kStore}),
                scalar(db, QStringLiteral("SELECT 码40 FROM fact_kuchun WHERE 仓库 = ?"), {kStore}),
                scalar(db, QStringLiteral("SELECT 进货均价 FROM kuchun WHERE fujia IS NULL")),
                scalar(db, QStringLiteral("SELECT 最近进价 FROM kuchun WHERE fujia IS NULL")),
                scalar(db, QStringLiteral("SELECT 最近销价 FROM kuchun WHERE fujia IS NULL"))};
            QCOMPARE(texts(found), texts(l.expected));
            // After every line the row without a warehouse has to match the goods row's stock,
            // including lines that name no warehouse.
            QCOMPARE(warehouseStock(db, QVariant()).toDouble(), goodsStock(db, false));
        }
    }

    // A repair order lists repair items beside its parts: an item that is no goods moves nothing.
    void repairItemMovesNoStock_data() {
        addDatabaseColumn();
        addDatabaseRows("repair", [](QTestData&) {});
    }
    void repairItemMovesNoStock() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        QVariantMap line = billLine(QStringLiteral("维修单"), 1);
        // A name with no kuchun row creates no stock row and moves nothing. Unlike unknown goods
        // on a 销售单, it is not refused. The same line with 可乐 then takes one bottle.
        line[QStringLiteral("@minchen")] = QStringLiteral("更换轮胎");
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 名称 = '更换轮胎'")).toInt(),
            0);
        QCOMPARE(goodsStock(db, false), 10.0);
        line[QStringLiteral("@minchen")] = kGoods;
        call(db, QStringLiteral("Fact_ku"), line, false);
        QCOMPARE(goodsStock(db, false), 9.0);
    }

    void unknownGoodsOrModeIsRefused_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("mode");
        addDatabaseRows("unknown goods",
                        [](QTestData& r) { r << QStringLiteral("不存在") << QStringLiteral("销售单"); });
        // An empty mode still arrives as 54 blanks from billLine.
        addDatabaseRows("unknown mode", [](QTestData& r) { r << kGoods << QStringLiteral("转账单"); });
        addDatabaseRows("no mode", [](QTestData& r) { r << kGoods << QString(); });
    }
    void unknownGoodsOrModeIsRefused() {
        QFETCH(QString, database);
        QFETCH(QString, goods);
        QFETCH(QString, mode);
        PROC_DB(dbs, database);
        addCola(db);
        QVariantMap line = billLine(mode, 3);
        line[QStringLiteral("@minchen")] = goods + blanks(54);
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, call(db, QStringLiteral("Fact_ku"), line, false));
        // The goods row still holds 10, so the refusal comes before any stock is moved.
        QCOMPARE(goodsStock(db, false), 10.0);
    }

    // Goods that an older version stored with blanks around its name are not found by the name without
    // them: the refusal shows the stored name and what to do, rather than that no such goods exists.
    void goodsStoredWithBlanksAroundIsNamedInTheRefusal_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("posted");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        addDatabaseRows("blank before, purchase", [](QTestData& r) {
            r << QStringLiteral(" 前空格") << QStringLiteral("前空格") << QStringLiteral("进货单")
              << QStringLiteral("商品“ 前空格”的名称前后有空格，请在商品资料中重新保存后再用");
        });
        addDatabaseRows("full-width blank after, sale", [](QTestData& r) {
            r << QStringLiteral("雪碧　") << QStringLiteral("雪碧") << QStringLiteral("销售单")
              << QStringLiteral("商品“雪碧　”的名称前后有空格，请在商品资料中重新保存后再用");
        });
        addDatabaseRows("another goods containing the name", [](QTestData& r) {
            r << QStringLiteral("雪碧大瓶") << QStringLiteral("雪碧") << QStringLiteral("销售单")
              << QStringLiteral("商品“雪碧”不存在");
        });
    }
    void goodsStoredWithBlanksAroundIsNamedInTheRefusal() {
        QFETCH(QString, database);
        QFETCH(QString, stored);
        QFETCH(QString, posted);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        PROC_DB(dbs, database);
        // posted has no padding. The message quotes the stored name with its blank, here a
        // full-width one. A different goods whose name merely contains the posted one gets the
        // plain message that the goods does not exist.
        addGoods(db, stored, QStringLiteral("瓶"), 10);
        QVariantMap line = billLine(mode, 3);
        line[QStringLiteral("@minchen")] = posted;
        QString refusal;
        // refusal stays empty when no exception is thrown, so the compare then fails against the
        // expected message.
        try {
            call(db, QStringLiteral("Fact_ku"), line, false);
        } catch (const Platform::DataError& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, message);
    }

    // Statements the procedure keeps prepared must not hold the commit back, and a second session sees
    // the posting.
    void postingCommits_data() {
        addDatabaseColumn();
        addDatabaseRows("commit", [](QTestData&) {});
    }
    void postingCommits() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addGoods(db, QStringLiteral("矿泉水"), QStringLiteral("瓶"), 10);
        QVariantMap line = billLine(QStringLiteral("进货单"), 5);
        line[QStringLiteral("@minchen")] = QStringLiteral("矿泉水");
        line[QStringLiteral("@dianjie")] = 1.0;
        call(db, QStringLiteral("Fact_ku"), line, false);
        // Commits on the case's own connection and then opens a new transaction, so the second
        // posting runs after a commit and ProcCase's rollback still has a transaction to end. Two
        // purchases of 5 on 10 give 20, as a second session sees it.
        QVERIFY2(db.commit(), qPrintable(db.lastError().text()));
        QVERIFY(db.transaction());
        call(db, QStringLiteral("Fact_ku"), line, false);
        QVERIFY2(db.commit(), qPrintable(db.lastError().text()));
        QVERIFY(db.transaction());
        QCOMPARE(
            committedValue(database, QStringLiteral("SELECT kushulian FROM kuchun WHERE 名称 = '矿泉水'"))
                .toDouble(),
            20.0);
        // Committed rows outlive the rollback, so they are deleted and that deletion is committed.
        exec(db, QStringLiteral("DELETE FROM kuchun WHERE 名称 = '矿泉水'"));
        exec(db, QStringLiteral("DELETE FROM fact_kuchun WHERE 名称 = '矿泉水'"));
        QVERIFY(db.commit());
        QVERIFY(db.transaction());
    }

    // Where sessions write side by side, a posting holds the goods row before the goods' other rows,
    // whatever order the table keeps them in. Another session that holds the goods row and then writes an
    // extra-unit row (as the goods box saves) goes on while the posting waits, and both are stored; a
    // posting that took the unit row first would meet it in a deadlock.
    void postingHoldsTheGoodsRowFirst() {
        // This case has no _data slot, so it runs on PostgreSQL only and is skipped without a
        // cluster.
        PROC_DB(dbs, QStringLiteral("postgres"));
        addCola(db);
        // The goods row renamed and back: it now lies behind its extra-unit row, in the table and the index.
        exec(db, QStringLiteral("UPDATE kuchun SET 名称 = '旧可乐' WHERE 名称 = ? AND fujia IS NULL"),
             {kGoods});
        exec(db, QStringLiteral("UPDATE kuchun SET 名称 = ? WHERE 名称 = '旧可乐'"), {kGoods});
        // The commit lets the other session see 可乐. From here until the posting's own transaction
        // the connection has none open.
        QVERIFY(db.commit());
        // Runs on every exit, including a failed QVERIFY. It ends whatever transaction is open,
        // deletes the committed 可乐 rows, commits, and leaves a transaction open for ProcCase's
        // cleanup.
        const auto removeCola = qScopeGuard([&] {
            db.rollback();
            db.transaction();
            exec(db, QStringLiteral("DELETE FROM kuchun WHERE 名称 = ?"), {kGoods});
            exec(db, QStringLiteral("DELETE FROM fact_kuchun WHERE 名称 = ?"), {kGoods});
            db.commit();
            db.transaction();
        });
        // Released once the other session holds the goods row, so the posting starts only after
        // that row is locked.
        QSemaphore held;
        QString otherSession; // what went wrong there, if anything
        std::thread other([&] {
            const QString name = QStringLiteral("proc-goods-box");
            {
                QSqlDatabase box = dbs.otherSession(QStringLiteral("postgres"), name);
                QSqlQuery q(box);
                const auto run = [&](const QString& sql) {
                    // After the first error every later statement is skipped, which keeps the
                    // first error message.
                    if (otherSession.isEmpty() && !q.exec(sql))
                        otherSession = sql + QStringLiteral(": ") + q.lastError().text();
                };
                run(QStringLiteral("BEGIN"));
                run(QStringLiteral("UPDATE kuchun SET 单价 = 6 WHERE 名称 = '可乐' AND fujia IS NULL"));
                held.release();
                // Until the posting waits for a lock.
                for (int tries = 0; tries < 500 && otherSession.isEmpty(); ++tries) {
                    run(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                       "AND datname = current_database()"));
                    if (q.next() && q.value(0).toInt() > 0)
                        break;
                    QThread::msleep(10);
                }
                // Only now does the other session write the extra-unit row; a posting that already
                // held that row would deadlock here.
                run(QStringLiteral("UPDATE kuchun SET 单价 = 66 WHERE 名称 = '可乐' AND fujia IS NOT NULL"));
                run(QStringLiteral("COMMIT"));
                box.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        held.acquire();
        QVERIFY(db.transaction());
        QString posting;
        try {
            // This call blocks on the goods row until the other session commits.
            call(db, QStringLiteral("Fact_ku"), billLine(QStringLiteral("销售单"), 1), false);
        } catch (const Platform::DataError& e) {
            posting = e.message();
        }
        // The thread is joined before any QVERIFY can return, so the std::thread is never
        // destroyed while still joinable.
        other.join();
        QVERIFY2(otherSession.isEmpty(), qPrintable(otherSession));
        QVERIFY2(posting.isEmpty(), qPrintable(posting));
        QVERIFY(db.commit());
        // Both writes are stored: the sale took one bottle, and the other session's 66 stands on
        // the extra-unit row.
        QCOMPARE(goodsStock(db, false), 9.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 单价 FROM kuchun WHERE 名称 = ? AND fujia IS NOT NULL"),
                        {kGoods})
                     .toDouble(),
                 66.0);
    }

    void tillLineWithNumbersAsText_data() {
        addDatabaseColumn();
        addDatabaseRows("till", [](QTestData&) {});
    }
    void tillLineWithNumbersAsText() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addCola(db);
        const QString pad = blanks(30);
        // The numbers arrive as text, the unit is 箱 with 12 to a case, and the return-value key is
        // lower case, which call matches ignoring case. The 24 is taken as bottles: 10 − 24 = −14
        // in total and 6 − 24 = −18 in 主仓.
        call(db, QStringLiteral("Fact_ku"),
             {{"@return_value", 0},
              {"@pianhao", QStringLiteral("C-可乐") + pad},
              {"@minchen", kGoods + pad},
              {"@chanku", kStore + pad},
              {"@dianliexin", QStringLiteral("Pos销售") + pad},
              {"@dianwei", QStringLiteral("箱") + pad},
              {"@shulian", QStringLiteral("24")},
              {"@dianjie", QStringLiteral("2.5")},
              {"@xiaojie1", QStringLiteral("12")}},
             false);
        QCOMPARE(goodsStock(db, false), -14.0);
        QCOMPARE(warehouseStock(db, kStore).toDouble(), -18.0);
    }
};

KV_TEST_CORE(TestFactKuPosting)
#include "tst_factku_posting.moc"
