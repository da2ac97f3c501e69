// The server's reading of a session's stream: frames, then each request in them, as the session reads them
// before it answers. Whatever a client sends may fail that request, never end the server.

#include "platform/dataset/dataerror.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <cstddef>
#include <cstdint>

using namespace Platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Wire::FrameReader reader;
    reader.append(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    while (const auto body = reader.next()) {
        if (!Wire::isCborMap(*body))
            break; // the session is cut off
        qint64 id = 0;
        try {
            const Wire::Request request = Wire::decodeRequest(*body, &id);
            Wire::encodeRequest(request);
        } catch (const DataError& e) {
            Wire::encodeResponse(Wire::Response::failure(id, e.message()), Wire::Op::Hello);
        }
    }
    return 0;
}
