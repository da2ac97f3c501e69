// The database settings read from an INI file, connections that cannot open, and a driver the server
// does not run on.

#include "platform/dataset/dataerror.h"
#include "svr/schema/connectionfault.h"
#include "svr/schema/database.h"
#include "svr/schema/sqldialect.h"
#include "tests/runner/testentry.h"

#include <QFile>
#include <QSqlError>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

class TestDbSettings : public QObject {
    Q_OBJECT

private slots:
    void missingKeysKeepDefaults();
    void postgresSection();
    void passwordFromEnvironmentOnlyWhenIniHasNone_data();
    void passwordFromEnvironmentOnlyWhenIniHasNone();
    void refusedLoginSaysWhichPasswordWasUsed_data();
    void refusedLoginSaysWhichPasswordWasUsed();
    void unreachablePostgresGivesClosedConnection();
    void uncheckedLoginIsNoRefusedLogin_data();
    void uncheckedLoginIsNoRefusedLogin();
    void unansweredLoginIsNoRefusedLogin();
    void aDriverOfNoSupportedDatabaseIsNamed();
};

namespace {

// Writes Server.ini into the temporary folder and returns its path; if the file cannot be opened,
// fromIni gets a path with no file.
QString writeIni(const QTemporaryDir& dir, const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("Server.ini"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

} // namespace

void TestDbSettings::missingKeysKeepDefaults() {
    QTemporaryDir dir;
    // Only an unrelated [config] key, so every database setting keeps its default: SQLite,
    // vkrjxc06.db, database vkrjxc06, port 5432.
    const Sedran::DbSettings s = Sedran::DbSettings::fromIni(writeIni(dir, "[config]\nscr=1\n"));
    QCOMPARE(s.kind, Sedran::DbSettings::Kind::Sqlite);
    QCOMPARE(s.sqliteFile, QStringLiteral("vkrjxc06.db"));
    QCOMPARE(s.pgDatabase, QStringLiteral("vkrjxc06"));
    QCOMPARE(s.pgPort, 5432);
}

void TestDbSettings::postgresSection() {
    QTemporaryDir dir;
    const Sedran::DbSettings s = Sedran::DbSettings::fromIni(writeIni(
        dir, "[database]\ndriver=Postgres\nhost=db.shop\nport=6543\nname=store\nuser=sedran\npassword=pw\n"));
    QCOMPARE(s.kind, Sedran::DbSettings::Kind::Postgres);
    QCOMPARE(s.pgHost, QStringLiteral("db.shop"));
    QCOMPARE(s.pgPort, 6543);
    QCOMPARE(s.pgDatabase, QStringLiteral("store"));
    QCOMPARE(s.pgUser, QStringLiteral("sedran"));
    QCOMPARE(s.pgPassword, QStringLiteral("pw"));
}

void TestDbSettings::passwordFromEnvironmentOnlyWhenIniHasNone_data() {
    using From = Sedran::DbSettings::PasswordFrom;
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QString>("expected");
    // PasswordFrom is carried as an int, as the data column and the comparison both use int.
    QTest::addColumn<int>("from");
    QTest::newRow("none in file") << QByteArray("[database]\ndriver=postgres\n") << QByteArray("from-env")
                                  << QStringLiteral("from-env") << int(From::Environment);
    // An empty password= counts as none written, so the environment's value is used.
    QTest::newRow("empty in file") << QByteArray("[database]\ndriver=postgres\npassword=\n")
                                   << QByteArray("from-env") << QStringLiteral("from-env")
                                   << int(From::Environment);
    QTest::newRow("set in file") << QByteArray("[database]\ndriver=postgres\npassword=file\n")
                                 << QByteArray("from-env") << QStringLiteral("file") << int(From::Settings);
    // An empty KV_PG_PASSWORD and no password in the file give an empty password from nowhere.
    QTest::newRow("nowhere") << QByteArray("[database]\ndriver=postgres\n") << QByteArray() << QString()
                             << int(From::None);
}

void TestDbSettings::passwordFromEnvironmentOnlyWhenIniHasNone() {
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, environment);
    QFETCH(QString, expected);
    QFETCH(int, from);
    QTemporaryDir dir;
    // The variable is saved and put back before the comparisons, so a failing QCOMPARE cannot
    // leave this row's value for later rows.
    const QByteArray saved = qgetenv("KV_PG_PASSWORD");
    qputenv("KV_PG_PASSWORD", environment);
    const Sedran::DbSettings s = Sedran::DbSettings::fromIni(writeIni(dir, ini));
    qputenv("KV_PG_PASSWORD", saved);
    QCOMPARE(s.pgPassword, expected);
    QCOMPARE(int(s.pgPasswordFrom), from);
}

// A refused login names where the password came from, so that a stale KV_PG_PASSWORD or a password left
// in Server.ini is found; never the password itself.
void TestDbSettings::refusedLoginSaysWhichPasswordWasUsed_data() {
    using From = Sedran::DbSettings::PasswordFrom;
    using Place = Sedran::SettingsPlace;
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("place");
    QTest::addColumn<QString>("said");
    // Each said value is a fragment the advice must contain, not the whole advice.
    QTest::newRow("Server.ini's")
        << int(From::Settings) << int(Place::ServerIni)
        << u"（所用的密码取自 Server.ini [database] 的 password；写了它，环境变量 "
           "KV_PG_PASSWORD 就不用）：请改正 Server.ini [database] 的 user、password"_qs;
    QTest::newRow("KV_PG_PASSWORD, Server.ini naming none")
        << int(From::Environment) << int(Place::ServerIni)
        << u"（所用的密码取自环境变量 KV_PG_PASSWORD，因为 Server.ini [database] 没有写 password）：请改正 "
           "KV_PG_PASSWORD 或 Server.ini [database] 的 user，或在 Server.ini [database] 的 password 写上它的密码"_qs;
    QTest::newRow("none given")
        << int(From::None) << int(Place::ServerIni)
        << u"（没有给出密码：Server.ini [database] 没有写 password，环境变量 KV_PG_PASSWORD "
           "也没有设置）"_qs;
    // For sedran-setup the remedies name --user or KV_PG_USER and the environment, not Server.ini.
    QTest::newRow("sedran-setup, KV_PG_PASSWORD")
        << int(From::Environment) << int(Place::SetupCommandLine)
        << u"（所用的密码取自环境变量 KV_PG_PASSWORD）：请改正 --user（或 KV_PG_USER）、环境变量 KV_PG_PASSWORD"_qs;
    QTest::newRow("sedran-setup, none given")
        << int(From::None) << int(Place::SetupCommandLine)
        << u"（没有给出密码：环境变量 KV_PG_PASSWORD 没有设置）：请在环境变量 KV_PG_PASSWORD 中给出它的密码"_qs;
}

void TestDbSettings::refusedLoginSaysWhichPasswordWasUsed() {
    QFETCH(int, from);
    QFETCH(int, place);
    QFETCH(QString, said);
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgUser = u"kvshop"_qs;
    // A password is set in every row so the advice can be checked never to contain it.
    s.pgPassword = u"Secret-7"_qs;
    s.pgPasswordFrom = Sedran::DbSettings::PasswordFrom(from);
    const QString advice =
        Sedran::connectionAdvice(Sedran::ConnectionFault::LoginRefused, s, Sedran::SettingsPlace(place));
    // Every advice starts by naming the refused user, then says where the password came from.
    QVERIFY2(advice.startsWith(u"PostgreSQL 拒绝了用户“kvshop”的登录"_qs) && advice.contains(said),
             qPrintable(advice));
    QVERIFY(!advice.contains(s.pgPassword));
}

void TestDbSettings::unreachablePostgresGivesClosedConnection() {
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgHost = QStringLiteral("127.0.0.1");
    // The unreachable port makes the connection fail without any server answering.
    s.pgPort = 1; // nothing listens there
    s.pgUser = QStringLiteral("nobody");
    {
        const QSqlDatabase db = Sedran::openConnection(s, QStringLiteral("unreachable"));
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastError().text().isEmpty());
    }
    // Removed after the block, once the QSqlDatabase copy has gone.
    QSqlDatabase::removeDatabase(QStringLiteral("unreachable"));
}

// A server without a free connection, or one that did not finish the login in time, never checked the
// login: the words (English, or Chinese on a server or client that speaks it) name the fault, each with
// what to do of its own, and a refused login stays one.
void TestDbSettings::uncheckedLoginIsNoRefusedLogin_data() {
    QTest::addColumn<QString>("driverText");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("remedy");
    using Sedran::ConnectionFault;
    // The driver text as the PostgreSQL client reports a server's FATAL answer, followed by the
    // server's own words.
    const QString prefix =
        QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  ");
    // The said fragments are the setting each fault's advice names, and every connection limit
    // shares the remedy 关闭.
    const QString serverFull = QStringLiteral("max_connections");
    const QString roleLimit = QStringLiteral("alter role kvshop connection limit");
    const QString databaseLimit = QStringLiteral("alter database shop connection limit");
    const QString closeSome = QStringLiteral("关闭");
    QTest::newRow("too many clients")
        << prefix + QStringLiteral("sorry, too many clients already\nQPSQL: Unable to connect")
        << int(ConnectionFault::ServerFull) << serverFull << closeSome;
    QTest::newRow("slots kept for superusers")
        << prefix + QStringLiteral("remaining connection slots are reserved for non-replication superuser "
                                   "connections")
        << int(ConnectionFault::ServerFull) << serverFull << closeSome;
    QTest::newRow("slots kept for superusers, a newer server")
        << prefix + QStringLiteral("remaining connection slots are reserved for roles with the SUPERUSER "
                                   "attribute")
        << int(ConnectionFault::ServerFull) << serverFull << closeSome;
    QTest::newRow("too many clients, in Chinese")
        << prefix + QStringLiteral("对不起, 已经有太多的客户") << int(ConnectionFault::ServerFull)
        << serverFull << closeSome;
    QTest::newRow("slots kept, in Chinese")
        << prefix + QStringLiteral("已保留的连接位置为执行非复制请求的超级用户预留")
        << int(ConnectionFault::ServerFull) << serverFull << closeSome;
    QTest::newRow("the role's limit") << prefix + QStringLiteral("too many connections for role \"kvshop\"")
                                      << int(ConnectionFault::UserFull) << roleLimit << closeSome;
    QTest::newRow("the role's limit, in Chinese")
        << prefix + QStringLiteral("由角色\"kvshop\"发起的连接太多了") << int(ConnectionFault::UserFull)
        << roleLimit << closeSome;
    QTest::newRow("the database's limit")
        << prefix + QStringLiteral("too many connections for database \"shop\"")
        << int(ConnectionFault::DatabaseFull) << databaseLimit << closeSome;
    QTest::newRow("the database's limit, in Chinese")
        << prefix + QStringLiteral("到数据库 \"shop\"的连接太多了") << int(ConnectionFault::DatabaseFull)
        << databaseLimit << closeSome;
    // A refused password is not one of these faults: Unknown, with an empty said, so the row ends
    // after the classification.
    QTest::newRow("a wrong password")
        << prefix + QStringLiteral("password authentication failed for user \"kvshop\"")
        << int(ConnectionFault::Unknown) << QString() << QString();
    // libpq's own words (the client's language) when the login did not finish within connect_timeout.
    const QString unanswered = QStringLiteral("connection to server at \"127.0.0.1\", port 5432 failed: %1\n"
                                              "QPSQL: Unable to connect");
    const QString notFinished = QStringLiteral("没有及时完成登录");
    const QString later = QStringLiteral("稍后重试");
    QTest::newRow("no answer in time") << unanswered.arg(QStringLiteral("timeout expired"))
                                       << int(ConnectionFault::Unanswered) << notFinished << later;
    QTest::newRow("no answer in time, in Chinese")
        << unanswered.arg(QStringLiteral("超时满")) << int(ConnectionFault::Unanswered) << notFinished
        << later;
}

void TestDbSettings::uncheckedLoginIsNoRefusedLogin() {
    QFETCH(QString, driverText);
    QFETCH(int, fault);
    QFETCH(QString, said);
    QFETCH(QString, remedy);
    // faultNamedBy classifies from the driver text alone, in English or Chinese.
    QCOMPARE(int(Sedran::faultNamedBy(driverText)), fault);
    // Rows with nothing said check only the classification.
    if (said.isEmpty())
        return;
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgUser = QStringLiteral("kvshop");
    s.pgDatabase = QStringLiteral("shop");
    // Told without asking the server again, which has no connection to give or would not answer either.
    QCOMPARE(int(Sedran::diagnoseConnection(s, driverText)), fault);
    const QString advice = Sedran::connectionAdvice(Sedran::ConnectionFault(fault), s);
    // The advice holds its own fault's wording and remedy, and never the 拒绝了 of a refused login.
    QVERIFY2(advice.contains(said) && advice.contains(remedy) && !advice.contains(QStringLiteral("拒绝了")),
             qPrintable(advice));
}

// A server that takes the connection and then says nothing (stopped, or too busy to start a session for
// the login): the connection gives up after its time limit, and the programs say so, never that the
// password was refused, which asking the server again would have concluded from its silence.
void TestDbSettings::unansweredLoginIsNoRefusedLogin() {
    QTcpServer silent; // takes connections into its queue and never reads them
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgHost = QStringLiteral("127.0.0.1");
    // The port of the silent listener, so the login reaches a server that never answers.
    s.pgPort = silent.serverPort();
    s.pgUser = QStringLiteral("kvshop");
    s.pgPassword = QStringLiteral("Secret-7");
    QString driverText;
    {
        const QSqlDatabase db = Sedran::openConnection(s, QStringLiteral("unanswered"));
        QVERIFY(!db.isOpen());
        // The driver text is taken before the connection goes, since diagnoseConnection and the
        // advice work from it.
        driverText = db.lastError().text();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unanswered"));
    // From a timeout's driver text the diagnosis is Unanswered, not a refused login.
    const Sedran::ConnectionFault fault = Sedran::diagnoseConnection(s, driverText);
    QCOMPARE(int(fault), int(Sedran::ConnectionFault::Unanswered));
    const QString advice = Sedran::connectionAdvice(fault, s);
    QVERIFY2(advice.contains(QStringLiteral("127.0.0.1:%1").arg(s.pgPort)) &&
                 !advice.contains(QStringLiteral("拒绝了")),
             qPrintable(advice));
}

void TestDbSettings::aDriverOfNoSupportedDatabaseIsNamed() {
    {
        // The connection is only added, never opened; SqlDialect::of still throws, naming the
        // driver.
        const QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("other"));
        try {
            Sedran::SqlDialect::of(db);
            // Reached only when of() returns a dialect instead of throwing.
            QFAIL("a dialect for another driver");
        } catch (const Platform::DataError& e) {
            QCOMPARE(e.message(), QStringLiteral("数据库类型不受支持: QMYSQL"));
        }
    }
    // Removed after the block, once the QSqlDatabase copy has gone.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

KV_TEST_CORE(TestDbSettings)
#include "tst_dbsettings.moc"
