#pragma once
// The database kind as a test's data column ("kind", see addDatabaseRows), declared once for all the tests
// of a folder that use it.

#include "svr/schema/database.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Sedran::DbSettings::Kind)

namespace TestSupport {

// The database of this run of a test that CTest runs on each database (kv_test_postgres_rerun): its _pg
// run sets KV_TEST_DATABASE=postgres and works on the PostgreSQL cluster, the other on SQLite.
inline Sedran::DbSettings::Kind rerunKind() {
    return qEnvironmentVariable("KV_TEST_DATABASE") == QLatin1String("postgres")
               ? Sedran::DbSettings::Kind::Postgres
               : Sedran::DbSettings::Kind::Sqlite;
}

} // namespace TestSupport
