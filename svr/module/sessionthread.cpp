#include "svr/module/sessionthread.h"

#include "platform/comreg/connectionhandover.h"
#include "platform/remote/keepalive.h"
#include "svr/execution/clientpresence.h"

#include <QLocalSocket>
#include <QScopeGuard>
#include <QTcpSocket>

namespace Sedran {

SessionThread::SessionThread(Transport transport, qintptr descriptor, const DbSettings& settings,
                             const QString& connectionName, Tcomtest::DbHook initHook,
                             QHash<QString, Tcomtest::DbHook> afterApplyHooks, QObject* parent)
    : QThread(parent), m_transport(transport), m_descriptor(descriptor), m_settings(settings),
      m_connectionName(connectionName), m_initHook(std::move(initHook)),
      m_afterApply(std::move(afterApplyHooks)) {}

void SessionThread::setHandover(const QByteArray& alreadyRead, qintptr lifeline) {
    m_alreadyRead = alreadyRead;
    m_lifeline = lifeline;
}

void SessionThread::stopRequests() {
    std::lock_guard lock(m_watchMutex);
    m_stopping = true;
    if (m_watch)
        m_watch->end();
}

void SessionThread::run() {
    std::unique_ptr<QLocalSocket> lifeline;
    if (m_transport == Transport::Handed) {
        lifeline = std::make_unique<QLocalSocket>();
        if (!lifeline->setSocketDescriptor(quintptr(m_lifeline))) {
            Platform::closeDescriptor(m_lifeline);
            Platform::closeDescriptor(m_descriptor);
            return;
        }
        connect(lifeline.get(), &QLocalSocket::disconnected, lifeline.get(), [this] { quit(); });
        // The dispatcher sends nothing more; whatever comes is no request.
        connect(lifeline.get(), &QLocalSocket::readyRead, lifeline.get(),
                [l = lifeline.get()] { l->readAll(); });
    }
    std::unique_ptr<QIODevice> device;
    bool connected = false;
    if (m_transport == Transport::Local) {
        auto* socket = new QLocalSocket;
        device.reset(socket);
        connected = socket->setSocketDescriptor(quintptr(m_descriptor));
        connect(socket, &QLocalSocket::disconnected, socket, [this] { quit(); });
    } else {
        auto* socket = new QTcpSocket;
        device.reset(socket);
        connected = socket->setSocketDescriptor(m_descriptor);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Platform::keepAlive(*socket);
        connect(socket, &QTcpSocket::disconnected, socket, [this] { quit(); });
    }
    if (!connected) {
        Platform::closeDescriptor(m_descriptor);
        return;
    }

    const qintptr socketDescriptor = m_transport == Transport::Local
                                         ? static_cast<QLocalSocket*>(device.get())->socketDescriptor()
                                         : static_cast<QTcpSocket*>(device.get())->socketDescriptor();
    // Asked from the watch's own thread too: by the descriptor, which the socket keeps while both live.
    const auto clientLeft = [socketDescriptor] { return Sedran::clientHasLeft(socketDescriptor); };
    Sedran::RequestWatch watch(clientLeft);
    watch.setTimeLimit(m_statementTimeLimitMs);
    Tcomtest module(m_settings, m_connectionName, m_initHook, m_afterApply);
    module.setWatch(&watch);
    {
        std::lock_guard lock(m_watchMutex);
        m_watch = &watch;
        if (m_stopping)
            watch.end();
    }
    const auto unwatched = qScopeGuard([this] {
        std::lock_guard lock(m_watchMutex);
        m_watch = nullptr;
    });
    module.setClientLeft(clientLeft);
    Sedran::RequestServer server(device.get(), &module);
    server.setSilenceLimit(m_idleTransactionLimitMs);
    connect(&server, &Sedran::RequestServer::protocolError, &server, [this] { quit(); });
    if (lifeline) {
        lifeline->write(&Platform::kHandoverTaken, 1);
        lifeline->flush();
    }
    server.serveFrom(std::exchange(m_alreadyRead, QByteArray()));
    const bool open =
        m_transport == Transport::Local
            ? static_cast<QLocalSocket*>(device.get())->state() == QLocalSocket::ConnectedState
            : static_cast<QTcpSocket*>(device.get())->state() == QAbstractSocket::ConnectedState;
    if (open && (!lifeline || lifeline->state() == QLocalSocket::ConnectedState))
        exec();
    device->disconnect();
    device->close();
    // The module rolls back a transaction the client left open as it goes.
}

} // namespace Sedran
