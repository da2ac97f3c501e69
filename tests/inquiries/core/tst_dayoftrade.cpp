// A shop's first day of trade saved through the bills core on a live server (SQLite, and PostgreSQL when
// the test cluster runs): purchases on credit and in cash, a purchase return, sales with a line discount
// and a 优惠, a sale on credit and its receipt, a sales return and a till sale late in the evening. Every
// summary, the goods sales summaries, the goods ranking, the partners' day rows, their balances and the
// stock tell the same day as the bills: sales 115.50 less a return of 3.00, purchases 340.00 less 4.00,
// a gross profit of 30.50 after the 优惠.

#include "backoffice/inquiries/core/goodsranking.h"
#include "backoffice/inquiries/core/goodssummary.h"
#include "backoffice/inquiries/core/partnerinquiry.h"
#include "backoffice/inquiries/core/periodsummary.h"
#include "backoffice/inquiries/core/stockfields.h"
#include "backoffice/inquiries/core/stockfigures.h"
#include "backoffice/inquiries/core/stocksearch.h"
#include "backoffice/settlement/core/settlementsave.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "rules/bills/billsave.h"
#include "rules/bills/linearithmetic.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Sedran::DbSettings;

namespace {

// Saves one day of bills and a receipt before every test, then reads the day back through each
// inquiry core. It reads the period summaries by mode code, the goods sales summaries with their
// totals, the goods ranking, the partners' day sums, the balances with their ledgers, and the
// stock with its value. init() prepares the database for the global row's kind and then calls
// saveTheDay(), so every test sees the same day. pricedLine stores the amounts and profits the
// expected figures were worked out from. Results become two-decimal texts so QTEST can compare
// them with the data tables.
const QDate kDay(2024, 5, 7);

// A line as the bill window prices it: its amount after the line discount, its 毛利 from the cost.
Rules::BillLine pricedLine(Rules::ProfitKind profit, const QString& name, double quantity, double price,
                           double cost, double factor = 0, double discount = 0) {
    // The unit is 箱 when a factor is given, else 瓶, so 可乐 bought or sold by the case uses the
    // extra unit added in saveTheDay.
    Rules::BillLine line =
        PostingTest::goodsLine(name, quantity, price, factor, factor > 0 ? u"箱"_s : u"瓶"_s);
    line.discount = discount;
    // The discount is the percentage charged: 2 cases at 36 with 90 come to 64.80. The expected
    // figures take the default 0 as full price, 10 bottles at 3 being 30.00.
    line.amount = Rules::LineAmount(quantity, price, discount);
    line.averageCost = cost;
    Rules::LineCostInput input;
    input.quantity = quantity;
    input.price = price;
    input.discount = discount;
    input.averageCost = cost;
    input.factor = factor;
    // Purchases pass ProfitKind::None; sales and returns get their margin from the same quantity,
    // price and discount plus the cost.
    line.grossProfit = Rules::GrossProfit(profit, input);
    return line;
}

// The row of a dataset whose `key` field reads `value`, its `fields` as texts of two decimals.
QStringList figuresOf(ClientDataSet& rows, const QString& key, const QString& value,
                      const QStringList& fields) {
    // Walks from the first row and stops at the first match. If none matches, the single text "no
    // row …" makes the QTEST mismatch name the missing key.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (rows.FieldByName(key)->AsString() != value)
            continue;
        QStringList texts;
        for (const QString& field : fields)
            texts << QString::number(rows.FieldByName(field)->AsFloat(), 'f', 2);
        return texts;
    }
    return {u"no row "_s + value};
}

} // namespace

class DayOfTradeTest : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

    void save(const QString& type, const QString& partner, const QList<Rules::BillLine>& lines,
              double discount, std::optional<double> received, QTime time) {
        // 进货单 and 进货退货单 both start with 进货, so both go to the supplier side; every other type is a
        // customer bill.
        const bool purchase = type.startsWith(u"进货"_s);
        Rules::BillDocument bill =
            PostingTest::bill(type, purchase ? u"供应商"_s : u"客户"_s, partner, lines);
        bill.header.billDate = QDateTime(kDay, time);
        bill.header.salesman = u"小王"_s;
        bill.header.discountAmount = discount;
        // The 优惠 comes off the total before received defaults to it, so a bill paid in full is
        // paid net: 94.80 - 4.80 = 90.00 for 张三.
        bill.header.total -= discount;
        // An empty received means paid in full; 0 leaves the whole bill on credit, as for the
        // first purchase and 王五's sale.
        bill.header.received = received.value_or(bill.header.total);
        // A failing QCOMPARE leaves only save(), so saveTheDay goes on with the rest of the day.
        QCOMPARE(Rules::saveBill(live.client(), bill, true).status, Rules::SaveStatus::Saved);
    }

    void saveTheDay() {
        using Rules::ProfitKind;
        // The stock test expects exactly the day's movements, 127 bottles, so both goods start
        // here with none.
        live.addGoods(u"可乐"_s, u"瓶"_s, 0, u"主仓"_s, 0);
        // 12 bottles to a case: the 10 cases bought are 120 bottles and the 2 cases sold are 24.
        live.addExtraUnit(u"可乐"_s, u"箱"_s, 12);
        live.addGoods(u"雪碧"_s, u"瓶"_s, 0, u"主仓"_s, 0);
        for (const QString& customer : {u"张三"_s, u"王五"_s, u"零售客户"_s})
            live.addCustomer(customer, 0, 0);
        live.addSupplier(u"李四"_s, 0, 0);

        // 10 cases of 12 on credit, 50 bottles paid, 2 bottles sent back for cash.
        save(u"进货单"_s, u"李四"_s, {pricedLine(ProfitKind::None, u"可乐"_s, 10, 24, 0, 12)}, 0, 0, {8, 0});
        save(u"进货单"_s, u"李四"_s, {pricedLine(ProfitKind::None, u"雪碧"_s, 50, 2, 0)}, 0, {}, {8, 30});
        // Two bottles at 2 make the 4.00 of every purchase-return figure.
        save(u"进货退货单"_s, u"李四"_s, {pricedLine(ProfitKind::None, u"雪碧"_s, 2, 2, 2)}, 0, {}, {9, 0});
        // 2 cases at 36 less 10% and 10 bottles at 3, 4.80 off the bill: 90.00 taken.
        save(u"销售单"_s, u"张三"_s,
             {pricedLine(ProfitKind::Sale, u"可乐"_s, 2, 36, 24, 12, 90),
              pricedLine(ProfitKind::Sale, u"雪碧"_s, 10, 3, 2)},
             4.8, {}, {10, 0});
        // 王五 takes 5 at 3 on credit; the 15.00 receipt below clears it.
        save(u"销售单"_s, u"王五"_s, {pricedLine(ProfitKind::Sale, u"雪碧"_s, 5, 3, 2)}, 0, 0, {11, 0});
        save(u"销售退货单"_s, u"张三"_s, {pricedLine(ProfitKind::Return, u"雪碧"_s, 1, 3, 2)}, 0, {},
             {12, 0});
        // Thirty seconds before midnight, to show the till sale of 3 × 3.5 = 10.50 still counts on
        // kDay.
        save(u"Pos销售"_s, u"零售客户"_s, {pricedLine(ProfitKind::Sale, u"可乐"_s, 3, 3.5, 2)}, 0, {},
             {23, 59, 30});

        SettlementBill receipt;
        receipt.type = settlementTypeByCaption(u"收款单"_s);
        receipt.partnerKind = u"客户"_s;
        receipt.partner = u"王五"_s;
        receipt.billDate = QDateTime(kDay, QTime(15, 0));
        receipt.lines.append({u"货款"_s, 15, QString()});
        // Saved last, though dated 15:00, between the sales return and the till sale.
        QCOMPARE(Kavrel::saveSettlement(live.client(), receipt, true).message, QString());
    }

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        // The day is saved again after prepare() for every test, so each test reads the same
        // figures.
        saveTheDay();
    }
    void cleanupTestCase() { live.tearDown(); }

    void periodSummaries_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("figures");
        // Day rows are keyed by this text, month rows by its first seven characters, 2024-05.
        const QString day = kDay.toString(u"yyyy-MM-dd"_s);
        const QStringList sales{u"销售金额"_s, u"销售单"_s, u"Pos销售"_s, u"销售退货单"_s};
        // 销售金额 112.50 is the day's 115.50 of sales less the 3.00 return; 销售单 105.00 is 张三's 90.00
        // plus 王五's 15.00.
        QTest::newRow("日销售汇总: the till sale at 23:59:30 in, the return off")
            << 80 << u"日期"_s << day << sales
            << QStringList{u"112.50"_s, u"105.00"_s, u"10.50"_s, u"3.00"_s};
        QTest::newRow("月销售汇总") << 81 << u"日期"_s << day.left(7) << sales
                                    << QStringList{u"112.50"_s, u"105.00"_s, u"10.50"_s, u"3.00"_s};
        const QStringList purchases{u"进货单"_s, u"进货退货单"_s};
        // 340.00 is the 240.00 on credit plus the 100.00 paid; the 4.00 return stays in its own
        // column.
        QTest::newRow("日进货汇总: on credit and in cash")
            << 82 << u"日期"_s << day << purchases << QStringList{u"340.00"_s, u"4.00"_s};
        QTest::newRow("供应商进货汇总")
            << 87 << u"供应商名称"_s << u"李四"_s << purchases << QStringList{u"340.00"_s, u"4.00"_s};
        QTest::newRow("业务员销售汇总")
            << 88 << u"业务员"_s << u"小王"_s << QStringList{u"销售单"_s, u"Pos销售"_s, u"销售退货单"_s}
            << QStringList{u"105.00"_s, u"10.50"_s, u"3.00"_s};
        // Matched on an empty 类别 value. 30.50 is the day's margin once the 4.80 优惠 has come off.
        QTest::newRow("类别汇总: the profit less the 优惠")
            << 93 << u"类别"_s << QString() << QStringList{u"销售单"_s, u"毛利"_s}
            << QStringList{u"105.00"_s, u"30.50"_s};
        // The 2 cases count as 24 bottles, beside the till's 3.
        QTest::newRow("商品销售数量汇总: cases counted in bottles")
            << 94 << u"名称"_s << u"可乐"_s << QStringList{u"销售单"_s, u"Pos销售"_s}
            << QStringList{u"24.00"_s, u"3.00"_s};
    }
    void periodSummaries() {
        QFETCH(int, code);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QStringList, fields);
        ClientDataSet summary;
        summary.SetRemoteServer(&live.client());
        // The procedure's three parameters are declared before SetPeriodSummaryParams fills them
        // from the mode and the one-day period.
        DeclareProcedureParams(summary, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
        SetPeriodSummaryParams(summary, periodSummaryMode(code), kDay, kDay);
        summary.Open();
        QTEST(figuresOf(summary, key, value, fields), "figures");
    }

    // 客户商品销售汇总 of 张三 and 客户销售汇总 of everyone, with the totals beneath each.
    void goodsSummaries_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("figures"); // sold, amount, returned, amount, profit
        QTest::addColumn<QStringList>("totals");
        // 61.52 is the cases' 64.80 less their share of the 4.80 优惠: 4.80 × 64.80 / 94.80 = 3.28,
        // and the profit drops by the same 3.28. The totals cover 张三 alone: 24 + 10 - 1 = 33
        // bottles and 90.00 - 3.00 = 87.00.
        QTest::newRow("客户商品销售汇总: 张三's cases in bottles, less their share of the 优惠")
            << 105 << u"张三"_s << u"可乐"_s
            << QStringList{u"24.00"_s, u"61.52"_s, u"0.00"_s, u"0.00"_s, u"13.52"_s}
            << QStringList{u"实计数量：33.00"_s, u"实计金额：87.00"_s, u"赠品数量：0.00"_s, u"毛利：21.00"_s};
        // 张三 sold 24 + 10 bottles and had 1 returned for 3.00; the day's totals add 王五's 5 and the
        // till's 3 bottles to reach 41.
        QTest::newRow("客户销售汇总: the whole day")
            << 107 << QString() << u"张三"_s
            << QStringList{u"34.00"_s, u"90.00"_s, u"1.00"_s, u"3.00"_s, u"21.00"_s}
            << QStringList{u"实计数量：41.00"_s, u"实计金额：112.50"_s, u"赠品数量：0.00"_s,
                           u"毛利：30.50"_s};
    }
    void goodsSummaries() {
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(QString, row);
        const GoodsSummaryMode& mode = goodsSummaryMode(code);
        ClientDataSet summary;
        summary.SetRemoteServer(&live.client());
        summary.ProviderName = Rules::Providers::kSalesmanCustomers;
        DeclareGoodsSummaryParams(summary);
        SetGoodsSummaryParams(summary, mode, {kDay, kDay, name, QString()});
        summary.Open();
        QTEST(figuresOf(summary, u"名称"_s, row,
                        {u"销售数量"_s, u"销售金额"_s, u"退货数量"_s, u"退货金额"_s, u"毛利"_s}),
              "figures");
        // SetGoodsTotalsParams takes no period or name, yet the expected totals change with the
        // row's summary, so this dataset is opened after the summary.
        ClientDataSet totals;
        totals.SetRemoteServer(&live.client());
        totals.ProviderName = Rules::Providers::kSalesmanCustomers;
        DeclareGoodsSummaryParams(totals);
        SetGoodsTotalsParams(totals);
        totals.Open();
        QTEST(goodsTotalsPanels(totals), "totals");
    }

    void goodsRanking() {
        ClientDataSet lines;
        lines.SetRemoteServer(&live.client());
        lines.ProviderName = Rules::Providers::kHistory;
        Platform::OpenQuery(lines, GoodsRankingLinesQuery(kDay, kDay));
        // Five running sums, one per RankingRow figure, in the order RankingTotalPanels labels
        // them.
        QList<double> sums(5, 0);
        QStringList names;
        for (const RankingRow& row : GoodsRanking(RankingLines(lines))) {
            names << row.name;
            const double figures[] = {row.sales, row.salesReturns, row.purchases, row.purchaseReturns,
                                      row.profit};
            for (int i = 0; i < 5; ++i)
                sums[i] += figures[i];
        }
        QCOMPARE(names, (QStringList{u"可乐"_s, u"雪碧"_s}));
        // Sales are 90.00 + 15.00 + 10.50 and purchases 240.00 + 100.00, the same as the day's
        // bills.
        QCOMPARE(RankingTotalPanels(sums),
                 (QStringList{u"销售金额：115.50"_s, u"销退金额：3.00"_s, u"进货金额：340.00"_s,
                              u"进退金额：4.00"_s, u"毛利：30.50"_s}));
    }

    // The partners' day rows add up to the bills and the receipt.
    void partnerDays() {
        ClientDataSet days;
        days.SetRemoteServer(&live.client());
        days.ProviderName = Rules::Providers::kDaySums;
        Platform::OpenQuery(days, PartnerInquiryQuery(kDay, kDay, QString()));
        const PartnerTotals totals = PartnerInquiryTotals(days);
        // The first four values agree with the goods ranking's totals for the same day.
        QCOMPARE(PartnerTotalValues(totals),
                 (QStringList{u"115.50"_s, u"3.00"_s, u"340.00"_s, u"4.00"_s, u"15.00"_s, u"0.00"_s,
                              u"104.50"_s, u"103.00"_s, u"0.00"_s, u"0.00"_s, u"16.50"_s}));
    }

    // Each partner's balance, and its ledger's balance after each of its postings in turn.
    void balancesAndLedgers_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QStringList>("ledger");
        // Only the 240.00 of cases is owed; the cash purchase and the cash return each leave the
        // ledger at 240.00.
        QTest::newRow("李四: the purchase on credit still owed")
            << u"李四"_s << u"240.00"_s << QStringList{u"240.00"_s, u"240.00"_s, u"240.00"_s};
        // 15.00 is owed after the sale on credit and 0.00 after the receipt.
        QTest::newRow("王五: the sale on credit, then its receipt")
            << u"王五"_s << u"0.00"_s << QStringList{u"15.00"_s, u"0.00"_s};
        QTest::newRow("张三: paid and refunded in full")
            << u"张三"_s << u"0.00"_s << QStringList{u"0.00"_s, u"0.00"_s};
        // The till sale is paid in full, so its one posting leaves 0.00.
        QTest::newRow("零售客户") << u"零售客户"_s << u"0.00"_s << QStringList{u"0.00"_s};
    }
    void balancesAndLedgers() {
        QFETCH(QString, partner);
        const bool supplier = partner == u"李四"_s;
        const QString balance = supplier ? u"select F5 from gonyinshan where 供应商名称 = ?"_s
                                         : u"select F5 from neibuzenyuan where 姓名 = ?"_s;
        QTEST(QString::number(live.value(balance, {partner}).toDouble(), 'f', 2), "balance");
        // Ledger numbers are cast to integer so that a tenth posting would sort after the ninth,
        // not after the first.
        const QString ledger = supplier ? u"select F5 from gonyinshanmin where 供应商名称 = ? "
                                          "order by cast(供应商单号 as integer)"_s
                                        : u"select F5 from kehumin where 客户名称 = ? "
                                          "order by cast(客户单号 as integer)"_s;
        QStringList balances;
        for (const QVariantList& row : live.rows(ledger, {partner}))
            balances << QString::number(row.value(0).toDouble(), 'f', 2);
        QTEST(balances, "ledger");
    }

    // 120 bottles in, 27 sold, 2 sent back, one returned: 93 and 34 bottles at 2.00 each.
    void stockAndItsValue() {
        ClientDataSet stock;
        stock.SetRemoteServer(&live.client());
        stock.ProviderName = Rules::Providers::kStock;
        Platform::DeclareFields(stock, stockStatusFields());
        stock.OnCalcFields = StockCalcFields;
        // No name or code filter and all warehouses, so the totals cover every stock row.
        Platform::OpenQuery(stock, stockSearchQuery({QString(), QString(), Rules::kAllWarehouses}));
        // 可乐 at 24 a case costs 2.00 a bottle, like 雪碧, so 93 + 34 = 127 bottles are worth 254.00.
        QCOMPARE(stockTotalsPanels(stockTotals(stock)),
                 (QStringList{u"库存数量：127"_s, u"库存金额：254.00"_s}));
    }
};

KV_TEST_CORE(DayOfTradeTest)
#include "tst_dayoftrade.moc"
