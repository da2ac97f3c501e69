#include "svr/schema/database.h"

#include "platform/settings/inifile.h"

#include "svr/schema/postgresdialect.h"
#include "svr/schema/textorder.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace Sedran {

namespace {

int collate(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return TextOrder::compareUtf8(QByteArrayView(static_cast<const char*>(a), lengthA),
                                  QByteArrayView(static_cast<const char*>(b), lengthB));
}

bool run(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    return q.exec(sql);
}

bool prepareSqlite(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    auto* sqlite = *static_cast<sqlite3* const*>(handle.constData());
    if (!sqlite || sqlite3_create_collation(sqlite, TextOrder::collationName, SQLITE_UTF8, nullptr,
                                            collate) != SQLITE_OK)
        return false;
    // WAL lets readers go on while one session writes; the timeout queues writers instead of failing. The
    // statement journals of the clean-up triggers stay in memory: as temporary files they cost milliseconds a
    // row.
    return run(db, QStringLiteral("pragma busy_timeout = 5000")) &&
           run(db, QStringLiteral("pragma journal_mode = wal")) &&
           run(db, QStringLiteral("pragma synchronous = normal")) &&
           run(db, QStringLiteral("pragma temp_store = memory"));
}

// SQLite counts its memory under one process-wide mutex by default: with eight sessions reading at once
// they queue on it for every text they convert. Only possible before SQLite starts, so the first
// connection does it.
void configureSqliteOnce() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(configured);
}

} // namespace

DbSettings DbSettings::fromIni(const QString& iniPath) {
    DbSettings s;
    Platform::IniFile ini(iniPath);
    ini.load(); // an unreadable file leaves the defaults
    const QString section = QStringLiteral("database");
    if (ini.value(section, QStringLiteral("driver"))
            .compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0)
        s.kind = Kind::Postgres;
    s.sqliteFile = ini.value(section, QStringLiteral("file"), s.sqliteFile);
    s.pgHost = ini.value(section, QStringLiteral("host"), s.pgHost);
    s.pgPort = ini.value(section, QStringLiteral("port"), QString::number(s.pgPort)).toInt();
    s.pgDatabase = ini.value(section, QStringLiteral("name"), s.pgDatabase);
    s.pgUser = ini.value(section, QStringLiteral("user"), s.pgUser);
    s.pgPassword = ini.value(section, QStringLiteral("password"), qEnvironmentVariable("KV_PG_PASSWORD"));
    return s;
}

QString missingDatabase(const DbSettings& settings) {
    if (settings.kind != DbSettings::Kind::Sqlite || QFileInfo::exists(settings.sqliteFile))
        return QString();
    return QStringLiteral("数据库文件“%1”不存在，请先用 sedran-setup 建立数据库").arg(settings.sqliteFile);
}

QSqlDatabase openConnection(const DbSettings& settings, const QString& connectionName) {
    const bool sqlite = settings.kind == DbSettings::Kind::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                                connectionName);
    // Money and numeric results arrive as numbers, not as decimal strings.
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (sqlite) {
        configureSqliteOnce();
        db.setDatabaseName(settings.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setHostName(settings.pgHost);
        db.setPort(settings.pgPort);
        db.setDatabaseName(settings.pgDatabase);
        db.setUserName(settings.pgUser);
        db.setPassword(settings.pgPassword);
    }
    if (!db.open())
        return db;
    const bool ready =
        sqlite ? prepareSqlite(db)
               : run(db, QStringLiteral("set search_path = %1").arg(PostgresDialect::searchPath()));
    if (!ready)
        db.close();
    return db;
}

} // namespace Sedran
