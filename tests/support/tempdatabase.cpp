/*
 * Makes test databases with the schema installed: an SQLite file in a temporary folder, or a
 * PostgreSQL database created on the test cluster through onCluster and dropped by the destructor.
 * BarePostgresDatabase makes one without the schema, and DatabasePerKind keeps one per kind,
 * created on first use. One atomic counter keeps connection and database names apart within the
 * process, and the process id keeps them apart from other test processes.
 */
#include "tests/support/tempdatabase.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/install.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Lets the kind enum serve as the type of a QTest data column in addDatabaseRows.
Q_DECLARE_METATYPE(Sedran::DbSettings::Kind)

namespace TestSupport {

namespace {

// Fetched atomically by every name made here, so no two calls get the same number.
QAtomicInt counter;

// Runs statements on the cluster's maintenance database.
void onCluster(const QString& sql) {
    const QString name = QStringLiteral("kv_test_admin_%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        const Sedran::DbSettings s = postgresSettings(QStringLiteral("postgres"));
        db.setHostName(s.pgHost);
        db.setPort(s.pgPort);
        db.setUserName(s.pgUser);
        db.setPassword(s.pgPassword);
        db.setDatabaseName(s.pgDatabase);
        // Failures throw DataError, so a creation fails at once instead of going on without a
        // database.
        if (!db.open())
            throw Platform::DataError(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw Platform::DataError(q.lastError().text());
    }
    // Called after the block has ended the QSqlDatabase handle that used this name.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void addDatabaseRows() {
    QTest::addColumn<Sedran::DbSettings::Kind>("kind");
    QTest::newRow("sqlite") << Sedran::DbSettings::Kind::Sqlite;
    // The postgres row appears only when the environment names a cluster; otherwise data-driven
    // tests run on SQLite alone.
    if (postgresAvailable())
        QTest::newRow("postgres") << Sedran::DbSettings::Kind::Postgres;
}

std::unique_ptr<TempDatabase> TempDatabase::create(Sedran::DbSettings::Kind kind) {
    std::unique_ptr<TempDatabase> t(new TempDatabase);
    if (kind == Sedran::DbSettings::Kind::Sqlite) {
        t->m_dir = std::make_unique<QTemporaryDir>();
        t->m_settings.kind = kind;
        t->m_settings.sqliteFile = t->m_dir->filePath(QStringLiteral("vkrjxc06.db"));
    } else {
        // For example, process id 4120 and counter 7 give kvtest_4120_7.
        const QString name = QStringLiteral("kvtest_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(counter.fetchAndAddRelaxed(1));
        // template0 lets the new database take UTF8 whatever encoding template1 carries.
        onCluster(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
        t->m_settings = postgresSettings(name);
    }
    const QString connection = QStringLiteral("kv_test_install_%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = Sedran::openConnection(t->m_settings, connection);
        if (!db.isOpen())
            throw Platform::DataError(db.lastError().text());
        Sedran::installDatabase(db, kAdminPassword);
    }
    QSqlDatabase::removeDatabase(connection);
    return t;
}

TempDatabase::~TempDatabase() {
    // An SQLite database goes with m_dir, so only PostgreSQL needs dropping; errors become
    // warnings because a destructor must not throw.
    if (m_settings.kind == Sedran::DbSettings::Kind::Postgres) {
        try {
            // WITH (FORCE) ends any sessions still connected, which would otherwise make the drop
            // fail.
            onCluster(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.pgDatabase));
        } catch (const Platform::DataError& e) {
            qWarning("could not drop the test database: %s", qPrintable(e.message()));
        }
    }
}

BarePostgresDatabase::BarePostgresDatabase(const QString& options)
    : m_name(QStringLiteral("kvbare_%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1))) {
    onCluster(QStringLiteral("CREATE DATABASE %1 %2").arg(m_name, options));
}

BarePostgresDatabase::~BarePostgresDatabase() {
    try {
        onCluster(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (const Platform::DataError& e) {
        qWarning("could not drop the test database: %s", qPrintable(e.message()));
    }
}

QSqlDatabase TempDatabase::connect(const QString& connectionName) const {
    return Sedran::openConnection(m_settings, connectionName);
}

TempDatabase& DatabasePerKind::of(Sedran::DbSettings::Kind kind) {
    // operator[] inserts a null pointer on the first lookup of a kind; if create throws, it stays
    // null and the next call tries again.
    std::unique_ptr<TempDatabase>& db = m_databases[kind];
    if (!db)
        db = TempDatabase::create(kind);
    return *db;
}

} // namespace TestSupport
