// PostgreSQL stopped and started again under the running programs (sockserver, sedran) and an open client
// session, on a cluster of the test's own: while it is down a read and a save are answered in the
// system's words, the first request after it is back is served, and a save that met the outage, even
// half-way, is stored once and whole when it is sent again.

#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "svr/schema/connectionfault.h"
#include "tests/e2e/installation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "tests/support/owncluster.h"

#include <QSqlQuery>
#include <QThread>
#include <QUuid>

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
        const auto mark = [&](const QString& text) {
            client->execute(Rules::Providers::kAnySql, u"update baobiao set A4 = ?"_s,
                            {Platform::Param{QString(), Platform::FieldType::Text, text}});
        };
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
