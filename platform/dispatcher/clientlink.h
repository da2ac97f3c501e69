#pragma once
// One client of the dispatcher: reads its hello, activates the server object it asks for, makes sure that
// object serves (it answers a hello of the dispatcher's own), answers the client's hello, then hands the
// client's connection to the data server where the server offers that (platform/comreg/
// connectionhandover.h), or else relays the bytes both ways unchanged. A handed connection is the data
// server's: the link keeps only the lifeline to it, and lets the server object it had activated go once the
// server has taken the connection. Either side closing closes the other; the link deletes itself once both
// are closed.
//
// A server that is ending after its last client withdraws its class object first; an object requested
// just before that closes without answering, and the link asks for a new one (which starts a new
// server), so that a client that was given a session is always served.

#include "platform/comreg/classactivator.h"
#include "platform/dispatcher/dispatchersettings.h"
#include "platform/remote/wireframe.h"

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
    static constexpr int kHelloTimeoutMs = 30000;
    // Server objects that close before answering are asked for again this many times in all.
    static constexpr int kActivationAttempts = 5;
    // Bytes waiting for the slower side before the link stops reading from the faster one.
    static constexpr qint64 kRelayWindow = 1024 * 1024;

    ClientLink(QTcpSocket* client, const DispatcherSettings& settings, ClassActivator& activator,
               QObject* parent = nullptr);

private:
    enum class State { AwaitHello, Activating, Confirming, HandingOver, Handed, Relaying, Closing };

    void onClientData();
    void takeHello();
    void activate();
    void onActivated(QLocalSocket* server, const QString& error);
    void onServerData();
    void onServerClosedEarly();
    void answerHello();
    void handOver();
    void onHandoverAnswer();
    void onHandoverFailed();
    void releaseServerObject();
    void startRelay();
    void relay();
    void refuse(const QString& message);
    void closeBoth();
    void onOneClosed();

    QTcpSocket* m_client;
    QPointer<QLocalSocket> m_server;
    QPointer<QLocalSocket> m_lifeline; // to the data server that took the client's connection
    const DispatcherSettings& m_settings;
    ClassActivator& m_activator;
    State m_state = State::AwaitHello;
    QByteArray m_pending; // client bytes read before the relay started
    qint64 m_helloId = 0;
    QString m_serverVersion; // of the protocol, as the data server answered the confirming hello
    bool m_serverWritersTakeTurns = false; // as it answered too
    RegisteredClass m_class;
    int m_attempts = 0;
    Wire::FrameReader m_confirmation; // the server object's answer to the dispatcher's hello
    QTimer m_timer;                   // the hello, then the server object's answer, must come in time
};

} // namespace Platform
