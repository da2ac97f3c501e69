// Saves of several clients interleaved step by step against a live server, on SQLite and PostgreSQL:
// bill numbers are taken once each, stock moves by every posting whatever the order, a purchase weighs its
// average price on the stock another purchase left, saves of other goods meet only at the rows both write,
// and of two saves that cross one is refused whole and can be saved again.

#include "rules/bills/billsave.h"
#include "rules/bills/postingnumbers.h"
#include "rules/bills/stockmovement.h"
#include "tests/reliability/isolation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

using namespace Rules;
using namespace PostingTest;
using Reliability::IsolationClient;
using Reliability::IsolationSchedule;
using Sedran::DbSettings;

namespace {

const QString kCustomer = QStringLiteral("张三");
const QString kSupplier = QStringLiteral("甲供应商");
const QString kCola = QStringLiteral("可乐");
const QString kSprite = QStringLiteral("雪碧");
const QString kConflict =
    QStringLiteral("其他用户正在修改同样的数据，本次保存未完成，已全部撤销，请重新保存。");

BillDocument sale(double quantity, const QString& goods = kCola) {
    return bill(QStringLiteral("销售单"), QStringLiteral("客户"), kCustomer, {goodsLine(goods, quantity, 3)});
}

BillDocument purchase(double quantity, double price) {
    return bill(QStringLiteral("进货单"), QStringLiteral("供应商"), kSupplier,
                {goodsLine(kCola, quantity, price)});
}

// A whole save as one step: the number it stored, or why it did not.
QString save(IsolationClient& c, BillDocument b) {
    const SaveOutcome outcome = saveBill(c.server(), b, true);
    return outcome.status == SaveStatus::Saved ? b.header.billNumber
                                               : QStringLiteral("not saved: ") + outcome.message;
}

// Posts a bill's stock inside the client's open transaction, as a save does before it commits: the
// postings go to the server with the save's read that follows them.
QString postStock(IsolationClient& c, const BillDocument& b) {
    PostingSql sql(c.server());
    postStockMovement(sql, b, *postingRuleFor(b.header.billType));
    sql.firstRow(Providers::kStock, QStringLiteral("select kushulian from kuchun where 名称 = ?"),
                 {b.lines.constFirst().name});
    return {};
}

// Posts one unit of each goods sold, in the order given, as one batch with the read that follows: the lines
// reach the server in that order, whatever order a save would put them in.
QString postInOrder(IsolationClient& c, const QStringList& goods) {
    PostingSql sql(c.server());
    const BillDocument b = sale(1);
    const PostingRule& rule = *postingRuleFor(b.header.billType);
    for (const QString& name : goods)
        sql.call(Providers::kStock, QStringLiteral("Fact_ku"),
                 stockParams(goodsLine(name, 1, 3), b.header, rule));
    sql.firstRow(Providers::kStock, QStringLiteral("select kushulian from kuchun where 名称 = ?"),
                 {goods.first()});
    return {};
}

QString drawNumber(IsolationClient& c) {
    PostingSql sql(c.server());
    const BillHeader h = sale(1).header;
    return takeBillNumbers(sql, h, *postingRuleFor(h.billType)).billNumber;
}

} // namespace

class TestIsolation : public QObject {
    Q_OBJECT
    LiveDatabase live;
    DbSettings::Kind kind = DbSettings::Kind::Sqlite;

    std::unique_ptr<IsolationSchedule> schedule() {
        auto s =
            std::make_unique<IsolationSchedule>([this] { return live.connectClient(); }, live.settings());
        for (const char* client : {"s1", "s2"})
            s->addTransactionSteps(QString::fromLatin1(client));
        return s;
    }

    QStringList expectedLog() { return Reliability::expectedLog(kind == DbSettings::Kind::Postgres); }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        this->kind = kind;
        live.prepare(kind);
        live.addGoods(kCola, QStringLiteral("瓶"), 10, QStringLiteral("主仓"), 10);
        live.exec(QStringLiteral("update kuchun set 进货均价 = 10"));
        live.addCustomer(kCustomer, 0, 0);
        live.addSupplier(kSupplier, 0, 0);
    }
    void cleanupTestCase() { live.tearDown(); }

    // Two clients drawing the next sale number. A begin goes to the server with the transaction's first
    // request, so on either database the second client waits at its draw: SQLite lets one writer in at a
    // time, PostgreSQL holds the second at the counters' row until the first ends.
    void billNumbers_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<int>("counter");
        const QString both = QStringLiteral(
            "s1 begin: ok|s1 number: 20240507XS00001|s1 commit: ok|s2 begin: ok|s2 number: 20240507XS00002|"
            "s2 commit: ok");
        QTest::newRow("one after the other")
            << QStringLiteral("s1 begin|s1 number|s1 commit|s2 begin|s2 number|s2 commit") << both << both
            << 2;
        const QString afterTheFirst = QStringLiteral(
            "s1 begin: ok|s1 number: 20240507XS00001|s2 begin: ok|s1 commit: ok|s2 number: 20240507XS00002|"
            "s2 commit: ok");
        QTest::newRow("second begins while the first holds a number")
            << QStringLiteral("s1 begin|s1 number|s2 begin|s1 commit|s2 number|s2 commit") << afterTheFirst
            << afterTheFirst << 2;
        const QString waits = QStringLiteral(
            "s1 begin: ok|s2 begin: ok|s1 number: 20240507XS00001|s2 number: waiting|s1 commit: ok|"
            "s2 number: 20240507XS00002|s2 commit: ok");
        QTest::newRow("both draw before either commits")
            << QStringLiteral("s1 begin|s2 begin|s1 number|s2 number|s1 commit|s2 commit") << waits << waits
            << 2;
        const QString drawnAgain = QStringLiteral(
            "s1 begin: ok|s1 number: 20240507XS00001|s2 begin: ok|s1 rollback: ok|s2 number: 20240507XS00001|"
            "s2 commit: ok");
        QTest::newRow("a number rolled back is drawn again")
            << QStringLiteral("s1 begin|s1 number|s2 begin|s1 rollback|s2 number|s2 commit") << drawnAgain
            << drawnAgain << 1;
    }
    void billNumbers() {
        QFETCH(QString, order);
        QFETCH(int, counter);
        const QStringList expected = expectedLog();
        auto s = schedule();
        for (const char* client : {"s1", "s2"})
            s->addStep(QString::fromLatin1(client), QStringLiteral("number"), drawNumber);
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expected);
        QCOMPARE(live.value(QStringLiteral("select i1 from baobiao")).toInt(), counter);
    }

    // A till selling while another sale or a stock-taking is under way: every sale counts, and a
    // stock-taking brings the stock to its count. The stock-taking's line took its book (10) when it was
    // added, and 9 are counted on the shelf when it is saved: a sale between adding and saving is off the
    // shelf and off the stock already, so the save moves from the stock it finds, not from that book. A
    // stock-taking saved while a sale holds the goods waits for it, and moves from what the sale left.
    void stockMovements_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<double>("stock");
        const QString counted =
            QStringLiteral("s1 count: 10|s2 sell: 20240507XS00001|s1 post: 20240507PD00001");
        QTest::newRow("stock-taking around a sale")
            << QStringLiteral("s1 count|s2 sell|s1 post") << counted << counted << 9.0;
        const QString waits = QStringLiteral("s1 count: 10|s2 begin: ok|s2 sell 1: ok|s1 post: waiting|s2 "
                                             "commit: ok|s1 post: 20240507PD00001");
        QTest::newRow("stock-taking while a sale holds the goods")
            << QStringLiteral("s1 count|s2 begin|s2 sell 1|s1 post|s2 commit") << waits << waits << 9.0;
        QTest::newRow("a sale while another holds its stock posting")
            << QStringLiteral("s1 begin|s1 sell 1|s2 sell|s1 commit")
            << QStringLiteral("s1 begin: ok|s1 sell 1: ok|s2 sell: waiting|s1 commit: ok|"
                              "s2 sell: 20240507XS00001")
            << QStringLiteral("s1 begin: ok|s1 sell 1: ok|s2 sell: waiting|s1 commit: ok|"
                              "s2 sell: 20240507XS00001")
            << 7.0;
        QTest::newRow("a sale rolled back moves nothing")
            << QStringLiteral("s1 begin|s1 sell 1|s2 sell|s1 rollback")
            << QStringLiteral("s1 begin: ok|s1 sell 1: ok|s2 sell: waiting|s1 rollback: ok|"
                              "s2 sell: 20240507XS00001")
            << QStringLiteral("s1 begin: ok|s1 sell 1: ok|s2 sell: waiting|s1 rollback: ok|"
                              "s2 sell: 20240507XS00001")
            << 8.0;
    }
    void stockMovements() {
        QFETCH(QString, order);
        QFETCH(double, stock);
        auto s = schedule();
        s->addStep(QStringLiteral("s1"), QStringLiteral("count"), [](IsolationClient& c) {
            PostingSql sql(c.server());
            const QVariant book =
                sql.firstRow(Providers::kStock,
                             QStringLiteral("select kushulian from kuchun where 名称 = ? and fujia is null"),
                             {kCola})
                    .value(0);
            c.state[QStringLiteral("book")] = book;
            return book.toString();
        });
        s->addStep(QStringLiteral("s1"), QStringLiteral("post"), [](IsolationClient& c) {
            BillLine line = goodsLine(kCola, 9, 3);
            line.bookQuantity = c.state.value(QStringLiteral("book")).toDouble();
            return save(
                c, bill(QStringLiteral("盘点单"), QStringLiteral("盘点"), QStringLiteral("盘点"), {line}));
        });
        for (const char* client : {"s1", "s2"})
            s->addStep(QString::fromLatin1(client), QStringLiteral("sell 1"),
                       [](IsolationClient& c) { return postStock(c, sale(1)); });
        s->addStep(QStringLiteral("s2"), QStringLiteral("sell"),
                   [](IsolationClient& c) { return save(c, sale(2)); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.goodsStock(kCola), stock);
    }

    // A sale of other goods than those another save holds. On PostgreSQL it waits only for the rows both
    // write, the counters' row among them; SQLite lets one save write at a time.
    void otherGoods_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<double>("colaStock");
        QTest::newRow("while the other holds its stock posting")
            << QStringLiteral("s1 begin|s1 sell other|s2 sell|s1 commit")
            << QStringLiteral("s1 begin: ok|s1 sell other: ok|s2 sell: waiting|s1 commit: ok|"
                              "s2 sell: 20240507XS00001")
            << QStringLiteral("s1 begin: ok|s1 sell other: ok|s2 sell: 20240507XS00001|s1 commit: ok") << 8.0;
        const QString counters = QStringLiteral(
            "s1 begin: ok|s1 sell other: ok|s1 number: 20240507XS00001|s2 sell: waiting|s1 commit: ok|"
            "s2 sell: 20240507XS00002");
        QTest::newRow("while the other holds the counters")
            << QStringLiteral("s1 begin|s1 sell other|s1 number|s2 sell|s1 commit") << counters << counters
            << 8.0;
        const QString undone = QStringLiteral(
            "s1 begin: ok|s1 sell other: ok|s1 number: 20240507XS00001|s2 sell: waiting|s1 rollback: ok|"
            "s2 sell: 20240507XS00001");
        QTest::newRow("the other undone")
            << QStringLiteral("s1 begin|s1 sell other|s1 number|s2 sell|s1 rollback") << undone << undone
            << 8.0;
    }
    void otherGoods() {
        QFETCH(QString, order);
        QFETCH(double, colaStock);
        live.addGoods(kSprite, QStringLiteral("瓶"), 10, QStringLiteral("主仓"), 10);
        auto s = schedule();
        s->addStep(QStringLiteral("s1"), QStringLiteral("sell other"),
                   [](IsolationClient& c) { return postStock(c, sale(1, kSprite)); });
        s->addStep(QStringLiteral("s1"), QStringLiteral("number"), drawNumber);
        s->addStep(QStringLiteral("s2"), QStringLiteral("sell"),
                   [](IsolationClient& c) { return save(c, sale(2)); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.goodsStock(kCola), colaStock);
        const bool committed = order.endsWith(QLatin1String("commit"));
        QCOMPARE(live.goodsStock(kSprite), committed ? 9.0 : 10.0);
        QCOMPARE(live.warehouseStock(kSprite, QStringLiteral("主仓")), committed ? 9.0 : 10.0);
    }

    // Two saves that cross: each holds the goods the other's save posts next. The database refuses one of
    // them with a message that says to save again, undoing all of it; the other is stored, and so is the
    // refused one when it is saved again.
    void crossingSaves() {
        if (kind == DbSettings::Kind::Sqlite)
            QSKIP("one save writes at a time: the second waits at its first write and cannot cross");
        live.addGoods(kSprite, QStringLiteral("瓶"), 10, QStringLiteral("主仓"), 10);
        auto s = schedule();
        const QHash<QString, QString> held{{QStringLiteral("s1"), kCola}, {QStringLiteral("s2"), kSprite}};
        const QHash<QString, QString> next{{QStringLiteral("s1"), kSprite}, {QStringLiteral("s2"), kCola}};
        for (const QString& client : {QStringLiteral("s1"), QStringLiteral("s2")}) {
            const QString goods = held.value(client);
            const QString other = next.value(client);
            s->addStep(client, QStringLiteral("hold"),
                       [goods](IsolationClient& c) { return postStock(c, sale(1, goods)); });
            s->addStep(client, QStringLiteral("save"), [other](IsolationClient& c) {
                BillDocument b = sale(2, other);
                const SaveOutcome outcome = saveBill(c.saving(), b, true);
                if (outcome.status == SaveStatus::Saved)
                    return QStringLiteral("saved");
                c.state[QStringLiteral("refused")] = true;
                return QStringLiteral("not saved: ") + outcome.message;
            });
            // The refused save has undone the transaction; the other commits it.
            s->addStep(client, QStringLiteral("end"), [](IsolationClient& c) {
                if (!c.state.value(QStringLiteral("refused")).toBool())
                    c.transaction->commit();
                c.transaction.reset();
                return QString();
            });
            s->addStep(client, QStringLiteral("again"), [other](IsolationClient& c) {
                return c.state.value(QStringLiteral("refused")).toBool() ? save(c, sale(2, other))
                                                                         : QString();
            });
        }
        const QStringList log =
            s->run({QStringLiteral("s1 begin"), QStringLiteral("s2 begin"), QStringLiteral("s1 hold"),
                    QStringLiteral("s2 hold"), QStringLiteral("s1 save & s2 save"), QStringLiteral("s1 end"),
                    QStringLiteral("s2 end"), QStringLiteral("s1 again"), QStringLiteral("s2 again")});
        const QString refused = QStringLiteral("not saved: ") + kConflict;
        const QStringList start =
            QStringLiteral("s1 begin: ok|s2 begin: ok|s1 hold: ok|s2 hold: ok").split(u'|');
        const QStringList ends = QStringLiteral("s1 end: ok|s2 end: ok").split(u'|');
        const QStringList firstRefused =
            start + QStringList{QStringLiteral("s1 save: ") + refused, QStringLiteral("s2 save: saved")} +
            ends + QStringList{QStringLiteral("s1 again: 20240507XS00002"), QStringLiteral("s2 again: ok")};
        const QStringList secondRefused =
            start + QStringList{QStringLiteral("s1 save: saved"), QStringLiteral("s2 save: ") + refused} +
            ends + QStringList{QStringLiteral("s1 again: ok"), QStringLiteral("s2 again: 20240507XS00002")};
        QVERIFY2(log == firstRefused || log == secondRefused, qPrintable(log.join(u'\n')));
        // The one kept holds one unit of its goods and has sold two of the other; the refused one left
        // nothing but its sale saved again.
        const bool firstKept = log == secondRefused;
        QCOMPARE(live.goodsStock(kCola), firstKept ? 7.0 : 8.0);
        QCOMPARE(live.goodsStock(kSprite), firstKept ? 8.0 : 7.0);
        QCOMPARE(live.warehouseStock(kCola, QStringLiteral("主仓")), firstKept ? 7.0 : 8.0);
        QCOMPARE(live.value(QStringLiteral("select count(distinct 单据号) from shanchaxin")).toInt(), 2);
        QCOMPARE(live.value(QStringLiteral("select i1 from baobiao")).toInt(), 2);
        QCOMPARE(live.count(QStringLiteral("kehumin")), 2);
        QCOMPARE(
            live.value(QStringLiteral("select F1 from neibuzenyuan where 姓名 = ?"), {kCustomer}).toDouble(),
            12.0);
    }

    // A client that sends its stock postings in another order than the one the server takes the goods rows
    // in does not cross a save of the same goods: s2's batch names the goods s1 holds last, and the server
    // holds its goods rows in its own order first, so s2 waits holding none of them while s1 takes the
    // other goods too and commits. Sent as they came, s2 would hold the other goods while waiting for s1's,
    // and s1's next posting would wait for s2: a deadlock, one of them refused.
    void goodsInEitherOrder_data() {
        Reliability::addScheduleColumns();
        const QString log = QStringLiteral("s1 begin: ok|s2 begin: ok|s1 first: ok|s2 both: waiting|"
                                           "s1 second: ok|s1 commit: ok|s2 both: ok|s2 commit: ok");
        QTest::newRow("the goods held first named last")
            << QStringLiteral("s1 begin|s2 begin|s1 first|s2 both|s1 second|s1 commit|s2 commit") << log
            << log;
    }
    void goodsInEitherOrder() {
        QFETCH(QString, order);
        live.addGoods(kSprite, QStringLiteral("瓶"), 10, QStringLiteral("主仓"), 10);
        // The goods the database orders first.
        const QString first =
            live.value(QStringLiteral(
                           "select 名称 from kuchun where 名称 in (?, ?) and fujia is null order by 名称 "
                           "limit 1"),
                       {kCola, kSprite})
                .toString();
        const QString second = first == kCola ? kSprite : kCola;
        auto s = schedule();
        s->addStep(QStringLiteral("s1"), QStringLiteral("first"),
                   [first](IsolationClient& c) { return postInOrder(c, {first}); });
        s->addStep(QStringLiteral("s1"), QStringLiteral("second"),
                   [second](IsolationClient& c) { return postInOrder(c, {second}); });
        s->addStep(QStringLiteral("s2"), QStringLiteral("both"), [first, second](IsolationClient& c) {
            return postInOrder(c, {second, first});
        });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.goodsStock(kCola), 8.0);
        QCOMPARE(live.goodsStock(kSprite), 8.0);
        QCOMPARE(live.warehouseStock(kCola, QStringLiteral("主仓")), 8.0);
        QCOMPARE(live.warehouseStock(kSprite, QStringLiteral("主仓")), 8.0);
    }

    // The first units of goods sold from a warehouse that holds no stock row of it yet, by two saves that
    // meet at the goods: the first makes the stock rows, and the second, held back until the first ends,
    // moves the rows the first made instead of passing over them. The goods had no stock row at all (the
    // all-warehouse row is then made at 0), or only the all-warehouse row and another warehouse's.
    void firstStockRows_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<bool>("otherRows");
        const QString waited =
            QStringLiteral("s1 begin: ok|s1 sell new: ok|s2 sell new: waiting|s1 commit: ok|"
                           "s2 sell new: 20240507XS00001");
        const QString order = QStringLiteral("s1 begin|s1 sell new|s2 sell new|s1 commit");
        QTest::newRow("no stock row at all") << order << waited << waited << false;
        QTest::newRow("no row in that warehouse") << order << waited << waited << true;
    }
    void firstStockRows() {
        QFETCH(QString, order);
        QFETCH(bool, otherRows);
        const QString warehouse = QStringLiteral("二仓");
        live.addGoods(kSprite, QStringLiteral("瓶"), 10, QStringLiteral("主仓"), 10);
        if (!otherRows)
            live.exec(QStringLiteral("delete from fact_kuchun where 名称 = ?"), {kSprite});
        const auto saleThere = [warehouse](double quantity) {
            BillDocument b = sale(quantity, kSprite);
            b.header.warehouse = warehouse;
            return b;
        };
        auto s = schedule();
        s->addStep(QStringLiteral("s1"), QStringLiteral("sell new"),
                   [saleThere](IsolationClient& c) { return postStock(c, saleThere(1)); });
        s->addStep(QStringLiteral("s2"), QStringLiteral("sell new"),
                   [saleThere](IsolationClient& c) { return save(c, saleThere(2)); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.goodsStock(kSprite), 7.0);
        QCOMPARE(live.warehouseStock(kSprite, warehouse), -3.0);
        QCOMPARE(
            live.value(QStringLiteral("select 库存数量 from fact_kuchun where 名称 = ? and 仓库 is null"),
                       {kSprite})
                .toDouble(),
            otherRows ? 7.0 : -3.0);
        QCOMPARE(live.count(QStringLiteral("fact_kuchun"), QStringLiteral("名称 = ?"), {kSprite}),
                 otherRows ? 3 : 2);
    }

    // Two purchases at new prices: the second weighs its average on the stock and average the first
    // left, not on what it read before the first committed. From 10 at 10: 10 more at 20 gives 15, then
    // 10 more at 40 gives (20 × 15 + 10 × 40) / 30 = 23.3333
    // (weighed on what it read before, 25).
    void purchaseAverages_data() {
        Reliability::addScheduleColumns();
        const QString waited = QStringLiteral("s1 begin: ok|s1 buy: ok|s2 buy: waiting|s1 commit: ok|"
                                              "s2 buy: 20240507JH00001");
        QTest::newRow("second purchase while the first holds")
            << QStringLiteral("s1 begin|s1 buy|s2 buy|s1 commit") << waited << waited;
    }
    void purchaseAverages() {
        QFETCH(QString, order);
        auto s = schedule();
        s->addStep(QStringLiteral("s1"), QStringLiteral("buy"),
                   [](IsolationClient& c) { return postStock(c, purchase(10, 20)); });
        s->addStep(QStringLiteral("s2"), QStringLiteral("buy"),
                   [](IsolationClient& c) { return save(c, purchase(10, 40)); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.goodsStock(kCola), 30.0);
        const double average =
            live.value(QStringLiteral("select 进货均价 from kuchun where 名称 = ? and fujia is null"),
                       {kCola})
                .toDouble();
        QVERIFY2(qAbs(average - 700.0 / 30) < 0.001, qPrintable(QString::number(average)));
    }
};

KV_TEST_GUI(TestIsolation)
#include "tst_isolation.moc"
