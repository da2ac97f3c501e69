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

// Registering both enums as metatypes lets QTest::addColumn and QFETCH carry LoginClient and
// LoginOutcome values in the data rows below.
Q_DECLARE_METATYPE(Rules::LoginClient)
Q_DECLARE_METATYPE(Rules::LoginOutcome)

class TestLoginCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Platform::TSocketConnection> m_client;

    // stored: the Pass column as it stands (a hash, a plain text of an older database, empty or null).
    void addStoredOperator(const QString& name, const QVariant& stored, const QString& kind) {
        // Seeding goes straight into the database over a plain SQL connection named logincheck,
        // not through the server; initTestCase removes that name only after the last row, once
        // every QSqlDatabase copy made here is out of scope.
        QSqlDatabase db = m_database->connect(QStringLiteral("logincheck"));
        QSqlQuery insert(db);
        QVERIFY2(insert.prepare(u"insert into chaozhuoyuan (编号, 姓名, Pass, 属性) values (?, ?, ?, ?)"_s),
                 qPrintable(insert.lastError().text()));
        // The name is bound twice, as both 编号 and 姓名, then Pass and 属性, matching the four columns
        // of the insert in order.
        TestSupport::bindAll(insert, {name, name, stored, kind});
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    void addOperator(const QString& name, const QString& password, const QString& kind) {
        // Stores a hash even for an empty password, so 空密码 holds a hash of the empty text, unlike
        // 新收银员 (null Pass) and 新记账员 (empty Pass text).
        addStoredOperator(name, Platform::hashPassword(password), kind);
    }

private slots:
    void initTestCase() {
        m_database = TestSupport::TempDatabase::create(DbSettings::Kind::Sqlite);
        addOperator(u"记账员"_s, u"jz"_s, u"后台操作员"_s);
        addOperator(u"收银员"_s, u"sy"_s, u"前台操作员"_s);
        addStoredOperator(u"新收银员"_s, QVariant(), u"前台操作员"_s);
        addStoredOperator(u"新记账员"_s, QString(u""_s), u"后台操作员"_s);
        addOperator(u"空密码"_s, QString(), u"后台操作员"_s);
        QSqlDatabase::removeDatabase(u"logincheck"_s);
        // The server and its one client connection are shared by every test function of the class.
        m_server = std::make_unique<TestSupport::LiveServer>(m_database->settings());
        m_client = m_server->connectClient();
    }
    // Torn down client first, then server, then database: the client talks to the server, which
    // runs on the database.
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
        QTest::addColumn<bool>("choosePassword");
        const auto back = LoginClient::BackOffice;
        const auto till = LoginClient::Till;
        const QString admin = u"管理员"_s;
        // 管理员 is not added in initTestCase; its rows expect it to log in with
        // TestSupport::kAdminPassword in the database TempDatabase::create makes.
        const QString adminPassword = TestSupport::kAdminPassword;
        QTest::newRow("administrator, back office")
            << admin << adminPassword << back << LoginOutcome::LoggedIn << false;
        QTest::newRow("administrator, till")
            << admin << adminPassword << till << LoginOutcome::LoggedIn << false;
        QTest::newRow("clerk, back office")
            << u"记账员"_s << u"jz"_s << back << LoginOutcome::LoggedIn << false;
        QTest::newRow("clerk, till") << u"记账员"_s << u"jz"_s << till << LoginOutcome::LoggedIn << false;
        // The cashier is a 前台操作员 and gets only TillOnly at the back office, while the clerk, a
        // 后台操作员, logs into both.
        QTest::newRow("cashier, back office")
            << u"收银员"_s << u"sy"_s << back << LoginOutcome::TillOnly << false;
        QTest::newRow("cashier, till") << u"收银员"_s << u"sy"_s << till << LoginOutcome::LoggedIn << false;
        QTest::newRow("cashier, wrong password, back office")
            << u"收银员"_s << u"x"_s << back << LoginOutcome::WrongPassword << false;
        QTest::newRow("unknown, back office")
            << u"无此人"_s << u"sy"_s << back << LoginOutcome::UnknownName << false;
        // An operator without a password logs in with an empty box, but must choose one before going on.
        QTest::newRow("no password stored, till")
            << u"新收银员"_s << QString() << till << LoginOutcome::LoggedIn << true;
        // Blanks typed count as an empty box for an operator with no password: still LoggedIn,
        // still made to choose one.
        QTest::newRow("no password stored, blanks typed, till")
            << u"新收银员"_s << u"  "_s << till << LoginOutcome::LoggedIn << true;
        QTest::newRow("empty text stored, back office")
            << u"新记账员"_s << QString() << back << LoginOutcome::LoggedIn << true;
        QTest::newRow("empty password hashed, back office")
            << u"空密码"_s << QString() << back << LoginOutcome::LoggedIn << true;
        // With nothing stored, any text typed is a wrong password and no password is chosen.
        QTest::newRow("no password stored, text typed")
            << u"新收银员"_s << u"x"_s << till << LoginOutcome::WrongPassword << false;
    }
    void outcomes() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(LoginClient, client);
        QFETCH(LoginOutcome, outcome);
        QFETCH(bool, choosePassword);
        Platform::ClientDataSet operators;
        operators.SetRemoteServer(m_client.get());
        operators.ProviderName = Providers::kOperators;
        // CheckLogin reads the operators through the dataset bound to the live client and the
        // operators provider, so it sees the rows the seeding connection wrote.
        const LoginResult result = CheckLogin(operators, client, name, password);
        QCOMPARE(result.outcome, outcome);
        // storedName is filled only for LoggedIn; TillOnly and every failed outcome leave it
        // empty.
        QCOMPARE(result.storedName, outcome == LoginOutcome::LoggedIn ? name : QString());
        QCOMPARE(result.choosePassword, choosePassword);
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
        // The typed name has a full-width space before it and an ASCII space after it; the result
        // must give back the stored spelling without either.
        const LoginResult result = CheckLogin(operators, client, u"　记账员 "_s, u"jz"_s);
        QCOMPARE(result.outcome, LoginOutcome::LoggedIn);
        QCOMPARE(result.storedName, u"记账员"_s);
    }
};

KV_TEST_CORE(TestLoginCheck)

#include "tst_logincheck.moc"
