#include "backoffice/shell/startup.h"

#include "platform/dispatcher/dispatchersettings.h"
#include "platform/settings/inifile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

namespace Kavrel {

StartupSettings StartupSettings::fromIni(const QString& iniPath, const QString& programDir) {
    StartupSettings settings;
#ifdef Q_OS_WIN
    settings.dispatcherProgram = QDir(programDir).filePath(QStringLiteral("sockserver.exe"));
#else
    settings.dispatcherProgram = QDir(programDir).filePath(QStringLiteral("sockserver"));
#endif
    settings.dispatcherLog = QFileInfo(iniPath).absoluteDir().filePath(QStringLiteral("sockserver.log"));
    const Platform::DispatcherSettings socket = Platform::DispatcherSettings::load(iniPath);
    settings.port = socket.port;
    settings.secret = socket.secret;
    Platform::IniFile ini(iniPath);
    ini.load();
    settings.fallbackHost = ini.value(QStringLiteral("socket"), QStringLiteral("fallback_host"));
    return settings;
}

bool IsListening(const QString& host, int port, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    const bool listening = socket.waitForConnected(timeoutMs);
    socket.abort();
    return listening;
}

void EnsureDispatcher(const StartupSettings& settings) {
    if (IsListening(settings.host, settings.port, 500))
        return;
    const QFileInfo program(settings.dispatcherProgram);
    if (settings.dispatcherProgram.isEmpty() || !program.isFile() || !program.isExecutable())
        return;
    QStringList arguments{QStringLiteral("--end-with-last-client")};
    if (!settings.dispatcherLog.isEmpty())
        arguments << QStringLiteral("--log") << settings.dispatcherLog;
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments))
        return;
    // The first connection attempt follows at once; give the new dispatcher a moment to listen. A refused
    // connection returns at once, so a short pause finds it listening within some 10 ms of its start.
    const QDeadlineTimer deadline(settings.dispatcherWaitMs);
    while (!deadline.hasExpired()) {
        if (IsListening(settings.host, settings.port, 200))
            return;
        QThread::msleep(10);
    }
}

} // namespace Kavrel
