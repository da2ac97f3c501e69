#pragma once
// Why the database that the settings name could not be reached, or cannot serve once reached, found out
// after the fact, and what a shop changes about it. The driver's own words (often English, sometimes
// localised) tell a person little; the programs log them beside these.

#include "svr/schema/database.h"

namespace Sedran {

enum class ConnectionFault {
    Unreachable,  // nothing answers at the host and port
    LoginRefused, // the server refuses the user with that password
    NoDatabase,   // the login is good, but there is no database of that name
    NoAccess,     // the database is there, but the user may not connect to it
    ServerFull,   // every connection the server takes is in use (max_connections, those kept for superusers)
    UserFull,     // the user has as many connections as its role allows (CONNECTION LIMIT)
    DatabaseFull, // the database has as many connections as it allows (CONNECTION LIMIT)
    Unanswered,   // the server took the connection but did not finish the login in time (busy or stopped)
    Unknown,
};

// The fault that the driver's words of a failed connection name, where they name one that asking again
// could not tell (no connection free, or no answer in time: the login itself was never checked); Unknown
// otherwise. PostgreSQL
// says it in English or, on a server that speaks it, in Chinese.
ConnectionFault faultNamedBy(const QString& driverText);

// Asks the database server again, as the failed connection did, to tell the faults apart; only for a
// connection that has just failed (it may take a few seconds when the host does not answer). The
// failure's own words (`driverText`) are looked at first.
ConnectionFault diagnoseConnection(const DbSettings& settings, const QString& driverText = QString());

// Where the person who reads the advice sets the database: the programs' Server.ini [database], or the
// options and environment of sedran-setup.
enum class SettingsPlace { ServerIni, SetupCommandLine };

// What to change for that fault, in one sentence: the setting by its name, and for a refused login where
// the password came from (Server.ini, KV_PG_PASSWORD or nowhere), never the password itself.
QString connectionAdvice(ConnectionFault fault, const DbSettings& settings,
                         SettingsPlace place = SettingsPlace::ServerIni);

// The command that sets the database up (`setupProgram` as the reader runs it), and where its password
// goes.
QString setupCommand(const DbSettings& settings, const QString& setupProgram);

// Why an open database cannot serve the programs, with what to do: it holds none of the system's tables
// (made, never set up: sedran-setup sets it up), or, on PostgreSQL, it was made in an encoding other than
// UTF8, in which the system's Chinese text cannot be kept. Empty for a database that is set up.
QString unsetDatabaseAdvice(QSqlDatabase& db, const QString& setupProgram = QStringLiteral("sedran-setup"));

// On PostgreSQL, a database whose encoding is not UTF8: what its administrator does (make it anew in
// UTF8); empty otherwise.
QString encodingAdvice(QSqlDatabase& db);

// The answer to a request when the database went away under the session.
QString connectionLostMessage();

} // namespace Sedran
