// sedran-setup as a shop runs it on its own PostgreSQL server: as an ordinary role with a password over
// TCP, which may lack the right to create databases, and for which an administrator may have made an
// empty database. What it cannot make it says in words that name the right to ask for, with a non-zero
// exit, and never "数据库已建立"; what it can, it makes. A cluster of the test's own lets the test make
// such roles.

#include "platform/security/passwordhash.h"
#include "svr/schema/database.h"
#include "tests/runner/testentry.h"
#include "tests/support/owncluster.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

const QString kClerk = u"kvclerk"_s;
const QString kClerkPassword = u"Clerk-pw-5"_s;
const QString kCreated = u"数据库已建立"_s;

struct SetupRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a query on a connection of its own; the first column of each row.
QStringList shopColumn(const Sedran::DbSettings& settings, const QString& sql) {
    QStringList values;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = Sedran::openConnection(settings, name);
        QSqlQuery q(db);
        if (q.exec(sql))
            while (q.next())
                values << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

} // namespace

class TestSetupAsShop : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::OwnCluster> cluster;

    Sedran::DbSettings asClerk(const QString& database) const {
        Sedran::DbSettings s = cluster->settings(database);
        s.pgUser = kClerk;
        s.pgPassword = kClerkPassword;
        return s;
    }
    SetupRun setup(const QStringList& arguments, const QString& password = kClerkPassword) const {
        const Sedran::DbSettings s = asClerk(QString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"KV_PG_HOST"_s, s.pgHost);
        env.insert(u"KV_PG_PORT"_s, QString::number(s.pgPort));
        env.insert(u"KV_PG_USER"_s, kClerk);
        env.insert(u"KV_PG_PASSWORD"_s, password);
        env.insert(u"KV_ADMIN_PASSWORD"_s, u"Shop-Admin-1"_s);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(qEnvironmentVariable("KV_BIN_DIR") + u"/sedran-setup"_s, arguments);
        if (!p.waitForFinished(120000))
            return {};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QStringList databases() const {
        return shopColumn(cluster->settings(u"postgres"_s), u"select datname from pg_database"_s);
    }
    QStringList tablesOf(const QString& database) const {
        return shopColumn(cluster->settings(database),
                          u"select tablename from pg_tables where schemaname not in ('pg_catalog', "
                          "'information_schema')"_s);
    }

private slots:
    void initTestCase() {
        KV_START_OWN_CLUSTER(cluster);
        // A role as a shop's administrator makes it: it may log in, nothing more.
        QVERIFY2(cluster->asSuperuser(u"create role %1 login password '%2'"_s.arg(kClerk, kClerkPassword)),
                 qPrintable(cluster->error()));
    }
    void cleanupTestCase() { cluster.reset(); }

    void withoutTheRightToCreateNothingIsMadeAndTheRightIsNamed() {
        const SetupRun run = setup({u"--postgres"_s, u"--name"_s, u"shop_a"_s});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"无权建立数据库"_s) && run.err.contains(u"CREATEDB"_s),
                 qPrintable(run.err));
        QVERIFY(!run.out.contains(kCreated));
        QVERIFY(!databases().contains(u"shop_a"_s));
    }

    // The shop's administrator made an empty database for the role: setup fills it, the programs' check
    // finds it ready, and the administrator's password is the one given.
    void anEmptyDatabaseTheRoleOwnsIsMade() {
        QVERIFY2(cluster->asSuperuser(u"create database shop_b owner %1"_s.arg(kClerk)),
                 qPrintable(cluster->error()));
        const SetupRun run = setup({u"--postgres"_s, u"--name"_s, u"shop_b"_s});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(kCreated));
        QVERIFY(tablesOf(u"shop_b"_s).contains(u"kuchun"_s));
        const QStringList stored = shopColumn(asClerk(u"shop_b"_s), u"select Pass from chaozhuoyuan"_s);
        QCOMPARE(stored.size(), 1);
        QVERIFY(Platform::verifyPassword(u"Shop-Admin-1"_s, stored.first()));

        QTemporaryDir dir;
        QFile ini(dir.filePath(u"Server.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(
            u"[database]\ndriver=postgres\nhost=%1\nport=%2\nname=shop_b\nuser=%3\n"_s.arg(asClerk({}).pgHost)
                .arg(asClerk({}).pgPort)
                .arg(kClerk)
                .toUtf8());
        ini.close();
        const SetupRun check = setup({u"--check"_s, ini.fileName()});
        QVERIFY2(check.exitCode == 0, qPrintable(check.err));
    }

    // A database the role does not own, or may not connect to: refused with what to ask for, nothing made.
    void aDatabaseOfAnotherIsRefusedWithWhatToAskFor_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("said");
        QTest::newRow("owned by another")
            << u"shop_c"_s << u"create database shop_c"_s << u"须是数据库“shop_c”的所有者"_s;
        QTest::newRow("no right to connect")
            << u"shop_d"_s << u"create database shop_d; revoke connect on database shop_d from public"_s
            << u"无权连接数据库“shop_d”"_s;
    }
    void aDatabaseOfAnotherIsRefusedWithWhatToAskFor() {
        QFETCH(QString, database);
        QFETCH(QString, made);
        QFETCH(QString, said);
        for (const QString& statement : made.split(u"; "_s))
            QVERIFY2(cluster->asSuperuser(statement), qPrintable(cluster->error()));
        const SetupRun run = setup({u"--postgres"_s, u"--name"_s, database});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        QVERIFY(!run.out.contains(kCreated));
        QVERIFY(tablesOf(database).isEmpty());
    }

    void aRefusedLoginIsSaid() {
        const SetupRun run = setup({u"--postgres"_s, u"--name"_s, u"shop_e"_s}, u"not-it"_s);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"PostgreSQL 拒绝了用户“kvclerk”的登录"_s), qPrintable(run.err));
        QVERIFY(!databases().contains(u"shop_e"_s));
    }
};

KV_TEST_CORE(TestSetupAsShop)
#include "tst_setupasshop.moc"
