// The shared login check on a live server: who may log into the back office and who into the till.

#include "platform/dataset/clientdataset.h"
#include "platform/security/passwordhash.h"
#include "rules/operators/logincheck.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace Rules;
using Sedran::DbSettings;

Q_DECLARE_METATYPE(Rules::LoginClient)
Q_DECLARE_METATYPE(Rules::LoginOutcome)

class TestLoginCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Platform::TSocketConnection> m_client;

    void addOperator(const QString& name, const QString& password, const QString& kind) {
        QSqlDatabase db = m_database->connect(QStringLiteral("logincheck"));
        QSqlQuery insert(db);
        QVERIFY2(insert.prepare(u"insert into chaozhuoyuan (编号, 姓名, Pass, 属性) values (?, ?, ?, ?)"_s),
                 qPrintable(insert.lastError().text()));
        TestSupport::bindAll(insert, {name, name, Platform::hashPassword(password), kind});
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

private slots:
    void initTestCase() {
        m_database = TestSupport::TempDatabase::create(DbSettings::Kind::Sqlite);
        addOperator(u"记账员"_s, u"jz"_s, u"后台操作员"_s);
        addOperator(u"收银员"_s, u"sy"_s, u"前台操作员"_s);
        QSqlDatabase::removeDatabase(u"logincheck"_s);
        m_server = std::make_unique<TestSupport::LiveServer>(m_database->settings());
        m_client = m_server->connectClient();
    }
    void cleanupTestCase() {
        m_client.reset();
        m_server.reset();
        m_database.reset();
    }

    void outcomes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<LoginClient>("client");
        QTest::addColumn<LoginOutcome>("outcome");
        const auto back = LoginClient::BackOffice;
        const auto till = LoginClient::Till;
        const QString admin = u"管理员"_s;
        const QString adminPassword = TestSupport::kAdminPassword;
        QTest::newRow("administrator, back office")
            << admin << adminPassword << back << LoginOutcome::LoggedIn;
        QTest::newRow("administrator, till") << admin << adminPassword << till << LoginOutcome::LoggedIn;
        QTest::newRow("clerk, back office") << u"记账员"_s << u"jz"_s << back << LoginOutcome::LoggedIn;
        QTest::newRow("clerk, till") << u"记账员"_s << u"jz"_s << till << LoginOutcome::LoggedIn;
        QTest::newRow("cashier, back office") << u"收银员"_s << u"sy"_s << back << LoginOutcome::TillOnly;
        QTest::newRow("cashier, till") << u"收银员"_s << u"sy"_s << till << LoginOutcome::LoggedIn;
        QTest::newRow("cashier, wrong password, back office")
            << u"收银员"_s << u"x"_s << back << LoginOutcome::WrongPassword;
        QTest::newRow("unknown, back office") << u"无此人"_s << u"sy"_s << back << LoginOutcome::UnknownName;
    }
    void outcomes() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(LoginClient, client);
        QFETCH(LoginOutcome, outcome);
        Platform::ClientDataSet operators;
        operators.SetRemoteServer(m_client.get());
        operators.ProviderName = Providers::kOperators;
        const LoginResult result = CheckLogin(operators, client, name, password);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.storedName, outcome == LoginOutcome::LoggedIn ? name : QString());
    }

    // Both logins look the name up as it is stored, without the blanks typed around it.
    void aNameTypedWithBlanksIsTheStoredOne_data() {
        QTest::addColumn<LoginClient>("client");
        QTest::newRow("back office") << LoginClient::BackOffice;
        QTest::newRow("till") << LoginClient::Till;
    }
    void aNameTypedWithBlanksIsTheStoredOne() {
        QFETCH(LoginClient, client);
        Platform::ClientDataSet operators;
        operators.SetRemoteServer(m_client.get());
        operators.ProviderName = Providers::kOperators;
        const LoginResult result = CheckLogin(operators, client, u"　记账员 "_s, u"jz"_s);
        QCOMPARE(result.outcome, LoginOutcome::LoggedIn);
        QCOMPARE(result.storedName, u"记账员"_s);
    }
};

KV_TEST_CORE(TestLoginCheck)

#include "tst_logincheck.moc"
