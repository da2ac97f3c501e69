// PostgreSQL stopped and started again under the running programs (sockserver, sedran) and an open client
// session, on a cluster of the test's own: while it is down a read and a save are answered in the
// system's words, the first request after it is back is served, a save that met the outage, even
// half-way, is stored once and whole when it is sent again, and nothing of a transaction whose begin met
// the outage is stored, however the database comes back under it.

#include "backoffice/membership/core/recharge.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "svr/schema/connectionfault.h"
#include "tests/e2e/installation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "tests/support/owncluster.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace Rules;
using namespace PostingTest;

namespace {

const QString kOutageCustomer = u"李四"_s;
const QString kOutageCola = u"雪碧"_s;

enum class Outage {
    Unseen,     // down and up again between two requests
    AskedWhile, // a request arrives while it is down
};

} // namespace

Q_DECLARE_METATYPE(Outage)

namespace {

class TestDatabaseOutage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::OwnCluster> cluster;
    LiveDatabase live;
    std::unique_ptr<E2e::Installation> installation;
    std::unique_ptr<Platform::TSocketConnection> client;

    // Reads the settings row as the back office does at its start: empty when it was served, else the
    // error the client was given.
    QString readFailure() {
        try {
            const Platform::DataPacket row = client->fetch(Rules::Providers::kCounters, std::nullopt, {});
            return row.rows.size() == 1 ? QString() : u"%1 rows"_s.arg(row.rows.size());
        } catch (const Platform::DataError& e) {
            return e.message();
        }
    }
    static BillDocument sale() {
        return bill(u"销售单"_s, u"客户"_s, kOutageCustomer,
                    {goodsLine(kOutageCola, 2, 3), goodsLine(kOutageCola, 1, 3)});
    }
    // The first values of the statements, read on a connection of its own (the fixture's went with the
    // outage).
    QVariantList stored(const QStringList& statements) {
        QVariantList values;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = Sedran::openConnection(live.settings(), name);
            for (const QString& sql : statements) {
                QSqlQuery q(db);
                values << (q.exec(sql) && q.next() ? q.value(0) : QVariant(u"<unread>"_s));
            }
        }
        QSqlDatabase::removeDatabase(name);
        return values;
    }
    // What sales wrote: the counter, the stock, the customer's ledger and the bill lines.
    QVariantList stored() {
        return stored({u"select i1 from baobiao"_s, u"select kushulian from kuchun where 名称 = '雪碧'"_s,
                       u"select count(*) from kehumin"_s, u"select count(*) from shanchaxin"_s});
    }
    // A write of one step: the settings row's A4 takes the text.
    void mark(const QString& text) {
        client->execute(Rules::Providers::kAnySql, u"update baobiao set A4 = ?"_s,
                        {Platform::Param{QString(), Platform::FieldType::Text, text}});
    }
    // What a call threw, or an empty text.
    template <typename Call> static QString failureOf(const Call& call) {
        try {
            call();
        } catch (const Platform::DataError& e) {
            return e.message();
        }
        return QString();
    }

private slots:
    void initTestCase() {
        KV_START_OWN_CLUSTER(cluster);
        // The fixtures, and the programs started from here, use this cluster.
        cluster->exportToEnvironment();
        live.prepare(Sedran::DbSettings::Kind::Postgres);
        live.addGoods(kOutageCola, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addCustomer(kOutageCustomer, 0, 0);
        installation = std::make_unique<E2e::Installation>();
        installation->useDatabase(live.settings());
        QVERIFY(installation->registerServer());
        QVERIFY(installation->startDispatcher());
        client = std::make_unique<Platform::TSocketConnection>();
        client->Port = installation->port();
        client->Open();
        QCOMPARE(readFailure(), QString());
    }
    void cleanupTestCase() {
        client.reset();
        installation.reset();
        if (cluster && cluster->isRunning())
            cluster->up(); // the fixture drops its database on the cluster
        live.tearDown();
        cluster.reset();
    }

    void aReadIsServedOnceTheDatabaseIsBack_data() {
        QTest::addColumn<Outage>("outage");
        QTest::newRow("restarted between two reads") << Outage::Unseen;
        QTest::newRow("read while it is down") << Outage::AskedWhile;
    }
    void aReadIsServedOnceTheDatabaseIsBack() {
        QFETCH(Outage, outage);
        QCOMPARE(readFailure(), QString());
        QVERIFY2(cluster->down(), qPrintable(cluster->error()));
        if (outage == Outage::AskedWhile)
            QCOMPARE(readFailure(), Sedran::connectionLostMessage());
        QVERIFY2(cluster->up(), qPrintable(cluster->error()));
        // The very first request after the restart is served, on the same session.
        QCOMPARE(readFailure(), QString());
        QVERIFY(client->Connected());
        // The log says what happened in the system's words, and only that.
        const QString log = installation->dispatcherLog();
        QVERIFY2(log.contains(u"与数据库的连接已断开"_s) && log.contains(u"已重新连接数据库"_s),
                 qPrintable(log));
        QVERIFY2(!log.contains(u"Unable to free statement"_s), qPrintable(log));
    }

    // The database stops while a long read runs: the read is answered in the system's words, not the
    // driver's, and the session is served again once the database is back.
    void aReadUnderWhichItStopsIsAnsweredInTheSystemsWords() {
        bool stopped = false;
        std::thread stopping([&] {
            QThread::msleep(1500);
            stopped = cluster->down();
        });
        QString failure;
        try {
            client->fetch(Rules::Providers::kAnySql, u"select count(*) from generate_series(1, 2000000000)"_s,
                          {});
        } catch (const Platform::DataError& e) {
            failure = e.message();
        }
        stopping.join();
        QVERIFY2(stopped, qPrintable(cluster->error()));
        QCOMPARE(failure, Sedran::connectionLostMessage());
        QVERIFY2(cluster->up(), qPrintable(cluster->error()));
        QCOMPARE(readFailure(), QString());
    }

    // A client's transaction over a restart: one that had sent nothing yet goes on, on the new connection;
    // one that had, is gone whole, and its later steps are refused until the client ends it.
    void aTransactionOverARestart_data() {
        QTest::addColumn<bool>("stepBefore");
        QTest::newRow("restarted before its first step") << false;
        QTest::newRow("restarted after its first step") << true;
    }
    void aTransactionOverARestart() {
        QFETCH(bool, stepBefore);
        mark(u"before"_s);
        client->beginTransaction();
        if (stepBefore)
            mark(u"first step"_s);
        QVERIFY2(cluster->down(), qPrintable(cluster->error()));
        QVERIFY2(cluster->up(), qPrintable(cluster->error()));
        QString refused;
        try {
            mark(u"second step"_s);
            client->commitTransaction();
        } catch (const Platform::DataError& e) {
            refused = e.message();
            client->rollbackTransaction();
        }
        QCOMPARE(refused, stepBefore ? Sedran::connectionLostMessage() : QString());
        QCOMPARE(stored({u"select A4 from baobiao"_s}),
                 QVariantList{stepBefore ? u"before"_s : u"second step"_s});
        QCOMPARE(readFailure(), QString());
    }

    // A transaction whose begin met the database down: its later steps are refused until the client ends
    // it, also those that come once the database is back, so that none of them is stored on its own (a
    // client sends a step right behind its begin, without waiting for the begin's answer).
    void aTransactionWhoseBeginFailedStoresNothing() {
        mark(u"before"_s);
        {
            Platform::ClientTransaction transaction(*client);
            QVERIFY2(cluster->down(), qPrintable(cluster->error()));
            QCOMPARE(failureOf([&] { mark(u"first step"_s); }), Sedran::connectionLostMessage());
            QVERIFY2(cluster->up(), qPrintable(cluster->error()));
            QCOMPARE(failureOf([&] { mark(u"second step"_s); }), Sedran::connectionLostMessage());
            QCOMPARE(failureOf([&] { transaction.commit(); }), Sedran::connectionLostMessage());
        }
        QCOMPARE(stored({u"select A4 from baobiao"_s}), QVariantList{u"before"_s});
        // Its end ended it: the next transaction is served.
        Platform::ClientTransaction next(*client);
        mark(u"next"_s);
        next.commit();
        QCOMPARE(stored({u"select A4 from baobiao"_s}), QVariantList{u"next"_s});
    }

    // Clients recharging cards and saving sales while the database stops and starts again, as a shop's
    // server is restarted in the middle of the day. Whatever each attempt was told, the books agree: each
    // card's balance is its opening balance and its journal's recharges, the stock left is the opening
    // stock less what the stored sales sold, and each stored sale has its one ledger row.
    void rechargesAndSalesAcrossRestarts() {
        constexpr int kClients = 4;
        constexpr int kRestarts = 3;
        constexpr double kOpening = 100;
        const QString goods = u"芬达"_s;
        // The fixture's connection went with the restarts before: it connects again.
        live.db().close();
        live.addGoods(goods, u"瓶"_s, 1000, u"主仓"_s, 1000);
        live.addLevel(u"储值卡"_s, 0, 0);
        for (int c = 0; c < kClients; ++c) {
            live.addCard(u"95%1"_s.arg(c), u"储值卡"_s, 0, u"李四"_s);
            live.exec(u"update vipcard set 卡状态 = ?, 是否储值 = 1, 当前余额 = ? where 卡号 = ?"_s,
                      {u"已开通"_s, kOpening, u"95%1"_s.arg(c)});
        }
        const QVariantList ledgerBefore = stored({u"select count(*) from kehumin"_s});
        std::atomic<bool> stop = false;
        std::atomic<int> kept = 0;
        std::atomic<int> turnedDown = 0;
        QList<QThread*> clients;
        for (int c = 0; c < kClients; ++c) {
            clients << QThread::create([&, c] {
                Platform::TSocketConnection connection;
                connection.Port = installation->port();
                for (int n = 0; !stop; ++n) {
                    bool done = false;
                    try {
                        if (n % 2 == 0) {
                            done =
                                Kavrel::StoreRecharge(connection, {u"95%1"_s.arg(c), u"1.00"_s, QString(),
                                                                   u"管理员"_s, QDateTime::currentDateTime()})
                                    .stored;
                        } else {
                            BillDocument b =
                                bill(u"销售单"_s, u"客户"_s, kOutageCustomer, {goodsLine(goods, 1, 3)});
                            done = saveBill(connection, b, true).status == SaveStatus::Saved;
                        }
                    } catch (const Platform::DataError&) {
                    }
                    ++(done ? kept : turnedDown);
                    if (!done)
                        QThread::msleep(20); // the clerk presses 保存 again
                }
            });
            clients.last()->start();
        }
        const auto joined = qScopeGuard([&] {
            stop = true;
            for (QThread* t : std::as_const(clients))
                t->wait();
            qDeleteAll(clients);
        });
        for (int r = 0; r < kRestarts; ++r) {
            QTest::qWait(500);
            QVERIFY2(cluster->down(), qPrintable(cluster->error()));
            QTest::qWait(200);
            QVERIFY2(cluster->up(), qPrintable(cluster->error()));
        }
        QTest::qWait(500);
        stop = true;
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(clients.cbegin(), clients.cend(),
                                   [](QThread* t) { return t->isFinished(); });
            },
            120000));
        qInfo("%d saves stored, %d refused", int(kept), int(turnedDown));
        QVERIFY(kept > 0 && turnedDown > 0);
        const QVariantList books = stored(
            {u"select count(*) from vipcard v where 卡号 like '95%' and 当前余额 <> %1 + (select "
             "coalesce(sum(充值金额), 0) from vipminxi m where m.卡号 = v.卡号 and 单据类型 = '充值')"_s.arg(
                 kOpening),
             u"select 1000 - kushulian - (select coalesce(sum(数量), 0) from shanchaxin where 名称 = '芬达') "
             "from kuchun where 名称 = '芬达'"_s,
             u"select count(*) - (select count(distinct 单据号) from shanchaxin where 名称 = '芬达') "
             "from kehumin"_s});
        QCOMPARE(books.value(0).toInt(), 0);
        QCOMPARE(books.value(1).toDouble(), 0.0);
        QCOMPARE(books.value(2).toInt(), ledgerBefore.value(0).toInt());
    }

    // A save sent while the database is down, and one under which it stops after part of the postings
    // were sent: each fails in the system's words and stores nothing; sent again once the database is
    // back, the same bill is stored once and whole.
    void aSaveMeetsTheOutageAndIsStoredOnceWhenSentAgain_data() {
        QTest::addColumn<bool>("halfWay");
        QTest::newRow("sent while down") << false;
        QTest::newRow("stopped half-way") << true;
    }
    void aSaveMeetsTheOutageAndIsStoredOnceWhenSentAgain() {
        QFETCH(bool, halfWay);
        const QVariantList before = stored();
        BillDocument b = sale();
        SaveOutcome outcome;
        if (halfWay) {
            StockCallFault stopping(*client, 2,
                                    [&] { QVERIFY2(cluster->down(), qPrintable(cluster->error())); });
            outcome = saveBill(stopping, b, true);
            QCOMPARE(stopping.stockCalls(), 2);
        } else {
            QVERIFY2(cluster->down(), qPrintable(cluster->error()));
            outcome = saveBill(*client, b, true);
        }
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QCOMPARE(outcome.message, Sedran::connectionLostMessage());
        QVERIFY2(cluster->up(), qPrintable(cluster->error()));
        QCOMPARE(stored(), before);

        // The bill is still the window's: saved again, it goes through whole, once.
        outcome = saveBill(*client, b, true);
        QVERIFY2(outcome.status == SaveStatus::Saved, qPrintable(outcome.message));
        const QVariantList after = stored();
        QCOMPARE(after.value(0).toInt(), before.value(0).toInt() + 1);
        QCOMPARE(after.value(1).toDouble(), before.value(1).toDouble() - 3);
        QCOMPARE(after.value(2).toInt(), before.value(2).toInt() + 1);
        QCOMPARE(after.value(3).toInt(), before.value(3).toInt() + 2);
    }
};

} // namespace

KV_TEST_CORE(TestDatabaseOutage)
#include "tst_databaseoutage.moc"
