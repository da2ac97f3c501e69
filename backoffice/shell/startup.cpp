#include "backoffice/shell/startup.h"

#include "platform/dispatcher/dispatchersettings.h"
#include "platform/settings/inifile.h"

#include <QFileInfo>

namespace Kavrel {

StartupSettings StartupSettings::fromIni(const QString& iniPath, const QString& programDir) {
    StartupSettings settings;
    const Platform::DispatcherStart beside =
        Platform::DispatcherStart::besideProgram(programDir, QFileInfo(iniPath).absolutePath(), 0);
    settings.dispatcherProgram = beside.program;
    settings.dispatcherLog = beside.log;
    const Platform::DispatcherSettings socket = Platform::DispatcherSettings::load(iniPath);
    settings.port = socket.port;
    settings.secret = socket.secret;
    Platform::IniFile ini(iniPath);
    ini.load();
    settings.fallbackHost = ini.value(QStringLiteral("socket"), QStringLiteral("fallback_host"));
    return settings;
}

Platform::DispatcherStart StartupSettings::dispatcher() const {
    Platform::DispatcherStart start;
    start.host = host;
    start.port = port;
    start.program = dispatcherProgram;
    start.log = dispatcherLog;
    start.waitMs = dispatcherWaitMs;
    return start;
}

void EnsureDispatcher(const StartupSettings& settings) {
    Platform::EnsureDispatcher(settings.dispatcher());
}

} // namespace Kavrel
