#include "svr/module/sessionthread.h"

#include <QLocalSocket>
#include <QTcpSocket>

namespace Sedran {

SessionThread::SessionThread(Transport transport, qintptr descriptor, const DbSettings& settings,
                             const QString& connectionName, Tcomtest::DbHook initHook,
                             QHash<QString, Tcomtest::DbHook> afterApplyHooks, QObject* parent)
    : QThread(parent), m_transport(transport), m_descriptor(descriptor), m_settings(settings),
      m_connectionName(connectionName), m_initHook(std::move(initHook)),
      m_afterApply(std::move(afterApplyHooks)) {}

void SessionThread::run() {
    std::unique_ptr<QIODevice> device;
    bool connected = false;
    if (m_transport == Transport::Tcp) {
        auto* socket = new QTcpSocket;
        device.reset(socket);
        connected = socket->setSocketDescriptor(m_descriptor);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, [this] { quit(); });
    } else {
        auto* socket = new QLocalSocket;
        device.reset(socket);
        connected = socket->setSocketDescriptor(quintptr(m_descriptor));
        connect(socket, &QLocalSocket::disconnected, socket, [this] { quit(); });
    }
    if (!connected)
        return;

    Tcomtest module(m_settings, m_connectionName, m_initHook, m_afterApply);
    Platform::RequestServer server(device.get(), &module);
    connect(&server, &Platform::RequestServer::protocolError, &server, [this] { quit(); });
    server.serve();
    const bool open = m_transport == Transport::Tcp
                          ? static_cast<QTcpSocket*>(device.get())->state() == QAbstractSocket::ConnectedState
                          : static_cast<QLocalSocket*>(device.get())->state() == QLocalSocket::ConnectedState;
    if (open)
        exec();
    device->disconnect();
    device->close();
    // The module rolls back a transaction the client left open as it goes.
}

} // namespace Sedran
