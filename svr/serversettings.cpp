#include "svr/serversettings.h"

#include "platform/settings/inifile.h"

#include <QDir>
#include <QFileInfo>

namespace Sedran {

ServerSettings ServerSettings::load(const QString& iniPath) {
    ServerSettings settings;
    Platform::IniFile ini(iniPath);
    ini.load(); // an unreadable file leaves the defaults
    settings.ip = ini.value(QStringLiteral("server"), QStringLiteral("ip"));
    settings.user = ini.value(QStringLiteral("server"), QStringLiteral("user"));
    settings.db = DbSettings::fromIni(iniPath);
    // With an address set, [server] user names the database user unless [database] names one itself.
    if (settings.db.pgUser.isEmpty() && !settings.ip.isEmpty())
        settings.db.pgUser = settings.user;
    const int idle = ini.value(QStringLiteral("server"), QStringLiteral("idle_transaction_timeout")).toInt();
    if (idle >= 1 && idle <= 3600)
        settings.idleTransactionLimitMs = idle * 1000;
    bool isNumber = false;
    const int statement =
        ini.value(QStringLiteral("server"), QStringLiteral("statement_timeout")).trimmed().toInt(&isNumber);
    if (isNumber && statement >= 0 && statement <= kMaxStatementTimeoutSeconds)
        settings.statementTimeLimitMs = statement * 1000;
    const int sessions = ini.value(QStringLiteral("server"), QStringLiteral("max_sessions")).toInt();
    if (sessions >= 1)
        settings.maxSessions = sessions;
    const QString root =
        ini.value(QStringLiteral("pictures"), QStringLiteral("root"), QStringLiteral("pictures"));
    // A relative folder lies beside the file (the server runs in the file's folder; sedran-setup need not).
    settings.pictureRoot = QDir::cleanPath(QFileInfo(iniPath).absoluteDir().absoluteFilePath(root));
    return settings;
}

} // namespace Sedran
