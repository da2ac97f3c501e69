/*
 * Connects a client over a local socket to the server of a registered class. When no one listens
 * it starts the server and retries every retryMs until a timeout. Each activate makes one shared
 * Attempt, and tryConnect and retryOrFail alternate on it until a connection, a failure or the
 * timeout. m_started is shared by all attempts and records when each class's server was last
 * started, so attempts for the same class start it at most once per timeout. On Unix a listener
 * belonging to another user is refused.
 */
#include "platform/comreg/classactivator.h"

#include "platform/comreg/classobject.h"
#include "platform/comreg/localowner.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTimer>

namespace Platform {

namespace {
// A server takes a few hundred milliseconds to publish its class object, and the first client waits for
// it: trying often lets that client in as soon as it is published (a refused local connect costs
// microseconds).
constexpr int retryMs = 10;
} // namespace

struct ClassActivator::Attempt {
    RegisteredClass cls;
    // Weak guard on the caller: once the caller is destroyed, no callback calls done and the
    // retries stop.
    QPointer<QObject> context;
    Done done;
    // Started in activate, so the timeout covers all the retries together.
    QElapsedTimer elapsed;
};

ClassActivator::ClassActivator(int timeoutMs, QObject* parent)
    : QObject(parent), m_timeoutMs(timeoutMs), m_listenerUser(currentUserId()) {}

void ClassActivator::acceptListenersOf(qint64 user) {
    m_listenerUser = user;
}

void ClassActivator::activate(const RegisteredClass& cls, QObject* context, Done done) {
    // Shared, so the callbacks of every socket tried for this request hold the same attempt.
    auto attempt = std::make_shared<Attempt>();
    attempt->cls = cls;
    attempt->context = context;
    attempt->done = std::move(done);
    attempt->elapsed.start();
    tryConnect(attempt);
}

void ClassActivator::tryConnect(std::shared_ptr<Attempt> attempt) {
    // Nothing is tried once the caller is gone.
    if (!attempt->context)
        return;
    // The socket has no parent: it is either handed to done or deleted later.
    auto* socket = new QLocalSocket;
    connect(socket, &QLocalSocket::connected, this, [this, attempt, socket] {
        // Dropping every connection here keeps a later error on this socket from starting a retry.
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        // The server answered, so a later failure may start it again without waiting out the old
        // start.
        m_started.remove(attempt->cls.clsid);
        if (const QString refusal = foreignListener(*socket, attempt->cls); !refusal.isEmpty()) {
            socket->abort();
            socket->deleteLater();
            qWarning("sockserver: %s", qPrintable(refusal));
            if (attempt->context)
                attempt->done(nullptr, refusal);
            return;
        }
        // On success done receives the socket; if the caller vanished in the meantime the socket
        // is deleted.
        if (attempt->context)
            attempt->done(socket, QString());
        else
            socket->deleteLater();
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, attempt, socket] {
        // The message is taken before the socket is disconnected and scheduled for deletion.
        const QString error = socket->errorString();
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->deleteLater();
        retryOrFail(attempt, error);
    });
    socket->connectToServer(classObjectName(attempt->cls.clsid));
}

void ClassActivator::retryOrFail(std::shared_ptr<Attempt> attempt, const QString& connectError) {
    if (!attempt->context)
        return;
    // Total time is checked first; with a 5000 ms timeout the message reads 5 seconds.
    if (attempt->elapsed.hasExpired(m_timeoutMs)) {
        attempt->done(nullptr, QStringLiteral("数据服务器 %1 未在 %2 秒内启动: %3")
                                   .arg(attempt->cls.progId)
                                   .arg(m_timeoutMs / 1000.0)
                                   .arg(connectError));
        return;
    }
    auto started = m_started.find(attempt->cls.clsid);
    // A server is started when none was started for this class or the last start is older than the
    // timeout; otherwise the attempt just waits for the one already starting.
    if (started == m_started.end() || started->hasExpired(m_timeoutMs)) {
        const QString error = startServer(attempt->cls);
        if (!error.isEmpty()) {
            attempt->done(nullptr, error);
            return;
        }
        m_started[attempt->cls.clsid].start();
    }
    // Retried after retryMs with this object as context, so pending retries end if the activator
    // is destroyed.
    QTimer::singleShot(retryMs, this, [this, attempt] { tryConnect(attempt); });
}

// A listener of another user at the class object's name would read every request of the clients relayed
// to it, and answer them as it liked.
QString ClassActivator::foreignListener(QLocalSocket& socket, const RegisteredClass& cls) const {
#ifdef Q_OS_UNIX
    const qint64 user = peerUserId(socket.socketDescriptor());
    // An unknown peer user (negative) is refused, as is any other user.
    if (user < 0 || user != m_listenerUser)
        return QStringLiteral("拒绝了数据服务器 %1 的类对象 %2: 监听它的进程 (uid %3) 不属于本用户, "
                              "不是本用户的数据服务器")
            .arg(cls.progId, socket.fullServerName())
            .arg(user);
#else
    // Without this check no listener is refused.
    Q_UNUSED(socket);
    Q_UNUSED(cls);
#endif
    return QString();
}

QString ClassActivator::startServer(const RegisteredClass& cls) {
    // The registered command is split into words; the first word is the program and the rest are
    // its arguments.
    const QStringList command = QProcess::splitCommand(cls.command);
    if (command.isEmpty())
        return QStringLiteral("类 %1 没有注册启动命令").arg(cls.clsid);
    QProcess process;
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    process.setWorkingDirectory(QDir::currentPath());
    // Started detached, so the server is not waited on and outlives the local QProcess object.
    if (!process.startDetached())
        return QStringLiteral("无法启动数据服务器 %1: %2").arg(command.first(), process.errorString());
    return QString();
}

} // namespace Platform
