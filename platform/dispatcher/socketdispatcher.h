#pragma once
// The socket dispatcher: listens on the settings' address and port and gives every client connection its
// own link to a newly activated server object.

#include "platform/comreg/classactivator.h"
#include "platform/dispatcher/dispatchersettings.h"

#include <QTcpServer>

namespace Platform {

class SocketDispatcher : public QObject {
    Q_OBJECT
public:
    explicit SocketDispatcher(const DispatcherSettings& settings, QObject* parent = nullptr);

    // Binds the port; on failure returns false with a message in plain words.
    bool start(QString* error);
    quint16 port() const { return m_server.serverPort(); }
    // Client connections open now.
    int clientCount() const { return m_clients; }

signals:
    // The last open client connection has closed.
    void lastClientGone();
    void clientArrived();

private:
    void onNewConnection();

    DispatcherSettings m_settings;
    QTcpServer m_server;
    ClassActivator m_activator;
    int m_clients = 0;
};

// Why the dispatcher cannot start with these settings (a bind address beyond loopback without a secret);
// empty when it can.
QString settingsProblem(const DispatcherSettings& settings);

} // namespace Platform
