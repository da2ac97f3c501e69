// A data server frozen under a client's commit (stopped, swapped out): the client gives up after its
// time-out and says the save failed; when the server goes on, what that client sent is undone, not
// committed behind its back, so that the client's retry stores it once.

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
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

// Whether every thread of the process has stopped: SIGSTOP takes each of them on its own way.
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
        ::kill(pid_t(server), SIGSTOP);
        QTRY_VERIFY(allThreadsStopped(server));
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
};

KV_TEST_CORE(TestFrozenServer)
#include "tst_frozenserver.moc"
