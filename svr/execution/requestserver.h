#pragma once
// The server end of one connection: reads framed requests from a socket, hands each to the session's
// handler in arrival order and writes the answers back.

#include "platform/remote/wiremessage.h"

#include <QObject>
#include <memory>
#include <optional>

class QIODevice;
class QTimer;

namespace Platform {

namespace Wire {
class FrameReader;

class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    // Answers one request; a thrown DataError becomes the request's error.
    virtual Response handle(const Request& request) = 0;
    // Whether the handler holds something for the client until its next request (an open transaction):
    // a client that then sends nothing for the server's silence limit has clientSilent() called.
    virtual bool holdsForClient() const { return false; }
    virtual void clientSilent(int silenceMs) { Q_UNUSED(silenceMs); }
};
} // namespace Wire

class RequestServer : public QObject {
    Q_OBJECT
public:
    RequestServer(QIODevice* device, Wire::RequestHandler* handler, QObject* parent = nullptr);
    ~RequestServer() override;

    // Serves what already arrived (bytes read before the server was attached).
    void serve();
    // Serves bytes of this connection that another process had read before handing it over, then what
    // arrived since.
    void serveFrom(const QByteArray& readBefore);
    // How long the client may send nothing while the handler holds something for it (0: for ever).
    void setSilenceLimit(int ms) { m_silenceLimitMs = ms; }

signals:
    // The peer sent something that is not the protocol; the connection should be closed.
    void protocolError(const QString& message);

private:
    // False once the peer broke the protocol.
    bool serveArrived();
    std::optional<Wire::Response> answer(const QByteArray& body, Wire::Op& op);
    // After serving: the silence limit starts while the handler holds something for the client.
    void watchSilence();
    void silenceEnded();

    QIODevice* m_device;
    Wire::RequestHandler* m_handler;
    std::unique_ptr<Wire::FrameReader> m_reader;
    bool m_serving = false;
    int m_silenceLimitMs = 0;
    QTimer* m_silence;
};

} // namespace Platform
