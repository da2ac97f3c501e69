// The installation program sedran-setup, run as a person or ./run.sh runs it.

#include "platform/security/passwordhash.h"
#include "svr/schema/database.h"
#include "testdatabases.h"
#include "tests/runner/testentry.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Holds the outcome of one child run. exitCode stays -1 when the process times out or does not
// exit normally. Both output streams are decoded as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts KV_BIN_DIR/sedran-setup with the given arguments. KV_ADMIN_PASSWORD is set only for a
// non-null adminPassword, so passing QString() leaves the program to choose a password itself.
// Standard input is the null device, so any prompt reads end-of-file instead of blocking. After 60
// seconds without finishing, the default Run is returned.
Run runSetup(const QStringList& arguments, const QString& adminPassword) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed first, so a value inherited from the shell that runs the tests cannot reach the
    // child.
    env.remove(QStringLiteral("KV_ADMIN_PASSWORD"));
    if (!adminPassword.isNull())
        env.insert(QStringLiteral("KV_ADMIN_PASSWORD"), adminPassword);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(qEnvironmentVariable("KV_BIN_DIR") + QStringLiteral("/sedran-setup"), arguments);
    if (!p.waitForFinished(60000))
        return {};
    // A crash is reported as -1, so the exitCode == 0 checks cannot pass on a crash.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Reads the stored Pass for the row whose 姓名 is '管理员', or returns an empty string if the query
// fails or finds no row. The inner block destroys the connection handle and the query before
// removeDatabase, which Qt needs before a named connection can be removed.
QString storedAdminPassword(const Sedran::DbSettings& settings) {
    QString stored;
    {
        QSqlDatabase db = Sedran::openConnection(settings, QStringLiteral("setup-check"));
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select Pass from chaozhuoyuan where 姓名 = '管理员'")) && q.next())
            stored = q.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup-check"));
    return stored;
}

// Returns the SHA-256 of the file's contents, or an empty array if the file cannot be opened. A
// matching hash before and after a run shows the file was not changed.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Every test runs the real binary as a child process and judges it only by its exit code, its
// output and what it left on disk or in the database.
class TestSetupProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sqliteFileIsCreatedOnceAndNeverTouchedAgain();
    void generatedPasswordIsShownAndWorks();
    void missingFolderFails();
    void commandLineWithoutTargetFails();
    void helpIsShownAndEndsWell();
    void checkSaysWhetherTheDatabaseIsReady_data();
    void checkSaysWhetherTheDatabaseIsReady();
    void postgresDatabaseIsCreatedOnceAndNeverTouchedAgain();
};

// Stops the whole case at the start if the binary is missing from KV_BIN_DIR.
void TestSetupProgram::initTestCase() {
    QVERIFY2(QFile::exists(qEnvironmentVariable("KV_BIN_DIR") + QStringLiteral("/sedran-setup")),
             "KV_BIN_DIR/sedran-setup");
}

void TestSetupProgram::sqliteFileIsCreatedOnceAndNeverTouchedAgain() {
    QTemporaryDir dir;
    const Run first = runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("Given-42"));
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    // The password given through the environment must not be echoed to standard output.
    QVERIFY(!first.out.contains(QStringLiteral("Given-42")));
    Sedran::DbSettings settings;
    settings.sqliteFile = dir.filePath(QStringLiteral("vkrjxc06.db"));
    QVERIFY(QFile::exists(settings.sqliteFile));
    // No file with the ".part" suffix may remain beside the finished database.
    QVERIFY(!QFile::exists(settings.sqliteFile + QStringLiteral(".part")));
    QVERIFY(Platform::verifyPassword(QStringLiteral("Given-42"), storedAdminPassword(settings)));

    // Taken before the second run, so a later comparison can show the file is byte-for-byte
    // unchanged.
    const QByteArray before = fileHash(settings.sqliteFile);
    const Run second = runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("Other-1"));
    QVERIFY(second.exitCode != 0);
    // The refusal must carry this text on standard error.
    QVERIFY2(second.err.contains(QStringLiteral("已存在")), qPrintable(second.err));
    QCOMPARE(fileHash(settings.sqliteFile), before);
    // The second run's password "Other-1" must not have replaced the first one.
    QVERIFY(Platform::verifyPassword(QStringLiteral("Given-42"), storedAdminPassword(settings)));
}

void TestSetupProgram::generatedPasswordIsShownAndWorks() {
    QTemporaryDir dir;
    // The null password leaves KV_ADMIN_PASSWORD unset, so the program must choose and report one
    // itself.
    const Run run = runSetup({QStringLiteral("--sqlite"), dir.path()}, QString());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // \S+ captures the password up to the first whitespace, so the printed password must contain
    // none.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("first password: (\\S+)")).match(run.out);
    QVERIFY2(m.hasMatch(), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("修改密码")));
    Sedran::DbSettings settings;
    settings.sqliteFile = dir.filePath(QStringLiteral("vkrjxc06.db"));
    QVERIFY(Platform::verifyPassword(m.captured(1), storedAdminPassword(settings)));
}

void TestSetupProgram::missingFolderFails() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder"));
    // The missing folder is nested three levels below an existing one.
    const Run run = runSetup({QStringLiteral("--sqlite"), missing}, QStringLiteral("x"));
    QVERIFY(run.exitCode != 0);
    // A failed run must not create the missing folders either.
    QVERIFY(!QFile::exists(missing));
}

void TestSetupProgram::commandLineWithoutTargetFails() {
    // With no arguments at all, the test expects exit code 2.
    QCOMPARE(runSetup({}, QStringLiteral("x")).exitCode, 2);
    QTemporaryDir dir;
    // Naming both targets also expects 2, and no database file may appear in the folder afterward.
    QCOMPARE(
        runSetup({QStringLiteral("--sqlite"), dir.path(), QStringLiteral("--postgres")}, QStringLiteral("x"))
            .exitCode,
        2);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vkrjxc06.db"))));
}

// --help must exit 0, list both --postgres and --check on standard output, and write nothing to
// standard error.
void TestSetupProgram::helpIsShownAndEndsWell() {
    const Run run = runSetup({QStringLiteral("--help")}, QStringLiteral("x"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("--postgres")) && run.out.contains(QStringLiteral("--check")),
             qPrintable(run.out));
    QVERIFY(run.err.isEmpty());
}

// --check reads Server.ini as the data server does: 0 when the database is there and made, 3 (with the
// command that makes it) when it is not made yet.
void TestSetupProgram::checkSaysWhetherTheDatabaseIsReady_data() {
    // `said` is text that standard error must contain. `made` says whether setup runs before
    // --check.
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("sqlite, made") << QStringLiteral("sqlite") << true << 0 << QString();
    QTest::newRow("sqlite, no file") << QStringLiteral("sqlite") << false << 3
                                     << QStringLiteral("sedran-setup");
    QTest::newRow("postgres, made") << QStringLiteral("postgres") << true << 0 << QString();
    QTest::newRow("postgres, no database")
        << QStringLiteral("postgres") << false << 3 << QStringLiteral("sedran-setup --postgres --host");
}

// The default ini names only driver=sqlite and no file. In the "no file" row, --check must answer
// 3, and the check at the end shows it did not create the file. In the "made" row, setup has
// already created the file in this same folder.
void TestSetupProgram::checkSaysWhetherTheDatabaseIsReady() {
    QFETCH(QString, database);
    QFETCH(bool, made);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QString ini = QStringLiteral("[database]\ndriver=sqlite\n");
    // Skips the PostgreSQL rows when no server is configured.
    if (database == QLatin1String("postgres") && !TestSupport::postgresAvailable())
        QSKIP("KV_PG_PORT is not set");
    const QString name = randomDatabaseName();
    // Drops the database on every way out of the test, including an early return from a failed
    // QCOMPARE, but only when one was created.
    const auto drop = qScopeGuard([&] {
        if (made && database == QLatin1String("postgres"))
            dropPostgresDatabase(name);
    });
    if (database == QLatin1String("postgres")) {
        const Sedran::DbSettings s = TestSupport::postgresSettings(name);
        // Copies host, port and user from the test settings; the ini holds no password.
        ini = QStringLiteral("[database]\ndriver=postgres\nhost=%1\nport=%2\nuser=%3\nname=%4\n")
                  .arg(s.pgHost)
                  .arg(s.pgPort)
                  .arg(s.pgUser, name);
        if (made)
            QCOMPARE(
                runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), name}, QStringLiteral("x"))
                    .exitCode,
                0);
    } else if (made) {
        QCOMPARE(runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("x")).exitCode, 0);
    }
    QFile file(dir.filePath(QStringLiteral("Server.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();
    // Runs with no admin password, since --check is only meant to read.
    const Run run = runSetup({QStringLiteral("--check"), file.fileName()}, QString());
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    // The file may exist only when setup made it, so --check must never create it.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vkrjxc06.db"))) || made);
}

void TestSetupProgram::postgresDatabaseIsCreatedOnceAndNeverTouchedAgain() {
    if (!TestSupport::postgresAvailable())
        QSKIP("KV_PG_PORT is not set");
    const QString name = randomDatabaseName();
    // Drops the database on every way out of the test, whether it passes or fails.
    const auto drop = qScopeGuard([&] { dropPostgresDatabase(name); });
    const Run first = runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), name},
                               QStringLiteral("Pg-Admin-7"));
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const Sedran::DbSettings settings = TestSupport::postgresSettings(name);
    QVERIFY(Platform::verifyPassword(QStringLiteral("Pg-Admin-7"), storedAdminPassword(settings)));

    const Run second =
        runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), name}, QStringLiteral("Other-2"));
    QVERIFY(second.exitCode != 0);
    // The refusal must name the database that already exists.
    QVERIFY2(second.err.contains(name), qPrintable(second.err));
    // The password from the first run must still be the one stored.
    QVERIFY(Platform::verifyPassword(QStringLiteral("Pg-Admin-7"), storedAdminPassword(settings)));
}

KV_TEST_CORE(TestSetupProgram)
#include "tst_setupprogram.moc"
