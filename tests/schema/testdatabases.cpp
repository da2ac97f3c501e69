/*
 * Builds the databases TestDatabases hands out: db() opens and installs one database per kind
 * under a named Qt connection that later calls reuse. For PostgreSQL it first creates a randomly
 * named database through a short-lived connection to the cluster's postgres database, and the
 * destructor closes every connection it opened, then drops that database. A failure to reach the
 * cluster, create, open or install ends the test program with qFatal.
 */
#include "testdatabases.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/install.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

QString randomDatabaseName() {
    // A 64-bit random number written in base 36 after kvtest_, giving only lowercase letters and
    // digits, so the name goes into the SQL unquoted.
    return QStringLiteral("kvtest_%1").arg(QRandomGenerator::system()->generate64(), 0, 36);
}

namespace {

void onMaintenanceConnection(const std::function<void(QSqlQuery&)>& fn) {
    // A fresh UUID name for each maintenance connection, so it never clashes with the test-<kind>
    // connections.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db =
            Sedran::openConnection(TestSupport::postgresSettings(QStringLiteral("postgres")), name);
        // Without the maintenance database no test database can be made or dropped, so the whole
        // program stops.
        if (!db.isOpen())
            qFatal("cannot reach PostgreSQL: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        fn(q);
    }
    // Removed after the inner block, once db and q are destroyed, so no copy of the connection is
    // still in use.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

void dropPostgresDatabase(const QString& name) {
    onMaintenanceConnection(
        [&](QSqlQuery& q) { q.exec(QStringLiteral("drop database if exists %1 with (force)").arg(name)); });
}

QSqlDatabase TestDatabases::db(const QString& kind) {
    const QString connection = QStringLiteral("test-") + kind;
    // A second call for the same kind returns the connection already made, without installing
    // again.
    if (QSqlDatabase::contains(connection))
        return QSqlDatabase::database(connection);
    Sedran::DbSettings settings;
    if (kind == QLatin1String("postgres")) {
        if (!TestSupport::postgresAvailable())
            return {};
        // Kept before the database is created so the destructor drops it; one object holds one
        // PostgreSQL database.
        m_pgDatabase = randomDatabaseName();
        onMaintenanceConnection([&](QSqlQuery& q) {
            if (!q.exec(QStringLiteral("create database %1 template template0 encoding 'UTF8'")
                            .arg(m_pgDatabase)))
                qFatal("cannot create a test database: %s", qPrintable(q.lastError().text()));
        });
        settings = TestSupport::postgresSettings(m_pgDatabase);
    } else {
        settings.sqliteFile = m_dir.filePath(QStringLiteral("vkrjxc06.db"));
    }
    QSqlDatabase db = Sedran::openConnection(settings, connection);
    // Recorded before the open check, so the destructor also removes a connection that never
    // opened.
    m_connections << connection;
    if (!db.isOpen())
        qFatal("cannot open the %s test database: %s", qPrintable(kind), qPrintable(db.lastError().text()));
    try {
        // Installs the schema with the class's admin password; a DataError from installing ends
        // the program.
        Sedran::installDatabase(db, QString::fromLatin1(adminPassword));
    } catch (const Platform::DataError& e) {
        qFatal("installing the %s test database failed: %s", qPrintable(kind), qPrintable(e.message()));
    }
    return db;
}

TestDatabases::~TestDatabases() {
    for (const QString& c : std::as_const(m_connections)) {
        QSqlDatabase::database(c, false).close();
        QSqlDatabase::removeDatabase(c);
    }
    if (!m_pgDatabase.isEmpty())
        dropPostgresDatabase(m_pgDatabase);
}
