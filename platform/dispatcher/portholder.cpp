/*
 * Finds out who answers at the dispatcher's port by speaking to it. A short-lived socket connects,
 * sends a hello that names no class and reads one frame with the protocol's reader. A nested event
 * loop keeps the program's other events running meanwhile. whyNotConnected uses that verdict to
 * put the port setting into the failure text, but only when another program holds the port.
 */
#include "platform/dispatcher/portholder.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

namespace Platform {

namespace {

// A dispatcher answers at once; this leaves room for a machine that is busy.
constexpr int kAnswerWaitMs = 5000;

// Serves events (the program's own listeners included, a test's too) until done() holds, the socket
// closes or the deadline passes; returns done().
bool serveUntil(QTcpSocket& socket, const QDeadlineTimer& deadline, const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer expiry;
    expiry.setSingleShot(true);
    const auto look = [&] {
        if (done() || socket.state() == QAbstractSocket::UnconnectedState)
            loop.quit();
    };
    QObject::connect(&socket, &QTcpSocket::connected, &loop, look);
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, look);
    QObject::connect(&socket, &QTcpSocket::stateChanged, &loop, look);
    QObject::connect(&expiry, &QTimer::timeout, &loop, &QEventLoop::quit);
    // This is checked before exec because a condition already met emits no further signal, and the
    // loop would otherwise wait out the whole deadline.
    if (done() || socket.state() == QAbstractSocket::UnconnectedState || deadline.hasExpired())
        return done();
    // The wait is never below 1 ms, even when the deadline is almost spent.
    expiry.start(int(qMax<qint64>(1, deadline.remainingTime())));
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

} // namespace

PortHolder portHolder(const QString& host, int port, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    if (!serveUntil(socket, deadline, [&] { return socket.state() == QAbstractSocket::ConnectedState; }))
        return PortHolder::Nothing;
    Wire::Request hello;
    hello.id = 1;
    hello.op = Wire::Op::Hello;
    socket.write(Wire::encodeFrame(Wire::encodeRequest(hello)));
    Wire::FrameReader reader;
    std::optional<QByteArray> body;
    // Each look takes whatever bytes have arrived and keeps only the first complete frame; a
    // reader that reports broken ends the wait as well.
    serveUntil(socket, deadline, [&] {
        reader.append(socket.readAll());
        if (!body)
            body = reader.next();
        return body || reader.broken();
    });
    socket.abort();
    if (body) {
        try {
            // Any response that decodes counts as a dispatcher, a refusal included, because this
            // hello names no class.
            Wire::decodeResponse(*body);
            return PortHolder::Dispatcher;
        } catch (const DataError&) {
            return PortHolder::AnotherProgram;
        }
    }
    // A partial frame, bytes the reader cannot take, or silence until the deadline all point to
    // another program.
    if (reader.broken() || reader.pending() > 0 || deadline.hasExpired())
        return PortHolder::AnotherProgram;
    // Closed without a word: a dispatcher that has just ended no longer takes connections.
    return IsListening(host, port, qMax(500, int(deadline.remainingTime()))) ? PortHolder::AnotherProgram
                                                                             : PortHolder::Nothing;
}

QString whyNotConnected(const DispatcherStart& start, const QString& reason) {
    // Nothing and Dispatcher both leave the reason as it was.
    if (portHolder(start.host, start.port, kAnswerWaitMs) != PortHolder::AnotherProgram)
        return reason;
    const QString file = QDir::toNativeSeparators(start.settingsFile);
    // Whether KV_PORT is set at all, whatever its value, decides which setting the text names.
    const QString setting =
        qEnvironmentVariableIsSet("KV_PORT")
            ? QStringLiteral("环境变量 KV_PORT（它代替 %1 中 [socket] 的 port）").arg(file)
            : QStringLiteral("%1 中 [socket] 的 port ").arg(file);
    return QStringLiteral(
               "端口 %1 已被另一个程序占用：在 %2:%1 应答的不是套接字服务器 sockserver。请把%3改为一个"
               "空闲的端口（后台、前台与套接字服务器读取同一设置），或结束占用该端口的程序")
        .arg(start.port)
        .arg(start.host, setting);
}

} // namespace Platform
