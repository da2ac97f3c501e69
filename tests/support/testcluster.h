#pragma once
// The PostgreSQL test cluster that ./test.sh starts: scripts/pgcluster.sh prints the variables read here
// (KV_PG_HOST, KV_PG_PORT, KV_PG_USER). Inline, so that fixtures below the server's session layer use it
// without linking test_support.

#include "svr/schema/database.h"

namespace TestSupport {

// True when the environment names a PostgreSQL cluster to test against.
inline bool postgresAvailable() {
    return qEnvironmentVariableIntValue("KV_PG_PORT") > 0;
}

// The settings of the database of that name on the cluster.
inline Sedran::DbSettings postgresSettings(const QString& database) {
    Sedran::DbSettings s;
    s.kind = Sedran::DbSettings::Kind::Postgres;
    s.pgHost = qEnvironmentVariable("KV_PG_HOST", QStringLiteral("127.0.0.1"));
    s.pgPort = qEnvironmentVariableIntValue("KV_PG_PORT");
    s.pgUser = qEnvironmentVariable("KV_PG_USER", QStringLiteral("postgres"));
    s.pgPassword = qEnvironmentVariable("KV_PG_PASSWORD");
    s.pgDatabase = database;
    return s;
}

} // namespace TestSupport
