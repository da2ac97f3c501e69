/*
 * Tests two startup pieces: startModeFrom, which picks a StartMode from the command-line
 * arguments, and ServerSettings::load, which reads the server's ini file into fields that keep
 * their defaults when nothing valid is written. The switch table checks several things: a leading
 * "-" or "/" followed by the exact word chooses the mode in any case, unknown arguments are passed
 * over, and a register switch outranks automation when both appear. The settings tests write ini
 * files into temporary folders, through QSettings, as hand-written GBK bytes or one key at a time,
 * and compare what load returns. startmodeMain runs both test objects in one process and combines
 * their results.
 */
#include "svr/serversettings.h"
#include "svr/startmode.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using TestSupport::writeFile;

using namespace Sedran;

// Registers StartMode with the meta-type system so QTest can hold it in a data column and QFETCH
// can read it back.
Q_DECLARE_METATYPE(Sedran::StartMode)

class TestStartMode : public QObject {
    Q_OBJECT
private slots:
    void switches_data();
    void switches();
};

// "regserver" without a sign, "+regserver" and "/regservers" all stay Manual, so only the whole
// word after "-" or "/" is recognised; "unknown then automation" shows an unrecognised switch does
// not end the scan.
void TestStartMode::switches_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StartMode>("mode");
    QTest::newRow("none") << QStringList() << StartMode::Manual;
    QTest::newRow("-regserver") << QStringList{"-regserver"} << StartMode::RegServer;
    QTest::newRow("/RegServer") << QStringList{"/RegServer"} << StartMode::RegServer;
    QTest::newRow("/UnRegServer") << QStringList{"/UnRegServer"} << StartMode::UnregServer;
    QTest::newRow("-UNREGSERVER") << QStringList{"-UNREGSERVER"} << StartMode::UnregServer;
    QTest::newRow("/Automation") << QStringList{"/Automation"} << StartMode::Automation;
    QTest::newRow("-automation") << QStringList{"-automation"} << StartMode::Automation;
    QTest::newRow("/Embedding") << QStringList{"/Embedding"} << StartMode::Embedding;
    QTest::newRow("no switch sign") << QStringList{"regserver"} << StartMode::Manual;
    QTest::newRow("other sign") << QStringList{"+regserver"} << StartMode::Manual;
    QTest::newRow("longer word") << QStringList{"/regservers"} << StartMode::Manual;
    QTest::newRow("unknown then automation") << QStringList{"/x", "/automation"} << StartMode::Automation;
    // With /automation first and /regserver second the result is RegServer, so the later register
    // switch is not simply overwritten by order alone.
    QTest::newRow("register wins") << QStringList{"/automation", "/regserver"} << StartMode::RegServer;
}

void TestStartMode::switches() {
    QFETCH(QStringList, arguments);
    QFETCH(StartMode, mode);
    QCOMPARE(startModeFrom(arguments), mode);
}

class TestServerSettings : public QObject {
    Q_OBJECT
private slots:
    void defaultsWithoutFile();
    void serverSectionAndPictureRoot();
    void handWrittenGbkFile();
    void timeLimits_data();
    void timeLimits();
};

// load() without a path looks in the working directory, so the test points it at an empty
// temporary folder where no settings file exists.
void TestServerSettings::defaultsWithoutFile() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const ServerSettings settings = ServerSettings::load();
    // The old directory is restored before any check, because a failing QCOMPARE returns from the
    // function and would otherwise leave the process in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    QVERIFY(settings.ip.isEmpty());
    QVERIFY(settings.user.isEmpty());
    QCOMPARE(settings.db.kind, DbSettings::Kind::Sqlite);
    QCOMPARE(settings.db.sqliteFile, QStringLiteral("vkrjxc06.db"));
    // The default picture root is "/pictures" under the canonical form of the folder that was
    // current during load, not under dir.path() as given.
    QCOMPARE(settings.pictureRoot, QDir(dir.path()).canonicalPath() + QStringLiteral("/pictures"));
    // Without a file the idle-transaction limit keeps its default of 10000 ms.
    QCOMPARE(settings.idleTransactionLimitMs, 10000);
}

void TestServerSettings::serverSectionAndPictureRoot() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Server.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("server/ip"), QStringLiteral("192.168.0.9"));
        ini.setValue(QStringLiteral("server/user"), QStringLiteral("kv"));
        // The driver text "postgres" selects DbSettings::Kind::Postgres.
        ini.setValue(QStringLiteral("database/driver"), QStringLiteral("postgres"));
        ini.setValue(QStringLiteral("pictures/root"), dir.filePath(QStringLiteral("tu")));
    }
    const ServerSettings settings = ServerSettings::load(path);
    QCOMPARE(settings.ip, QStringLiteral("192.168.0.9"));
    QCOMPARE(settings.user, QStringLiteral("kv"));
    QCOMPARE(settings.db.kind, DbSettings::Kind::Postgres);
    QCOMPARE(settings.db.pgUser, QStringLiteral("kv")); // the [server] user when [database] names none
    QCOMPARE(settings.pictureRoot, dir.filePath(QStringLiteral("tu")));
}

// Written by hand on a shop's computer: GBK, capitals, blanks around "=", a comment.
void TestServerSettings::handWrittenGbkFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Server.ini"));
    // Section and key names are in other cases than the code asks for, lines end in CRLF, a ';'
    // comment comes first, and both the picture root and the [Database] File value carry Chinese
    // text.
    const QString text =
        QStringLiteral("; 门店服务器\r\n[SERVER]\r\nIP = 192.168.1.5\r\n[Pictures]\r\nRoot = %1\r\n"
                       "[Database]\r\nFile=门店数据.db\r\n")
            .arg(dir.filePath(QStringLiteral("商品图片")));
    // The whole text is encoded as GBK with no byte-order mark, so load must recognise GBK on its
    // own to give back the Chinese folder and file names unchanged.
    QStringEncoder gbk("GBK");
    writeFile(path, gbk.encode(text));
    const ServerSettings settings = ServerSettings::load(path);
    QCOMPARE(settings.ip, QStringLiteral("192.168.1.5"));
    QCOMPARE(settings.pictureRoot, dir.filePath(QStringLiteral("商品图片")));
    QCOMPARE(settings.db.sqliteFile, QStringLiteral("门店数据.db"));
}

// [server] idle_transaction_timeout and statement_timeout in whole seconds; what is no such number, or
// is beyond the setting's range, leaves the default (10 s, 300 s).
void TestServerSettings::timeLimits_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("limitMs");
    const QString idle = QStringLiteral("idle_transaction_timeout");
    QTest::newRow("idle: three seconds") << idle << QStringLiteral("3") << 3000;
    // 3600 seconds is accepted, while 86400 for the same key falls back to 10000, so an hour is
    // within the idle setting's range.
    QTest::newRow("idle: an hour") << idle << QStringLiteral("3600") << 3600000;
    // Zero falls back for the idle limit, unlike statement_timeout below, where zero is kept.
    QTest::newRow("idle: zero") << idle << QStringLiteral("0") << 10000;
    QTest::newRow("idle: negative") << idle << QStringLiteral("-5") << 10000;
    QTest::newRow("idle: beyond an hour") << idle << QStringLiteral("86400") << 10000;
    QTest::newRow("idle: not a number") << idle << QStringLiteral("十秒") << 10000;
    const QString statement = QStringLiteral("statement_timeout");
    // An empty QString writes "statement_timeout=" with nothing after it, which leaves the 300000
    // ms default.
    QTest::newRow("statement: not written") << statement << QString() << 300000;
    QTest::newRow("statement: a minute") << statement << QStringLiteral("60") << 60000;
    // 86400 is accepted and 86401 falls back, so the statement limit is valid up to exactly one
    // day.
    QTest::newRow("statement: a day") << statement << QStringLiteral("86400") << 86400000;
    QTest::newRow("statement: zero, no limit") << statement << QStringLiteral("0") << 0;
    QTest::newRow("statement: negative") << statement << QStringLiteral("-5") << 300000;
    QTest::newRow("statement: beyond a day") << statement << QStringLiteral("86401") << 300000;
    QTest::newRow("statement: not a number") << statement << QStringLiteral("五分钟") << 300000;
}

void TestServerSettings::timeLimits() {
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(int, limitMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Server.ini"));
    // Writes a lower-case [server] section as UTF-8 with just the one key.
    writeFile(path, QStringLiteral("[server]\n%1=%2\n").arg(key, written).toUtf8());
    const ServerSettings settings = ServerSettings::load(path);
    // Chooses the field by key: any key other than statement_timeout is compared with
    // idleTransactionLimitMs.
    QCOMPARE(key == u"statement_timeout" ? settings.statementTimeLimitMs : settings.idleTransactionLimitMs,
             limitMs);
}

static int startmodeMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    TestStartMode modes;
    // qExec returns nonzero when a test fails, and OR-ing keeps the overall status nonzero if
    // either class fails.
    status |= QTest::qExec(&modes, argc, argv);
    TestServerSettings settings;
    status |= QTest::qExec(&settings, argc, argv);
    return status;
}
KV_TEST_FUNCTION(startmodeMain)

#include "tst_startmode.moc"
