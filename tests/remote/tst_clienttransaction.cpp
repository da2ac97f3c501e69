// The client's transaction guard against a live server, on SQLite and on PostgreSQL: whatever way a save
// leaves the guard before its commit, nothing of it stays stored and the session can begin again; a
// commit stores; a lost connection makes the rollback quiet, a closed one takes no more of the save, its
// commit included; a refused begin leaves the transaction already open alone. The writes a save holds
// back go with its next request or its commit, all or nothing.

#include "platform/dataset/dataerror.h"
#include "platform/remote/clienttransaction.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlQuery>
#include <QTest>

using namespace Platform;
using Sedran::DbSettings;
using TestSupport::LiveServer;
using TestSupport::TempDatabase;

namespace {

enum class Leave { EarlyReturn, DataErrorThrown, OtherException, ExplicitRollback };

void insertUnit(AppServer& server, const QString& name) {
    server.execute(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values (?)"),
                   {Param{QString(), FieldType::Text, name}});
}

void insertUnitLater(AppServer& server, const QString& name) {
    server.executeLater(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values (?)"),
                        {Param{QString(), FieldType::Text, name}});
}

void failLater(AppServer& server) {
    server.executeLater(Rules::Providers::kAnySql, QStringLiteral("insert into no_such_table values (1)"),
                        {});
}

// A save that writes a row and then leaves its guard the given way.
void saveAndLeave(AppServer& server, Leave leave) {
    ClientTransaction transaction(server);
    insertUnit(server, QStringLiteral("箱"));
    switch (leave) {
    case Leave::EarlyReturn:
        return;
    case Leave::DataErrorThrown:
        throw DataError(QStringLiteral("保存失败"));
    case Leave::OtherException:
        throw std::bad_alloc();
    case Leave::ExplicitRollback:
        transaction.rollback();
        insertUnit(server, QStringLiteral("袋")); // outside the transaction now: stored
        return;
    }
}

} // namespace

Q_DECLARE_METATYPE(Leave)

class ClientTransactionTest : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;
    TempDatabase* m_db = nullptr;
    std::unique_ptr<LiveServer> m_server;

    QStringList units() {
        QStringList names;
        {
            QSqlDatabase db = m_db->connect(QStringLiteral("direct"));
            QSqlQuery q(db);
            q.exec(QStringLiteral("select 名称 from dianwei"));
            while (q.next())
                names << q.value(0).toString();
        }
        names.sort();
        QSqlDatabase::removeDatabase(QStringLiteral("direct"));
        return names;
    }
    void clearUnits() {
        auto c = m_server->connectClient();
        c->execute(Rules::Providers::kAnySql, QStringLiteral("delete from dianwei"), {});
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_db = &m_databases.of(kind);
        m_server = std::make_unique<LiveServer>(m_db->settings());
        QVERIFY(m_server->isListening());
        clearUnits();
    }
    void cleanup() { m_server.reset(); }
    void cleanupTestCase() { m_databases.clear(); }

    void leavingBeforeCommitUndoesTheSave_data() {
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("early return") << Leave::EarlyReturn << QStringList();
        QTest::newRow("data error") << Leave::DataErrorThrown << QStringList();
        QTest::newRow("other exception") << Leave::OtherException << QStringList();
        QTest::newRow("rollback, then a write")
            << Leave::ExplicitRollback << QStringList{QStringLiteral("袋")};
    }
    void leavingBeforeCommitUndoesTheSave() {
        QFETCH(Leave, leave);
        QFETCH(QStringList, stored);
        auto client = m_server->connectClient();
        try {
            saveAndLeave(*client, leave);
        } catch (...) {
        }
        QCOMPARE(units(), stored);
        // Nothing stays open: the next save begins and commits.
        ClientTransaction next(*client);
        insertUnit(*client, QStringLiteral("个"));
        next.commit();
        QVERIFY(units().contains(QStringLiteral("个")));
    }

    void aCommitStoresAndTheGuardThenRollsNothingBack() {
        auto client = m_server->connectClient();
        auto other = m_server->connectClient();
        {
            ClientTransaction transaction(*client);
            insertUnit(*client, QStringLiteral("箱"));
            insertUnit(*client, QStringLiteral("袋"));
            QCOMPARE(units(), QStringList());
            transaction.commit();
            QCOMPARE(units(), QStringList({QStringLiteral("箱"), QStringLiteral("袋")}));
            // after the commit, a write of the same session stands on its own
            insertUnit(*client, QStringLiteral("个"));
        }
        QCOMPARE(units().size(), 3);
        QCOMPARE(other->fetch(Rules::Providers::kAnySql, QStringLiteral("select 名称 from dianwei"), {})
                     .rows.size(),
                 3);
    }

    void aRefusedBeginLeavesTheOpenTransactionAlone() {
        auto client = m_server->connectClient();
        ClientTransaction outer(*client);
        insertUnit(*client, QStringLiteral("箱"));
        try {
            ClientTransaction inner(*client);
            QFAIL("a second transaction on one session was accepted");
        } catch (const DataError& e) {
            QCOMPARE(e.message(), QStringLiteral("已经有一个未结束的事务"));
        }
        outer.commit();
        QCOMPARE(units(), QStringList{QStringLiteral("箱")});
    }

    // Held-back writes run before the session's next request, which sees them; another session does not
    // until the commit, which carries the rest.
    void heldWritesGoWithTheNextRequestAndTheCommit() {
        auto client = m_server->connectClient();
        auto other = m_server->connectClient();
        ClientTransaction transaction(*client);
        insertUnitLater(*client, QStringLiteral("箱"));
        QCOMPARE(client->fetch(Rules::Providers::kAnySql, QStringLiteral("select 名称 from dianwei"), {})
                     .rows.size(),
                 1);
        insertUnitLater(*client, QStringLiteral("袋"));
        client->applyLater(Rules::Providers::kAnySql, QStringLiteral("select 名称 from dianwei"),
                           {{QStringLiteral("名称"), FieldType::Text, 20}},
                           {{ChangeKind::Insert, {}, {QStringLiteral("个")}}});
        QCOMPARE(other->fetch(Rules::Providers::kAnySql, QStringLiteral("select 名称 from dianwei"), {})
                     .rows.size(),
                 0);
        transaction.commit();
        QCOMPARE(units(), QStringList({QStringLiteral("个"), QStringLiteral("箱"), QStringLiteral("袋")}));
    }

    // A held write that fails fails the request it went with; nothing of the save stays, whether that
    // request was a read or the commit, and the session goes on.
    void aHeldFailureUndoesTheWholeSave_data() {
        QTest::addColumn<bool>("atCommit");
        QTest::newRow("with the next read") << false;
        QTest::newRow("with the commit") << true;
    }
    void aHeldFailureUndoesTheWholeSave() {
        QFETCH(bool, atCommit);
        auto client = m_server->connectClient();
        try {
            ClientTransaction transaction(*client);
            insertUnit(*client, QStringLiteral("箱"));
            insertUnitLater(*client, QStringLiteral("袋"));
            failLater(*client);
            insertUnitLater(*client, QStringLiteral("个"));
            if (atCommit)
                transaction.commit();
            else
                client->fetch(Rules::Providers::kAnySql, QStringLiteral("select 名称 from dianwei"), {});
            QFAIL("the failing write was not reported");
        } catch (const DataError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("no_such_table")), qPrintable(e.message()));
        }
        QCOMPARE(units(), QStringList());
        ClientTransaction next(*client);
        insertUnitLater(*client, QStringLiteral("件"));
        next.commit();
        QCOMPARE(units(), QStringList{QStringLiteral("件")});
    }

    void aLostConnectionMakesTheRollbackQuiet() {
        auto server = std::make_unique<LiveServer>(m_db->settings());
        auto client = server->connectClient();
        {
            ClientTransaction transaction(*client);
            insertUnit(*client, QStringLiteral("箱"));
            server.reset(); // the server goes while the save is open
        }
        QCOMPARE(units(), QStringList());
    }

    void aConnectionClosedMidSaveTakesNoMoreOfIt_data() {
        QTest::addColumn<bool>("commits");
        QTest::newRow("the save writes on") << false;
        QTest::newRow("the save commits") << true;
    }

    void aConnectionClosedMidSaveTakesNoMoreOfIt() {
        QFETCH(bool, commits);
        auto client = m_server->connectClient();
        {
            ClientTransaction transaction(*client);
            insertUnit(*client, QStringLiteral("箱"));
            client->Close();
            try {
                if (commits)
                    transaction.commit();
                else
                    insertUnit(*client, QStringLiteral("袋"));
                QFAIL("the rest of the save went to a new session");
            } catch (const DataError& e) {
                QCOMPARE(e.message(), QStringLiteral("与数据服务器的连接已关闭, 未完成的事务已撤销"));
            }
        }
        QCOMPARE(units(), QStringList());
        // Once the save has given up, the next one opens the connection again.
        ClientTransaction next(*client);
        insertUnit(*client, QStringLiteral("个"));
        next.commit();
        QCOMPARE(units(), QStringList{QStringLiteral("个")});
    }
};

KV_TEST_CORE(ClientTransactionTest)
#include "tst_clienttransaction.moc"
