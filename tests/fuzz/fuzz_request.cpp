// The server's reading of a session's stream: frames, then each request in them, as the session reads them
// before it answers. Whatever a client sends may fail that request, never end the server; the answer to a
// map that holds one integer "id" carries that id, refused or not, however deep the map nests.

#include "platform/dataset/dataerror.h"
#include "platform/remote/cborinput.h"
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

// The id of a body that is one map with one "id" key holding an integer, as a general CBOR reader sees it
// (which reads the first item and says nothing of bytes after it).
std::optional<qint64> heldId(const QByteArray& body) {
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(body, &error);
    if (error.error != QCborError::NoError || error.offset != body.size() || !value.isMap())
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

// A map that holds the body nested deeper than any reader reads, under an unknown key, with the id after
// it: so every run passes over such nesting (a mutation rarely makes it by itself).
QByteArray nestedDeep(const QByteArray& body, qint64 id) {
    QByteArray bytes("\xa2\x61x", 3);
    bytes += QByteArray(Wire::CborInput::kMaxDepth + 8, '\x81') + body;
    bytes += QByteArray("\x62id", 3) + QCborValue(id).toCbor();
    return bytes;
}

// The request's id as the session reads it, refused or not; nothing when the session would be cut off
// (the body is no whole map).
std::optional<qint64> answeredId(const QByteArray& body) {
    if (!Wire::isCborMap(body))
        return std::nullopt;
    qint64 id = 0;
    try {
        const Wire::Request request = Wire::decodeRequest(body, &id);
        Wire::encodeRequest(request);
    } catch (const DataError& e) {
        Wire::encodeResponse(Wire::Response::failure(id, e.message()), Wire::Op::Hello);
    }
    return id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Wire::FrameReader reader;
    reader.append(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    while (const auto body = reader.next()) {
        const std::optional<qint64> id = answeredId(*body);
        if (!id) {
            // Only what a general reader finds no map in (or nested beyond its own depth) is cut off.
            if (heldId(*body))
                std::abort();
            break; // the session is cut off
        }
        if (const auto held = heldId(*body); held && *held != *id)
            std::abort();
        // Nested too deep, under a key nobody knows: refused with its id, never cut off.
        try {
            Wire::decodeRequest(nestedDeep(*body, 4242));
            std::abort();
        } catch (const DataError&) {
        }
        if (answeredId(nestedDeep(*body, 4242)) != 4242)
            std::abort();
    }
    return 0;
}
