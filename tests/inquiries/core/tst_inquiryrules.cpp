// The inquiries' rules: which lines are tinted, the bill inquiry's sums and status texts, the bill type a
// viewed bill sets the bill window up with, the trade detail lists' keys and line amounts, the lines
// and counterpart rows each search finds on a live server (SQLite, and PostgreSQL when the test cluster
// runs), the counterpart inquiry's totals, the goods ranking's runs and sums, and its figures of bills
// stored by the save with a 优惠.

#include "backoffice/inquiries/core/goodsranking.h"
#include "backoffice/inquiries/core/inquiryimport.h"
#include "backoffice/inquiries/core/inquirytotals.h"
#include "backoffice/inquiries/core/partnerinquiry.h"
#include "backoffice/inquiries/core/tradedetail.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::FieldType;
using Sedran::DbSettings;

// One PostingTest::LiveDatabase serves all tests: init() prepares it for the global row's database
// kind and cleanupTestCase() tears it down.
class InquiryRulesTest : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    void billLinesTintedByTheirCounter_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("partnerNumber");
        QTest::addColumn<QString>("billNumber");
        QTest::addColumn<bool>("tinted");
        // With no partner typed, the partner's running number decides: an odd number is tinted, an
        // even or missing one is not.
        QTest::newRow("odd running number") << QString() << u"3"_s << u"20240301XS00004"_s << true;
        QTest::newRow("even running number") << QString() << u"4"_s << u"20240301XS00005"_s << false;
        QTest::newRow("no running number") << QString() << QString() << u"20240301XS00005"_s << false;
        // Once a partner is typed, the counter at the end of the bill number decides instead:
        // 00004 is even, so the row is not tinted even though partner number 3 is odd.
        QTest::newRow("partner typed: the bill's counter")
            << u"张三"_s << u"3"_s << u"20240301XS00004"_s << false;
        // A single blank still counts as a typed partner, so the odd bill counter 00005 tints the
        // row.
        QTest::newRow("blanks count as typed") << u" "_s << u"4"_s << u"20240301XS00005"_s << true;
        // A counter of six digits is read whole: 100001 is odd.
        QTest::newRow("a counter of six digits") << u"张三"_s << QString() << u"20240301XS100001"_s << true;
        QTest::newRow("no bill number") << u"张三"_s << u"3"_s << QString() << false;
    }
    void billLinesTintedByTheirCounter() {
        QFETCH(QString, partner);
        QFETCH(QString, partnerNumber);
        QFETCH(QString, billNumber);
        QTEST(billRowTinted(partner, partnerNumber, billNumber), "tinted");
    }

    void ordersTintedUnlessUnprocessed_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("tinted");
        // Only 未处理 leaves an order untinted, with trailing blanks ignored; any other state, empty
        // included, is tinted.
        QTest::newRow("未处理") << u"未处理"_s << false;
        QTest::newRow("未处理 and blanks") << u"未处理  "_s << false;
        QTest::newRow("已处理") << u"已处理"_s << true;
        QTest::newRow("empty") << QString() << true;
    }
    void ordersTintedUnlessUnprocessed() {
        QFETCH(QString, state);
        QTEST(orderRowTinted(state), "tinted");
    }

    void sumsOfEveryRowKeepTheCurrentRow() {
        ClientDataSet rows;
        for (const char16_t* name : {u"数量", u"金额", u"毛利"})
            rows.AddField(QString::fromUtf16(name), FieldType::Float);
        rows.CreateDataSet();
        // Sums: 数量 2.5+1+0 = 3.5 shows as 4 with no decimals, 金额 10.005+20.1+0.2 = 30.305 shows as
        // 30.31, and 毛利 1-0.5+0 = 0.5 shows as 0.50.
        const double values[][3] = {{2.5, 10.005, 1.0}, {1, 20.1, -0.5}, {0, 0.2, 0}};
        for (const auto& v : values) {
            rows.Append();
            for (int i = 0; i < 3; ++i)
                rows.Fields().at(i)->SetAsFloat(v[i]);
            rows.Post();
        }
        // The current record is set before totalling, and inquiryTotals has to leave it where it
        // was.
        rows.SetRecNo(2);
        const InquiryTotals totals = inquiryTotals(rows);
        QCOMPARE(rows.RecNo(), 2);
        // Six panels: the three sums, two empty ones, then the number of rows.
        QCOMPARE(totalsPanels(totals), (QStringList{u"合计数量：4"_s, u"合计金额：30.31"_s,
                                                    u"合计毛利：0.50"_s, QString(), QString(), u"REC：3"_s}));
    }

    void noRowsGiveZeros() {
        ClientDataSet rows;
        rows.AddField(u"数量"_s, FieldType::Float);
        rows.CreateDataSet();
        // Only 数量 exists here, yet 金额 and 毛利 still show 0.00.
        QCOMPARE(totalsPanels(inquiryTotals(rows)),
                 (QStringList{u"合计数量：0"_s, u"合计金额：0.00"_s, u"合计毛利：0.00"_s, QString(),
                              QString(), u"REC：0"_s}));
    }

    void viewedBillTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code"); // 0: none
        // The POS bills, 维修单 and 调拔单 have no bill window code.
        const std::pair<const char16_t*, int> cases[] = {
            {u"销售单", 1},     {u"销售退货单", 3}, {u"批发销售单", 73}, {u"进货单", 2},
            {u"进货退货单", 4}, {u"报损单", 7},     {u"盘点单", 9},      {u"Pos销售", 0},
            {u"Pos退货", 0},    {u"维修单", 0},     {u"调拔单", 0},
        };
        for (const auto& [type, code] : cases)
            QTest::newRow(QString::fromUtf16(type).toUtf8()) << QString::fromUtf16(type) << code;
    }
    void viewedBillTypes() {
        QFETCH(QString, type);
        QFETCH(int, code);
        // value_or(0) turns a type with no code into the 0 that the rows use for none.
        QCOMPARE(viewBillTypeCode(type).value_or(0), code);
    }
    void tradeLineAmount_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("amount");
        // The amount is quantity × price × discount / 100, with 0 meaning no discount: 3 × 10 × 90
        // / 100 = 27 and 2 × 10 × 95 / 100 = 19.
        QTest::newRow("no discount") << 3.0 << 10.0 << 0.0 << 30.0;
        QTest::newRow("90 percent") << 3.0 << 10.0 << 90.0 << 27.0;
        QTest::newRow("100 percent is the full price") << 3.0 << 10.0 << 100.0 << 30.0;
        QTest::newRow("95 percent") << 2.0 << 10.0 << 95.0 << 19.0;
    }
    void tradeLineAmount() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(double, amount);
        QCOMPARE(TradeLineAmount(quantity, price, discount), amount);
    }

    // The lines each key finds from 2026-03-01 to 2026-03-02, by their bill numbers.
    void tradeDetailConditions_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        const int purchase = int(TradeDetailKind::Purchase);
        const int sale = int(TradeDetailKind::Sale);
        const int saleReturn = int(TradeDetailKind::SaleReturn);
        const QStringList purchases{u"P1"_s, u"P2"_s}, sales{u"S1"_s, u"S2"_s}, returns{u"R2"_s, u"X'1"_s};
        // 全部 ignores the text; only the kind's bill type and the days narrow the lines.
        QTest::newRow("全部") << purchase << u"全部"_s << u"可乐"_s << purchases;
        QTest::newRow("名称") << purchase << u"名称"_s << u"可乐"_s << QStringList{u"P1"_s};
        // A text of blanks adds no condition for the key.
        QTest::newRow("blank text") << purchase << u"名称"_s << u"  "_s << purchases;
        // The leading blank is kept, so S1's plain 101 does not match and only S2's code does.
        QTest::newRow("text kept as typed") << sale << u"编号"_s << u" 101"_s << QStringList{u"S2"_s};
        QTest::newRow("供应商 in purchases") << purchase << u"供应商"_s << u"可口"_s << QStringList{u"P1"_s};
        // A key the kind does not know leaves the text unused and lists every line of the kind
        // within the days.
        QTest::newRow("供应商 no key in sales") << sale << u"供应商"_s << u"可口"_s << sales;
        QTest::newRow("客户名称 in sales") << sale << u"客户名称"_s << u"张三"_s << QStringList{u"S1"_s};
        // 名称 with a trailing blank is not a key, so nothing is filtered.
        QTest::newRow("keys compared exactly") << sale << u"名称 "_s << u"可乐"_s << sales;
        QTest::newRow("typed 物品归属") << sale << u"物品归属"_s << u"自有"_s << QStringList{u"S1"_s};
        // 是消耗品 and 非消耗品 test the 是否消耗品 flag and ignore the text: S1's flag is true and P1's is
        // false.
        QTest::newRow("是消耗品") << sale << u"是消耗品"_s << u"x"_s << QStringList{u"S1"_s};
        QTest::newRow("非消耗品") << purchase << u"非消耗品"_s << u"x"_s << QStringList{u"P1"_s};
        // Sale returns have no 是消耗品 key, but 是否消耗品 with 1 finds X'1, whose flag is true.
        QTest::newRow("是消耗品 no key in returns") << saleReturn << u"是消耗品"_s << u"x"_s << returns;
        QTest::newRow("是否消耗品 in returns")
            << saleReturn << u"是否消耗品"_s << u"1"_s << QStringList{u"X'1"_s};
        // The quote in X'1 is matched as an ordinary character.
        QTest::newRow("单据号") << saleReturn << u"单据号"_s << u"X'1"_s << QStringList{u"X'1"_s};
    }
    void tradeDetailConditions() {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Around the two days: a line of the evening before and one of the morning after, of each type.
        live.insertRows(u"shanchaxin"_s,
                        {u"单据号"_s, u"日期"_s, u"单据类型"_s, u"编号"_s, u"名称"_s, u"往来单位"_s,
                         u"物品归属"_s, u"是否消耗品"_s},
                        {
                            {u"S1"_s, u"2026-03-01 00:00:00"_s, u"销售单"_s, u"101"_s, u"可乐"_s, u"张三"_s,
                             u"自有"_s, true},
                            {u"S2"_s, u"2026-03-02 23:59:59"_s, u"销售单"_s, u" 101"_s, u"雪碧"_s, u"李四"_s,
                             u"代销"_s, false},
                            {u"S3"_s, u"2026-03-03 00:00:00"_s, u"销售单"_s, u"101"_s, u"可乐"_s, u"张三"_s,
                             u"自有"_s, true},
                            {u"P0"_s, u"2026-02-28 23:59:59"_s, u"进货单"_s, u"201"_s, u"可乐"_s, u"可口"_s,
                             u"自有"_s, false},
                            {u"P1"_s, u"2026-03-01 10:00:00"_s, u"进货单"_s, u"201"_s, u"可乐"_s, u"可口"_s,
                             u"自有"_s, false},
                            {u"P2"_s, u"2026-03-02 10:00:00"_s, u"进货单"_s, u"202"_s, u"雪碧"_s, u"百事"_s,
                             u"自有"_s, true},
                            {u"X'1"_s, u"2026-03-01 10:00:00"_s, u"销售退货单"_s, u"101"_s, u"可乐"_s,
                             u"张三"_s, u"自有"_s, true},
                            {u"R2"_s, u"2026-03-02 10:00:00"_s, u"销售退货单"_s, u"102"_s, u"雪碧"_s,
                             u"张三"_s, u"自有"_s, false},
                        });
        // The kind's config supplies the bill type that the query keeps.
        const TradeDetailConfig& config = tradeDetailConfig(TradeDetailKind(kind));
        QTEST(live.listed(tradeDetailQuery(config, {QDate(2026, 3, 1), QDate(2026, 3, 2), key, text}),
                          u"单据号"_s),
              "numbers");
    }

    void tradeDetailConfigs() {
        // Each kind's caption, bill type and column setup code.
        const QList<std::tuple<TradeDetailKind, QString, QString, int>> expected{
            {TradeDetailKind::Purchase, u"进货明细表"_s, u"进货单"_s, 908},
            {TradeDetailKind::Sale, u"销售明细表"_s, u"销售单"_s, 906},
            {TradeDetailKind::SaleReturn, u"销售退货明细表"_s, u"销售退货单"_s, 907},
            {TradeDetailKind::PurchaseReturn, u"进货退货明细表"_s, u"进货退货单"_s, 909}};
        for (const auto& [kind, caption, type, code] : expected) {
            const TradeDetailConfig& config = tradeDetailConfig(kind);
            QCOMPARE(config.caption, caption);
            QCOMPARE(config.billType, type);
            QCOMPARE(config.columnSetupCode, code);
            // 全部 is the first key of every kind.
            QCOMPARE(tradeDetailKeys(config).first(), u"全部"_s);
        }
        // A null or false consumable flag tints the line; only true leaves it plain.
        QVERIFY(TradeLineTinted(QVariant()));
        QVERIFY(TradeLineTinted(false));
        QVERIFY(!TradeLineTinted(true));
    }
    void partnerTotals() {
        ClientDataSet rows;
        const QStringList columns{u"销售金额"_s, u"销退金额"_s, u"进货金额"_s, u"进退金额"_s, u"收款"_s,
                                  u"付款"_s,     u"实收"_s,     u"实付"_s,     u"收入"_s,     u"费用"_s};
        for (const QString& name : columns)
            rows.AddField(name, FieldType::Float);
        rows.CreateDataSet();
        // With no rows all eleven values are 0.00, one more than the ten columns.
        QCOMPARE(PartnerTotalValues(PartnerInquiryTotals(rows)), QStringList(11, u"0.00"_s));
        // Two rows: sales and purchases, then money in and out.
        const QList<QList<double>> values{{10, 1, 20, 2, 50, 30, 60, 15, 20, 0},
                                          {5.5, 0, 0, 3, 0, 0, 40, 25, 0, 10}};
        for (const QList<double>& row : values) {
            rows.Append();
            for (int i = 0; i < row.size(); ++i)
                rows.Fields()[i]->SetValue(row[i]);
            rows.Post();
        }
        rows.First();
        QCOMPARE(PartnerTotalValues(PartnerInquiryTotals(rows)),
                 (QStringList{u"15.50"_s, u"1.00"_s, u"20.00"_s, u"5.00"_s, u"50.00"_s, u"30.00"_s,
                              u"100.00"_s, u"40.00"_s, u"20.00"_s, u"10.00"_s, u"90.00"_s}));
        // Totalling leaves the current record on the first row.
        QCOMPARE(rows.RecNo(), 1);
        QCOMPARE(PartnerTotalLabels().size(), 11);
        QCOMPARE(PartnerTotalLabels().last(), u"总收入"_s);
    }

    // The counterpart rows from 2026-03-01 to 2026-03-02, by their days.
    void partnerQuery_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QStringList>("days");
        const QStringList all{u"2026-03-01"_s, u"2026-03-02 12:00:00"_s, u"2026-03-02 23:59:59"_s};
        // An empty or all-blank partner lists every row of the days; the row of the day before and
        // the row of the day after are never listed.
        QTest::newRow("every partner") << QString() << all;
        QTest::newRow("all blank") << u"  "_s << all;
        QTest::newRow("one partner") << u"张三"_s << QStringList{u"2026-03-01"_s};
        // Names are compared whole and as typed: a leading blank finds only ' 张三', and plain 张三
        // does not find that row.
        QTest::newRow("leading blank kept") << u" 张三"_s << QStringList{u"2026-03-02 23:59:59"_s};
        // The quote is an ordinary character of the name.
        QTest::newRow("a quote is a name") << u"张'三"_s << QStringList{u"2026-03-02 12:00:00"_s};
        QTest::newRow("none of that name") << u"王五"_s << QStringList();
    }
    void partnerQuery() {
        QFETCH(QString, partner);
        live.insertRows(u"kehuchaxin"_s, {u"日期"_s, u"往来单位"_s},
                        {{u"2026-02-28 23:59:59"_s, u"张三"_s},
                         {u"2026-03-01"_s, u"张三"_s},
                         {u"2026-03-02 12:00:00"_s, u"张'三"_s},
                         {u"2026-03-02 23:59:59"_s, u" 张三"_s},
                         {u"2026-03-03"_s, u"张三"_s}});
        QTEST(live.listed(PartnerInquiryQuery(QDate(2026, 3, 1), QDate(2026, 3, 2), partner), u"日期"_s),
              "days");
    }

    void goodsRankingRuns() {
        // Consecutive lines of the same name form one run, here 可乐 under two codes, 101 and 101b.
        const QList<RankingLine> lines{
            {u"可乐"_s, u"101"_s, u"销售单"_s, 10, 2},     {u"可乐"_s, u"101"_s, u"Pos销售"_s, 5, 1},
            {u"可乐"_s, u"101"_s, u"批发销售单"_s, 20, 4}, {u"可乐"_s, u"101"_s, u"Pos退货"_s, 3, -1},
            {u"可乐"_s, u"101b"_s, u"销售退货单"_s, 2, 0}, {u"可乐"_s, u"101b"_s, u"盘点单"_s, 99, 0.5},
            {u"可乐 "_s, u"103"_s, u"进货单"_s, 40, 0},    {u"雪碧"_s, u"102"_s, u"进货退货单"_s, 8, 0},
            {u"雪碧"_s, u"102"_s, u"报损单"_s, 7, -3}};
        const QList<RankingRow> rows = GoodsRanking(lines);
        QCOMPARE(rows.size(), 3); // a trailing blank makes another goods item
        QCOMPARE(rows[0].name, u"可乐"_s);
        QCOMPARE(rows[0].code, u"101b"_s); // the run's last line
        // Sales add 销售单, Pos销售 and 批发销售单: 10+5+20 = 35; returns add Pos退货 and 销售退货单: 3+2 = 5; the
        // 盘点单 amount of 99 counts nowhere.
        QCOMPARE(rows[0].sales, 35.0);
        QCOMPARE(rows[0].salesReturns, 5.0);
        // Profit adds every line's profit: 2+1+4-1+0+0.5 = 6.5.
        QCOMPARE(rows[0].purchases, 0.0);
        QCOMPARE(rows[0].profit, 6.5); // other bill types add their profit only
        // 可乐 with a trailing blank is its own row holding the 进货单 40; 雪碧 has the 进货退货单 8 and only
        // the 报损单 profit of -3.
        QCOMPARE(rows[1].purchases, 40.0);
        QCOMPARE(rows[2].purchaseReturns, 8.0);
        QCOMPARE(rows[2].profit, -3.0);
        // No lines give no rows.
        QVERIFY(GoodsRanking({}).isEmpty());
        // The best seller first; goods that sold alike stay in name order.
        QStringList ranked;
        // Ordered by sales, highest first: 茶叶 50, 大米 20 (Pos销售 counts as sales), 冰糖 5; 饼干 and 蛋糕
        // sold nothing and keep their given order.
        for (const RankingRow& row : GoodsRanking({{u"冰糖"_s, u"1"_s, u"销售单"_s, 5, 0},
                                                   {u"饼干"_s, u"2"_s, u"进货单"_s, 90, 0},
                                                   {u"茶叶"_s, u"3"_s, u"销售单"_s, 50, 0},
                                                   {u"大米"_s, u"4"_s, u"Pos销售"_s, 20, 0},
                                                   {u"蛋糕"_s, u"5"_s, u"进货单"_s, 9, 0}}))
            ranked << row.name;
        QCOMPARE(ranked, (QStringList{u"茶叶"_s, u"大米"_s, u"冰糖"_s, u"饼干"_s, u"蛋糕"_s}));
        const QString longName(30, u'名'); // 60 GBK bytes
        // A name of thirty characters comes back cut to twenty; the 25-digit code is not checked.
        QCOMPARE(GoodsRanking({{longName, QString(25, u'9'), u"销售单"_s, 1, 0}}).first().name,
                 QString(20, u'名'));
        // Each of the five figures gets its label and two decimals.
        QCOMPARE(RankingTotalPanels({35, 5, 40, 8, 3.5}),
                 (QStringList{u"销售金额：35.00"_s, u"销退金额：5.00"_s, u"进货金额：40.00"_s,
                              u"进退金额：8.00"_s, u"毛利：3.50"_s}));
    }

    // The ranking counts what the shop took: each line less its share of the bill's 优惠, a sale's profit
    // less it, a return's loss lessened by it.
    void goodsRankingTakesOffTheDiscount_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<double>>(
            "figures"); // 甲's five figures: sales, returns, purchases, ..., profit
        QTest::newRow("no 优惠: the lines as they are")
            << u"销售单"_s << 0.0 << QList<double>{60, 0, 0, 0, 20};
        QTest::newRow("a sale's 优惠") << u"销售单"_s << 10.0 << QList<double>{54, 0, 0, 0, 14};
        QTest::newRow("a return's 优惠") << u"销售退货单"_s << 10.0 << QList<double>{0, 54, 0, 0, -14};
        QTest::newRow("a purchase's 优惠") << u"进货单"_s << 10.0 << QList<double>{0, 0, 54, 0, 0};
    }
    void goodsRankingTakesOffTheDiscount() {
        QFETCH(QString, billType);
        QFETCH(double, discount);
        QFETCH(QList<double>, figures);
        const bool purchase = billType == u"进货单"_s;
        // Two goods for one bill: 甲 two at 30 is 60 and 乙 four at 10 is 40, a bill of 100.
        live.addGoods(u"甲"_s, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addGoods(u"乙"_s, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addCustomer(u"张三"_s, 0, 0);
        live.addSupplier(u"李四"_s, 0, 0);
        Rules::BillLine first = PostingTest::goodsLine(u"甲"_s, 2, 30);
        Rules::BillLine second = PostingTest::goodsLine(u"乙"_s, 4, 10);
        if (!purchase) {
            // Returns carry negative profit: a sale gives 甲 +20 and a return -20, while purchases
            // keep none.
            const double sign = billType == u"销售单"_s ? 1 : -1;
            first.grossProfit = sign * 20;
            second.grossProfit = sign * 10;
        }
        Rules::BillDocument bill = PostingTest::bill(billType, purchase ? u"供应商"_s : u"客户"_s,
                                                     purchase ? u"李四"_s : u"张三"_s, {first, second});
        // The 优惠 comes off the bill total, and received is set to the reduced total.
        bill.header.discountAmount = discount;
        bill.header.total -= discount;
        bill.header.received = bill.header.total;
        QCOMPARE(Rules::saveBill(live.client(), bill, true).status, Rules::SaveStatus::Saved);

        ClientDataSet lines;
        lines.SetRemoteServer(&live.client());
        lines.ProviderName = Rules::Providers::kHistory;
        // The stored lines are read back through the history provider for a single day, then
        // ranked.
        Platform::OpenQuery(lines, GoodsRankingLinesQuery(QDate(2024, 5, 7), QDate(2024, 5, 7)));
        const QList<RankingRow> rows = GoodsRanking(RankingLines(lines));
        const auto row =
            std::find_if(rows.begin(), rows.end(), [](const RankingRow& r) { return r.name == u"甲"_s; });
        QVERIFY(row != rows.end());
        // With a 优惠 of 10, 甲 takes 60/100 of it, 6: its amount becomes 54, a sale's profit 20 - 6
        // = 14, a return's -20 + 6 = -14, and a purchase's profit stays 0.
        QCOMPARE(
            (QList<double>{row->sales, row->salesReturns, row->purchases, row->purchaseReturns, row->profit}),
            figures);
        // All figures of all goods add back to the bill's 100 less the 优惠, 54 + 36 = 90 when it is
        // 10.
        double taken = 0;
        for (const RankingRow& r : rows)
            taken += r.sales + r.salesReturns + r.purchases + r.purchaseReturns;
        QCOMPARE(taken, 100 - discount);
    }
};

KV_TEST_CORE(InquiryRulesTest)
#include "tst_inquiryrules.moc"
