#pragma once
// Opening a database connection for one session, and the settings that name the database.

#include <QSqlDatabase>
#include <QString>

namespace Sedran {

struct DbSettings {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString sqliteFile = QStringLiteral("vkrjxc06.db");
    QString pgHost = QStringLiteral("127.0.0.1");
    int pgPort = 5432;
    QString pgDatabase = QStringLiteral("vkrjxc06");
    QString pgUser;
    QString pgPassword; // from the settings or KV_PG_PASSWORD, never from code
    // Where pgPassword came from, said when PostgreSQL refuses the login (never the password itself).
    enum class PasswordFrom { Settings, Environment, None };
    PasswordFrom pgPasswordFrom = PasswordFrom::Settings;

    // [database] of an INI file (driver=sqlite|postgres, file, host, port, name, user, password);
    // missing keys keep the defaults above; KV_PG_PASSWORD overrides an empty password.
    static DbSettings fromIni(const QString& iniPath);
};

// Opens a new connection under the given name, ready for the server's SQL as its database's dialect
// prepares it (on SQLite the text collation is registered on this connection only: a cloned connection
// needs openConnection too). Numeric and money values return as doubles. Returns the connection; on
// failure it is not open and lastError() says why.
QSqlDatabase openConnection(const DbSettings& settings, const QString& connectionName);

// Opening an SQLite file that is not there would create an empty database without tables; the server asks
// this first. Returns why the database is missing, or nothing when it is there (or not a file).
QString missingDatabase(const DbSettings& settings);

} // namespace Sedran
