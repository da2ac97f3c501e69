#include "svr/serversettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Sedran {

ServerSettings ServerSettings::load(const QString& iniPath) {
    ServerSettings settings;
    QSettings ini(iniPath, QSettings::IniFormat);
    settings.ip = ini.value(QStringLiteral("server/ip")).toString();
    settings.user = ini.value(QStringLiteral("server/user")).toString();
    settings.db = DbSettings::fromIni(iniPath);
    // With an address set, [server] user names the database user unless [database] names one itself.
    if (settings.db.pgUser.isEmpty() && !settings.ip.isEmpty())
        settings.db.pgUser = settings.user;
    const QString root = ini.value(QStringLiteral("pictures/root"), QStringLiteral("pictures")).toString();
    settings.pictureRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    return settings;
}

} // namespace Sedran
