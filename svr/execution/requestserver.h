#pragma once
// The server end of one connection: reads framed requests from a socket, hands each to the session's
// handler in arrival order and writes the answers back.

#include "platform/remote/wiremessage.h"

#include <QObject>
#include <memory>
#include <optional>

class QIODevice;
class QTimer;

namespace Platform::Wire {
class FrameReader;
} // namespace Platform::Wire

namespace Sedran {

class RequestHandler {
public:
    virtual ~RequestHandler() = default;
    // Answers one request; a thrown DataError becomes the request's error.
    virtual Platform::Wire::Response handle(const Platform::Wire::Request& request) = 0;
    // Whether the handler holds something for the client until its next request (an open transaction):
    // a client that then sends nothing for the server's silence limit has clientSilent() called.
    virtual bool holdsForClient() const { return false; }
    virtual void clientSilent(int silenceMs) { Q_UNUSED(silenceMs); }
};

// A client that does not read its answers is not read from while more than this of them waits to be sent:
// its requests wait in its socket, and the answers it left unread stop growing in the server.
inline constexpr qint64 kUnsentAnswersBudget = 8 * 1024 * 1024;
// What a socket holds for the server before the server reads it: beyond, the sender waits (TCP).
inline constexpr qint64 kSocketReadBuffer = 1024 * 1024;
// The bytes of frames still coming that all connections of the process may hold together (each may
// hold a frame of up to kSmallFrameBytes whatever the others hold): a connection whose frame would take
// more is refused with unfinishedFramesMessage and closed.
inline constexpr qint64 kUnfinishedFramesBudget = 256 * 1024 * 1024;
inline constexpr qint64 kSmallFrameBytes = 1024 * 1024;
QString unfinishedFramesMessage();

class RequestServer : public QObject {
    Q_OBJECT
public:
    RequestServer(QIODevice* device, Sedran::RequestHandler* handler, QObject* parent = nullptr);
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
    // False once the peer broke the protocol or sent more than it may.
    bool serveArrived();
    // Whether the answers the client has not read yet exceed the budget.
    bool clientBehind() const;
    // Counts the start of a frame now held in the process's total; false when it does not fit.
    bool holdUnfinished();
    void flushDevice();
    std::optional<Platform::Wire::Response> answer(const QByteArray& body, Platform::Wire::Op& op);
    // After serving: the silence limit starts while the handler holds something for the client.
    void watchSilence();
    void silenceEnded();

    QIODevice* m_device;
    Sedran::RequestHandler* m_handler;
    std::unique_ptr<Platform::Wire::FrameReader> m_reader;
    bool m_serving = false;
    int m_silenceLimitMs = 0;
    QTimer* m_silence;
    qint64 m_unfinishedHeld = 0; // this connection's part of the process's unfinished frames
};

} // namespace Sedran
