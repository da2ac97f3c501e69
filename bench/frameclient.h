#pragma once
// A bare client of the wire protocol over any connected socket: the same requests, the same decoding,
// whether the socket leads to the dispatcher (TCP) or straight to a server object (local socket), so
// that the two paths can be told apart by what lies between.

#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

class QIODevice;

namespace Bench {

class FrameClient {
public:
    explicit FrameClient(QIODevice& socket) : m_socket(socket) {}
    // Sends the request and waits (blocking) for its answer; fatal when none comes.
    Platform::Wire::Response call(Platform::Wire::Request request);
    // The hello that opens a session, answered by the dispatcher or the server object itself.
    void hello(const QString& progId, const QString& clsid);
    qsizetype bytesRead() const { return m_bytesRead; }

private:
    QIODevice& m_socket;
    Platform::Wire::FrameReader m_reader;
    qint64 m_nextId = 1;
    qsizetype m_bytesRead = 0;
};

} // namespace Bench
