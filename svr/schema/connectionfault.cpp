#include "svr/schema/connectionfault.h"

#include "svr/schema/sqldialect.h"

namespace Sedran {

ConnectionFault diagnoseConnection(const DbSettings& settings) {
    return SqlDialect::of(settings.kind).diagnose(settings);
}

namespace {

// The settings of these names (host, port, user, password, name) as the reader knows them.
QString settingsNamed(SettingsPlace place, const QStringList& keys) {
    if (place == SettingsPlace::ServerIni) {
        const QString said = QStringLiteral("Server.ini [database] 的 ") + keys.join(QStringLiteral("、"));
        return keys.contains(QLatin1String("password"))
                   ? said + QStringLiteral("（密码也可由环境变量 KV_PG_PASSWORD 给出）")
                   : said;
    }
    QStringList named;
    for (const QString& key : keys)
        named << (key == QLatin1String("password")
                      ? QStringLiteral("环境变量 KV_PG_PASSWORD")
                      : QStringLiteral("--%1（或 KV_PG_%2）").arg(key, key.toUpper()));
    return named.join(QStringLiteral("、"));
}

} // namespace

QString connectionAdvice(ConnectionFault fault, const DbSettings& s, SettingsPlace place) {
    const auto change = [place](const QStringList& keys) {
        return QStringLiteral("改正 ") + settingsNamed(place, keys);
    };
    switch (fault) {
    case ConnectionFault::Unreachable:
        return QStringLiteral("%1:%2 上没有 PostgreSQL 服务器应答：请确认它已启动，或%3")
            .arg(s.pgHost)
            .arg(s.pgPort)
            .arg(change({QStringLiteral("host"), QStringLiteral("port")}));
    case ConnectionFault::LoginRefused:
        return QStringLiteral("PostgreSQL 拒绝了用户“%1”的登录：请%2")
            .arg(s.pgUser, change({QStringLiteral("user"), QStringLiteral("password")}));
    case ConnectionFault::NoDatabase:
        return QStringLiteral("PostgreSQL 中没有数据库“%1”：请先用 sedran-setup --postgres 建立它，或%2")
            .arg(s.pgDatabase, change({QStringLiteral("name")}));
    case ConnectionFault::NoAccess:
        return QStringLiteral("用户“%1”无权连接数据库“%2”：请数据库管理员授予它 CONNECT 权限，或%3")
            .arg(s.pgUser, s.pgDatabase, change({QStringLiteral("user")}));
    case ConnectionFault::Unknown:
        break;
    }
    return QStringLiteral("请检查%1")
        .arg(place == SettingsPlace::ServerIni ? QStringLiteral("Server.ini [database] 的设置")
                                               : QStringLiteral("数据库的设置"));
}

QString connectionLostMessage() {
    return QStringLiteral("与数据库的连接已断开，请稍后重试。");
}

} // namespace Sedran
