// Eight clients saving bills of every kind and till sales against one live server for a bounded time
// (KV_SOAK_SECONDS, 3 s by default), then the books must agree with themselves: bill numbers unique, each
// goods' stock its opening stock moved by the stored history, each partner's balances the sums of its
// ledger, and the member card's points the sum of its journal.

#include "platform/dataset/dataerror.h"
#include "rules/bills/billsave.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "till/core/tillsave.h"

#include <QDeadlineTimer>
#include <QSet>

using namespace Rules;
using namespace PostingTest;
using Sedran::DbSettings;

namespace {

const QString kSoakCustomer = QStringLiteral("张三");
const QString kSoakSupplier = QStringLiteral("甲供应商");
const QString kSoakCard = QStringLiteral("8001");
const QStringList kSoakGoods{QStringLiteral("可乐"), QStringLiteral("雪碧"), QStringLiteral("芬达")};
constexpr double kOpeningStock = 100000;
constexpr double kOpeningBalance = 500;
constexpr int kOpeningPoints = 1000;

// One kind of save in the mix: the bill type, its partner, and whether the till saves it.
struct SoakKind {
    QString billType;
    bool customer;
    bool till;
};

const QList<SoakKind> kSoakMix{
    {QStringLiteral("销售单"), true, false},     {QStringLiteral("销售退货单"), true, false},
    {QStringLiteral("进货单"), false, false},    {QStringLiteral("进货退货单"), false, false},
    {QStringLiteral("批发销售单"), true, false}, {QStringLiteral("Pos销售"), true, true},
    {QStringLiteral("Pos退货"), true, true},
};

int soakSeconds() {
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("KV_SOAK_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 3;
}

// The n-th save of client c: a kind of the mix, one to three lines, sometimes partly paid.
BillDocument soakBill(int c, int n, const SoakKind& kind) {
    QList<BillLine> lines;
    for (int l = 0; l <= (c + n) % 3; ++l)
        lines << goodsLine(kSoakGoods[(c + l) % kSoakGoods.size()], 0.5 * (1 + (n + l) % 4), 2 + c % 3);
    BillDocument b = bill(kind.billType, kind.customer ? QStringLiteral("客户") : QStringLiteral("供应商"),
                          kind.customer ? kSoakCustomer : kSoakSupplier, lines);
    if (n % 2 == 1)
        b.header.received = b.header.total - 1;
    if (kind.customer && !kind.till && n % 3 == 0)
        b.header.cardNumber = kSoakCard;
    if (kind.till && kind.billType == QStringLiteral("Pos销售")) {
        b.header.tendered = b.header.received;
        b.header.change = 0;
    }
    return b;
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT
    LiveDatabase live;

    double number(const QString& sql, const QVariantList& values = {}) {
        return live.value(sql, values).toDouble();
    }
    // Sum of the ledger's amounts of the bills whose type is in `types`.
    double ledgerSum(const QString& expression, const QString& ledger, const QStringList& types) {
        QStringList marks(types.size(), QStringLiteral("?"));
        QVariantList values(types.cbegin(), types.cend());
        return number(QStringLiteral("select coalesce(sum(%1), 0) from %2 where 单据类型 in (%3)")
                          .arg(expression, ledger, marks.join(QLatin1Char(','))),
                      values);
    }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        for (const QString& goods : kSoakGoods)
            live.addGoods(goods, QStringLiteral("瓶"), kOpeningStock, QStringLiteral("主仓"), kOpeningStock);
        live.addCustomer(kSoakCustomer, 0, kOpeningBalance);
        live.addSupplier(kSoakSupplier, 0, kOpeningBalance);
        live.addLevel(QStringLiteral("金卡"), 10, 1);
        live.addCard(kSoakCard, QStringLiteral("金卡"), kOpeningPoints, QStringLiteral("李四"));
    }
    void cleanupTestCase() { live.tearDown(); }

    // Clients selling the first units of new goods from a warehouse, every client each goods in turn in a
    // bill of its own: the saves meet at goods that no stock row carries yet, and every sale is on the
    // goods row, on its warehouse's row and on the all-warehouse row, one row of each.
    void firstUnitsOfNewGoods_data() {
        QTest::addColumn<int>("clients");
        QTest::newRow("two clients") << 2;
        QTest::newRow("sixteen clients") << 16;
    }
    void firstUnitsOfNewGoods() {
        QFETCH(int, clients);
        constexpr int kNewGoods = 40;
        const QString warehouse = QStringLiteral("二仓");
        QStringList goods;
        for (int g = 0; g < kNewGoods; ++g) {
            goods << QStringLiteral("新品%1").arg(g + 1, 2, 10, QLatin1Char('0'));
            live.exec(QStringLiteral(
                          "insert into kuchun (编号, 名称, 单位, kushulian, 单价) values (?, ?, '瓶', 0, 3)"),
                      {QStringLiteral("N-%1").arg(g + 1), goods.constLast()});
        }
        QStringList errors;
        QVERIFY(live.runClients(
            clients,
            [&](Platform::TSocketConnection& client, int) {
                for (const QString& name : std::as_const(goods)) {
                    BillDocument b = bill(QStringLiteral("销售单"), QStringLiteral("客户"), kSoakCustomer,
                                          {goodsLine(name, 1, 3)});
                    b.header.warehouse = warehouse;
                    const SaveOutcome outcome = saveBill(client, b, true);
                    if (outcome.status != SaveStatus::Saved)
                        throw Platform::DataError(name + QStringLiteral(": ") + outcome.message);
                }
            },
            120000, errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        // Per goods: the goods row, the all-warehouse row, the warehouse's row, how many stock rows.
        const auto books = [&](const QString& name) {
            return QStringLiteral("%1 | %2 | %3 | %4")
                .arg(live.goodsStock(name))
                .arg(
                    number(QStringLiteral("select 库存数量 from fact_kuchun where 名称 = ? and 仓库 is null"),
                           {name}))
                .arg(live.warehouseStock(name, warehouse))
                .arg(live.count(QStringLiteral("fact_kuchun"), QStringLiteral("名称 = ?"), {name}));
        };
        const QString expected = QStringLiteral("%1 | %1 | %1 | 2").arg(-clients);
        QStringList wrong;
        for (const QString& name : std::as_const(goods))
            if (const QString found = books(name); found != expected)
                wrong << name + QStringLiteral(": ") + found;
        QVERIFY2(
            wrong.isEmpty(),
            qPrintable(
                QStringLiteral("%1 of %2 goods not at %3:\n").arg(wrong.size()).arg(kNewGoods).arg(expected) +
                wrong.join(QLatin1Char('\n'))));
    }

    void booksAgreeAfterEightClients() {
        constexpr int kClients = 8;
        QList<QStringList> numbers(kClients);
        QStringList errors;
        const QDeadlineTimer deadline(soakSeconds() * 1000);
        QVERIFY(live.runClients(
            kClients,
            [&](Platform::TSocketConnection& client, int c) {
                for (int n = 0; n == 0 || !deadline.hasExpired(); ++n) {
                    const SoakKind& kind = kSoakMix[(c + n) % kSoakMix.size()];
                    BillDocument b = soakBill(c, n, kind);
                    const SaveOutcome outcome =
                        kind.till ? Tolvin::SaveTillSale(client, b, {kSoakCard, 0}, true, {})
                                  : saveBill(client, b, true);
                    if (outcome.status != SaveStatus::Saved)
                        throw Platform::DataError(kind.billType + QStringLiteral(": ") + outcome.message);
                    numbers[c] << b.header.billNumber;
                }
            },
            soakSeconds() * 1000 + 120000, errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));

        QSet<QString> distinct;
        int saved = 0;
        for (const QStringList& n : numbers) {
            distinct.unite(QSet<QString>(n.cbegin(), n.cend()));
            saved += n.size();
        }
        qInfo("%d bills saved by %d clients in %d s", saved, kClients, soakSeconds());
        QCOMPARE(distinct.size(), saved);
        QCOMPARE(live.value(QStringLiteral("select count(distinct 单据号) from shanchaxin")).toInt(), saved);
        QCOMPARE(live.count(QStringLiteral("kehumin")) + live.count(QStringLiteral("gonyinshanmin")), saved);

        // Stock: what leaves with sales and purchase returns, what comes with returns and purchases.
        const QString movement = QStringLiteral(
            "select coalesce(sum(case when 单据类型 in ('销售单', '批发销售单', '进货退货单', 'Pos销售') "
            "then -数量 else 数量 end), 0) from shanchaxin where 名称 = ?");
        for (const QString& goods : kSoakGoods) {
            const double moved = number(movement, {goods});
            QCOMPARE(live.goodsStock(goods), kOpeningStock + moved);
            QCOMPARE(live.warehouseStock(goods, QStringLiteral("主仓")), kOpeningStock + moved);
        }

        // Balances: the partner's sums and what it owes, from its ledger alone.
        struct Ledger {
            QString partners, nameColumn, ledger, taken;
            QStringList sales, returns;
            QString name;
        };
        const QList<Ledger> ledgers{
            {QStringLiteral("neibuzenyuan"),
             QStringLiteral("姓名"),
             QStringLiteral("kehumin"),
             QStringLiteral("此单实收"),
             {QStringLiteral("销售单"), QStringLiteral("批发销售单"), QStringLiteral("Pos销售")},
             {QStringLiteral("销售退货单"), QStringLiteral("Pos退货")},
             kSoakCustomer},
            {QStringLiteral("gonyinshan"),
             QStringLiteral("供应商名称"),
             QStringLiteral("gonyinshanmin"),
             QStringLiteral("此单实付"),
             {QStringLiteral("进货单")},
             {QStringLiteral("进货退货单")},
             kSoakSupplier},
        };
        for (const Ledger& l : ledgers) {
            const double sold = ledgerSum(QStringLiteral("此单金额"), l.ledger, l.sales);
            const double returned = ledgerSum(QStringLiteral("此单金额"), l.ledger, l.returns);
            const double takenBySales = ledgerSum(l.taken, l.ledger, l.sales);
            const double takenByReturns = ledgerSum(l.taken, l.ledger, l.returns);
            const QVariantList balances =
                live.rows(QStringLiteral("select F1, F2, F3, F5 from %1 where %2 = ?")
                              .arg(l.partners, l.nameColumn),
                          {l.name})
                    .value(0);
            QCOMPARE(balances.size(), 4);
            QCOMPARE(balances[0].toDouble(), sold);
            QCOMPARE(balances[1].toDouble(), returned);
            QCOMPARE(balances[2].toDouble(), takenBySales - takenByReturns);
            QCOMPARE(balances[3].toDouble(),
                     kOpeningBalance + sold - takenBySales - returned + takenByReturns);
        }

        // Points: the card moved by exactly what its journal records.
        const double journal = number(
            QStringLiteral("select coalesce(sum(coalesce(增加积分, 0) - coalesce(减少积分, 0)), 0) from "
                           "vipminxi where 卡号 = ?"),
            {kSoakCard});
        QVERIFY(live.count(QStringLiteral("vipminxi")) > 0);
        const QVariantList card =
            live.rows(QStringLiteral("select 当前积分, 总积分 from vipcard where 卡号 = ?"), {kSoakCard})
                .value(0);
        QCOMPARE(card.size(), 2);
        QCOMPARE(card[0].toDouble(), kOpeningPoints + journal);
        QCOMPARE(card[1].toDouble(), kOpeningPoints + journal);
    }
};

KV_TEST_CORE(TestSoak)
#include "tst_soak.moc"
