#pragma once
// A fresh, installed database of each kind for one test class: an SQLite file in a temporary folder and,
// when the test cluster is named (tests/support/testcluster.h), a PostgreSQL database with a random name that
// is dropped at the end.

#include "svr/schema/database.h"
#include "tests/support/testcluster.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

class TestDatabases {
public:
    static constexpr char adminPassword[] = "Start-123";

    ~TestDatabases();

    static QStringList kinds() { return {QStringLiteral("sqlite"), QStringLiteral("postgres")}; }

    // Installed on first use; an invalid QSqlDatabase for "postgres" without a cluster.
    QSqlDatabase db(const QString& kind);

private:
    QTemporaryDir m_dir;
    QStringList m_connections;
    QString m_pgDatabase;
};

// Drops a PostgreSQL database made by a test, even while connections to it are open.
void dropPostgresDatabase(const QString& name);
QString randomDatabaseName();

// Skips a PostgreSQL case when no cluster is named.
#define SKIP_UNLESS_AVAILABLE(kind)                                                                          \
    if ((kind) == QLatin1String("postgres") && !TestSupport::postgresAvailable())                            \
    QSKIP("KV_PG_PORT is not set")
