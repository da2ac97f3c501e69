#pragma once
// A data server played by a script on the test's own thread: the client's wait serves it, as it runs the
// event loop. For tests of what a client does with answers, late ones, missing ones and lost connections.

#include "platform/remote/wireframe.h"

#include <QCborMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

namespace TestSupport {

// Answers each request with what the script returns; an empty map means "send nothing".
// A script may also close the connection.
class ScriptedServer : public QTcpServer {
public:
    using Script = std::function<QCborMap(const QCborMap& request, QTcpSocket* socket)>;
    explicit ScriptedServer(Script script, quint16 port = 0) : m_script(std::move(script)) {
        listen(QHostAddress::LocalHost, port);
    }
    QList<QCborMap> received;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto reader = std::make_shared<Wire::FrameReader>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, reader] {
            reader->append(socket->readAll());
            while (auto body = reader->next()) {
                const QCborMap m = Wire::parseMap(*body).value_or(QCborMap());
                received.append(m);
                const QCborMap answer = m_script(m, socket);
                if (!answer.isEmpty() && socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(Wire::encodeFrame(answer));
            }
        });
    }

private:
    Script m_script;
};

// The answer that a request succeeded; to a hello, as the data server's.
inline QCborMap ok(const QCborMap& request) {
    QCborMap m{{QStringLiteral("id"), request.value(QStringLiteral("id"))}, {QStringLiteral("ok"), true}};
    if (request.value(QStringLiteral("op")).toString() == u"hello") {
        m.insert(QStringLiteral("server"), QStringLiteral("Sedran.comtest"));
        m.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    }
    return m;
}

inline bool isHello(const QCborMap& request) {
    return request.value(QStringLiteral("op")).toString() == u"hello";
}

} // namespace TestSupport
