// A data server frozen under a client's commit (stopped, swapped out): the client gives up after its
// time-out and says the save failed; when the server goes on, what that client sent is undone, not
// committed behind its back, so that the client's retry stores it once. A bill's save so given up is
// one whose answer was lost: asked about before it is sent again, it is found not stored, and stored once.

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "rules/bills/billsave.h"
#include "rules/bills/lostsave.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/tempdatabase.h"

#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

const QString kCounter = u"select i1 from baobiao"_s;

// Adds `by` to the shop's first counter in one transaction, as a save's batch sends it.
void addToCounter(TSocketConnection& client, int by) {
    client.beginTransaction();
    client.executeLater(Rules::Providers::kCounters, u"update baobiao set i1 = coalesce(i1, 0) + ?"_s,
                        {Param{QString(), FieldType::Int, by}});
    client.commitTransaction();
}

// Stops the process and waits until every thread has stopped: SIGSTOP takes each of them on its own way.
bool stop(qint64 pid);
bool allThreadsStopped(qint64 pid) {
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        QFile stat(tasks.filePath(id + u"/stat"_s));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        if (line.mid(line.lastIndexOf(')') + 2, 1) != "T")
            return false;
    }
    return !ids.isEmpty();
}

bool stop(qint64 pid) {
    ::kill(pid_t(pid), SIGSTOP);
    return QTest::qWaitFor([pid] { return allThreadsStopped(pid); });
}

// Stops the data server just before a save's commit goes: the postings are in, the commit waits unread.
class StopBeforeCommit : public TestSupport::ForwardingServer {
public:
    StopBeforeCommit(Platform::AppServer& target, qint64 server)
        : ForwardingServer(target), m_server(server) {}
    void commitTransaction() override {
        m_stopped = stop(m_server);
        ForwardingServer::commitTransaction();
    }
    bool stopped() const { return m_stopped; }

private:
    qint64 m_server;
    bool m_stopped = false;
};

} // namespace

class TestFrozenServer : public QObject {
    Q_OBJECT

private slots:
    void aCommitTheClientGaveUpOnIsUndone_data() { TestSupport::addDatabaseRows(); }

    void aCommitTheClientGaveUpOnIsUndone() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        auto database = TestSupport::TempDatabase::create(kind);
        E2e::Installation installation;
        installation.useDatabase(database->settings());
        QVERIFY(installation.registerServer());
        QVERIFY(installation.startDispatcher());

        TSocketConnection client;
        client.Port = installation.port();
        client.Open();
        const QVariant before =
            client.fetch(Rules::Providers::kCounters, kCounter, {}).rows.value(0).value(0);
        client.Timeout = 1500; // the server's start, on a busy machine, is behind us

        const qint64 server = installation.runningServer();
        QVERIFY(server != 0);
        QVERIFY(stop(server));
        bool failed = false;
        try {
            addToCounter(client, 1);
        } catch (const DataError&) {
            failed = true;
        }
        ::kill(pid_t(server), SIGCONT);
        QVERIFY(failed);
        QVERIFY(!client.Connected());

        // The client sends its save again: the server, going on, met the first one before it (the
        // counter's row, or on SQLite the writers' turn, is its until it ends).
        TSocketConnection retry;
        retry.Port = installation.port();
        retry.Open();
        addToCounter(retry, 1);
        const QVariant after = retry.fetch(Rules::Providers::kCounters, kCounter, {}).rows.value(0).value(0);
        QCOMPARE(after.toInt(), before.toInt() + 1);
    }

    // The data server stops under a 销售单's commit: the wait ends with the time-out, the connection closed,
    // the bill kept as a save whose answer was lost. Asked about once the server goes on, it is found not
    // stored (the server undid what the client had given up on), and is stored once.
    void aSaveGivenUpOnIsAskedAboutAndStoredOnce_data() { TestSupport::addDatabaseRows(); }

    void aSaveGivenUpOnIsAskedAboutAndStoredOnce() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        PostingTest::LiveDatabase live;
        live.prepare(kind);
        live.addGoods(u"雪碧"_s, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addCustomer(u"李四"_s, 0, 0);
        E2e::Installation installation;
        installation.useDatabase(live.settings());
        QVERIFY(installation.registerServer());
        QVERIFY(installation.startDispatcher());
        TSocketConnection client;
        client.Port = installation.port();
        client.Open();
        client.Timeout = 2000; // the shop's 45 s, shortened; the server's start is behind us
        Rules::BillDocument bill =
            PostingTest::bill(u"销售单"_s, u"客户"_s, u"李四"_s, {PostingTest::goodsLine(u"雪碧"_s, 2, 3)});

        const qint64 server = installation.runningServer();
        QVERIFY(server != 0);
        StopBeforeCommit stopping(client, server);
        const Rules::SaveOutcome given = Rules::saveBill(stopping, bill, true);
        ::kill(pid_t(server), SIGCONT);
        QVERIFY(stopping.stopped());
        QCOMPARE(given.status, Rules::SaveStatus::Failed);
        QCOMPARE(given.message, u"数据服务器在 2 秒内没有响应, 连接已断开"_s);
        QVERIFY(!client.Connected());
        Rules::AttemptLife attempts;
        QVERIFY(attempts.failed(given.attempt, !client.Connected()));

        QCOMPARE(attempts.ask(&client, {}, nullptr, nullptr), Rules::LostSaveFinding::NotStored);
        bill.header.attempt = attempts.next();
        const Rules::SaveOutcome again = Rules::saveBill(client, bill, true);
        QVERIFY2(again.status == Rules::SaveStatus::Saved, qPrintable(again.message));
        QCOMPARE(live.count(u"shanchaxin"_s), 1);
        QCOMPARE(live.count(u"kehumin"_s), 1);
        QCOMPARE(live.goodsStock(u"雪碧"_s), 98.0);
        live.tearDown();
    }
};

KV_TEST_CORE(TestFrozenServer)
#include "tst_frozenserver.moc"
