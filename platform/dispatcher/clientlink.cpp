#include "platform/dispatcher/clientlink.h"

#include "platform/comreg/classobject.h"
#include "platform/comreg/classregistry.h"
#include "platform/comreg/connectionhandover.h"
#include "platform/comreg/localowner.h"
#include "platform/dataset/dataerror.h"
#include "platform/dispatcher/hellocheck.h"
#include "platform/remote/keepalive.h"
#include "platform/remote/wiremessage.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSet>
#include <QTcpSocket>
#include <QtEndian>

namespace Platform {

namespace {

// Moves what one side sent to the other while the other's unsent bytes stay within the window.
void pass(QIODevice& from, QIODevice& to) {
    const qint64 room = ClientLink::kRelayWindow - to.bytesToWrite();
    if (room > 0 && from.bytesAvailable() > 0)
        to.write(from.read(room));
}

// Why the local sockets are not in the first choice of the user's folder, and where they are instead (or,
// where no choice could be used, that clients are relayed), said in the log once: it holds for every client
// after.
void noteSocketFolder(const LocalSockets& sockets) {
    static QSet<QString> said;
    if (sockets.problem.isEmpty() || said.contains(sockets.problem))
        return;
    said.insert(sockets.problem);
    if (sockets.handover.isEmpty())
        qWarning("sockserver: %s. 客户端的数据改为经由套接字服务器转发", qPrintable(sockets.problem));
    else
        qWarning("sockserver: %s. 改用 %s", qPrintable(sockets.problem),
                 qPrintable(QFileInfo(sockets.handover).path()));
}

} // namespace

ClientLink::ClientLink(QTcpSocket* client, const DispatcherSettings& settings, ClassActivator& activator,
                       QObject* parent)
    : QObject(parent), m_client(client), m_settings(settings), m_activator(activator) {
    m_client->setParent(this);
    // A client whose PC vanished would hold its relay, and the data server's session behind it, for ever:
    // the dispatcher's end is probed as the data server probes a connection it serves itself. A connection
    // handed over keeps these settings.
    keepAlive(*m_client);
    // Bytes beyond the window stay with the sender (TCP holds it back) until the relay can take them.
    m_client->setReadBufferSize(kRelayWindow);
    connect(m_client, &QTcpSocket::readyRead, this, &ClientLink::onClientData);
    connect(m_client, &QTcpSocket::bytesWritten, this, &ClientLink::relay);
    connect(m_client, &QTcpSocket::disconnected, this, &ClientLink::onOneClosed);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_state == State::HandingOver)
            onHandoverFailed();
        else if (m_state == State::Handed)
            closeBoth(); // the server did not take the connection: it closes with the server's copy
        else
            refuse(m_state == State::AwaitHello
                       ? QStringLiteral("%1 秒内没有收到 hello").arg(kHelloTimeoutMs / 1000)
                       : QStringLiteral("数据服务器 %1 没有响应").arg(m_class.progId));
    });
    m_timer.start(kHelloTimeoutMs);
}

void ClientLink::onClientData() {
    if (m_state == State::AwaitHello)
        takeHello();
    else if (m_state == State::Relaying)
        relay();
    // Otherwise what follows the hello waits in the socket until the relay starts.
}

void ClientLink::takeHello() {
    m_pending.append(m_client->read(4 + kMaxHelloSize - m_pending.size()));
    const HelloFrame frame = helloFrame(m_pending);
    if (!frame.error.isEmpty()) {
        refuse(frame.error);
        return;
    }
    if (!frame.complete)
        return;
    m_timer.stop();
    m_pending.remove(0, frame.size);
    ClassRegistry registry;
    QString error;
    if (!registry.load(&error)) {
        refuse(QStringLiteral("无法读取类注册表: %1").arg(error));
        return;
    }
    const HelloOutcome outcome = checkHello(frame.body, m_settings, registry);
    m_helloId = outcome.id;
    if (!outcome.cls) {
        refuse(outcome.error);
        return;
    }
    m_class = *outcome.cls;
    activate();
}

void ClientLink::activate() {
    m_state = State::Activating;
    ++m_attempts;
    m_activator.activate(m_class, this,
                         [this](QLocalSocket* server, const QString& error) { onActivated(server, error); });
}

void ClientLink::onActivated(QLocalSocket* server, const QString& error) {
    if (!server) {
        refuse(error);
        return;
    }
    server->setParent(this);
    if (m_state != State::Activating) {
        // The client left while the server was starting: the new object is released at once.
        server->disconnectFromServer();
        return;
    }
    m_server = server;
    server->setReadBufferSize(kRelayWindow);
    connect(server, &QLocalSocket::readyRead, this, &ClientLink::onServerData);
    connect(server, &QLocalSocket::bytesWritten, this, &ClientLink::relay);
    connect(server, &QLocalSocket::disconnected, this,
            [this] { m_state == State::Confirming ? onServerClosedEarly() : onOneClosed(); });
    m_state = State::Confirming;
    m_confirmation = Wire::FrameReader();
    Wire::Request hello;
    hello.id = 1;
    hello.op = Wire::Op::Hello;
    hello.server = m_class.progId;
    hello.guid = m_class.clsid;
    server->write(Wire::encodeFrame(Wire::encodeRequest(hello)));
    m_timer.start(m_settings.activationTimeoutMs);
}

void ClientLink::onServerData() {
    if (m_state == State::Relaying) {
        relay();
        return;
    }
    if (m_state != State::Confirming)
        return;
    m_confirmation.append(m_server->readAll());
    const auto body = m_confirmation.next();
    if (!body) {
        if (m_confirmation.broken())
            refuse(QStringLiteral("数据服务器 %1 的应答无效").arg(m_class.progId));
        return;
    }
    Wire::Response answer;
    try {
        answer = Wire::decodeResponse(*body);
    } catch (const DataError& e) {
        refuse(e.message());
        return;
    }
    if (!answer.ok) {
        refuse(answer.error);
        return;
    }
    m_serverVersion = answer.version;
    m_serverWritersTakeTurns = answer.writersTakeTurns;
    answerHello();
}

void ClientLink::onServerClosedEarly() {
    m_timer.stop();
    QLocalSocket* gone = m_server;
    m_server = nullptr;
    gone->disconnect(this);
    gone->deleteLater();
    if (m_attempts >= kActivationAttempts) {
        refuse(QStringLiteral("数据服务器 %1 没有响应").arg(m_class.progId));
        return;
    }
    activate();
}

// The answer is the dispatcher's own, and in the client's socket before the connection may leave. It
// carries the data server's version (the client speaks the protocol that server reads) and how its
// database lets transactions write.
void ClientLink::answerHello() {
    m_timer.stop();
    Wire::Response answer;
    answer.id = m_helloId;
    answer.server = m_class.progId;
    answer.version = m_serverVersion;
    answer.writersTakeTurns = m_serverWritersTakeTurns;
    m_client->write(Wire::encodeFrame(Wire::encodeResponse(answer, Wire::Op::Hello)));
    m_client->flush();
    const LocalSockets sockets = localSockets(m_class.clsid);
    noteSocketFolder(sockets);
    if (sockets.handover.isEmpty() || m_client->bytesToWrite() > 0) {
        startRelay();
        return;
    }
    m_state = State::HandingOver;
    m_lifeline = new QLocalSocket(this);
    connect(m_lifeline, &QLocalSocket::connected, this, &ClientLink::handOver);
    connect(m_lifeline, &QLocalSocket::errorOccurred, this, &ClientLink::onHandoverFailed);
    connect(m_lifeline, &QLocalSocket::readyRead, this, &ClientLink::onHandoverAnswer);
    connect(m_lifeline, &QLocalSocket::disconnected, this, &ClientLink::onOneClosed);
    m_lifeline->connectToServer(sockets.handover);
    m_timer.start(m_settings.activationTimeoutMs);
}

// What the client sent after its hello goes along with its connection; the client's bytes arriving later
// are read by the server alone.
void ClientLink::handOver() {
    if (m_state != State::HandingOver)
        return;
    const qintptr lifeline = m_lifeline->socketDescriptor();
    if (!peerIsSameUser(lifeline)) {
        qWarning("sockserver: %s 的交接套接字不属于本用户, 改为转发数据", qPrintable(m_class.progId));
        onHandoverFailed();
        return;
    }
    const QByteArray alreadyRead = std::exchange(m_pending, QByteArray()) + m_client->readAll();
    QByteArray message(4, '\0');
    qToBigEndian(quint32(alreadyRead.size()), message.data());
    message += alreadyRead;
    const qint64 sent = sendWithDescriptor(lifeline, m_client->socketDescriptor(), message);
    if (sent < 0) {
        m_pending = alreadyRead;
        onHandoverFailed();
        return;
    }
    if (sent < message.size())
        m_lifeline->write(message.sliced(sent));
    // This copy of the connection closes without a word to the client: the server holds its own.
    m_client->disconnect(this);
    m_client->abort();
    m_state = State::Handed;
    m_timer.start(m_settings.activationTimeoutMs);
}

void ClientLink::onHandoverAnswer() {
    const QByteArray answer = m_lifeline->readAll();
    if (m_state == State::Handed && answer.startsWith(kHandoverTaken)) {
        m_timer.stop();
        releaseServerObject();
    }
}

// No handover socket (a server that relays, or none where descriptors cannot pass): the bytes are relayed.
// Once the connection is handed, the lifeline's closing is the client's end instead.
void ClientLink::onHandoverFailed() {
    if (m_state != State::HandingOver)
        return;
    QLocalSocket* gone = m_lifeline;
    m_lifeline = nullptr;
    gone->disconnect(this);
    gone->abort();
    gone->deleteLater();
    startRelay();
}

// The server object that answered the dispatcher's hello serves nobody once its server holds the client's
// connection in a session of its own.
void ClientLink::releaseServerObject() {
    QLocalSocket* object = m_server;
    m_server = nullptr;
    if (!object)
        return;
    object->disconnect(this);
    object->disconnectFromServer();
    object->deleteLater();
}

void ClientLink::startRelay() {
    m_timer.stop();
    m_state = State::Relaying;
    if (!m_pending.isEmpty())
        m_server->write(std::exchange(m_pending, QByteArray()));
    relay();
}

// A side that sends faster than the other takes waits in its socket instead of filling this process.
void ClientLink::relay() {
    if (m_state != State::Relaying || !m_server)
        return;
    pass(*m_client, *m_server);
    pass(*m_server, *m_client);
}

void ClientLink::refuse(const QString& message) {
    if (m_state == State::Closing)
        return;
    if (m_client->state() == QAbstractSocket::ConnectedState)
        m_client->write(Wire::encodeFrame(
            Wire::encodeResponse(Wire::Response::failure(m_helloId, message), Wire::Op::Hello)));
    closeBoth();
}

void ClientLink::closeBoth() {
    m_state = State::Closing;
    m_timer.stop();
    m_pending.clear();
    // A peer that reads nothing would keep a graceful close waiting for ever.
    QTimer::singleShot(kHelloTimeoutMs, this, [this] {
        m_client->abort();
        if (m_server)
            m_server->abort();
        if (m_lifeline)
            m_lifeline->abort();
        onOneClosed();
    });
    if (m_server && m_server->state() != QLocalSocket::UnconnectedState)
        m_server->disconnectFromServer();
    if (m_lifeline && m_lifeline->state() != QLocalSocket::UnconnectedState)
        m_lifeline->disconnectFromServer();
    if (m_client->state() != QAbstractSocket::UnconnectedState)
        m_client->disconnectFromHost();
    onOneClosed();
}

void ClientLink::onOneClosed() {
    if (m_state != State::Closing) {
        // What the closing side sent last still reaches the other.
        if (m_state == State::Relaying && m_server) {
            if (m_client->state() == QAbstractSocket::ConnectedState)
                m_client->write(m_server->readAll());
            if (m_server->state() == QLocalSocket::ConnectedState)
                m_server->write(m_client->readAll());
        }
        closeBoth();
        return;
    }
    const bool clientDone = m_client->state() == QAbstractSocket::UnconnectedState;
    const bool serverDone = (!m_server || m_server->state() == QLocalSocket::UnconnectedState) &&
                            (!m_lifeline || m_lifeline->state() == QLocalSocket::UnconnectedState);
    if (clientDone && serverDone)
        deleteLater();
}

} // namespace Platform
