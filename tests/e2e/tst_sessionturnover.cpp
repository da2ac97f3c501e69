// Back-to-back sessions through the dispatcher: each client connects, fetches and closes, and the next
// comes at once, while the data server started for the last one is ending. Every session is served. CTest
// runs it on each database (tst_sessionturnover_pg on PostgreSQL).

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/tempdatabase.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Kind = Sedran::DbSettings::Kind;

// Drives back-to-back sessions through one dispatcher and counts the distinct data server
// processes that served them, so the log shows how often a new server had to be started.
class TestSessionTurnover : public QObject {
    Q_OBJECT
private slots:
    void everySessionIsServed_data();
    void everySessionIsServed();
};

void TestSessionTurnover::everySessionIsServed_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("sessions");
    // The single row is for the kind that TestSupport::rerunKind() returns, named after it, and
    // asks for 1000 sessions.
    const Kind kind = TestSupport::rerunKind();
    QTest::newRow(kind == Kind::Postgres ? "postgres" : "sqlite") << kind << 1000;
}

void TestSessionTurnover::everySessionIsServed() {
    QFETCH(Kind, kind);
    QFETCH(int, sessions);
    // A PostgreSQL row with no server available is skipped, not failed.
    if (kind == Kind::Postgres && !TestSupport::postgresAvailable())
        QSKIP("KV_PG_PORT is not set");
    const auto database = TestSupport::TempDatabase::create(kind);
    E2e::Installation installation;
    installation.useDatabase(database->settings());
    QVERIFY(installation.registerServer());
    QVERIFY(installation.startDispatcher());

    QStringList failures;
    QSet<qint64> servers;
    QElapsedTimer timer;
    timer.start();
    // Each pass opens a fresh connection and closes it before the next pass opens its own, so a
    // new client arrives right after the previous one leaves.
    for (int i = 0; i < sessions; ++i) {
        Platform::TSocketConnection connection;
        connection.Port = installation.port();
        try {
            connection.Open();
            const Platform::DataPacket packet =
                connection.fetch(Rules::Providers::kCounters, u"select i1 from baobiao"_s, {});
            // A wrong row count or a DataError is recorded as "index: reason" and the loop goes
            // on, so every session is tried.
            if (packet.rows.size() != 1)
                failures << u"%1: %2 rows"_s.arg(i).arg(packet.rows.size());
        } catch (const Platform::DataError& error) {
            failures << u"%1: %2"_s.arg(i).arg(error.message());
        }
        // Checked while the session is still open; a zero result is not counted.
        if (const qint64 server = installation.runningServer())
            servers.insert(server);
        connection.Close();
    }
    qInfo("%d sessions in %lld ms, served by %lld server processes", sessions, timer.elapsed(),
          qlonglong(servers.size()));
    // Only the first ten failures are printed.
    QVERIFY2(failures.isEmpty(), qPrintable(failures.mid(0, 10).join(u'\n')));
}

KV_TEST_CORE(TestSessionTurnover)
#include "tst_sessionturnover.moc"
