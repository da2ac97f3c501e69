/*
 * Builds the start-up settings from one settings file. The dispatcher port, secret and answer
 * time-out come from the dispatcher settings parser, and the fallback host comes from the [socket]
 * section in a second, plain read of the same file.
 */
#include "backoffice/shell/startup.h"

#include "platform/dispatcher/dispatchersettings.h"
#include "platform/settings/inifile.h"

#include <QFileInfo>

namespace Kavrel {

StartupSettings StartupSettings::fromIni(const QString& iniPath, const QString& programDir) {
    StartupSettings settings;
    const Platform::DispatcherSettings socket = Platform::DispatcherSettings::load(iniPath);
    static_cast<Platform::DispatcherStart&>(settings) =
        Platform::DispatcherStart::besideProgram(programDir, QFileInfo(iniPath).absolutePath(), socket.port);
    settings.settingsFile = QFileInfo(iniPath).absoluteFilePath();
    settings.secret = socket.secret;
    settings.answerTimeoutMs = socket.answerTimeoutMs;
    Platform::IniFile ini(iniPath);
    ini.load();
    settings.fallbackHost = ini.value(QStringLiteral("socket"), QStringLiteral("fallback_host"));
    return settings;
}

} // namespace Kavrel
