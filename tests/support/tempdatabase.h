#pragma once
// A throw-away database made with the schema and its seed rows: a SQLite file in a temporary folder,
// or a new database on the PostgreSQL test cluster that ./test.sh starts (KV_PG_HOST, KV_PG_PORT,
// KV_PG_USER). It is removed again when the object goes.

#include "svr/schema/database.h"
#include "tests/support/testcluster.h"

#include <QTemporaryDir>
#include <map>
#include <memory>

namespace TestSupport {

// The seed operator's password in every test database.
inline const QString kAdminPassword = QStringLiteral("test-admin");

// The database column of a test that runs on each database (call it in initTestCase_data): "kind",
// with the row "sqlite" and, when a cluster is named, "postgres".
void addDatabaseRows();

class TempDatabase {
public:
    // Throws Platform::DataError when the database cannot be made.
    static std::unique_ptr<TempDatabase> create(Sedran::DbSettings::Kind kind);
    ~TempDatabase();

    const Sedran::DbSettings& settings() const { return m_settings; }
    // A connection of the test's own, under a name unique to the caller.
    QSqlDatabase connect(const QString& connectionName) const;

private:
    TempDatabase() = default;
    Sedran::DbSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A database of the PostgreSQL test cluster made as a shop's administrator makes one ("create database
// NAME " + `options`, such as an encoding), without the system's tables; dropped with the object, also
// while a data server is connected to it.
class BarePostgresDatabase {
public:
    // Throws Platform::DataError when it cannot be made.
    explicit BarePostgresDatabase(const QString& options = QString());
    ~BarePostgresDatabase();
    BarePostgresDatabase(const BarePostgresDatabase&) = delete;
    BarePostgresDatabase& operator=(const BarePostgresDatabase&) = delete;

    const QString& name() const { return m_name; }
    Sedran::DbSettings settings() const { return postgresSettings(m_name); }

private:
    QString m_name;
};

// The databases of a test class that runs on each kind: one is made when a test of its kind first asks,
// and serves the class's later tests of that kind.
class DatabasePerKind {
public:
    TempDatabase& of(Sedran::DbSettings::Kind kind);
    void clear() { m_databases.clear(); }

private:
    std::map<Sedran::DbSettings::Kind, std::unique_ptr<TempDatabase>> m_databases;
};

} // namespace TestSupport
