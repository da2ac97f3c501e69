#pragma once
// The socket settings that the dispatcher and both clients read from one place: "Server.ini" [socket] in
// the working directory. KV_PORT overrides the port (tests run on free ports), KV_SOCKET_SECRET supplies
// the secret when the file names none.
//
//     [socket]
//     port=211              ; the dispatcher's TCP port
//     address=127.0.0.1     ; the dispatcher's bind address; anything but loopback needs a secret
//     secret=...            ; the shared secret that clients send in hello beyond loopback
//     activation_timeout=15 ; seconds the dispatcher waits for a server it started
//     answer_timeout=45     ; seconds a client waits while the data server says nothing, then gives the
//                           ; request up as one whose answer was lost (socketconnection.h, Timeout);
//                           ; above the server's 30 s wait for other writers (writerwait.h)

#include "platform/remote/socketconnection.h"

#include <QHostAddress>
#include <QString>

namespace Platform {

struct DispatcherSettings {
    static constexpr quint16 kDefaultPort = 211;

    quint16 port = kDefaultPort;
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    QString secret;
    int activationTimeoutMs = 15000;
    int answerTimeoutMs = TSocketConnection::kDefaultTimeout; // the clients'

    static QString defaultFile() { return QStringLiteral("Server.ini"); }
    static DispatcherSettings load(const QString& iniPath = defaultFile());

    // Beyond loopback every hello must carry the secret.
    bool requiresSecret() const { return !address.isLoopback(); }
};

} // namespace Platform
