#pragma once
// The socket dispatcher: listens on the settings' address and port and gives every client connection its
// own link to a newly activated server object.

#include "platform/comreg/classactivator.h"
#include "platform/dispatcher/dispatchersettings.h"

#include <QTcpServer>
#include <QTimer>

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

    // The first wait after a failed accept; each failure in a row doubles it up to the last.
    static constexpr int kFirstBackoffMs = 20;
    static constexpr int kLastBackoffMs = 1000;

    DispatcherSettings m_settings;
    QTcpServer m_server;
    QTimer m_resume; // accepting again after a failed accept
    int m_backoffMs = 0;
    ClassActivator m_activator;
    int m_clients = 0;
};

// Why the dispatcher cannot start with these settings (a bind address beyond loopback without a secret);
// empty when it can.
QString settingsProblem(const DispatcherSettings& settings);

} // namespace Platform
