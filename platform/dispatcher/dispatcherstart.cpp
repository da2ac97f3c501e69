#include "platform/dispatcher/dispatcherstart.h"

#include "platform/dispatcher/dispatchersettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

namespace Platform {

namespace {

const QString kPortSetting = QStringLiteral("端口由 Server.ini [socket] 的 port（或环境变量 KV_PORT）设定");

// The last line the dispatcher started here wrote to its log since `from`: the reason it gave up, in its
// own words, without their full stop.
QString lastWrittenSince(const QString& log, qint64 from) {
    QFile file(log);
    if (log.isEmpty() || !file.open(QIODevice::ReadOnly) || !file.seek(from))
        return {};
    QString said = QString::fromUtf8(file.readAll()).trimmed().section(u'\n', -1).trimmed();
    while (said.endsWith(u'.') || said.endsWith(u'。'))
        said.chop(1);
    return said;
}

} // namespace

DispatcherStart DispatcherStart::besideProgram(const QString& programDir, const QString& settingsDir,
                                               int port) {
    DispatcherStart start;
#ifdef Q_OS_WIN
    start.program = QDir(programDir).filePath(QStringLiteral("sockserver.exe"));
#else
    start.program = QDir(programDir).filePath(QStringLiteral("sockserver"));
#endif
    start.log = QDir(settingsDir).filePath(QStringLiteral("sockserver.log"));
    start.settingsFile = QDir(settingsDir).absoluteFilePath(DispatcherSettings::defaultFile());
    start.port = port;
    return start;
}

bool IsListening(const QString& host, int port, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    const bool listening = socket.waitForConnected(timeoutMs);
    socket.abort();
    return listening;
}

QString EnsureDispatcher(const DispatcherStart& start) {
    if (IsListening(start.host, start.port, 500))
        return {};
    const QString where = QStringLiteral("%1:%2").arg(start.host).arg(start.port);
    if (start.program.isEmpty())
        return QStringLiteral("%1 上没有套接字服务器 sockserver 应答：请先启动它（后台启动时会启动它）；%2")
            .arg(where, kPortSetting);
    const QFileInfo program(start.program);
    if (!program.isFile() || !program.isExecutable())
        return QStringLiteral(
                   "%1 上没有套接字服务器应答，本程序的文件夹中也没有套接字服务器程序 %2：请把 sockserver "
                   "与本程序放在一起，或先启动它")
            .arg(where, QDir::toNativeSeparators(start.program));
    QStringList arguments{QStringLiteral("--end-with-last-client")};
    if (!start.log.isEmpty())
        arguments << QStringLiteral("--log") << start.log;
    const qint64 logged = QFileInfo(start.log).size();
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments))
        return QStringLiteral("无法启动套接字服务器 %1").arg(QDir::toNativeSeparators(start.program));
    // The first connection attempt follows at once; give the new dispatcher a moment to listen. A refused
    // connection returns at once, so a short pause finds it listening within some 10 ms of its start.
    const QDeadlineTimer deadline(start.waitMs);
    while (!deadline.hasExpired()) {
        if (IsListening(start.host, start.port, 200))
            return {};
        QThread::msleep(10);
    }
    const QString said = lastWrittenSince(start.log, logged);
    return QStringLiteral("套接字服务器没有在 %1 上监听：%2；%3")
        .arg(where,
             said.isEmpty() ? QStringLiteral("原因见它的日志 %1").arg(QDir::toNativeSeparators(start.log))
                            : said,
             kPortSetting);
}

} // namespace Platform
