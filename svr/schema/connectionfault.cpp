/*
 * Turns a failed or unprepared connection into Chinese advice. faultNamedBy reads the faults that
 * the driver text names, and diagnoseConnection falls back on the dialect's own diagnosis.
 * connectionAdvice says what to change, naming the settings as the reader's place holds them:
 * Server.ini, or command-line options and KV_PG_ environment variables. unsetDatabaseAdvice covers
 * a connection that opened onto a database without the system's tables.
 */
#include "svr/schema/connectionfault.h"

#include "svr/schema/sqldialect.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

namespace Sedran {

ConnectionFault faultNamedBy(const QString& driverText) {
    // A case-insensitive substring test, with each fault listed in both English and Chinese
    // wording.
    const auto says = [&](std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) {
            return driverText.contains(QString::fromUtf8(w), Qt::CaseInsensitive);
        });
    };
    // The checks run in order and the first match wins. A text carrying both the role and the
    // database wording counts as UserFull.
    if (says({"too many clients already", "remaining connection slots are reserved", "已经有太多的客户",
              "已保留的连接位置"}))
        return ConnectionFault::ServerFull;
    if (says({"too many connections for role", "由角色"}))
        return ConnectionFault::UserFull;
    if (says({"too many connections for database", "的连接太多了"}))
        return ConnectionFault::DatabaseFull;
    // libpq's own words when the login did not finish within the connection's time limit; asking again
    // would wait as long, and then take the silence for a refused login.
    if (says({"timeout expired", "超时满"}))
        return ConnectionFault::Unanswered;
    return ConnectionFault::Unknown;
}

ConnectionFault diagnoseConnection(const DbSettings& settings, const QString& driverText) {
    // A fault the driver text names wins over the dialect's diagnosis from the settings.
    if (const ConnectionFault named = faultNamedBy(driverText); named != ConnectionFault::Unknown)
        return named;
    return SqlDialect::of(settings.kind).diagnose(settings);
}

namespace {

// The settings of these names (host, port, user, password, name) as the reader knows them.
QString settingsNamed(SettingsPlace place, const QStringList& keys) {
    // For the programs, one phrase names the keys in Server.ini. Otherwise each key becomes an
    // option with its variable, e.g. "--host（或 KV_PG_HOST）", and the password only ever names
    // KV_PG_PASSWORD.
    if (place == SettingsPlace::ServerIni)
        return QStringLiteral("Server.ini [database] 的 ") + keys.join(QStringLiteral("、"));
    QStringList named;
    for (const QString& key : keys)
        named << (key == QLatin1String("password")
                      ? QStringLiteral("环境变量 KV_PG_PASSWORD")
                      : QStringLiteral("--%1（或 KV_PG_%2）").arg(key, key.toUpper()));
    return named.join(QStringLiteral("、"));
}

// A refused login: where the password came from, for the programs (Server.ini first, KV_PG_PASSWORD when
// it names none) and for sedran-setup (KV_PG_PASSWORD only), and what to change.
QString refusedLoginAdvice(const DbSettings& s, SettingsPlace place) {
    const QString refused = QStringLiteral("PostgreSQL 拒绝了用户“%1”的登录").arg(s.pgUser);
    using From = DbSettings::PasswordFrom;
    // Here sedran-setup takes the password only from KV_PG_PASSWORD, so only None or environment
    // are told apart.
    if (place == SettingsPlace::SetupCommandLine)
        return s.pgPasswordFrom == From::None
                   ? refused +
                         QStringLiteral("（没有给出密码：环境变量 KV_PG_PASSWORD 没有设置）：请在环境变量 "
                                        "KV_PG_PASSWORD 中给出它的密码，或改正 %1")
                             .arg(settingsNamed(place, {QStringLiteral("user")}))
                   : refused +
                         QStringLiteral("（所用的密码取自环境变量 KV_PG_PASSWORD）：请改正 %1")
                             .arg(settingsNamed(place, {QStringLiteral("user"), QStringLiteral("password")}));
    // For the programs, Server.ini's password comes first and the environment only when it names
    // none.
    switch (s.pgPasswordFrom) {
    case From::Settings:
        return refused +
               QStringLiteral("（所用的密码取自 Server.ini [database] 的 password；写了它，环境变量 "
                              "KV_PG_PASSWORD 就不用）：请改正 Server.ini [database] 的 user、password");
    case From::Environment:
        return refused +
               QStringLiteral("（所用的密码取自环境变量 KV_PG_PASSWORD，因为 Server.ini [database] "
                              "没有写 password）：请改正 KV_PG_PASSWORD 或 Server.ini [database] 的 "
                              "user，或在 Server.ini [database] 的 password 写上它的密码");
    case From::None:
        break;
    }
    // Reached for From::None.
    return refused +
           QStringLiteral("（没有给出密码：Server.ini [database] 没有写 password，环境变量 "
                          "KV_PG_PASSWORD 也没有设置）：请在其中之一给出它的密码，或改正 Server.ini "
                          "[database] 的 user");
}

// The connection's own settings, as far as the advice about it names them.
DbSettings settingsOf(const QSqlDatabase& db) {
    DbSettings s;
    // Any driver other than QSQLITE is treated as PostgreSQL.
    s.kind =
        db.driverName() == QLatin1String("QSQLITE") ? DbSettings::Kind::Sqlite : DbSettings::Kind::Postgres;
    // The database name fills both the SQLite file and the PostgreSQL database, and each advice
    // reads the one of its own kind.
    s.sqliteFile = db.databaseName();
    s.pgHost = db.hostName();
    s.pgPort = db.port();
    s.pgDatabase = db.databaseName();
    s.pgUser = db.userName();
    return s;
}

bool holdsSystemTables(const QSqlDatabase& db) {
    // PostgreSQL names the tables of a schema other than public as "schema.table".
    const QStringList tables = db.tables();
    return std::any_of(tables.cbegin(), tables.cend(), [](const QString& table) {
        // section(-1) keeps the text after the last dot, so "public.chaozhuoyuan" and
        // "chaozhuoyuan" both match.
        return table.section(u'.', -1).compare(QLatin1String("chaozhuoyuan"), Qt::CaseInsensitive) == 0;
    });
}

} // namespace

QString connectionAdvice(ConnectionFault fault, const DbSettings& s, SettingsPlace place) {
    const auto change = [place](const QStringList& keys) {
        return QStringLiteral("改正 ") + settingsNamed(place, keys);
    };
    switch (fault) {
    case ConnectionFault::Unreachable:
        // The port is an int, so it takes its own arg() call.
        return QStringLiteral("%1:%2 上没有 PostgreSQL 服务器应答：请确认它已启动，或%3")
            .arg(s.pgHost)
            .arg(s.pgPort)
            .arg(change({QStringLiteral("host"), QStringLiteral("port")}));
    case ConnectionFault::LoginRefused:
        return refusedLoginAdvice(s, place);
    case ConnectionFault::NoDatabase:
        // A name mistyped is as likely as a database not made yet.
        return QStringLiteral(
                   "PostgreSQL 中没有数据库“%1”：请检查 %2 是否写对；还没有建立它时，请用 sedran-setup "
                   "--postgres 建立")
            .arg(s.pgDatabase, settingsNamed(place, {QStringLiteral("name")}));
    case ConnectionFault::NoAccess:
        return QStringLiteral("用户“%1”无权连接数据库“%2”：请数据库管理员授予它 CONNECT 权限，或%3")
            .arg(s.pgUser, s.pgDatabase, change({QStringLiteral("user")}));
    case ConnectionFault::ServerFull:
        return QStringLiteral(
                   "PostgreSQL 服务器（%1:%2）的连接已满，没有空闲的连接给用户“%3”（用户名和密码并没有"
                   "被拒绝）：请关闭不用的程序或其他连接，或请数据库管理员调高 postgresql.conf 的 "
                   "max_connections 并重新启动 PostgreSQL")
            .arg(s.pgHost)
            .arg(s.pgPort)
            .arg(s.pgUser);
    case ConnectionFault::UserFull:
        return QStringLiteral(
                   "用户“%1”的连接数已达到它的上限（CONNECTION LIMIT；用户名和密码并没有被拒绝）：请关"
                   "闭该用户不用的连接，或请数据库管理员调高它的上限（alter role %1 connection limit "
                   "...）")
            .arg(s.pgUser);
    case ConnectionFault::DatabaseFull:
        return QStringLiteral(
                   "数据库“%1”的连接数已达到它的上限（CONNECTION LIMIT）：请关闭不用的连接，或请数据库"
                   "管理员调高它的上限（alter database %1 connection limit ...）")
            .arg(s.pgDatabase);
    case ConnectionFault::Unanswered:
        return QStringLiteral(
                   "PostgreSQL 服务器（%1:%2）接受了连接，但没有及时完成登录（用户名和密码并没有被拒绝）："
                   "它可能过于繁忙或已停止响应，请稍后重试；一直如此时，请数据库管理员检查它")
            .arg(s.pgHost)
            .arg(s.pgPort);
    case ConnectionFault::Unknown:
        break;
    }
    // The generic advice for a fault that no case above describes.
    return QStringLiteral("请检查%1")
        .arg(place == SettingsPlace::ServerIni ? QStringLiteral("Server.ini [database] 的设置")
                                               : QStringLiteral("数据库的设置"));
}

QString setupCommand(const DbSettings& s, const QString& setupProgram) {
    if (s.kind == DbSettings::Kind::Sqlite)
        return QStringLiteral("%1 --sqlite %2").arg(setupProgram, QFileInfo(s.sqliteFile).absolutePath());
    // The password stays out of the command and goes in KV_PG_PASSWORD.
    return QStringLiteral(
               "%1 --postgres --host %2 --port %3 --name %4 --user %5\n（用户 %5 的密码放在环境变量 "
               "KV_PG_PASSWORD 中）")
        .arg(setupProgram, s.pgHost)
        .arg(s.pgPort)
        .arg(s.pgDatabase, s.pgUser);
}

QString encodingAdvice(QSqlDatabase& db) {
    // Only PostgreSQL is checked. A failed query, like a UTF8 database, gives no advice.
    if (db.driverName() != QLatin1String("QPSQL"))
        return {};
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("show server_encoding")) || !q.next())
        return {};
    const QString encoding = q.value(0).toString();
    if (encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
        return {};
    return QStringLiteral(
               "数据库“%1”的编码是 %2，本系统需要 UTF8 编码的数据库：请数据库管理员删除它（drop database "
               "%1），再以 UTF8 建立（create database %1 owner %3 encoding 'UTF8' template template0），"
               "然后再运行 sedran-setup")
        .arg(db.databaseName(), encoding, db.userName());
}

QString unsetDatabaseAdvice(QSqlDatabase& db, const QString& setupProgram) {
    // An empty text means the database already holds the system's tables and needs no advice.
    if (holdsSystemTables(db))
        return {};
    const DbSettings s = settingsOf(db);
    if (s.kind == DbSettings::Kind::Sqlite)
        return QStringLiteral(
                   "数据库文件“%1”中没有本系统的数据表：请移走它，再用 sedran-setup --sqlite 建立数据库")
            .arg(s.sqliteFile);
    // A non-UTF8 database must be remade first, so this advice replaces the setup command.
    if (const QString encoding = encodingAdvice(db); !encoding.isEmpty())
        return encoding;
    return QStringLiteral("数据库“%1”中还没有本系统的数据表：请用 sedran-setup 建立：\n  %2")
        .arg(s.pgDatabase, setupCommand(s, setupProgram));
}

QString connectionLostMessage() {
    return QStringLiteral("与数据库的连接已断开，请稍后重试。");
}

} // namespace Sedran
