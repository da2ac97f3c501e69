// The pricing tables against a live server: goods picks appended and saved, the price rule's first
// row, and the stock limits written for one row and refused for a malformed value.

#include "backoffice/masterdata/core/pickedgoods.h"
#include "backoffice/masterdata/pricing/pricerule.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"
#include "tests/lists/livefixture.h"
#include "tests/runner/testentry.h"

using namespace Kavrel;

// The slots run in declaration order against one fixture that initTestCase starts, so the rows it
// seeds and the limits each test writes stay on the server for the slots after it.
class TestPricingLive : public QObject {
    Q_OBJECT
    ListsLiveFixture live;

    // Returns an unopened dataset on the fixture's client, owned by the caller; callers either
    // Open it themselves or hand it to a rule function that works through it.
    std::unique_ptr<Platform::ClientDataSet> dataSet(const QString& provider, const QString& sql) {
        auto ds = std::make_unique<Platform::ClientDataSet>();
        ds->SetRemoteServer(live.client.get());
        ds->ProviderName = provider;
        ds->CommandText = sql;
        return ds;
    }
    // A goods list of one row, as the goods list holds it.
    std::unique_ptr<Platform::ClientDataSet> goods() {
        // The goods name is bound as a positional parameter, not spliced into the text; both rows
        // seeded in initTestCase carry this name, one with a null 仓库 and one in 总仓.
        auto ds = dataSet(Rules::Providers::kAnySql, u"select * from fact_kuchun where 名称 = ?"_qs);
        ds->Params() = {Platform::Param{QString(), Platform::FieldType::Text, u"可乐"_qs, {}}};
        ds->Open();
        return ds;
    }
    double stockValue(const QString& column, const QString& warehouseCondition) {
        return live
            .scalar(
                u"select %1 from fact_kuchun where 名称 = '可乐' and %2"_qs.arg(column, warehouseCondition))
            .toDouble();
    }

private slots:
    // Both seed rows share 单价 3.5, 库存数量 10 and 进货均价 2.25, which the later checks rely on: 原单价 3.5
    // in the special price, and an amount of 10 × 2.25 = 22.50 in the stock figures.
    void initTestCase() {
        live.start(u"pricing"_qs);
        const QString insert =
            u"insert into fact_kuchun (编号, 名称, 单位, 单价, 库存数量, 进货均价, 库存上限, 库存下限, 仓库) "
            "values ('0001', '可乐', '瓶', 3.5, 10, 2.25, 0, 0, ?)"_qs;
        // An invalid QVariant binds SQL null, giving the row that the all-warehouses case of the
        // stock limits writes to.
        QVERIFY(live.exec(insert, {QVariant()}));
        QVERIFY(live.exec(insert, {u"总仓"_qs}));
    }
    void cleanupTestCase() { live.stop(); }

    // AppendSpecialPrice leaves the dataset in Browse, so Edit is needed before 特价 can be set. The
    // read-backs show what the append filled in: 商品编号 from 编号, 原单价 from 单价, 数量 1, the operator, a
    // start at the given time and an end 30 days after it.
    void specialPriceAppendedByGoodsPickAndSaved() {
        auto prices = dataSet(Rules::Providers::kSpecialPrices, u"select * from teshan"_qs);
        prices->Open();
        auto picked = goods();
        const QDateTime now(QDate(2026, 3, 1), QTime(9, 0));
        AppendSpecialPrice(*prices, *picked, u"张三"_qs, now);
        QCOMPARE(prices->State(), Platform::DataSetState::Browse);
        prices->Edit();
        prices->FieldByName(u"特价"_qs)->SetAsFloat(2.99);
        prices->Post();
        // A nonzero result would mean updates the server refused; zero is required before the
        // server is queried.
        QCOMPARE(prices->ApplyUpdates(-1), 0);
        QCOMPARE(live.scalar(u"select 商品编号 from teshan where 商品名称 = '可乐'"_qs).toString(),
                 u"0001"_qs);
        QCOMPARE(live.scalar(u"select 原单价 from teshan"_qs).toDouble(), 3.5);
        QCOMPARE(live.scalar(u"select 特价 from teshan"_qs).toDouble(), 2.99);
        QCOMPARE(live.scalar(u"select 数量 from teshan"_qs).toDouble(), 1.0);
        QCOMPARE(live.scalar(u"select 操作员 from teshan"_qs).toString(), u"张三"_qs);
        QCOMPARE(live.scalar(u"select 开始日期 from teshan"_qs).toString(), u"2026-03-01 09:00:00"_qs);
        QCOMPARE(live.scalar(u"select 结束日期 from teshan"_qs).toString(), u"2026-03-31 09:00:00"_qs);
    }

    // The dataset is appended to directly, with no goods pick, and only 单位 and 任务量 are read back
    // from the server.
    void promotionTargetTypedAndSaved() {
        auto targets = dataSet(Rules::Providers::kPromotions, u"select * from kehuchuxiao"_qs);
        targets->Open();
        targets->Append();
        targets->FieldByName(u"商品名称"_qs)->SetAsString(u"可乐"_qs);
        targets->FieldByName(u"单位"_qs)->SetAsString(u"瓶"_qs);
        targets->FieldByName(u"客户名称"_qs)->SetAsString(u"华联超市"_qs);
        targets->FieldByName(u"任务量"_qs)->SetAsFloat(500);
        targets->Post();
        QCOMPARE(targets->ApplyUpdates(-1), 0);
        QCOMPARE(
            live.scalar(u"select 单位 from kehuchuxiao where 商品名称 = '可乐' and 客户名称 = '华联超市'"_qs)
                .toString(),
            u"瓶"_qs);
        QCOMPARE(live.scalar(u"select 任务量 from kehuchuxiao"_qs).toDouble(), 500.0);
    }

    void priceRuleFirstRowReadBack() {
        // The seed row's empty 调价类型1 is not found again by a modify (an empty text is located as
        // null by the server's apply); a value of its own keeps this test on the rule itself.
        QVERIFY(live.exec(u"update tiaojia set 调价类型1 = 'x'"_qs));
        // OpenPriceRule is handed a dataset without a command text of its own.
        auto rule = dataSet(Rules::Providers::kAnySql, QString());
        OpenPriceRule(*rule);
        QCOMPARE(rule->FieldByName(u"调价类型"_qs)->DisplayWidth, 10);
        QCOMPARE(rule->FieldByName(u"销价4"_qs)->DisplayWidth, 6);
        rule->Edit();
        // After the save, ReadPriceRule reports the basis as 进货均价, which ties entry 1 of
        // kPriceRuleBases to that text; the markup is read back from 零售价.
        rule->FieldByName(u"调价类型"_qs)->SetAsString(kPriceRuleBases[1]);
        rule->FieldByName(u"零售价"_qs)->SetAsFloat(25);
        rule->Post();
        // If the apply fails, the message of the first update error is printed; value(0) gives an
        // empty entry when the list holds none.
        QVERIFY2(rule->ApplyUpdates(-1) == 0, qPrintable(rule->UpdateErrors().value(0).message));

        // A second, freshly opened dataset shows that the values were stored on the server and
        // were not only cached in the first one.
        auto again = dataSet(Rules::Providers::kAnySql, QString());
        OpenPriceRule(*again);
        const PriceRule read = ReadPriceRule(*again);
        QVERIFY(read.present);
        QCOMPARE(read.basis, u"进货均价"_qs);
        QCOMPARE(read.markup, 25.0);
    }

    // Each row names the warehouse passed to the write, the condition for the row that must change
    // and the condition for the row that must stay at 0; kAllWarehouses leads to the row with a
    // null 仓库.
    void stockLimitsWrittenForTheRow_data() {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("otherCondition");
        QTest::newRow("one warehouse") << u"总仓"_qs << u"仓库 = '总仓'"_qs << u"仓库 is null"_qs;
        QTest::newRow("all warehouses") << Rules::kAllWarehouses << u"仓库 is null"_qs << u"仓库 = '总仓'"_qs;
    }
    void stockLimitsWrittenForTheRow() {
        QFETCH(QString, warehouse);
        QFETCH(QString, condition);
        QFETCH(QString, otherCondition);
        // Without this reset the second data row would fail: the first one leaves 库存上限 120 on the
        // 总仓 row, and in the second that row is the one whose upper limit must still read 0.
        QVERIFY(live.exec(u"update fact_kuchun set 库存上限 = 0, 库存下限 = 0"_qs));
        auto command = dataSet(Rules::Providers::kAnySql, QString());
        // The lower limit has a leading blank and is still accepted; an empty returned text means
        // the write reported no error.
        QCOMPARE(Rules::WriteStockLimits(*command, u"120"_qs, u" 8.5"_qs, u"可乐"_qs, warehouse), QString());
        QCOMPARE(stockValue(u"库存上限"_qs, condition), 120.0);
        QCOMPARE(stockValue(u"库存下限"_qs, condition), 8.5);
        QCOMPARE(stockValue(u"库存上限"_qs, otherCondition), 0.0);

        const Rules::StockFigures figures = Rules::ReadStockFigures(*command, u"可乐"_qs, warehouse);
        QCOMPARE(figures.upper.toDouble(), 120.0);
        QCOMPARE(figures.lower.toDouble(), 8.5);
        // 22.50 is 库存数量 10 × 进货均价 2.25 from the seed, with two decimals.
        QCOMPARE(figures.amount, u"22.50"_qs);
    }

    // Each refused value is either letters, a null text, or a number followed by more SQL; the
    // expected message names the column whose text is refused.
    void stockLimitsRefused_data() {
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("message");
        QTest::newRow("upper abc") << u"abc"_qs << u"1"_qs << u"库存上限必须是数字!"_qs;
        QTest::newRow("lower abc") << u"5"_qs << u"abc"_qs << u"库存下限必须是数字!"_qs;
        QTest::newRow("upper empty") << QString() << u"1"_qs << u"库存上限必须是数字!"_qs;
        QTest::newRow("lower a statement") << u"5"_qs << u"0 where 1 = 1 --"_qs << u"库存下限必须是数字!"_qs;
    }
    void stockLimitsRefused() {
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, message);
        // Limits of 7 and 3 that differ from every test input let the checks below show that
        // nothing was written.
        QVERIFY(live.exec(u"update fact_kuchun set 库存上限 = 7, 库存下限 = 3"_qs));
        auto command = dataSet(Rules::Providers::kAnySql, QString());
        QCOMPARE(Rules::WriteStockLimits(*command, upper, lower, u"可乐"_qs, u"总仓"_qs), message);
        QCOMPARE(stockValue(u"库存上限"_qs, u"仓库 = '总仓'"_qs), 7.0);
        QCOMPARE(stockValue(u"库存下限"_qs, u"仓库 = '总仓'"_qs), 3.0);
        // The command text stays empty, so a refused value never reaches the dataset as a
        // statement.
        QVERIFY(command->CommandText.isEmpty());
    }

    // No row named 雪碧 is seeded here, so the write reports no error, touches 0 rows, and the read
    // gives empty texts.
    void noMatchingRowChangesNothing() {
        auto command = dataSet(Rules::Providers::kAnySql, QString());
        QCOMPARE(Rules::WriteStockLimits(*command, u"1"_qs, u"1"_qs, u"雪碧"_qs, u"总仓"_qs), QString());
        QCOMPARE(command->RowsAffected(), 0);
        const Rules::StockFigures figures = Rules::ReadStockFigures(*command, u"雪碧"_qs, u"总仓"_qs);
        QVERIFY(figures.upper.isEmpty());
        QVERIFY(figures.amount.isEmpty());
    }
};

KV_TEST_CORE(TestPricingLive)
#include "tst_pricinglive.moc"
