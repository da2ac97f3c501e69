// The server's reading of a session's stream: frames, then each request in them, as the session reads them
// before it answers. Whatever a client sends may fail that request, never end the server; the answer to a
// map that holds one integer "id" carries that id, refused or not.

#include "platform/dataset/dataerror.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"

#include <QCborMap>
#include <QCborValue>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

using namespace Platform;

namespace {

// The id of a map with one "id" key holding an integer, as a general CBOR reader sees it.
std::optional<qint64> heldId(const QByteArray& body) {
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(body, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    int keys = 0;
    std::optional<qint64> id;
    for (const auto& [key, v] : value.toMap()) {
        if (!key.isString() || key.toString() != QLatin1String("id"))
            continue;
        ++keys;
        if (v.isInteger())
            id = v.toInteger();
    }
    return keys == 1 ? id : std::nullopt;
}

} // namespace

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
        if (const auto held = heldId(*body); held && *held != id)
            std::abort();
    }
    return 0;
}
