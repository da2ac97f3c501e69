/*
 * Runs the listening side of the dispatcher. The constructor wires up accepting and its back-off,
 * and start checks the settings and binds the port. Each accepted socket becomes a ClientLink
 * owned by the dispatcher, and a client counts as gone only when its link is destroyed. The
 * resulting count and its two signals are what sockserver's --end-with-last-client timer watches.
 */
#include "platform/dispatcher/socketdispatcher.h"

#include "platform/dispatcher/clientlink.h"

#include <QTcpSocket>

#include <algorithm>

namespace Platform {

SocketDispatcher::SocketDispatcher(const DispatcherSettings& settings, QObject* parent)
    : QObject(parent), m_settings(settings), m_activator(settings.activationTimeoutMs) {
    connect(&m_server, &QTcpServer::newConnection, this, &SocketDispatcher::onNewConnection);
    // Out of descriptors (or memory), QTcpServer stops accepting for good: the connections wait queued
    // while it backs off, and are taken once clients have left.
    m_resume.setSingleShot(true);
    connect(&m_resume, &QTimer::timeout, &m_server, &QTcpServer::resumeAccepting);
    // Each failure in a row doubles the wait: 20, 40, 80 up to 640, then 1000 ms from then on.
    // Only the first failure of a run is logged.
    connect(&m_server, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        if (m_backoffMs == 0)
            qWarning("sockserver: 无法接受客户端的连接 (%s), 稍后重试", qPrintable(m_server.errorString()));
        m_backoffMs = m_backoffMs == 0 ? kFirstBackoffMs : std::min(2 * m_backoffMs, kLastBackoffMs);
        m_resume.start(m_backoffMs);
    });
}

QString settingsProblem(const DispatcherSettings& settings) {
    if (settings.requiresSecret() && settings.secret.isEmpty())
        return QStringLiteral("套接字服务器监听地址 %1 不是本机回环地址: 请在 Server.ini 的 [socket] secret "
                              "(或环境变量 KV_SOCKET_SECRET) 中设置客户端必须提供的共享密钥")
            .arg(settings.address.toString());
    return QString();
}

bool SocketDispatcher::start(QString* error) {
    *error = settingsProblem(m_settings);
    if (!error->isEmpty())
        return false;
    if (m_server.listen(m_settings.address, m_settings.port))
        return true;
    const QString where = QStringLiteral("%1:%2").arg(m_settings.address.toString()).arg(m_settings.port);
    // Access and address-in-use errors get texts that name what to change; any other error carries
    // the server's own text.
    switch (m_server.serverError()) {
    case QAbstractSocket::SocketAccessError:
        *error =
            QStringLiteral("套接字服务器无权监听 %1: 1024 以下的端口需要管理员权限. 请以管理员身份运行, "
                           "或在 Server.ini 的 [socket] port 中设置 1024 以上的端口 (客户端读取同一设置).")
                .arg(where);
        break;
    case QAbstractSocket::AddressInUseError:
        *error = QStringLiteral("套接字服务器无法监听 %1: 该端口已被占用, 可能已有一个套接字服务器在运行.")
                     .arg(where);
        break;
    default:
        *error = QStringLiteral("套接字服务器无法监听 %1: %2").arg(where, m_server.errorString());
        break;
    }
    return false;
}

void SocketDispatcher::onNewConnection() {
    // A successful accept ends the run of failures, so the next failure starts again at the first
    // wait and is logged.
    m_backoffMs = 0;
    // All pending connections are taken in one call, because one newConnection signal can stand
    // for several.
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        auto* link = new ClientLink(client, m_settings, m_activator, this);
        ++m_clients;
        emit clientArrived();
        // lastClientGone fires on every drop to zero, so it can fire many times while the process
        // runs.
        connect(link, &QObject::destroyed, this, [this] {
            if (--m_clients == 0)
                emit lastClientGone();
        });
    }
}

} // namespace Platform
