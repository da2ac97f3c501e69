#pragma once
// Sedran's "Server.ini" in the working directory: [server] ip, user, idle_transaction_timeout,
// statement_timeout and max_sessions, [database] (see DbSettings), and [pictures] root, the folder that
// picture transfers are confined to.

#include "svr/module/sessionhost.h"
#include "svr/schema/database.h"

#include <QString>

namespace Sedran {

struct ServerSettings {
    QString ip;
    QString user;
    DbSettings db;
    QString pictureRoot; // absolute
    // [server] idle_transaction_timeout, in whole seconds from 1 to 3600: how long a client's transaction
    // may wait for the client's next request before the server rolls it back.
    int idleTransactionLimitMs = kIdleTransactionLimitMs;
    // [server] statement_timeout, in whole seconds from 0 (no limit) to a day: how long one request may run
    // before the server stops it (a query that would never end gives its processor back).
    int statementTimeLimitMs = kStatementTimeLimitMs;
    static constexpr int kMaxStatementTimeoutSeconds = 86400;
    // [server] max_sessions: how many client connections the server serves at once (0: as many as its
    // limit of open files leaves room for, sessionlimit.h).
    int maxSessions = 0;

    static QString defaultFile() { return QStringLiteral("Server.ini"); }
    static ServerSettings load(const QString& iniPath = defaultFile());
};

} // namespace Sedran
