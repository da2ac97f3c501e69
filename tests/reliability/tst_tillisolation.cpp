// Tills and the back office interleaved step by step against a live server, on SQLite and PostgreSQL:
// two tills selling the last unit of a goods, a recharge of the member card a sale earns points on, two
// tills parking a sale at once, two tills making the retail customer and the system card, and the back
// office or a hand-over meeting a sale. Whatever the order, every stored sale is stored whole and counted
// once, the card and the parked sales keep every change, and rows made on demand are made once.

#include "backoffice/membership/core/recharge.h"
#include "platform/dataset/clientdataset.h"
#include "rules/masterdata/factku.h"
#include "rules/membership/cardrecord.h"
#include "rules/membership/registration.h"
#include "rules/providers/catalogue.h"
#include "tests/reliability/isolation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "till/core/handover.h"
#include "till/core/lineentry.h"
#include "till/core/membercard.h"
#include "till/core/saledatasets.h"
#include "till/core/shiftopening.h"
#include "till/core/suspendedsales.h"
#include "till/core/tillsave.h"

using namespace Kavrel;
using namespace Rules;
using namespace PostingTest;
using Reliability::IsolationClient;
using Reliability::IsolationSchedule;
using Sedran::DbSettings;

namespace {

const QString kTillCustomer = QStringLiteral("张三");
const QString kTillGoods = QStringLiteral("可乐");
const QString kTillCard = QStringLiteral("8001");
const QString kTillSale = QStringLiteral("Pos销售");
const QString kTillCashier = QStringLiteral("收银员");
constexpr double kTillOpeningBalance = 100;
constexpr int kTillOpeningPoints = 1000;

// A till sale of the goods at 3.00 a unit on the member card, paid in full.
BillDocument tillSale(double quantity) {
    BillDocument b =
        bill(kTillSale, QStringLiteral("客户"), kTillCustomer, {goodsLine(kTillGoods, quantity, 3)});
    b.header.tendered = b.header.received;
    b.header.change = 0;
    return b;
}

QString sell(IsolationClient& c, double quantity) {
    BillDocument b = tillSale(quantity);
    const SaveOutcome outcome = Tolvin::SaveTillSale(c.saving(), b, {kTillCard, 0}, true, {});
    return outcome.status == SaveStatus::Saved ? QStringLiteral("saved")
                                               : QStringLiteral("not saved: ") + outcome.message;
}

QString recharge(IsolationClient& c, const QString& amount) {
    const RechargeOutcome outcome =
        StoreRecharge(c.saving(), {kTillCard, amount, QString(), QStringLiteral("管理员"),
                                   QDateTime(QDate(2024, 5, 7), QTime(10, 0))});
    return outcome.stored ? QStringLiteral("recharged") : QStringLiteral("not recharged: ") + outcome.message;
}

// Parks two lines of the goods under the till's own bill number, as Page Up does.
QString suspend(IsolationClient& c, const QString& billNumber) {
    Platform::ClientDataSet lines;
    Tolvin::DeclareSaleLines(lines, false);
    lines.CreateDataSet();
    for (double quantity : {1.0, 2.0}) {
        lines.Append();
        lines.FieldByName(QStringLiteral("编号"))->SetValue(QStringLiteral("C-") + kTillGoods);
        lines.FieldByName(QStringLiteral("名称"))->SetValue(kTillGoods);
        lines.FieldByName(QStringLiteral("单位"))->SetValue(QStringLiteral("瓶"));
        lines.FieldByName(QStringLiteral("领取数量"))->SetValue(quantity);
        lines.FieldByName(QStringLiteral("单价"))->SetValue(3.0);
        lines.Post();
    }
    Tolvin::SuspendSale(c.saving(), lines,
                        {QDateTime(QDate(2024, 5, 7), QTime(9, 30)), kTillCustomer, QStringLiteral("1"),
                         billNumber, kTillSale, kTillCard});
    return QStringLiteral("parked");
}

// A till's card check with an empty card box, as the sale window runs it when it opens: the card lookup
// and the check, which binds the system card's customer (made in the same pass when missing).
QString checkEmptyCardBox(IsolationClient& c) {
    Platform::ClientDataSet cards;
    Platform::ClientDataSet levels;
    Platform::ClientDataSet customers;
    for (auto [data, provider] :
         {std::pair<Platform::ClientDataSet*, QString>{&cards, Rules::Providers::kCards},
          {&levels, Rules::Providers::kLevels},
          {&customers, Rules::Providers::kCustomers}}) {
        data->ProviderName = provider;
        data->SetRemoteServer(&c.saving());
    }
    Tolvin::LookUpCard(cards, levels, QString());
    const Tolvin::CardVerdict verdict = Tolvin::CheckCard(cards, customers, QString());
    return verdict == Tolvin::CardVerdict::Bind ? Tolvin::CardCustomer(cards) : QStringLiteral("not bound");
}

// The tracking flag of a sale line of the goods at `price` for the card's customer, as the line grid sets
// it: "1" keeps the customer's price of the goods, "0" removes it.
QString trackPrice(IsolationClient& c, const QString& flag, double price) {
    Platform::ClientDataSet lines;
    Tolvin::DeclareSaleLines(lines, false);
    lines.CreateDataSet();
    lines.Append();
    lines.FieldByName(QStringLiteral("名称"))->SetValue(kTillGoods);
    lines.FieldByName(QStringLiteral("单价"))->SetValue(price);
    lines.FieldByName(QStringLiteral("追踪"))->SetValue(flag);
    lines.Post();
    Platform::ClientDataSet tracked;
    tracked.ProviderName = Rules::Providers::kTrackedPrices;
    tracked.SetRemoteServer(&c.saving());
    Tolvin::SaleLineContext context;
    context.customer = [] { return kTillCustomer; };
    context.billDate = [] { return QDate(2024, 5, 7); };
    Tolvin::SaleLineEntry entry(
        {&lines, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &tracked, nullptr}, context);
    entry.WriteTrackedPrice();
    return QString();
}

// The cashier's login at a till as it opens his shift: his open shift row, or a new one.
QString logIn(IsolationClient& c) {
    Platform::ClientDataSet shifts;
    shifts.ProviderName = Rules::Providers::kJournal;
    shifts.SetRemoteServer(&c.saving());
    return Tolvin::OpenShift(shifts, kTillCashier, QDateTime(QDate(2024, 5, 7), QTime(8, 0))) ==
                   Tolvin::ShiftOpening::Opened
               ? QStringLiteral("opened")
               : QStringLiteral("open already");
}

QStringList texts(const QList<QVariantList>& rows) {
    QStringList out;
    for (const QVariantList& row : rows) {
        QStringList values;
        for (const QVariant& v : row)
            values << v.toString();
        out << values.join(QLatin1Char(' '));
    }
    return out;
}

} // namespace

class TestTillIsolation : public QObject {
    Q_OBJECT
    LiveDatabase live;
    DbSettings::Kind kind = DbSettings::Kind::Sqlite;

    std::unique_ptr<IsolationSchedule> schedule(const QStringList& clients) {
        auto s =
            std::make_unique<IsolationSchedule>([this] { return live.connectClient(); }, live.settings());
        for (const QString& client : clients)
            s->addTransactionSteps(client);
        return s;
    }

    QStringList expectedLog() { return Reliability::expectedLog(kind == DbSettings::Kind::Postgres); }

    double number(const QString& sql, const QVariantList& values = {}) {
        return live.value(sql, values).toDouble();
    }

    // Every stored till sale is stored whole: its line, its ledger row, its journal row, and its share of
    // the stock, the customer's balances and the day's sums.
    void verifyStoredSalesWhole(double openingStock) {
        const int sales =
            live.value(QStringLiteral("select count(distinct 单据号) from shanchaxin where 单据类型 = ?"),
                       {kTillSale})
                .toInt();
        QCOMPARE(live.count(QStringLiteral("shanchaxin")), sales);
        QCOMPARE(live.count(QStringLiteral("kehumin"), QStringLiteral("单据类型 = ?"), {kTillSale}), sales);
        QCOMPARE(live.count(QStringLiteral("vipminxi"), QStringLiteral("单据类型 = ?"), {kTillSale}), sales);
        const double sold = number(QStringLiteral("select coalesce(sum(数量), 0) from shanchaxin"));
        const double total = number(QStringLiteral("select coalesce(sum(合计金额), 0) from shanchaxin"));
        QCOMPARE(live.goodsStock(kTillGoods), openingStock - sold);
        QCOMPARE(live.warehouseStock(kTillGoods, QStringLiteral("主仓")), openingStock - sold);
        QCOMPARE(number(QStringLiteral("select 库存数量 from fact_kuchun where 名称 = ? and 仓库 is null"),
                        {kTillGoods}),
                 openingStock - sold);
        QCOMPARE(number(QStringLiteral("select F1 from neibuzenyuan where 姓名 = ?"), {kTillCustomer}),
                 total);
        QCOMPARE(live.count(QStringLiteral("kehuchaxin")), sales > 0 ? 1 : 0);
        QCOMPARE(number(QStringLiteral("select coalesce(sum(销售金额), 0) from kehuchaxin")), total);
    }

    // The card moved by what its journal records, and holds what the table expects.
    void verifyCard(double balance, int points) {
        const QVariantList card = live.rows(QStringLiteral("select 当前余额, 当前积分, 总积分 from vipcard "
                                                           "where 卡号 = ?"),
                                            {kTillCard})
                                      .value(0);
        QCOMPARE(card.size(), 3);
        QCOMPARE(card[0].toDouble(), balance);
        QCOMPARE(card[1].toInt(), points);
        QCOMPARE(card[2].toInt(), points);
        QCOMPARE(number(QStringLiteral("select coalesce(sum(充值金额), 0) from vipminxi where 卡号 = ?"),
                        {kTillCard}),
                 balance - kTillOpeningBalance);
        QCOMPARE(number(QStringLiteral("select coalesce(sum(coalesce(增加积分, 0) - coalesce(减少积分, 0)), "
                                       "0) from vipminxi where 卡号 = ?"),
                        {kTillCard}),
                 double(points - kTillOpeningPoints));
    }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        this->kind = kind;
        live.prepare(kind);
        for (const char* table : {"kuadan", "banbei"})
            live.exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
        live.addGoods(kTillGoods, QStringLiteral("瓶"), 1, QStringLiteral("主仓"), 1);
        live.addCustomer(kTillCustomer, 0, 0);
        live.addLevel(QStringLiteral("金卡"), 10, 1);
        live.addCard(kTillCard, QStringLiteral("金卡"), kTillOpeningPoints, QStringLiteral("李四"));
        live.exec(QStringLiteral("update vipcard set 卡状态 = ?, 是否储值 = ?, 当前余额 = ?, 对应客户 = ?"),
                  {QStringLiteral("已开通"), true, kTillOpeningBalance, kTillCustomer});
    }
    void cleanupTestCase() { live.tearDown(); }

    // Two tills selling the one unit left. The till sells what the customer hands over whatever the books
    // say: both sales are stored and the stock goes below zero by the second. A sale still open holds the
    // other till's save until it ends (SQLite at its begin, PostgreSQL at the goods' row).
    void lastUnit_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<double>("stock");
        const QStringList both{QStringLiteral("20240507SX00001"), QStringLiteral("20240507SX00002")};
        const QString inTurn = QStringLiteral("t1 sell: saved|t2 sell: saved");
        QTest::newRow("one till after the other")
            << QStringLiteral("t1 sell|t2 sell") << inTurn << inTurn << both << -1.0;
        const QString otherTurn = QStringLiteral("t2 sell: saved|t1 sell: saved");
        QTest::newRow("the other till first")
            << QStringLiteral("t2 sell|t1 sell") << otherTurn << otherTurn << both << -1.0;
        const QString held =
            QStringLiteral("t1 begin: ok|t1 sell: saved|t2 sell: waiting|t1 commit: ok|t2 sell: saved");
        QTest::newRow("a sale while the other is being stored")
            << QStringLiteral("t1 begin|t1 sell|t2 sell|t1 commit") << held << held << both << -1.0;
        const QString undone =
            QStringLiteral("t1 begin: ok|t1 sell: saved|t2 sell: waiting|t1 rollback: ok|t2 sell: saved");
        QTest::newRow("the other sale undone")
            << QStringLiteral("t1 begin|t1 sell|t2 sell|t1 rollback") << undone << undone
            << QStringList{QStringLiteral("20240507SX00001")} << 0.0;
        const QString racing = QStringLiteral("t1 sell: saved|t2 sell: saved");
        QTest::newRow("both saved at the same instant")
            << QStringLiteral("t1 sell & t2 sell") << racing << racing << both << -1.0;
    }
    void lastUnit() {
        QFETCH(QString, order);
        QFETCH(QStringList, numbers);
        QFETCH(double, stock);
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        for (const char* till : {"t1", "t2"})
            s->addStep(QString::fromLatin1(till), QStringLiteral("sell"),
                       [](IsolationClient& c) { return sell(c, 1); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(texts(live.rows(QStringLiteral("select 单据号 from shanchaxin order by 单据号"))), numbers);
        QCOMPARE(live.goodsStock(kTillGoods), stock);
        verifyStoredSalesWhole(1);
    }

    // The goods deleted in the back office while a till sells it: the sale is refused with the server's
    // clear message and leaves nothing behind (no line, ledger, journal, points or bill number), or, when
    // the deletion is undone, it is stored whole.
    void goodsDeletedDuringSale_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<int>("sales");
        const QString refused = QStringLiteral("not saved: 商品“可乐”不存在");
        const QString gone = QStringLiteral("b1 delete: ok|t1 sell: ") + refused;
        QTest::newRow("deleted before the sale") << QStringLiteral("b1 delete|t1 sell") << gone << gone << 0;
        const QString held =
            QStringLiteral("b1 begin: ok|b1 delete: ok|t1 sell: waiting|b1 commit: ok|t1 sell: ") + refused;
        QTest::newRow("deleted while the sale is stored")
            << QStringLiteral("b1 begin|b1 delete|t1 sell|b1 commit") << held << held << 0;
        const QString undone =
            QStringLiteral("b1 begin: ok|b1 delete: ok|t1 sell: waiting|b1 rollback: ok|t1 sell: saved");
        QTest::newRow("the deletion undone")
            << QStringLiteral("b1 begin|b1 delete|t1 sell|b1 rollback") << undone << undone << 1;
    }
    void goodsDeletedDuringSale() {
        QFETCH(QString, order);
        QFETCH(int, sales);
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("b1")});
        s->addStep(QStringLiteral("t1"), QStringLiteral("sell"),
                   [](IsolationClient& c) { return sell(c, 1); });
        s->addStep(QStringLiteral("b1"), QStringLiteral("delete"), [](IsolationClient& c) {
            DeleteGoods(&c.server(), kTillGoods);
            return QString();
        });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.value(QStringLiteral("select count(distinct 单据号) from shanchaxin")).toInt(), sales);
        QCOMPARE(live.value(QStringLiteral("select i14 from baobiao")).toInt(), sales);
        QCOMPARE(live.count(QStringLiteral("kehumin")), sales);
        QCOMPARE(live.count(QStringLiteral("kehuchaxin")), sales);
        QCOMPARE(live.count(QStringLiteral("vipminxi")), sales);
        verifyCard(kTillOpeningBalance, kTillOpeningPoints); // a sale of 3.00 earns no point
        if (sales > 0)
            verifyStoredSalesWhole(1);
    }

    // A recharge of the card in the back office while a till sale earns points on it (30.00 at one point
    // per 10.00): the card ends with both, whichever is stored first or undone.
    void rechargeDuringSale_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("points");
        const QString inTurn = QStringLiteral("t1 sell: saved|b1 recharge: recharged");
        QTest::newRow("sale, then recharge")
            << QStringLiteral("t1 sell|b1 recharge") << inTurn << inTurn << 150.0 << kTillOpeningPoints + 3;
        const QString otherTurn = QStringLiteral("b1 recharge: recharged|t1 sell: saved");
        QTest::newRow("recharge, then sale") << QStringLiteral("b1 recharge|t1 sell") << otherTurn
                                             << otherTurn << 150.0 << kTillOpeningPoints + 3;
        const QString saleHeld = QStringLiteral(
            "t1 begin: ok|t1 sell: saved|b1 recharge: waiting|t1 commit: ok|b1 recharge: recharged");
        QTest::newRow("recharge while the sale is being stored")
            << QStringLiteral("t1 begin|t1 sell|b1 recharge|t1 commit") << saleHeld << saleHeld << 150.0
            << kTillOpeningPoints + 3;
        const QString rechargeHeld = QStringLiteral(
            "b1 begin: ok|b1 recharge: recharged|t1 sell: waiting|b1 commit: ok|t1 sell: saved");
        QTest::newRow("sale while the recharge is being stored")
            << QStringLiteral("b1 begin|b1 recharge|t1 sell|b1 commit") << rechargeHeld << rechargeHeld
            << 150.0 << kTillOpeningPoints + 3;
        const QString saleUndone = QStringLiteral(
            "t1 begin: ok|t1 sell: saved|b1 recharge: waiting|t1 rollback: ok|b1 recharge: recharged");
        QTest::newRow("the sale undone") << QStringLiteral("t1 begin|t1 sell|b1 recharge|t1 rollback")
                                         << saleUndone << saleUndone << 150.0 << kTillOpeningPoints;
        const QString rechargeUndone = QStringLiteral(
            "b1 begin: ok|b1 recharge: recharged|t1 sell: waiting|b1 rollback: ok|t1 sell: saved");
        QTest::newRow("the recharge undone")
            << QStringLiteral("b1 begin|b1 recharge|t1 sell|b1 rollback") << rechargeUndone << rechargeUndone
            << kTillOpeningBalance << kTillOpeningPoints + 3;
        const QString racing = QStringLiteral("t1 sell: saved|b1 recharge: recharged");
        QTest::newRow("both at the same instant")
            << QStringLiteral("t1 sell & b1 recharge") << racing << racing << 150.0 << kTillOpeningPoints + 3;
    }
    void rechargeDuringSale() {
        QFETCH(QString, order);
        QFETCH(double, balance);
        QFETCH(int, points);
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("b1")});
        s->addStep(QStringLiteral("t1"), QStringLiteral("sell"),
                   [](IsolationClient& c) { return sell(c, 10); });
        s->addStep(QStringLiteral("b1"), QStringLiteral("recharge"),
                   [](IsolationClient& c) { return recharge(c, QStringLiteral("50")); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        verifyCard(balance, points);
        verifyStoredSalesWhole(1);
        // The recharge's journal row shows the balance it left, and points the card held at some moment.
        const QVariantList row =
            live.rows(QStringLiteral("select 当前余额, 当前积分 from vipminxi where 单据类型 = '充值'"))
                .value(0);
        if (!row.isEmpty()) {
            QCOMPARE(row[0].toDouble(), kTillOpeningBalance + 50);
            QVERIFY2(row[1].toInt() == kTillOpeningPoints || row[1].toInt() == kTillOpeningPoints + 3,
                     qPrintable(row[1].toString()));
        }
    }

    // The holder's data changed in the back office (read, then stored as the registration window does)
    // around a till sale earning points on the card: the change stores only the holder's columns, also
    // one read before the sale, which keeps the points the sale left rather than write back those it read.
    void holderChangeDuringSale_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<QString>("phone");
        const QString before = QStringLiteral("b1 read: ok|b1 change: ok|t1 sell: saved");
        QTest::newRow("changed before the sale") << QStringLiteral("b1 read|b1 change|t1 sell") << before
                                                 << before << QStringLiteral("13800000000");
        const QString after = QStringLiteral("t1 sell: saved|b1 read: ok|b1 change: ok");
        QTest::newRow("read after the sale")
            << QStringLiteral("t1 sell|b1 read|b1 change") << after << after << QStringLiteral("13800000000");
        const QString stale = QStringLiteral("b1 read: ok|t1 sell: saved|b1 change: ok");
        QTest::newRow("read before the sale, stored after")
            << QStringLiteral("b1 read|t1 sell|b1 change") << stale << stale << QStringLiteral("13800000000");
    }
    void holderChangeDuringSale() {
        QFETCH(QString, order);
        QFETCH(QString, phone);
        auto card = std::make_shared<Platform::ClientDataSet>();
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("b1")});
        s->addStep(QStringLiteral("t1"), QStringLiteral("sell"),
                   [](IsolationClient& c) { return sell(c, 10); });
        s->addStep(QStringLiteral("b1"), QStringLiteral("read"), [card](IsolationClient& c) {
            DeclareCardRecord(*card);
            card->ProviderName = Rules::Providers::kCards;
            card->SetRemoteServer(&c.server());
            Platform::OpenQuery(*card, CardByNumber(kTillCard));
            return QString();
        });
        s->addStep(QStringLiteral("b1"), QStringLiteral("change"), [card](IsolationClient&) {
            const RegistrationOutcome outcome =
                StoreRegistration(*card,
                                  {{{QStringLiteral("持有人"), QStringLiteral("李四")},
                                    {QStringLiteral("对应客户"), kTillCustomer},
                                    {QStringLiteral("电话"), QStringLiteral("13800000000")}},
                                   QDate(),
                                   std::nullopt},
                                  false);
            return outcome.stored ? QString() : outcome.message;
        });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        verifyCard(kTillOpeningBalance, kTillOpeningPoints + 3);
        QCOMPARE(
            live.value(QStringLiteral("select 电话 from vipcard where 卡号 = ?"), {kTillCard}).toString(),
            phone);
    }

    // The cashier hands his shift over while a sale of his is being stored (the same cashier logged in at
    // a second till): the hand-over waits for that sale and counts it, or, when it comes first, leaves it
    // to the next shift. A sale is never marked handed over without being counted in a shift.
    void handOverDuringSale_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<double>("handedOver"); // Pos销售 of the shift handed over
        const QString inTurn = QStringLiteral("t1 sell: saved|t2 hand over: ok|t1 sell: saved");
        QTest::newRow("a sale after the hand-over")
            << QStringLiteral("t1 sell|t2 hand over|t1 sell") << inTurn << inTurn << 30.0;
        const QString held =
            QStringLiteral("t1 sell: saved|t1 begin: ok|t1 sell: saved|t2 hand over: waiting|"
                           "t1 commit: ok|t2 hand over: ok");
        QTest::newRow("a hand-over while a sale is being stored")
            << QStringLiteral("t1 sell|t1 begin|t1 sell|t2 hand over|t1 commit") << held << held << 60.0;
    }
    void handOverDuringSale() {
        QFETCH(QString, order);
        QFETCH(double, handedOver);
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        s->addStep(QStringLiteral("t1"), QStringLiteral("sell"),
                   [](IsolationClient& c) { return sell(c, 10); });
        s->addStep(QStringLiteral("t2"), QStringLiteral("hand over"), [](IsolationClient& c) {
            Platform::ClientDataSet procedure;
            procedure.SetRemoteServer(&c.server());
            Tolvin::HandOverShift(procedure, QStringLiteral("管理员"),
                                  QDateTime(QDate(2024, 5, 7), QTime(18, 0)), QStringLiteral("0"),
                                  QStringLiteral("0"));
            return QString();
        });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(number(QStringLiteral("select sum(Pos销售) from banbei")), handedOver);
        // Every sale is in the shift handed over or in the open one.
        QCOMPARE(
            number(QStringLiteral("select coalesce(sum(Pos销售), 0) from vipminxi where 交班 = ?"), {false}),
            number(QStringLiteral("select sum(合计金额) from shanchaxin")) - handedOver);
    }

    // Two tills keeping the customer's price of the goods at once: one row holds it, so that removing the
    // tracked price removes it (a second row would keep a price the cashier took away).
    void trackedPriceOnce_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<QStringList>("prices"); // what the one row may hold; none: no row
        const QString inTurn = QStringLiteral("t1 track: ok|t2 track: ok");
        QTest::newRow("one till after the other")
            << QStringLiteral("t1 track|t2 track") << inTurn << inTurn << QStringList{QStringLiteral("4")};
        const QString held =
            QStringLiteral("t1 begin: ok|t1 track: ok|t2 track: waiting|t1 commit: ok|t2 track: ok");
        QTest::newRow("kept while the other is being stored")
            << QStringLiteral("t1 begin|t1 track|t2 track|t1 commit") << held << held
            << QStringList{QStringLiteral("4")};
        const QString removed = held + QStringLiteral("|t1 untrack: ok");
        QTest::newRow("removed after both kept it")
            << QStringLiteral("t1 begin|t1 track|t2 track|t1 commit|t1 untrack") << removed << removed
            << QStringList();
        const QString racing = inTurn;
        QTest::newRow("both at the same instant") << QStringLiteral("t1 track & t2 track") << racing << racing
                                                  << QStringList{QStringLiteral("3.5"), QStringLiteral("4")};
    }
    void trackedPriceOnce() {
        QFETCH(QStringList, prices);
        QFETCH(QString, order);
        live.exec(QStringLiteral("delete from jiege"));
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        s->addStep(QStringLiteral("t1"), QStringLiteral("track"),
                   [](IsolationClient& c) { return trackPrice(c, QStringLiteral("1"), 3.5); });
        s->addStep(QStringLiteral("t2"), QStringLiteral("track"),
                   [](IsolationClient& c) { return trackPrice(c, QStringLiteral("1"), 4); });
        s->addStep(QStringLiteral("t1"), QStringLiteral("untrack"),
                   [](IsolationClient& c) { return trackPrice(c, QStringLiteral("0"), 3.5); });
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        const QStringList stored = texts(live.rows(QStringLiteral("select 单价 from jiege")));
        QCOMPARE(stored.size(), prices.isEmpty() ? 0 : 1);
        QVERIFY2(stored.isEmpty() || prices.contains(stored.first()), qPrintable(stored.join(u' ')));
    }

    // Two tills parking a sale at once: each takes its own number, so that a recall or a delete of one
    // never brings back or removes the other's lines.
    void suspendedNumbers_data() {
        Reliability::addScheduleColumns();
        QTest::addColumn<QStringList>("parked"); // number, the bill numbers under it, its lines
        const QStringList both{QStringLiteral("1 1 2"), QStringLiteral("2 1 2")};
        const QString inTurn = QStringLiteral("t1 suspend: parked|t2 suspend: parked");
        QTest::newRow("one till after the other")
            << QStringLiteral("t1 suspend|t2 suspend") << inTurn << inTurn << both;
        const QString held = QStringLiteral(
            "t1 begin: ok|t1 suspend: parked|t2 suspend: waiting|t1 commit: ok|t2 suspend: parked");
        QTest::newRow("parked while the other is being stored")
            << QStringLiteral("t1 begin|t1 suspend|t2 suspend|t1 commit") << held << held << both;
        const QString undone = QStringLiteral(
            "t1 begin: ok|t1 suspend: parked|t2 suspend: waiting|t1 rollback: ok|t2 suspend: parked");
        QTest::newRow("the other parking undone")
            << QStringLiteral("t1 begin|t1 suspend|t2 suspend|t1 rollback") << undone << undone
            << QStringList{QStringLiteral("1 1 2")};
        const QString racing = QStringLiteral("t1 suspend: parked|t2 suspend: parked");
        QTest::newRow("both at the same instant")
            << QStringLiteral("t1 suspend & t2 suspend") << racing << racing << both;
    }
    void suspendedNumbers() {
        QFETCH(QString, order);
        QFETCH(QStringList, parked);
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        for (const char* till : {"t1", "t2"}) {
            const QString name = QString::fromLatin1(till);
            s->addStep(name, QStringLiteral("suspend"),
                       [name](IsolationClient& c) { return suspend(c, name); });
        }
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(
            texts(live.rows(QStringLiteral("select 挂单单号, count(distinct 单据号), count(*) from kuadan "
                                           "group by 挂单单号 order by 挂单单号"))),
            parked);
    }

    // Two tills opening their sale window at once on a database that has neither the retail customer nor
    // the system card: both bind the retail customer, and each row is made once (a second retail customer
    // would take every till sale's ledger posting twice).
    void retailCustomerMadeOnce_data() {
        Reliability::addScheduleColumns();
        const QString inTurn = QStringLiteral("t1 check: 零售客户|t2 check: 零售客户");
        QTest::newRow("one till after the other") << QStringLiteral("t1 check|t2 check") << inTurn << inTurn;
        const QString held = QStringLiteral(
            "t1 begin: ok|t1 check: 零售客户|t2 check: waiting|t1 commit: ok|t2 check: 零售客户");
        QTest::newRow("a check while the other is being stored")
            << QStringLiteral("t1 begin|t1 check|t2 check|t1 commit") << held << held;
        const QString racing = inTurn;
        QTest::newRow("both at the same instant")
            << QStringLiteral("t1 check & t2 check") << racing << racing;
    }
    void retailCustomerMadeOnce() {
        QFETCH(QString, order);
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        for (const char* till : {"t1", "t2"})
            s->addStep(QString::fromLatin1(till), QStringLiteral("check"), checkEmptyCardBox);
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(
            live.count(QStringLiteral("neibuzenyuan"), QStringLiteral("姓名 = ?"), {Tolvin::kRetailCustomer}),
            1);
        QCOMPARE(live.count(QStringLiteral("vipcard"), QStringLiteral("备注 = ?"), {Tolvin::kSystemMark}), 1);
    }

    // One cashier logging in on two tills at once: one shift is opened, and the second login finds it (two
    // open shifts would split his sales between two hand-overs). A login undone leaves the shift to the
    // other.
    void shiftOpenedOnce_data() {
        Reliability::addScheduleColumns();
        const QString inTurn = QStringLiteral("t1 log in: opened|t2 log in: open already");
        QTest::newRow("one till after the other")
            << QStringLiteral("t1 log in|t2 log in") << inTurn << inTurn;
        const QString held = QStringLiteral(
            "t1 begin: ok|t1 log in: opened|t2 log in: waiting|t1 commit: ok|t2 log in: open already");
        QTest::newRow("a login while the other's shift is being stored")
            << QStringLiteral("t1 begin|t1 log in|t2 log in|t1 commit") << held << held;
        const QString undone = QStringLiteral(
            "t1 begin: ok|t1 log in: opened|t2 log in: waiting|t1 rollback: ok|t2 log in: opened");
        QTest::newRow("the other's login undone")
            << QStringLiteral("t1 begin|t1 log in|t2 log in|t1 rollback") << undone << undone;
    }
    void shiftOpenedOnce() {
        QFETCH(QString, order);
        live.exec(QStringLiteral("delete from vipminxi"));
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        for (const char* till : {"t1", "t2"})
            s->addStep(QString::fromLatin1(till), QStringLiteral("log in"), logIn);
        QCOMPARE(s->run(order.split(QLatin1Char('|'))), expectedLog());
        QCOMPARE(live.count(QStringLiteral("vipminxi"), QStringLiteral("操作员 = ? and 交班 = ?"),
                            {kTillCashier, false}),
                 1);
    }

    // The same at the same instant: whichever till comes first opens the shift, the other finds it.
    void shiftOpenedOnceAtTheSameInstant() {
        live.exec(QStringLiteral("delete from vipminxi"));
        auto s = schedule({QStringLiteral("t1"), QStringLiteral("t2")});
        for (const char* till : {"t1", "t2"})
            s->addStep(QString::fromLatin1(till), QStringLiteral("log in"), logIn);
        const QStringList log = s->run({QStringLiteral("t1 log in & t2 log in")});
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.filter(QStringLiteral(": opened")).size(), 1);
        QCOMPARE(log.filter(QStringLiteral(": open already")).size(), 1);
        QCOMPARE(live.count(QStringLiteral("vipminxi"), QStringLiteral("操作员 = ? and 交班 = ?"),
                            {kTillCashier, false}),
                 1);
    }
};

KV_TEST_GUI(TestTillIsolation)
#include "tst_tillisolation.moc"
