// The database settings read from an INI file, connections that cannot open, and a driver the server
// does not run on.

#include "platform/dataset/dataerror.h"
#include "svr/schema/database.h"
#include "svr/schema/sqldialect.h"
#include "tests/runner/testentry.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

class TestDbSettings : public QObject {
    Q_OBJECT

private slots:
    void missingKeysKeepDefaults();
    void postgresSection();
    void passwordFromEnvironmentOnlyWhenIniHasNone_data();
    void passwordFromEnvironmentOnlyWhenIniHasNone();
    void unreachablePostgresGivesClosedConnection();
    void aDriverOfNoSupportedDatabaseIsNamed();
};

namespace {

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
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none in file") << QByteArray("[database]\ndriver=postgres\n")
                                  << QStringLiteral("from-env");
    QTest::newRow("empty in file") << QByteArray("[database]\ndriver=postgres\npassword=\n")
                                   << QStringLiteral("from-env");
    QTest::newRow("set in file") << QByteArray("[database]\ndriver=postgres\npassword=file\n")
                                 << QStringLiteral("file");
}

void TestDbSettings::passwordFromEnvironmentOnlyWhenIniHasNone() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("KV_PG_PASSWORD");
    qputenv("KV_PG_PASSWORD", "from-env");
    const Sedran::DbSettings s = Sedran::DbSettings::fromIni(writeIni(dir, ini));
    qputenv("KV_PG_PASSWORD", saved);
    QCOMPARE(s.pgPassword, expected);
}

void TestDbSettings::unreachablePostgresGivesClosedConnection() {
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgHost = QStringLiteral("127.0.0.1");
    s.pgPort = 1; // nothing listens there
    s.pgUser = QStringLiteral("nobody");
    {
        const QSqlDatabase db = Sedran::openConnection(s, QStringLiteral("unreachable"));
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastError().text().isEmpty());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("unreachable"));
}

void TestDbSettings::aDriverOfNoSupportedDatabaseIsNamed() {
    {
        const QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("other"));
        try {
            Sedran::SqlDialect::of(db);
            QFAIL("a dialect for another driver");
        } catch (const Platform::DataError& e) {
            QCOMPARE(e.message(), QStringLiteral("数据库类型不受支持: QMYSQL"));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

KV_TEST_CORE(TestDbSettings)
#include "tst_dbsettings.moc"
