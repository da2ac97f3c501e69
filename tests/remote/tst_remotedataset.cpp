// A client dataset bound to the socket connection, as every window uses it: open by command text,
// edit and apply, see a refused row stay pending, call a procedure provider with parameters.

#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlQuery>
#include <QTest>

using namespace Platform;

// Every slot shares one SQLite database, server and connection, and QTest runs the slots in the
// order they are written, so aRefusedRowStaysPending finds the customer that openEditApply gave a
// phone number.
class RemoteDataSet : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_db;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<TSocketConnection> m_connection;

    // Writes straight to the database, past the server. The inner scope destroys the query and its
    // handle before removeDatabase, which Qt needs to drop the connection cleanly; a failed
    // QVERIFY returns only from this helper.
    void exec(const QString& sql) {
        {
            QSqlDatabase db = m_db->connect(QStringLiteral("direct"));
            QSqlQuery q(db);
            QVERIFY(q.exec(sql));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("direct"));
    }
    void openCustomers(ClientDataSet& ds) {
        ds.SetRemoteServer(m_connection.get());
        ds.ProviderName = Rules::Providers::kCustomers;
        // The '测试%' filter keeps the result to the rows these tests insert.
        ds.CommandText = QStringLiteral("select * from neibuzenyuan where 姓名 like '测试%'");
        ds.Open();
    }

private slots:
    void initTestCase() {
        m_db = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        m_server = std::make_unique<TestSupport::LiveServer>(m_db->settings());
        m_connection = std::make_unique<TSocketConnection>();
        // Only the port is set here; nothing connects until the first request, which openEditApply
        // checks through Connected().
        m_connection->Port = m_server->port(); // opened by the first request
        exec(QStringLiteral("insert into neibuzenyuan (姓名, F5, 是否操作员) values ('测试客户', 12.5, 1)"));
    }
    void cleanupTestCase() {
        // The client goes first, then the server it talks to, then the database the server uses.
        m_connection.reset();
        m_server.reset();
        m_db.reset();
    }

    void openEditApply() {
        ClientDataSet ds;
        openCustomers(ds);
        QVERIFY(m_connection->Connected());
        QCOMPARE(ds.RecordCount(), 1);
        QCOMPARE(ds.FieldByName(QStringLiteral("F5"))->DataType(), FieldType::Money);
        QCOMPARE(ds.FieldByName(QStringLiteral("F5"))->AsFloat(), 12.5);
        QCOMPARE(ds.FieldByName(QStringLiteral("是否操作员"))->AsBoolean(), true);
        ds.Edit();
        ds.FieldByName(QStringLiteral("电话"))->SetAsString(QStringLiteral("5551234"));
        ds.Post();
        ds.Append();
        ds.FieldByName(QStringLiteral("姓名"))->SetAsString(QStringLiteral("测试客户二"));
        ds.FieldByName(QStringLiteral("F5"))->SetAsString(QStringLiteral("0.50"));
        ds.Post();
        // No update errors: the edited phone and the appended row were both accepted, which leaves
        // no pending changes.
        QCOMPARE(ds.ApplyUpdates(-1), 0);
        QCOMPARE(ds.ChangeCount(), 0);

        // A second dataset reads again through the server, so the checks below see what was
        // stored, not the first dataset's own copy.
        ClientDataSet again;
        openCustomers(again);
        QCOMPARE(again.RecordCount(), 2);
        QVERIFY(again.Locate(QStringLiteral("姓名"), QStringLiteral("测试客户")));
        QCOMPARE(again.FieldByName(QStringLiteral("电话"))->AsString(), QStringLiteral("5551234"));
        QVERIFY(again.Locate(QStringLiteral("姓名"), QStringLiteral("测试客户二")));
        QCOMPARE(again.FieldByName(QStringLiteral("F5"))->AsFloat(), 0.5);
    }

    void aRefusedRowStaysPending() {
        ClientDataSet mine;
        openCustomers(mine);
        QVERIFY(mine.Locate(QStringLiteral("姓名"), QStringLiteral("测试客户")));
        // The row changes behind the dataset, whose copy still holds the phone written earlier, so
        // applying its edit cannot match the stored row.
        exec(QStringLiteral("update neibuzenyuan set 电话 = '999' where 姓名 = '测试客户'"));
        mine.Edit();
        mine.FieldByName(QStringLiteral("备注"))->SetAsString(QStringLiteral("老客户"));
        mine.Post();
        // One error. The refused edit stays in the change count, so it can be applied again later.
        QCOMPARE(mine.ApplyUpdates(-1), 1);
        QCOMPARE(mine.UpdateErrors().first().message,
                 QStringLiteral("Record not found or changed by another user"));
        QCOMPARE(mine.ChangeCount(), 1);
    }

    void procedureProviderWithParameters() {
        // A supplier row for the stock provider's procedure to return.
        exec(QStringLiteral("insert into gonyinshan (供应商名称) values ('测试供应商')"));
        ClientDataSet proc;
        proc.SetRemoteServer(m_connection.get());
        proc.ProviderName = Rules::Providers::kStock;
        proc.AddParam(QStringLiteral("@RETURN_VALUE"), FieldType::Int, ParamDirection::ReturnValue);
        proc.AddParam(QStringLiteral("@minchen"), FieldType::Text).value =
            QStringLiteral("测试供应商") + QString(36, u' ');
        proc.AddParam(QStringLiteral("@dianliexin"), FieldType::Text).value = QStringLiteral("gyedit");
        proc.Execute();
        proc.Open();
        QVERIFY(proc.RecordCount() >= 1);
    }
};

KV_TEST_CORE(RemoteDataSet)
#include "tst_remotedataset.moc"
