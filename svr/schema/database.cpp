/*
 * Turns the [database] section of an INI file into DbSettings and opens connections from them. The
 * missing-file check and the opening both hand the details to the SqlDialect that the settings'
 * kind picks. That dialect configures the connection before it opens and prepares it after.
 */
#include "svr/schema/database.h"

#include "platform/settings/inifile.h"
#include "svr/schema/sqldialect.h"

namespace Sedran {

DbSettings DbSettings::fromIni(const QString& iniPath) {
    DbSettings s;
    Platform::IniFile ini(iniPath);
    ini.load(); // an unreadable file leaves the defaults
    const QString section = QStringLiteral("database");
    // Only a driver value of "postgres", in any letter case, picks PostgreSQL. Any other value, or
    // none, keeps SQLite.
    if (ini.value(section, QStringLiteral("driver"))
            .compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0)
        s.kind = Kind::Postgres;
    s.sqliteFile = ini.value(section, QStringLiteral("file"), s.sqliteFile);
    s.pgHost = ini.value(section, QStringLiteral("host"), s.pgHost);
    s.pgPort = ini.value(section, QStringLiteral("port"), QString::number(s.pgPort)).toInt();
    s.pgDatabase = ini.value(section, QStringLiteral("name"), s.pgDatabase);
    s.pgUser = ini.value(section, QStringLiteral("user"), s.pgUser);
    // No default is passed here, so a missing key reads as empty and falls through to
    // KV_PG_PASSWORD. pgPasswordFrom keeps its default, Settings, only when the file gave a
    // password.
    s.pgPassword = ini.value(section, QStringLiteral("password"));
    if (s.pgPassword.isEmpty()) {
        s.pgPassword = qEnvironmentVariable("KV_PG_PASSWORD");
        s.pgPasswordFrom = s.pgPassword.isEmpty() ? PasswordFrom::None : PasswordFrom::Environment;
    }
    return s;
}

QString missingDatabase(const DbSettings& settings) {
    return SqlDialect::of(settings.kind).missingDatabase(settings);
}

QSqlDatabase openConnection(const DbSettings& settings, const QString& connectionName) {
    const SqlDialect& dialect = SqlDialect::of(settings.kind);
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driverName(), connectionName);
    // Money and numeric results arrive as numbers, not as decimal strings.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    dialect.configure(db, settings);
    // A connection that opens but cannot be prepared is closed, so callers need only test whether
    // it is open. One that never opened is returned as it is.
    if (db.open() && !dialect.prepareConnection(db))
        db.close();
    return db;
}

} // namespace Sedran
