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

private:
    void onNewConnection();

    DispatcherSettings m_settings;
    QTcpServer m_server;
    ClassActivator m_activator;
};

// Why the dispatcher cannot start with these settings (a bind address beyond loopback without a secret);
// empty when it can.
QString settingsProblem(const DispatcherSettings& settings);

} // namespace Platform
