#pragma once
// Why the database that the settings name could not be reached, found out after a failed connection, and
// what a shop changes about it. The driver's own words (often English, sometimes localised) tell a person
// little; the programs log them beside these.

#include "svr/schema/database.h"

namespace Sedran {

enum class ConnectionFault {
    Unreachable,  // nothing answers at the host and port
    LoginRefused, // the server refuses the user with that password
    NoDatabase,   // the login is good, but there is no database of that name
    NoAccess,     // the database is there, but the user may not connect to it
    Unknown,
};

// Asks the database server again, as the failed connection did, to tell the faults apart; only for a
// connection that has just failed (it may take a few seconds when the host does not answer).
ConnectionFault diagnoseConnection(const DbSettings& settings);

// Where the person who reads the advice sets the database: the programs' Server.ini [database], or the
// options and environment of sedran-setup.
enum class SettingsPlace { ServerIni, SetupCommandLine };

// What to change for that fault, in one sentence.
QString connectionAdvice(ConnectionFault fault, const DbSettings& settings,
                         SettingsPlace place = SettingsPlace::ServerIni);

// The answer to a request when the database went away under the session.
QString connectionLostMessage();

} // namespace Sedran
