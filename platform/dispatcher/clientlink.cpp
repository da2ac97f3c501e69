#include "platform/dispatcher/clientlink.h"

#include "platform/comreg/classregistry.h"
#include "platform/dispatcher/hellocheck.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <QCborValue>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QtEndian>

namespace Platform {

ClientLink::ClientLink(QTcpSocket* client, const DispatcherSettings& settings, ClassActivator& activator,
                       QObject* parent)
    : QObject(parent), m_client(client), m_settings(settings), m_activator(activator) {
    m_client->setParent(this);
    connect(m_client, &QTcpSocket::readyRead, this, &ClientLink::onClientData);
    connect(m_client, &QTcpSocket::disconnected, this, &ClientLink::onOneClosed);
    m_helloTimer.setSingleShot(true);
    connect(&m_helloTimer, &QTimer::timeout, this,
            [this] { refuse(0, QStringLiteral("%1 秒内没有收到 hello").arg(kHelloTimeoutMs / 1000)); });
    m_helloTimer.start(kHelloTimeoutMs);
}

void ClientLink::onClientData() {
    const QByteArray bytes = m_client->readAll();
    if (m_state == State::Relaying) {
        m_server->write(bytes);
        return;
    }
    if (m_state == State::Closing)
        return;
    m_pending.append(bytes);
    if (m_state == State::AwaitHello)
        takeHello();
}

void ClientLink::takeHello() {
    if (m_pending.size() < 4)
        return;
    const quint32 length = qFromBigEndian<quint32>(m_pending.constData());
    if (qsizetype(length) > kMaxHelloSize) {
        refuse(0, QStringLiteral("hello 消息过长 (%1 字节)").arg(length));
        return;
    }
    if (m_pending.size() < 4 + qsizetype(length))
        return;
    m_helloTimer.stop();
    const QCborValue hello = QCborValue::fromCbor(m_pending.mid(4, length));
    m_pending.remove(0, 4 + length);
    if (!hello.isMap()) {
        refuse(0, QStringLiteral("hello 不是有效的 CBOR 映射"));
        return;
    }
    ClassRegistry registry;
    QString error;
    if (!registry.load(&error)) {
        refuse(0, QStringLiteral("无法读取类注册表: %1").arg(error));
        return;
    }
    const HelloOutcome outcome = checkHello(hello.toMap(), m_settings, registry);
    if (!outcome.cls) {
        refuse(outcome.id, outcome.error);
        return;
    }
    m_state = State::Activating;
    const QString progId = outcome.cls->progId;
    const qint64 id = outcome.id;
    m_activator.activate(*outcome.cls, this, [this, progId, id](QLocalSocket* server, const QString& error) {
        onActivated(server, error, progId, id);
    });
}

void ClientLink::onActivated(QLocalSocket* server, const QString& error, const QString& progId, qint64 id) {
    if (!server) {
        refuse(id, error);
        return;
    }
    m_server = server;
    server->setParent(this);
    if (m_state != State::Activating) {
        // The client left while the server was starting: the new object is released at once.
        server->disconnectFromServer();
        return;
    }
    connect(server, &QLocalSocket::readyRead, this, [this] {
        if (m_client->state() == QAbstractSocket::ConnectedState)
            m_client->write(m_server->readAll());
    });
    connect(server, &QLocalSocket::disconnected, this, &ClientLink::onOneClosed);
    Wire::Response answer;
    answer.id = id;
    answer.server = progId;
    answer.version = QStringLiteral(KV_VERSION);
    m_client->write(Wire::encodeFrame(Wire::encodeResponse(answer, Wire::Op::Hello)));
    m_state = State::Relaying;
    if (!m_pending.isEmpty())
        server->write(std::exchange(m_pending, QByteArray()));
    if (server->bytesAvailable() > 0)
        m_client->write(server->readAll());
}

void ClientLink::refuse(qint64 id, const QString& message) {
    if (m_state == State::Closing)
        return;
    m_client->write(
        Wire::encodeFrame(Wire::encodeResponse(Wire::Response::failure(id, message), Wire::Op::Hello)));
    closeBoth();
}

void ClientLink::closeBoth() {
    m_state = State::Closing;
    m_helloTimer.stop();
    m_pending.clear();
    if (m_server && m_server->state() != QLocalSocket::UnconnectedState)
        m_server->disconnectFromServer();
    if (m_client->state() != QAbstractSocket::UnconnectedState)
        m_client->disconnectFromHost();
    onOneClosed();
}

void ClientLink::onOneClosed() {
    if (m_state != State::Closing) {
        if (m_server && m_server->bytesAvailable() > 0 &&
            m_client->state() == QAbstractSocket::ConnectedState)
            m_client->write(m_server->readAll());
        closeBoth();
        return;
    }
    const bool clientDone = m_client->state() == QAbstractSocket::UnconnectedState;
    const bool serverDone = !m_server || m_server->state() == QLocalSocket::UnconnectedState;
    if (clientDone && serverDone)
        deleteLater();
}

} // namespace Platform
