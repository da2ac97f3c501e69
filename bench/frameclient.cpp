/*
 * FrameClient::call stamps each request with the next id, writes it as one frame, then loops,
 * taking a complete body from the reader when one is there, or else blocking for more bytes and
 * counting them. hello is call with the Hello op.
 */
#include "bench/frameclient.h"

#include <QIODevice>

namespace Bench {

using namespace Platform;

Wire::Response FrameClient::call(Wire::Request request) {
    request.id = m_nextId++;
    m_socket.write(Wire::encodeFrame(Wire::encodeRequest(request)));
    for (;;) {
        if (const auto body = m_reader.next()) {
            const Wire::Response answer = Wire::decodeResponse(*body);
            // An error answer is fatal, so callers only ever receive answers that are ok.
            if (!answer.ok)
                qFatal("%s: %s", qPrintable(Wire::opName(request.op)), qPrintable(answer.error));
            return answer;
        }
        // A broken frame or 60 seconds without bytes ends the program, with no retry.
        if (m_reader.broken() || !m_socket.waitForReadyRead(60000))
            qFatal("no answer to %s", qPrintable(Wire::opName(request.op)));
        const QByteArray bytes = m_socket.readAll();
        m_bytesRead += bytes.size();
        m_reader.append(bytes);
    }
}

void FrameClient::hello(const QString& progId, const QString& clsid) {
    Wire::Request hello;
    hello.op = Wire::Op::Hello;
    hello.server = progId;
    hello.guid = clsid;
    call(hello);
}

} // namespace Bench
