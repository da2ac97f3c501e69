#pragma once
// One client of the dispatcher: reads its hello, activates the server object it asks for, answers the
// hello, then relays the bytes both ways unchanged. Either side closing closes the other; the link deletes
// itself once both are closed.

#include "platform/comreg/classactivator.h"
#include "platform/dispatcher/dispatchersettings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLocalSocket;
class QTcpSocket;

namespace Platform {

class ClientLink : public QObject {
    Q_OBJECT
public:
    // A hello larger than this is refused before anything else is read.
    static constexpr qsizetype kMaxHelloSize = 64 * 1024;
    static constexpr int kHelloTimeoutMs = 30000;

    ClientLink(QTcpSocket* client, const DispatcherSettings& settings, ClassActivator& activator,
               QObject* parent = nullptr);

private:
    enum class State { AwaitHello, Activating, Relaying, Closing };

    void onClientData();
    void takeHello();
    void onActivated(QLocalSocket* server, const QString& error, const QString& progId, qint64 id);
    void refuse(qint64 id, const QString& message);
    void closeBoth();
    void onOneClosed();

    QTcpSocket* m_client;
    QPointer<QLocalSocket> m_server;
    const DispatcherSettings& m_settings;
    ClassActivator& m_activator;
    State m_state = State::AwaitHello;
    QByteArray m_pending; // client bytes not yet relayed
    QTimer m_helloTimer;
};

} // namespace Platform
