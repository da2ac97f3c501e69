// The installation program sedran-setup, run as a person or ./run.sh runs it.

#include "platform/security/passwordhash.h"
#include "svr/schema/database.h"
#include "tests/runner/testentry.h"
#include "tests/schema/testdatabases.h"
#include "tests/support/tempdatabase.h"
#include "tests/support/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The result of one sedran-setup run. The exit code stays -1 when the run timed out or did not end
// normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts sedran-setup from KV_BIN_DIR and collects its exit code and both output streams. An
// inherited KV_ADMIN_PASSWORD is removed first, so a null password leaves the variable unset,
// while an empty but non-null one still sets it. If the program runs past 60 seconds, the result
// is the default Run with exit code -1. A crash also gives -1, so no exit code the program itself
// could return can be mistaken for a crash.
Run runSetup(const QStringList& arguments, const QString& adminPassword) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KV_ADMIN_PASSWORD"));
    if (!adminPassword.isNull())
        env.insert(QStringLiteral("KV_ADMIN_PASSWORD"), adminPassword);
    p.setProcessEnvironment(env);
    // Standard input is the null device, so any question the program asks reads end of file
    // instead of waiting for the whole timeout.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(qEnvironmentVariable("KV_BIN_DIR") + QStringLiteral("/sedran-setup"), arguments);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The first column of a query's rows, read through a connection of the test's own.
QStringList firstColumn(const Sedran::DbSettings& settings, const QString& sql) {
    // Failures are silent: a connection or query that fails gives an empty list, the same as a
    // query with no rows.
    QStringList values;
    {
        // Every call uses the one connection name "setup-check", so calls must not overlap. The
        // name is freed again once the block has ended.
        QSqlDatabase db = Sedran::openConnection(settings, QStringLiteral("setup-check"));
        QSqlQuery q(db);
        if (q.exec(sql))
            while (q.next())
                values << q.value(0).toString();
        db.close();
    }
    // Runs after the block, once db and q are destroyed, so Qt no longer holds a handle to the
    // connection it removes.
    QSqlDatabase::removeDatabase(QStringLiteral("setup-check"));
    return values;
}

// value(0) gives an empty string when no row matches, so the password check fails rather than
// reading past the list.
QString storedAdminPassword(const Sedran::DbSettings& settings) {
    return firstColumn(settings, QStringLiteral("select Pass from chaozhuoyuan where 姓名 = '管理员'"))
        .value(0);
}

// A new shop's bills and sales move a warehouse's stock from the first day.
QStringList warehouses(const Sedran::DbSettings& settings) {
    // Each row joins the two columns with one space, for example "01" and "主仓" give "01 主仓", the
    // single row a new database is expected to hold.
    return firstColumn(settings, QStringLiteral("select 仓库编号 || ' ' || 仓库名称 from chancu"));
}

// Permissions that let others in.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// SHA-256 of the whole file, used to prove a refused run left the file byte for byte as it was. An
// unreadable file hashes to an empty array.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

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
    void postgresDatabaseOfAnotherEncodingIsRefused();
    void backupCopiesWhatIsStored_data();
    void backupCopiesWhatIsStored();
};

// Fails the whole test case at once when the program was not built into KV_BIN_DIR, rather than
// every test timing out on a missing binary.
void TestSetupProgram::initTestCase() {
    QVERIFY2(QFile::exists(qEnvironmentVariable("KV_BIN_DIR") + QStringLiteral("/sedran-setup")),
             "KV_BIN_DIR/sedran-setup");
}

void TestSetupProgram::sqliteFileIsCreatedOnceAndNeverTouchedAgain() {
    QTemporaryDir dir;
    const Run first = runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("Given-42"));
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    // The given password comes only through the environment and must not be echoed to standard
    // output.
    QVERIFY(!first.out.contains(QStringLiteral("Given-42")));
    Sedran::DbSettings settings;
    settings.sqliteFile = dir.filePath(QStringLiteral("vkrjxc06.db"));
    QVERIFY(QFile::exists(settings.sqliteFile));
    // No file with ".part" appended may be left beside the database once setup has ended.
    QVERIFY(!QFile::exists(settings.sqliteFile + QStringLiteral(".part")));
    QVERIFY(Platform::verifyPassword(QStringLiteral("Given-42"), storedAdminPassword(settings)));
    QCOMPARE(warehouses(settings), QStringList{QStringLiteral("01 主仓")});

    // Hashed before the second run, so that run is shown to leave the existing file and its stored
    // password alone.
    const QByteArray before = fileHash(settings.sqliteFile);
    const Run second = runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("Other-1"));
    QVERIFY(second.exitCode != 0);
    QVERIFY2(second.err.contains(QStringLiteral("已存在")), qPrintable(second.err));
    QCOMPARE(fileHash(settings.sqliteFile), before);
    QVERIFY(Platform::verifyPassword(QStringLiteral("Given-42"), storedAdminPassword(settings)));
}

void TestSetupProgram::generatedPasswordIsShownAndWorks() {
    QTemporaryDir dir;
    // A null password leaves KV_ADMIN_PASSWORD unset, so the program makes one itself and prints
    // it after "first password:".
    const Run run = runSetup({QStringLiteral("--sqlite"), dir.path()}, QString());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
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
    // Three levels below the temporary folder. The program must fail, and must not create the
    // folder on the way.
    const Run run = runSetup({QStringLiteral("--sqlite"), missing}, QStringLiteral("x"));
    QVERIFY(run.exitCode != 0);
    QVERIFY(!QFile::exists(missing));
}

void TestSetupProgram::commandLineWithoutTargetFails() {
    // Exit code 2 marks a command line without a target, and also one that names both targets.
    QCOMPARE(runSetup({}, QStringLiteral("x")).exitCode, 2);
    QTemporaryDir dir;
    QCOMPARE(
        runSetup({QStringLiteral("--sqlite"), dir.path(), QStringLiteral("--postgres")}, QStringLiteral("x"))
            .exitCode,
        2);
    // The conflicting command line is refused before anything is written into the folder.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vkrjxc06.db"))));
}

void TestSetupProgram::helpIsShownAndEndsWell() {
    const Run run = runSetup({QStringLiteral("--help")}, QStringLiteral("x"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("--postgres")) && run.out.contains(QStringLiteral("--check")),
             qPrintable(run.out));
    // Help goes to standard output alone. Anything on standard error fails the test.
    QVERIFY(run.err.isEmpty());
}

// --check reads Server.ini as the data server does: 0 when the database is there and made, 3 (with what
// to do, and the command that makes it) when it is not made yet: no database of that name (its name may be
// mistyped), a database made by its administrator but never set up, or one made in another encoding than
// UTF8.
void TestSetupProgram::checkSaysWhetherTheDatabaseIsReady_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("state"); // made, none, bare (no tables), or the options of a bare database
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("said"); // each piece in what it says
    // The start of the command the message suggests. The host and the rest of the command vary, so
    // only this much is compared.
    const QString command = QStringLiteral("sedran-setup --postgres --host");
    QTest::newRow("sqlite, made") << QStringLiteral("sqlite") << QStringLiteral("made") << 0 << QStringList();
    QTest::newRow("sqlite, no file") << QStringLiteral("sqlite") << QStringLiteral("none") << 3
                                     << QStringList{QStringLiteral("sedran-setup")};
    QTest::newRow("postgres, made") << QStringLiteral("postgres") << QStringLiteral("made") << 0
                                    << QStringList();
    QTest::newRow("postgres, no database")
        << QStringLiteral("postgres") << QStringLiteral("none") << 3
        << QStringList{QStringLiteral(
                           "：请检查 Server.ini [database] 的 name 是否写对；还没有建立它时，请用下面的命令"
                           "建立 / check the name in Server.ini, or make the database:\n  "),
                       command};
    QTest::newRow("postgres, made but never set up")
        << QStringLiteral("postgres") << QStringLiteral("bare") << 3
        << QStringList{QStringLiteral("中还没有本系统的数据表：请用 sedran-setup 建立：\n  "), command};
    QTest::newRow("postgres, SQL_ASCII")
        << QStringLiteral("postgres")
        << QStringLiteral("encoding 'SQL_ASCII' lc_collate 'C' lc_ctype 'C' template template0") << 3
        << QStringList{
               QStringLiteral("的编码是 SQL_ASCII，本系统需要 UTF8 编码的数据库：请数据库管理员删除它")};
}

void TestSetupProgram::checkSaysWhetherTheDatabaseIsReady() {
    QFETCH(QString, database);
    QFETCH(QString, state);
    QFETCH(int, exitCode);
    QFETCH(QStringList, said);
    QTemporaryDir dir;
    QString ini = QStringLiteral("[database]\ndriver=sqlite\n");
    // Skips the PostgreSQL rows only, after the row is read, so SQLite rows run without a server.
    if (database == QLatin1String("postgres") && !TestSupport::postgresAvailable())
        QSKIP("KV_PG_PORT is not set");
    const bool made = state == QLatin1String("made");
    QString name = randomDatabaseName();
    // Drops only a PostgreSQL database that setup made in this row. Rows of state "none" have
    // nothing to drop, and bare databases are left to their own object.
    const auto drop = qScopeGuard([&] {
        if (made && database == QLatin1String("postgres"))
            dropPostgresDatabase(name);
    });
    std::unique_ptr<TestSupport::BarePostgresDatabase> bare;
    // Any state other than "made" or "none" builds a bare database. "bare" passes null options,
    // any other text is passed on as the options, and the row then checks that database's name.
    if (state != QLatin1String("made") && state != QLatin1String("none")) {
        bare = std::make_unique<TestSupport::BarePostgresDatabase>(state == QLatin1String("bare") ? QString()
                                                                                                  : state);
        name = bare->name();
    }
    if (database == QLatin1String("postgres")) {
        const Sedran::DbSettings s = TestSupport::postgresSettings(name);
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
        // No path is written to Server.ini for SQLite, so the check is expected to find
        // vkrjxc06.db beside it in the temporary folder.
        QCOMPARE(runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("x")).exitCode, 0);
    }
    QFile file(dir.filePath(QStringLiteral("Server.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();
    // Each expected piece must be found in standard error. A failing comparison prints the
    // program's error output.
    const Run run = runSetup({QStringLiteral("--check"), file.fileName()}, QString());
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    for (const QString& piece : said)
        QVERIFY2(run.err.contains(piece), qPrintable(run.err));
    // --check must never create the SQLite file, so the file exists afterwards only in the rows
    // that made it.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vkrjxc06.db"))) || made);
}

// sedran-setup on a database made for it in another encoding than UTF8 (a cluster made under the C locale
// gives SQL_ASCII to "create database ... owner ..."): refused in Chinese with what its administrator does,
// nothing made in it.
void TestSetupProgram::postgresDatabaseOfAnotherEncodingIsRefused() {
    if (!TestSupport::postgresAvailable())
        QSKIP("KV_PG_PORT is not set");
    // Builds the database in SQL_ASCII under the C locale from template0, since only template0
    // accepts an encoding other than the template's own.
    const TestSupport::BarePostgresDatabase ascii(
        QStringLiteral("encoding 'SQL_ASCII' lc_collate 'C' lc_ctype 'C' template template0"));
    const Run run = runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), ascii.name()},
                             QStringLiteral("Pg-1"));
    QCOMPARE(run.exitCode, 1);
    // The expected message names the database twice, gives the test cluster's user as the owner,
    // and gives the commands for dropping the database and making it again in UTF8.
    const QString said =
        QStringLiteral(
            "数据库“%1”的编码是 SQL_ASCII，本系统需要 UTF8 编码的数据库：请数据库管理员删除它（drop "
            "database %1），再以 UTF8 建立（create database %1 owner %2 encoding 'UTF8' template "
            "template0），然后再运行 sedran-setup")
            .arg(ascii.name(), ascii.settings().pgUser);
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    // The refusal must leave the public schema without any table.
    QVERIFY(firstColumn(ascii.settings(), QStringLiteral("select tablename from pg_tables where schemaname = "
                                                         "'public'"))
                .isEmpty());
}

void TestSetupProgram::postgresDatabaseIsCreatedOnceAndNeverTouchedAgain() {
    if (!TestSupport::postgresAvailable())
        QSKIP("KV_PG_PORT is not set");
    const QString name = randomDatabaseName();
    // The guard drops the database when the test ends, even when a check fails midway.
    const auto drop = qScopeGuard([&] { dropPostgresDatabase(name); });
    const Run first = runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), name},
                               QStringLiteral("Pg-Admin-7"));
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const Sedran::DbSettings settings = TestSupport::postgresSettings(name);
    QVERIFY(Platform::verifyPassword(QStringLiteral("Pg-Admin-7"), storedAdminPassword(settings)));
    QCOMPARE(warehouses(settings), QStringList{QStringLiteral("01 主仓")});

    const Run second =
        runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), name}, QStringLiteral("Other-2"));
    QVERIFY(second.exitCode != 0);
    // The second run is refused naming the database, and the password stored by the first run
    // still verifies.
    QVERIFY2(second.err.contains(name), qPrintable(second.err));
    QVERIFY(Platform::verifyPassword(QStringLiteral("Pg-Admin-7"), storedAdminPassword(settings)));
}

namespace {

// The operators in a database, by name.
QStringList operatorNames(const Sedran::DbSettings& settings) {
    // Sorted by name, so lists from two databases compare in the same order.
    return firstColumn(settings, QStringLiteral("select 姓名 from chaozhuoyuan order by 姓名"));
}

// A PostgreSQL client program run against the test cluster, never asking for a password.
bool runPgTool(const QString& program, const Sedran::DbSettings& s, const QStringList& arguments) {
    // The password goes in PGPASSWORD, and --no-password makes the tool fail instead of prompting.
    // A run past 120 seconds, or one that exits non-zero, logs the tool's standard error and
    // returns false.
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), s.pgPassword);
    tool.setProcessEnvironment(env);
    tool.start(program, QStringList{QStringLiteral("--host"), s.pgHost, QStringLiteral("--port"),
                                    QString::number(s.pgPort), QStringLiteral("--username"), s.pgUser,
                                    QStringLiteral("--no-password")} +
                            arguments);
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
        qWarning("%s", tool.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

void TestSetupProgram::backupCopiesWhatIsStored_data() {
    QTest::addColumn<QString>("kind");
    // One row for each kind of database TestDatabases::kinds() gives; kinds that are not available
    // are skipped in the test.
    for (const QString& kind : TestDatabases::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// Taken while another connection is inside a transaction: the copy holds what was committed, not what is
// still open, and reads back as a database of this system. A second backup into the same file is refused.
void TestSetupProgram::backupCopiesWhatIsStored() {
    QFETCH(QString, kind);
    SKIP_UNLESS_AVAILABLE(kind);
    QTemporaryDir dir;
    const bool sqlite = kind == QLatin1String("sqlite");
    // restored receives the PostgreSQL copy read back from the backup. With SQLite neither name is
    // used.
    const QString name = randomDatabaseName(), restored = randomDatabaseName();
    const auto drop = qScopeGuard([&] {
        if (!sqlite)
            dropPostgresDatabase(name), dropPostgresDatabase(restored);
    });
    Sedran::DbSettings settings;
    QString ini = QStringLiteral("[database]\ndriver=sqlite\n");
    if (sqlite) {
        QCOMPARE(runSetup({QStringLiteral("--sqlite"), dir.path()}, QStringLiteral("x")).exitCode, 0);
        settings.sqliteFile = dir.filePath(QStringLiteral("vkrjxc06.db"));
    } else {
        QCOMPARE(runSetup({QStringLiteral("--postgres"), QStringLiteral("--name"), name}, QStringLiteral("x"))
                     .exitCode,
                 0);
        settings = TestSupport::postgresSettings(name);
        ini = QStringLiteral("[database]\ndriver=postgres\nhost=%1\nport=%2\nuser=%3\nname=%4\n")
                  .arg(settings.pgHost)
                  .arg(settings.pgPort)
                  .arg(settings.pgUser, name);
    }
    QFile file(dir.filePath(QStringLiteral("Server.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini.toUtf8());
    file.close();

    // The goods pictures, in the server's default folder beside Server.ini; a link there is left out.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pictures/饮料")));
    TestSupport::writeFile(dir.filePath(QStringLiteral("pictures/饮料/矿泉水.jpg")), "picture bytes");
    // A symbolic link to Server.ini inside the pictures folder. The backup must leave it out.
    QVERIFY(QFile::link(file.fileName(), dir.filePath(QStringLiteral("pictures/settings.jpg"))));

    // The backup's name holds a space and non-ASCII letters, so the program must pass the path
    // through unchanged.
    const QString backup = dir.filePath(QStringLiteral("备份 1.db"));
    {
        QSqlDatabase db = Sedran::openConnection(settings, QStringLiteral("setup-writer"));
        QSqlQuery q(db);
        // Committed at once, because no transaction is open yet. The second insert, made inside a
        // transaction, stays open while the backup runs.
        QVERIFY(q.exec(QStringLiteral("insert into chaozhuoyuan (姓名) values ('已提交')")));
        QVERIFY(db.transaction());
        QVERIFY(q.exec(QStringLiteral("insert into chaozhuoyuan (姓名) values ('未提交')")));
        const Run run = runSetup(
            {QStringLiteral("--backup"), file.fileName(), QStringLiteral("--to"), backup}, QString());
        // Rolled back only after the backup has ended, so the open row existed during the whole
        // run and must not reach the copy.
        QVERIFY(db.rollback());
        db.close();
        QSqlDatabase::removeDatabase(QStringLiteral("setup-writer"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The program reports the path of the backup it wrote on standard output.
        QVERIFY2(run.out.contains(backup), qPrintable(run.out));
    }
    QVERIFY(!QFile::exists(backup + QStringLiteral(".part")));
    // The copy holds the operators' password hashes: its user's alone, as are the pictures beside it.
    const QString pictures = backup + QStringLiteral(".pictures");
    // The permissions of both the backup file and the pictures folder must carry no group or other
    // bits.
    for (const QString& path : {backup, pictures})
        QVERIFY2((QFileInfo(path).permissions() & kOthers) == QFileDevice::Permissions(), qPrintable(path));
    QCOMPARE(TestSupport::readFile(pictures + QStringLiteral("/饮料/矿泉水.jpg")),
             QByteArray("picture bytes"));
    // The picture keeps its folder and its bytes in the copy, while the link is absent.
    QVERIFY(!QFileInfo::exists(pictures + QStringLiteral("/settings.jpg")));

    Sedran::DbSettings copy = settings;
    if (sqlite) {
        copy.sqliteFile = backup;
    } else {
        // The PostgreSQL backup is an archive for pg_restore. It is read into a new database, and
        // --no-owner keeps pg_restore from reassigning objects to their original roles.
        QVERIFY2(runPgTool(QStringLiteral("createdb"), settings, {restored}), "createdb");
        QVERIFY2(runPgTool(QStringLiteral("pg_restore"), settings,
                           {QStringLiteral("--no-owner"), QStringLiteral("--dbname"), restored, backup}),
                 "pg_restore");
        copy.pgDatabase = restored;
    }
    // The copy must hold the committed operator and the one setup made, and must not hold the
    // uncommitted one.
    const QStringList names = operatorNames(copy);
    QVERIFY2(names.contains(QStringLiteral("已提交")) && names.contains(QStringLiteral("管理员")),
             qPrintable(names.join(u',')));
    QVERIFY(!names.contains(QStringLiteral("未提交")));

    // A second backup to the same path exits with 1 and says the file exists, and the file keeps
    // its hash.
    const QByteArray before = fileHash(backup);
    const Run again =
        runSetup({QStringLiteral("--backup"), file.fileName(), QStringLiteral("--to"), backup}, QString());
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(again.err.contains(QStringLiteral("已存在")), qPrintable(again.err));
    QCOMPARE(fileHash(backup), before);
}

KV_TEST_CORE(TestSetupProgram)
#include "tst_setupprogram.moc"
