#include "platform/dispatcher/dispatcherstart.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

namespace Platform {

DispatcherStart DispatcherStart::besideProgram(const QString& programDir, const QString& logDir, int port) {
    DispatcherStart start;
#ifdef Q_OS_WIN
    start.program = QDir(programDir).filePath(QStringLiteral("sockserver.exe"));
#else
    start.program = QDir(programDir).filePath(QStringLiteral("sockserver"));
#endif
    start.log = QDir(logDir).filePath(QStringLiteral("sockserver.log"));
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

void EnsureDispatcher(const DispatcherStart& start) {
    if (IsListening(start.host, start.port, 500))
        return;
    const QFileInfo program(start.program);
    if (start.program.isEmpty() || !program.isFile() || !program.isExecutable())
        return;
    QStringList arguments{QStringLiteral("--end-with-last-client")};
    if (!start.log.isEmpty())
        arguments << QStringLiteral("--log") << start.log;
    if (!QProcess::startDetached(program.absoluteFilePath(), arguments))
        return;
    // The first connection attempt follows at once; give the new dispatcher a moment to listen. A refused
    // connection returns at once, so a short pause finds it listening within some 10 ms of its start.
    const QDeadlineTimer deadline(start.waitMs);
    while (!deadline.hasExpired()) {
        if (IsListening(start.host, start.port, 200))
            return;
        QThread::msleep(10);
    }
}

} // namespace Platform
