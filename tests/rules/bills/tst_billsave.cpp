// The save of a trade bill against a live server on SQLite and PostgreSQL: what a sale, a return, a
// purchase, an order and a loss store, the checks in front, member points, and that a save stores all or
// nothing, also with eight clients saving at once.

#include "platform/dataset/dataerror.h"
#include "rules/bills/billsave.h"
#include "rules/bills/lostsave.h"
#include "rules/bills/saveattempt.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "tests/support/roundtripserver.h"

#include <QSet>

using namespace Rules;
using namespace PostingTest;
using Sedran::DbSettings;

namespace {

const QString kCustomer = QStringLiteral("张三");
const QString kSupplier = QStringLiteral("甲供应商");
const QString kCola = QStringLiteral("可乐");
const QString kSprite = QStringLiteral("雪碧");

// Counts the requests that wait for the server's answer.
class RoundTrips : public TestSupport::RoundTripServer {
public:
    using RoundTripServer::RoundTripServer;
    // Starts at 0 for each new counter and rises by one for every request that waits for an
    // answer; the test reads it after the save.
    int count = 0;

protected:
    // The request name is ignored. The call still runs after counting, so the counted client
    // stores exactly what the plain client would.
    void roundTrip(const QString&, const std::function<void()>& call) override {
        ++count;
        call();
    }
};

} // namespace

// Lets SaveStatus sit in a QTest data column and come back out through QFETCH in checksComeFirst
// and discountAboveTheLinesIsRefused.
Q_DECLARE_METATYPE(Rules::SaveStatus)

class TestBillSave : public QObject {
    Q_OBJECT
    LiveDatabase live;

    // Most tests save with the button enabled. Only checksComeFirst passes false, to see that a
    // save already done is stopped.
    SaveOutcome save(BillDocument& b, bool saveEnabled = true) {
        return saveBill(live.client(), b, saveEnabled);
    }
    // Shows the outcome's message on failure, so a refused or failed save names its reason in the
    // test log.
    void verifySaved(const SaveOutcome& outcome) {
        QVERIFY2(outcome.status == SaveStatus::Saved, qPrintable(outcome.message));
    }
    // A null or missing value converts to 0, so a column that is empty reads the same as one
    // holding zero.
    double number(const QString& sql, const QVariantList& values = {}) {
        return live.value(sql, values).toDouble();
    }
    // Everything a save may have written, for comparing before and after.
    QList<QVariant> snapshot() {
        // Order matters: oversizedLineIsRefused reads index 3 as the cola stock. With the baobiao
        // row deleted the first value is null, and the comparison still holds as long as nothing
        // changes.
        return {live.value(QStringLiteral("select i1 from baobiao")),
                live.value(QStringLiteral("select 客户单号 from neibuzenyuan where 姓名 = ?"), {kCustomer}),
                live.value(QStringLiteral("select F5 from neibuzenyuan where 姓名 = ?"), {kCustomer}),
                live.goodsStock(kCola),
                live.goodsStock(kSprite),
                live.count(QStringLiteral("shanchaxin")),
                live.count(QStringLiteral("kehumin")),
                live.count(QStringLiteral("kehuchaxin")),
                live.count(QStringLiteral("fact_kuchun"))};
    }

private slots:
    // Every test function runs once for each global row added here, one per database kind, and
    // init reads that row's kind through QFETCH_GLOBAL.
    void initTestCase_data() { addDatabaseRows(); }
    // Runs before every test function and before every one of its data rows. Each case therefore
    // starts from the same two goods, one customer and one supplier: cola at 100 in all with 60 in
    // 主仓 and a case unit of 12, sprite at 50 with all of it in 主仓.
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        live.addGoods(kCola, QStringLiteral("瓶"), 100, QStringLiteral("主仓"), 60);
        live.addExtraUnit(kCola, QStringLiteral("箱"), 12);
        live.addGoods(kSprite, QStringLiteral("瓶"), 50, QStringLiteral("主仓"), 50);
        live.addCustomer(kCustomer, 0, 50);
        live.addSupplier(kSupplier, 0, 0);
    }
    // Runs once, after every function has run on the current database row.
    void cleanupTestCase() { live.tearDown(); }

    void saleStoresEveryPosting() {
        // With the counter at 11 the bill draws 12, which is the 00012 in the expected number. The
        // customer's running number likewise goes from 4 to 5.
        live.setCounter(QStringLiteral("i1"), 11);
        live.exec(QStringLiteral("update neibuzenyuan set 客户单号 = 4"));
        // The total is 2 × 30 + 2.5 × 24 = 60 + 60 = 120. The empty BillLine must be skipped,
        // which the two history rows below confirm.
        BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer,
                              {goodsLine(kCola, 2, 30), goodsLine(kSprite, 2.5, 24), BillLine{}});
        QCOMPARE(b.header.total, 120.0);
        verifySaved(save(b));

        QCOMPARE(b.header.billNumber, QStringLiteral("20240507XS00012"));
        QCOMPARE(b.header.partnerNumber, 5);
        // The balance taken into the header is the customer's F5, which init sets to 50 and this
        // sale leaves as it was.
        QCOMPARE(b.header.balance, 50.0);
        QCOMPARE(number(QStringLiteral("select i1 from baobiao")), 12.0);
        const QVariantList customer =
            live.rows(QStringLiteral("select F1, F2, F3, F4, F5, 客户单号 from neibuzenyuan")).value(0);
        // F1 and F3 each rise by the bill's 120 and F2 stays 0, while F4 and F5 keep the 50 from
        // init.
        QCOMPARE(customer, (QVariantList{120.0, 0.0, 120.0, 50.0, 50.0, 5}));

        const auto ledger =
            live.rows(QStringLiteral("select 此单金额, 此单实收, 单据编号, 客户名称, 客户单号, F4, F5, "
                                     "销售金额, 实收金额, 单据类型 from kehumin"));
        QCOMPARE(ledger.size(), 1);
        QCOMPARE(ledger[0],
                 (QVariantList{120.0, 120.0, QStringLiteral("20240507XS00012"), kCustomer,
                               QStringLiteral("5"), 50.0, 50.0, 120.0, 120.0, QStringLiteral("销售单")}));

        // One row per named line, quantities as entered, the totals on the last stored row.
        const auto history = live.rows(QStringLiteral(
            "select 名称, 数量, 合计金额, 单号, F3, F4, 单据号 from shanchaxin order by 名称 desc"));
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0].mid(0, 3), (QVariantList{kSprite, 2.5, 120.0}));
        QCOMPARE(history[1].mid(0, 2), (QVariantList{kCola, 2.0}));
        // Only the row the test reads as the last stored one carries the 120.00 total. The other
        // row's total stays null.
        QVERIFY(history[1][2].isNull());
        for (const QVariantList& row : history)
            QCOMPARE(row.mid(3), (QVariantList{5, 120.0, 50.0, QStringLiteral("20240507XS00012")}));

        const auto day =
            live.rows(QStringLiteral("select 日期, 往来单位, 客户类型, 销售金额, 实收 from kehuchaxin"));
        QCOMPARE(day, (QList<QVariantList>{
                          {QStringLiteral("2024-05-07"), kCustomer, QStringLiteral("客户"), 120.0, 120.0}}));
        // Cola drops by the 2 sold both in all and in 主仓, and sprite by its fractional 2.5.
        QCOMPARE(live.goodsStock(kCola), 98.0);
        QCOMPARE(live.warehouseStock(kCola, QStringLiteral("主仓")), 58.0);
        QCOMPARE(live.goodsStock(kSprite), 47.5);
    }

    // A sale of many lines costs two round trips whatever its length: the partner check, and the commit
    // with every write and the reads of what they drew (numbers, balances) among them. Its history rows
    // carry the number, the partner's running number and balance drawn: they went in before the draw and
    // were renumbered after it, on every database.
    void aSaleTakesTwoRoundTrips() {
        QList<BillLine> lines;
        // Odd i picks cola, so ten lines sell one cola each and stock ends at 90.
        for (int i = 0; i < 20; ++i)
            lines << goodsLine(i % 2 ? kCola : kSprite, 1, 3);
        BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, lines);
        RoundTrips counted(live.client());
        verifySaved(saveBill(counted, b, true));
        // Both checks are on the counter: the partner check and the commit. Twenty lines therefore
        // cost no more requests than one.
        QCOMPARE(counted.count, 2);
        QCOMPARE(live.goodsStock(kCola), 90.0);
        QCOMPARE(live.count(QStringLiteral("shanchaxin")), 20);
        // A single distinct row equal to the header shows every history row ended up with the
        // number, running number and balance that the save drew.
        QCOMPARE(
            live.rows(QStringLiteral("select distinct 单据号, 单号, F4 from shanchaxin")),
            (QList<QVariantList>{{b.header.billNumber, qint64(b.header.partnerNumber), b.header.balance}}));
    }

    void partnerPostings_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("stockChange");
        // Worked for a sale of 3 × 10 = 30: F1 goes to 30 and F3 from 100 to 130. A return puts
        // the 30 on F2 and takes F3 down to 70. F4 and F5 stay at 80 either way.
        QTest::addColumn<QVariantList>("balances"); // F1 .. F5 after a bill of 30.00 on F3 100, F5 80
        QTest::addColumn<QString>("dayColumns");    // the kehuchaxin pair that took 30.00 and 30.00
        // The stock change is −3 for a sale and a purchase return, +3 for a return and a purchase,
        // and 0 for the priced purchase row.
        QTest::newRow("sale") << QStringLiteral("批发销售单") << QStringLiteral("客户") << -3.0
                              << QVariantList{30.0, 0.0, 130.0, 80.0, 80.0}
                              << QStringLiteral("销售金额, 实收");
        QTest::newRow("sales return")
            << QStringLiteral("销售退货单") << QStringLiteral("客户") << 3.0
            << QVariantList{0.0, 30.0, 70.0, 80.0, 80.0} << QStringLiteral("销退金额, 实付");
        QTest::newRow("purchase") << QStringLiteral("进货单") << QStringLiteral("供应商") << 3.0
                                  << QVariantList{30.0, 0.0, 130.0, 80.0, 80.0}
                                  << QStringLiteral("进货金额, 实付");
        QTest::newRow("priced purchase: no stock")
            << QStringLiteral("进货定价单") << QStringLiteral("供应商") << 0.0
            << QVariantList{30.0, 0.0, 130.0, 80.0, 80.0} << QStringLiteral("进货金额, 实付");
        QTest::newRow("purchase return")
            << QStringLiteral("进货退货单") << QStringLiteral("供应商") << -3.0
            << QVariantList{0.0, 30.0, 70.0, 80.0, 80.0} << QStringLiteral("进退金额, 实收");
    }
    void partnerPostings() {
        QFETCH(QString, billType);
        QFETCH(QString, kind);
        QFETCH(double, stockChange);
        QFETCH(QVariantList, balances);
        QFETCH(QString, dayColumns);
        const bool customer = kind == QStringLiteral("客户");
        const QString table = customer ? QStringLiteral("neibuzenyuan") : QStringLiteral("gonyinshan");
        // The update has no where clause. It relies on the table holding only the one partner that
        // init added.
        live.exec(QStringLiteral("update %1 set F3 = 100, F5 = 80").arg(table));
        const QString partner = customer ? kCustomer : kSupplier;
        BillDocument b = bill(billType, kind, partner, {goodsLine(kCola, 3, 10)});
        verifySaved(save(b));

        // The expected balances come from the data row and are compared as a whole list, in the
        // order F1 to F5.
        QCOMPARE(live.rows(QStringLiteral("select F1, F2, F3, F4, F5 from ") + table).value(0), balances);
        const QString ledger = customer ? QStringLiteral("kehumin") : QStringLiteral("gonyinshanmin");
        QCOMPARE(live.rows(QStringLiteral("select F5, 单据类型 from ") + ledger),
                 (QList<QVariantList>{{80.0, billType}}));
        // Only the pair named by the row is selected. Each of its two columns must hold the bill's
        // 30.
        QCOMPARE(live.rows(QStringLiteral("select %1 from kehuchaxin").arg(dayColumns)),
                 (QList<QVariantList>{{30.0, 30.0}}));
        QCOMPARE(live.goodsStock(kCola), 100 + stockChange);
        // The history rows carry the partner's balance after the bill.
        QCOMPARE(number(QStringLiteral("select F4 from shanchaxin")), 80.0);
    }

    // A partner stored by his box has no balances yet (F1 to F5 empty): a return as his first bill is
    // stored, his empty balances read as 0.
    void firstBillOfANewPartner_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("kind");
        // A return of 30 on empty balances puts 30 on F2 and −30 on F3, while F4 and F5 read as 0
        // instead of staying null.
        QTest::addColumn<QVariantList>("balances"); // F2 .. F5 after a bill of 30.00 on empty balances
        QTest::newRow("sales return")
            << QStringLiteral("销售退货单") << QStringLiteral("客户") << QVariantList{30.0, -30.0, 0.0, 0.0};
        QTest::newRow("purchase return") << QStringLiteral("进货退货单") << QStringLiteral("供应商")
                                         << QVariantList{30.0, -30.0, 0.0, 0.0};
    }
    void firstBillOfANewPartner() {
        QFETCH(QString, billType);
        QFETCH(QString, kind);
        QFETCH(QVariantList, balances);
        const bool customer = kind == QStringLiteral("客户");
        const QString table = customer ? QStringLiteral("neibuzenyuan") : QStringLiteral("gonyinshan");
        live.exec(
            QStringLiteral("update %1 set F1 = null, F2 = null, F3 = null, F4 = null, F5 = null").arg(table));
        BillDocument b = bill(billType, kind, customer ? kCustomer : kSupplier, {goodsLine(kCola, 3, 10)});
        verifySaved(save(b));
        QCOMPARE(live.rows(QStringLiteral("select F2, F3, F4, F5 from ") + table).value(0), balances);
        // The balance read into the header is the emptied F5, taken as 0.
        QCOMPARE(b.header.balance, 0.0);
    }

    void daySumsAddUpPerPartnerAndDay() {
        // Two sales fall on the 7th and one on the 8th. Each is 12.25, so the day sums must be
        // 24.5 and 12.25.
        for (int day : {7, 7, 8}) {
            BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer,
                                  {goodsLine(kCola, 1, 12.25)});
            b.header.billDate.setDate(QDate(2024, 5, day));
            verifySaved(save(b));
        }
        for (int i = 0; i < 2; ++i) {
            // Two loss bills of one sprite at price 0, filed under the loss word as both kind and
            // partner.
            BillDocument loss = bill(QStringLiteral("报损单"), QStringLiteral("报损"), QStringLiteral("报损"),
                                     {goodsLine(kSprite, 1, 0)});
            verifySaved(save(loss));
        }
        QCOMPARE(live.rows(QStringLiteral(
                               "select 日期, 往来单位, 销售金额, 实收 from kehuchaxin where 往来单位 = ? "
                               "order by 日期"),
                           {kCustomer}),
                 (QList<QVariantList>{{QStringLiteral("2024-05-07"), kCustomer, 24.5, 24.5},
                                      {QStringLiteral("2024-05-08"), kCustomer, 12.25, 12.25}}));
        const auto losses = live.rows(
            QStringLiteral("select 客户类型, 销售金额, 进货金额 from kehuchaxin where 往来单位 = '报损'"));
        // Both losses fall on the same day, so they must be summed into a single row.
        QCOMPARE(losses.size(), 1);
        QCOMPARE(losses[0][0].toString(), QStringLiteral("报损"));
        // A loss row adds no sale or purchase amount. Both columns stay null rather than 0.
        QVERIFY(losses[0][1].isNull() && losses[0][2].isNull());
        QCOMPARE(live.goodsStock(kSprite), 48.0);
        // The counter i8 reads 2 after the two loss bills, and the sprite stock drops by one for
        // each.
        QCOMPARE(number(QStringLiteral("select i8 from baobiao")), 2.0);
    }

    void memberPoints_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<double>("spending");
        QTest::addColumn<int>("cardAfter");
        QTest::addColumn<QString>("pointsColumn");
        QTest::addColumn<QVariant>("journalPoints");
        QTest::addColumn<QVariant>("journalCurrent");
        // One cola at 123.45 on a level with spending 10 gives the 12 whole points the row
        // expects. The card's 100 goes to 112 on a sale and 88 on a return.
        QTest::newRow("sale earns") << QStringLiteral("销售单") << 10.0 << 112 << QStringLiteral("增加积分")
                                    << QVariant(12.0) << QVariant(112.0);
        QTest::newRow("return gives back what it journals")
            << QStringLiteral("销售退货单") << 10.0 << 88 << QStringLiteral("减少积分") << QVariant(12.0)
            << QVariant(88.0);
        // A level with spending 0 leaves the card at 100, and the journal row records 0 points.
        QTest::newRow("level without spending")
            << QStringLiteral("销售单") << 0.0 << 100 << QStringLiteral("增加积分") << QVariant(0.0)
            << QVariant(100.0);
        // A purchase changes no card, yet writes a journal row whose points and current columns
        // are null.
        QTest::newRow("purchase: journal only") << QStringLiteral("进货单") << 10.0 << 100
                                                << QStringLiteral("增加积分") << QVariant() << QVariant();
    }
    void memberPoints() {
        QFETCH(QString, billType);
        QFETCH(double, spending);
        QFETCH(int, cardAfter);
        QFETCH(QString, pointsColumn);
        QFETCH(QVariant, journalPoints);
        QFETCH(QVariant, journalCurrent);
        live.addLevel(QStringLiteral("金卡"), spending, 1);
        live.addCard(QStringLiteral("8001"), QStringLiteral("金卡"), 100, QStringLiteral("李四"));
        const bool purchase = billType == QStringLiteral("进货单");
        BillDocument b = bill(billType, purchase ? QStringLiteral("供应商") : QStringLiteral("客户"),
                              purchase ? kSupplier : kCustomer, {goodsLine(kCola, 1, 123.45)});
        // The trailing space must not stop the card from being found. The journal stores the
        // number as 8001.
        b.header.cardNumber = QStringLiteral("8001 ");
        verifySaved(save(b));
        QCOMPARE(live.rows(QStringLiteral("select 当前积分, 总积分 from vipcard")).value(0),
                 (QVariantList{cardAfter, cardAfter}));
        const auto journal =
            live.rows(QStringLiteral("select 卡号, 持有人, 单据号, 单据类型, %1, 当前积分 from vipminxi")
                          .arg(pointsColumn));
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal[0].mid(0, 4), (QVariantList{QStringLiteral("8001"), QStringLiteral("李四"),
                                                     b.header.billNumber, billType}));
        // Nulls are compared first because a null QVariant converts to 0.0. The
        // level-without-spending row expects a real 0.0, and comparing doubles alone could not
        // tell the two apart.
        QCOMPARE(journal[0][4].isNull(), journalPoints.isNull());
        QCOMPARE(journal[0][5].isNull(), journalCurrent.isNull());
        if (!journalPoints.isNull()) {
            QCOMPARE(journal[0][4].toDouble(), journalPoints.toDouble());
            QCOMPARE(journal[0][5].toDouble(), journalCurrent.toDouble());
        }
    }

    void checksComeFirst_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<bool>("saveEnabled");
        QTest::addColumn<SaveStatus>("status");
        QTest::addColumn<QString>("message");
        // Both refusals with a message put the focus on the partner box. A blank name of spaces is
        // treated as an unknown customer.
        QTest::newRow("unknown customer") << QStringLiteral("客户") << QStringLiteral("王五") << true << true
                                          << SaveStatus::Refused << QStringLiteral("客户名不存在，请重输。");
        QTest::newRow("empty customer box")
            << QStringLiteral("客户") << QStringLiteral("  ") << true << true << SaveStatus::Refused
            << QStringLiteral("客户名不存在，请重输。");
        QTest::newRow("unknown supplier")
            << QStringLiteral("供应商") << QStringLiteral("乙供应商") << true << true << SaveStatus::Refused
            << QStringLiteral("供应商名不存在，请重输。");
        // A bill with no lines, a save button already disabled, or an empty partner word on a loss
        // bill each stop the save silently, with no message and no focus.
        QTest::newRow("no lines") << QStringLiteral("客户") << kCustomer << false << true
                                  << SaveStatus::Stopped << QString();
        QTest::newRow("saved already")
            << QStringLiteral("客户") << kCustomer << true << false << SaveStatus::Stopped << QString();
        QTest::newRow("empty partner word")
            << QStringLiteral("报损") << QString() << true << true << SaveStatus::Stopped << QString();
    }
    void checksComeFirst() {
        QFETCH(QString, kind);
        QFETCH(QString, partner);
        QFETCH(bool, withLines);
        QFETCH(bool, saveEnabled);
        QFETCH(SaveStatus, status);
        QFETCH(QString, message);
        const auto before = snapshot();
        BillDocument b =
            bill(kind == QStringLiteral("报损") ? QStringLiteral("报损单") : QStringLiteral("销售单"), kind,
                 partner, withLines ? QList<BillLine>{goodsLine(kCola, 1, 5)} : QList<BillLine>{});
        bool prepared = false;
        // The callback assigns true and returns it. prepared staying false proves every check ran
        // before the window's last step.
        const SaveOutcome outcome =
            saveBill(live.client(), b, saveEnabled, [&](BillDocument&) { return prepared = true; });
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.focus, message.isEmpty() ? SaveFocus::None : SaveFocus::Partner);
        QVERIFY(!prepared);
        // A refusal or stop must leave every counter, balance, stock and row count as it was.
        QCOMPARE(snapshot(), before);
    }

    // A discount may bring the bill to nothing, never below it: the customer would be owed money.
    void discountAboveTheLinesIsRefused_data() {
        QTest::addColumn<double>("discount");
        QTest::addColumn<SaveStatus>("status");
        // The line is 4.67. A discount of 10 takes the bill below zero and is refused. A discount
        // of exactly 4.67 brings it to nothing and is stored.
        QTest::newRow("above") << 10.0 << SaveStatus::Refused;
        QTest::newRow("the whole amount") << 4.67 << SaveStatus::Saved;
    }
    void discountAboveTheLinesIsRefused() {
        QFETCH(double, discount);
        QFETCH(SaveStatus, status);
        const auto before = snapshot();
        BillDocument b =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 1, 4.67)});
        b.header.discountAmount = discount;
        b.header.total -= discount;
        // Nothing is received, so an accepted discount of the whole amount leaves the customer's
        // F5 at its 50.
        b.header.received = 0;
        bool prepared = false;
        const SaveOutcome outcome =
            saveBill(live.client(), b, true, [&](BillDocument&) { return prepared = true; });
        QCOMPARE(outcome.status, status);
        if (status == SaveStatus::Saved) {
            QCOMPARE(number(QStringLiteral("select F5 from neibuzenyuan")), 50.0);
            return;
        }
        QCOMPARE(outcome.message, QStringLiteral("优惠金额不能大于单据金额!"));
        QCOMPARE(outcome.focus, SaveFocus::Discount);
        // The discount check comes before the last step, and it points the focus at the discount
        // box.
        QVERIFY(!prepared);
        QCOMPARE(snapshot(), before);
    }

    // A barcode scanned into the quantity cell is refused before anything is stored; what a shop may
    // type stands.
    void oversizedLineIsRefused_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("message");
        // A 13-digit barcode in the quantity or the price is refused, and so is a negative
        // quantity of eight digits. The message names the line's goods.
        QTest::newRow("a barcode as the quantity")
            << 6901234567890.0 << 3.5 << QStringLiteral("商品“可乐”的数量过大，请重输。");
        QTest::newRow("a negative one")
            << -12345670.0 << 3.5 << QStringLiteral("商品“可乐”的数量过大，请重输。");
        QTest::newRow("a barcode as the price")
            << 2.0 << 6901234567890.0 << QStringLiteral("商品“可乐”的单价过大，请重输。");
        // 999999 × 1000 = 999,999,000 is refused as an amount, while 999999 × 100 = 99,999,900 in
        // the last row is stored.
        QTest::newRow("an amount beyond")
            << 999999.0 << 1000.0 << QStringLiteral("商品“可乐”的金额过大，请重输。");
        QTest::newRow("the most a line holds") << 999999.0 << 100.0 << QString();
    }
    void oversizedLineIsRefused() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QString, message);
        const auto before = snapshot();
        BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer,
                              {goodsLine(kSprite, 1, 3), goodsLine(kCola, quantity, price)});
        b.header.received = 0;
        const SaveOutcome outcome = save(b);
        if (message.isEmpty()) {
            verifySaved(outcome);
            // On success cola drops by exactly the typed quantity, read against the cola stock at
            // index 3 of the snapshot.
            QCOMPARE(live.goodsStock(kCola), before.at(3).toDouble() - quantity);
            return;
        }
        QCOMPARE(outcome.status, SaveStatus::Refused);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.focus, SaveFocus::Lines);
        QCOMPARE(snapshot(), before);
    }

    // The window's last word before posting: a question answered no stores nothing; otherwise the line
    // being edited is posted and the totals follow.
    void beforePostingBringsTheBillUpToDate() {
        BillDocument b =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 1, 5)});
        const auto before = snapshot();
        // A callback that returns false stops the save before anything is written.
        QCOMPARE(saveBill(live.client(), b, true, [](BillDocument&) { return false; }).status,
                 SaveStatus::Stopped);
        QCOMPARE(snapshot(), before);
        // The same document is saved again after the stop. The callback's added sprite line of 2 ×
        // 5 raises the total to 5 + 10 = 15, and both the history and F1 reflect it.
        const SaveOutcome outcome = saveBill(live.client(), b, true, [](BillDocument& d) {
            d.lines.append(goodsLine(kSprite, 2, 5));
            d.header.total = d.header.received = 15;
            return true;
        });
        verifySaved(outcome);
        QCOMPARE(live.count(QStringLiteral("shanchaxin")), 2);
        QCOMPARE(number(QStringLiteral("select F1 from neibuzenyuan")), 15.0);
    }

    void failureLeavesNothingStored_data() {
        QTest::addColumn<int>("failingStockCall");
        // The row's number picks which stock call the fault throws at: the first call, or the
        // second after one line's stock was already posted.
        QTest::newRow("first line") << 1;
        QTest::newRow("second line, after the first was posted") << 2;
    }
    void failureLeavesNothingStored() {
        QFETCH(int, failingStockCall);
        const auto before = snapshot();
        StockCallFault failing(live.client(), failingStockCall,
                               [] { throw Platform::DataError(QStringLiteral("连接中断")); });
        BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer,
                              {goodsLine(kCola, 2, 30), goodsLine(kSprite, 1, 20)});
        const SaveOutcome outcome = saveBill(failing, b, true);
        // A thrown DataError turns into a Failed outcome that carries the exception's own message.
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QCOMPARE(outcome.message, QStringLiteral("连接中断"));
        QCOMPARE(snapshot(), before);
        // No bill number is left in the header after a failure. The retry below then draws 00001,
        // so the failed attempt did not advance the counter.
        QVERIFY(b.header.billNumber.isEmpty());
        // The session goes on, and the number was not used up.
        verifySaved(save(b));
        QCOMPARE(b.header.billNumber, QStringLiteral("20240507XS00001"));
        QCOMPARE(live.goodsStock(kCola), 98.0);
    }

    void refusedRowUndoesTheBill() {
        // A name over the history column's width is refused by the server after the stock was posted.
        BillDocument b =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 2, 30)});
        // Fifteen characters are more than the history column takes, so the server refuses that
        // row. The whole bill is then undone, including stock already posted.
        b.header.salesman = QString(15, QChar(u'长'));
        const auto before = snapshot();
        const SaveOutcome outcome = save(b);
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QVERIFY2(outcome.message.contains(QStringLiteral("业务员")), qPrintable(outcome.message));
        QCOMPARE(snapshot(), before);
    }

    // A card that is gone by the time of saving: nothing is stored, and the card box takes the focus.
    void unknownCardUndoesTheBill() {
        const auto before = snapshot();
        BillDocument b =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 2, 30)});
        // No card exists in this test, so 9999 is not found and the focus goes to the card box.
        b.header.cardNumber = QStringLiteral("9999");
        const SaveOutcome outcome = save(b);
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QCOMPARE(outcome.message, QStringLiteral("卡号不存在。"));
        QCOMPARE(outcome.focus, SaveFocus::Card);
        QCOMPARE(snapshot(), before);
        QCOMPARE(live.count(QStringLiteral("vipcard")), 0);
    }

    void numberTakenTwiceIsRefused() {
        BillDocument first =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 1, 5)});
        verifySaved(save(first));
        // Resetting the counter makes the second bill draw the number the first one already took.
        live.setCounter(QStringLiteral("i1"), 0);
        const auto before = snapshot();
        BillDocument second =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 1, 5)});
        QCOMPARE(save(second).status, SaveStatus::Failed);
        // The snapshot was taken after the reset, so the counter must still read 0: the duplicate
        // number rolls the whole save back.
        QCOMPARE(snapshot(), before);
    }

    // The database writes the number out as the window shows it, past five digits too.
    void numbersAsWrittenOut_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("expected");
        // The number drawn is the stored counter plus 1. 99999 + 1 = 100000 is written out in six
        // digits, not cut to five.
        QTest::newRow("first") << 0 << QStringLiteral("20240507XS00001");
        QTest::newRow("last of five digits") << 99998 << QStringLiteral("20240507XS99999");
        QTest::newRow("six digits") << 99999 << QStringLiteral("20240507XS100000");
    }
    void numbersAsWrittenOut() {
        QFETCH(int, stored);
        QFETCH(QString, expected);
        live.setCounter(QStringLiteral("i1"), stored);
        BillDocument b =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 1, 5)});
        verifySaved(save(b));
        QCOMPARE(b.header.billNumber, expected);
        // The window's own formatting function must agree with the number the database wrote.
        QCOMPARE(b.header.billNumber, billNumberText(QDate(2024, 5, 7), QStringLiteral("XS"), stored + 1));
        QCOMPARE(live.value(QStringLiteral("select 单据号 from shanchaxin")).toString(), expected);
        QCOMPARE(live.value(QStringLiteral("select 单据编号 from kehumin")).toString(), expected);
    }

    // Without the counters' row the save is refused whole at the commit, with the reason.
    void missingCountersRowStoresNothing() {
        // The delete removes the counters' row, so no number can be drawn.
        live.exec(QStringLiteral("delete from baobiao"));
        const auto before = snapshot();
        BillDocument b =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 2, 30)});
        const SaveOutcome outcome = save(b);
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QCOMPARE(outcome.message, QStringLiteral("单据计数器 baobiao 没有记录"));
        QCOMPARE(snapshot(), before);
        // The refusal comes at the commit, and it leaves no bill number in the header.
        QVERIFY(b.header.billNumber.isEmpty());
    }

    void repairItemsCarryNoStock() {
        // The repair line is named for no goods in the stock table and carries no unit factor.
        BillLine repair;
        repair.name = QStringLiteral("更换轮胎");
        repair.quantity = 1;
        repair.price = repair.amount = 80;
        BillDocument b = bill(QStringLiteral("维修单"), QStringLiteral("客户"), kCustomer,
                              {repair, goodsLine(kCola, 2, 5)});
        verifySaved(save(b));
        // A repair bill draws its own WS prefix. It writes a history row for both lines but moves
        // stock only for the cola.
        QCOMPARE(b.header.billNumber, QStringLiteral("20240507WS00001"));
        QCOMPARE(live.count(QStringLiteral("shanchaxin")), 2);
        QCOMPARE(live.goodsStock(kCola), 98.0);
        QCOMPARE(live.count(QStringLiteral("kuchun"), QStringLiteral("名称 = ?"), {repair.name}), 0);

        // The same line on a sale fails, and the message names the line.
        BillDocument sale = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {repair});
        const SaveOutcome outcome = save(sale);
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QVERIFY2(outcome.message.contains(repair.name), qPrintable(outcome.message));
    }

    void ordersStoreTheirLines() {
        live.exec(QStringLiteral("update neibuzenyuan set 客户单号 = 4"));
        BillDocument order = bill(QStringLiteral("销售订单"), QStringLiteral("客户"), kCustomer,
                                  {goodsLine(kCola, 2, 30), BillLine{}, goodsLine(kSprite, 1, 20)});
        verifySaved(save(order));
        const QString orderNumber = order.header.billNumber;
        QCOMPARE(orderNumber, QStringLiteral("20240507XD00001"));
        QCOMPARE(order.header.partnerNumber, 5);
        QCOMPARE(live.rows(QStringLiteral(
                     "select 名称, 行号, 状态, coalesce(合计金额, -1) from shanding order by 行号")),
                 (QList<QVariantList>{{kCola, 1, QStringLiteral("未处理"), -1.0},
                                      {kSprite, 3, QStringLiteral("未处理"), 80.0}}));
        // An order moves no stock, posts to no ledger and does not advance the customer's number.
        QCOMPARE(live.goodsStock(kCola), 100.0);
        QCOMPARE(live.count(QStringLiteral("kehumin")), 0);
        // The header still takes 5 as the running number, but the customer's stored number stays
        // at 4.
        QCOMPARE(number(QStringLiteral("select 客户单号 from neibuzenyuan")), 4.0);

        // Reopened and saved again: the number stays, the counter rests, the lines are the new ones.
        BillDocument reopened =
            bill(QStringLiteral("销售订单"), QStringLiteral("客户"), kCustomer, {goodsLine(kSprite, 4, 20)});
        // The reopened order reuses the number and running number of the first save.
        reopened.header.reopenedOrder = true;
        reopened.header.billNumber = orderNumber;
        reopened.header.partnerNumber = 5;
        verifySaved(save(reopened));
        QCOMPARE(reopened.header.billNumber, orderNumber);
        QVERIFY(!reopened.header.reopenedOrder);
        // The order counter i3 stays at the 1 drawn by the first save, and the old lines are
        // replaced by the single new one.
        QCOMPARE(number(QStringLiteral("select i3 from baobiao")), 1.0);
        QCOMPARE(live.rows(QStringLiteral("select 名称, 数量, 单号 from shanding")),
                 (QList<QVariantList>{{kSprite, 4.0, 5}}));

        // A sale that imported the order marks it.
        BillDocument sale =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kSprite, 4, 20)});
        sale.header.importedOrder = orderNumber;
        verifySaved(save(sale));
        // After the sale the imported order in the header is reset to kNoImportedOrder, and the
        // order's lines are marked as handled.
        QCOMPARE(sale.header.importedOrder, kNoImportedOrder);
        QCOMPARE(live.value(QStringLiteral("select 状态 from shanding")).toString(),
                 QStringLiteral("已处理"));
    }

    // A save whose answer was lost is asked about by its attempt, whose row the save stores with the bill.
    // An equal bill of the same operator stored in the same second (rows alike in every column the check
    // once compared) is another attempt: taken for it, the bill on screen was never stored. Saved again
    // under the attempt found not stored, it is stored, beside the equal one.
    void lostSaveIsFoundByItsAttempt_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<bool>("sameAttempt");
        QTest::newRow("sale, the attempt stored") << QStringLiteral("销售单") << true;
        QTest::newRow("sale, an equal one stored in the same second") << QStringLiteral("销售单") << false;
        QTest::newRow("order, the attempt stored") << QStringLiteral("销售订单") << true;
        QTest::newRow("order, an equal one stored") << QStringLiteral("销售订单") << false;
    }
    void lostSaveIsFoundByItsAttempt() {
        QFETCH(QString, billType);
        QFETCH(bool, sameAttempt);
        const BillDocument typed = bill(billType, QStringLiteral("客户"), kCustomer,
                                        {goodsLine(kCola, 2, 30), goodsLine(kSprite, 1, 20)});
        // The typed bill is kept unchanged so that its look can be compared after the stored copy
        // got its number and attempt.
        BillDocument stored = typed;
        const SaveOutcome first = save(stored);
        verifySaved(first);
        QVERIFY(!first.attempt.isEmpty());
        QCOMPARE(stored.header.attempt, first.attempt);

        // The window keeps the attempt whose answer was lost and asks the server by it.
        AttemptLife attempts;
        // For the equal-bill rows a fresh attempt is used, one that the first save never stored.
        const QString lostAttempt = sameAttempt ? first.attempt : newSaveAttempt();
        // failed must accept the lost attempt and the typed bill's look before ask can query the
        // server by them.
        QVERIFY(attempts.failed(lostAttempt, true, billLook(typed)));
        std::optional<StoredAttempt> found;
        const LostSaveFinding finding = attempts.ask(
            &live.client(), [&] { return billLook(typed); }, &found, nullptr);
        if (sameAttempt) {
            QCOMPARE(finding, LostSaveFinding::Stored);
            // From the found attempt the header is rebuilt with the number, running number and
            // balance the first save drew.
            const BillHeader header = storedBillHeader(typed.header, *found);
            QCOMPARE(header.billNumber, stored.header.billNumber);
            QCOMPARE(header.partnerNumber, stored.header.partnerNumber);
            QCOMPARE(header.balance, stored.header.balance);
            return;
        }
        QCOMPARE(finding, LostSaveFinding::NotStored);
        BillDocument again = typed;
        // next returns the lost attempt, so the second save is stored under it.
        again.header.attempt = attempts.next();
        QCOMPARE(again.header.attempt, lostAttempt);
        const SaveOutcome second = save(again);
        verifySaved(second);
        QCOMPARE(second.attempt, lostAttempt);
        QVERIFY(again.header.billNumber != stored.header.billNumber);
        // Both bills now have an attempt row, and the lost attempt points to the second bill's new
        // number.
        QCOMPARE(live.count(QStringLiteral("baocun")), 2);
        const std::optional<StoredAttempt> now = findSaveAttempt(live.client(), lostAttempt);
        QVERIFY(now);
        QCOMPARE(now->billNumber, again.header.billNumber);
    }

    void pendingPurchaseMovesStock() {
        // The pending purchase draws the CD prefix. It stores one line row and adds 5 to cola's
        // stock.
        BillDocument b = bill(QStringLiteral("进货待定价单"), QStringLiteral("供应商"), kSupplier,
                              {goodsLine(kCola, 5, 2)});
        verifySaved(save(b));
        QCOMPARE(b.header.billNumber, QStringLiteral("20240507CD00001"));
        QCOMPARE(live.count(QStringLiteral("shanding")), 1);
        QCOMPARE(live.goodsStock(kCola), 105.0);
        // The supplier's number rises to 1, but no row is written to gonyinshanmin.
        QCOMPARE(number(QStringLiteral("select 供应商单号 from gonyinshan")), 1.0);
        QCOMPARE(live.count(QStringLiteral("gonyinshanmin")), 0);
    }

    // 60 可乐 stand in 主仓 on the book; the count finds them in several lines, each starting from that book.
    // A line: the count and the book in its unit, and the bottles its unit holds (0: one bottle).
    void stockTakeOfOneGoodsInSeveralLines_data() {
        QTest::addColumn<QList<QList<double>>>("lines");
        QTest::addColumn<double>("counted");
        // Each line is {count, book, factor}. The counts add up to 3 + 5 = 8, or 2 × 12 + 5 = 29
        // with a case line whose book is 60 / 12 = 5, or 58 on a single line.
        QTest::newRow("shelf and back room") << QList<QList<double>>{{3, 60, 0}, {5, 60, 0}} << 8.0;
        QTest::newRow("cases and bottles") << QList<QList<double>>{{2, 5, 12}, {5, 60, 0}} << 29.0;
        QTest::newRow("one line") << QList<QList<double>>{{58, 60, 0}} << 58.0;
    }
    void stockTakeOfOneGoodsInSeveralLines() {
        QFETCH(QList<QList<double>>, lines);
        QFETCH(double, counted);
        QList<BillLine> billLines;
        for (const QList<double>& l : lines) {
            BillLine line =
                goodsLine(kCola, l[0], 0, l[2], l[2] > 0 ? QStringLiteral("箱") : QStringLiteral("瓶"));
            line.bookQuantity = l[1];
            billLines.append(line);
        }
        BillDocument b =
            bill(QStringLiteral("盘点单"), QStringLiteral("盘点"), QStringLiteral("盘点"), billLines);
        verifySaved(save(b));
        QCOMPARE(live.warehouseStock(kCola, QStringLiteral("主仓")), counted);
        // Only 主仓 is set to the count. The other 40 bottles stay, so two lines counting 3 and 5
        // end at 40 + 8 = 48, not 60 lowered twice.
        QCOMPARE(live.goodsStock(kCola), 100.0 - 60.0 + counted);
    }

    // The clerk adds the lines in the morning, when 60 可乐 stand in 主仓 (100 in all), and saves in the
    // afternoon, after the till sold 7: those bottles are gone from the shelf and from the stock alike, so
    // the stock ends at the count, the lines show the book it moved from, and the history the count.
    // A line: the count in its unit and the bottles its unit holds (0: one bottle).
    void stockTakeAfterASale_data() {
        QTest::addColumn<QList<QList<double>>>("lines");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<double>("counted");
        // Each line is {count, factor}. With no warehouse the count applies to all 100 bottles
        // instead of the 60 in 主仓.
        QTest::newRow("one line") << QList<QList<double>>{{50, 0}} << QStringLiteral("主仓") << 50.0;
        QTest::newRow("cases and bottles")
            << QList<QList<double>>{{2, 12}, {5, 0}} << QStringLiteral("主仓") << 29.0;
        QTest::newRow("no warehouse") << QList<QList<double>>{{80, 0}} << QString() << 80.0;
    }
    void stockTakeAfterASale() {
        QFETCH(QList<QList<double>>, lines);
        QFETCH(QString, warehouse);
        QFETCH(double, counted);
        const double morning = warehouse.isEmpty() ? 100 : 60;
        QList<BillLine> billLines;
        for (const QList<double>& l : lines) {
            BillLine line =
                goodsLine(kCola, l[0], 0, l[1], l[1] > 0 ? QStringLiteral("箱") : QStringLiteral("瓶"));
            // The book is the morning stock in the line's unit, so a case line holds 60 / 12 = 5.
            line.bookQuantity = morning / (l[1] > 0 ? l[1] : 1);
            billLines.append(line);
        }
        BillDocument count =
            bill(QStringLiteral("盘点单"), QStringLiteral("盘点"), QStringLiteral("盘点"), billLines);
        count.header.warehouse = warehouse;

        BillDocument sale =
            bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(kCola, 7, 2)});
        // The sale of 7 is saved after the count lines were made and before the count is saved,
        // leaving 53 in 主仓 or 93 in all.
        verifySaved(save(sale));
        const double afternoon = morning - 7;
        verifySaved(save(count));

        if (warehouse.isEmpty()) {
            QCOMPARE(live.goodsStock(kCola), counted);
        } else {
            QCOMPARE(live.warehouseStock(kCola, warehouse), counted);
            // Worked for one line in 主仓: 93 − 53 + 50 = 90. The bottles outside 主仓 keep their 40.
            QCOMPARE(live.goodsStock(kCola), 93.0 - afternoon + counted);
        }
        for (const BillLine& line : count.lines)
            QCOMPARE(line.bookQuantity, afternoon / (line.factor > 0 ? line.factor : 1));
        // A factor of 0 counts as one bottle, so the history sums to the count in bottles, such as
        // 2 × 12 + 5 = 29.
        QCOMPARE(
            number(QStringLiteral("select sum(数量 * (case when fujiashulian > 0 then fujiashulian else 1 "
                                  "end)) from shanchaxin where 单据号 = ?"),
                   {count.header.billNumber}),
            counted);
    }

    void eightClientsAtOnce() {
        // Eight clients each save 50 sales against the same customer and goods, 400 bills in all.
        constexpr int kClients = 8;
        constexpr int kBills = 50;
        QList<QStringList> numbers(kClients);
        QStringList errors;
        QVERIFY(live.runClients(
            kClients,
            [&](Platform::TSocketConnection& client, int c) {
                for (int i = 0; i < kBills; ++i) {
                    BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer,
                                          {goodsLine(kCola, 1 + c % 3, 2), goodsLine(kSprite, 0.5, 2)});
                    const SaveOutcome outcome = saveBill(client, b, true);
                    // Any outcome other than Saved is thrown with its message, and the errors list
                    // must come back empty.
                    if (outcome.status != SaveStatus::Saved)
                        throw Platform::DataError(outcome.message);
                    // Each client appends only to its own list, numbers[c].
                    numbers[c] << b.header.billNumber;
                }
            },
            120000, errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QSet<QString> distinct;
        double colaSold = 0;
        for (int c = 0; c < kClients; ++c) {
            distinct.unite(QSet<QString>(numbers[c].cbegin(), numbers[c].cend()));
            // The cola sold is 50 × (1 + 2 + 3 + 1 + 2 + 3 + 1 + 2) = 750, which drives the stock
            // to 100 − 750 = −350.
            colaSold += kBills * (1 + c % 3);
        }
        // 400 distinct numbers, a counter at 400 and a running number at 400 show no two saves
        // drew the same value.
        QCOMPARE(distinct.size(), kClients * kBills);
        QCOMPARE(number(QStringLiteral("select i1 from baobiao")), double(kClients * kBills));
        QCOMPARE(number(QStringLiteral("select 客户单号 from neibuzenyuan")), double(kClients * kBills));
        // Each bill writes its total on exactly one history row, so 400 such rows are expected.
        QCOMPARE(live.count(QStringLiteral("shanchaxin"), QStringLiteral("合计金额 is not null")),
                 kClients * kBills);
        QCOMPARE(live.goodsStock(kCola), 100 - colaSold);
        QCOMPARE(live.warehouseStock(kCola, QStringLiteral("主仓")), 60 - colaSold);
        QCOMPARE(live.goodsStock(kSprite), 50 - 0.5 * kClients * kBills);
        QCOMPARE(number(QStringLiteral("select sum(数量) from shanchaxin where 名称 = ?"), {kCola}),
                 colaSold);
        const double due = number(QStringLiteral("select sum(合计金额) from shanchaxin"));
        // The sum of every bill's total must equal both the customer's F1 and the one day row,
        // since all 400 saves share a single day.
        QCOMPARE(number(QStringLiteral("select F1 from neibuzenyuan")), due);
        QCOMPARE(number(QStringLiteral("select 销售金额 from kehuchaxin")), due);
        QCOMPARE(live.count(QStringLiteral("kehuchaxin")), 1);
    }
};

KV_TEST_CORE(TestBillSave)
#include "tst_billsave.moc"
