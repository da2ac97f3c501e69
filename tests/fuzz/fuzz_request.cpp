// The server's reading of a session's stream: frames, then each request in them, as the session reads them
// before it answers. Whatever a client sends may fail that request, never end the server; the answer to a
// map that holds one integer "id" carries that id, refused or not, however deep the map nests. The values
// of a request, counted before any is built, are never fewer than it holds: under a limit below them it
// is refused for them, with the same id.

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

// The values a request read whole holds, as the limit counts them.
qint64 heldValues(const Wire::Request& r) {
    qint64 values = r.params.size() + r.fields.size() + r.changes.size() + r.requests.size();
    for (const Change& c : r.changes)
        values += c.oldValues.size() + c.newValues.size();
    for (const Wire::Request& inner : r.requests)
        values += heldValues(inner);
    return values;
}

// Read under a limit of values: the request, or nothing when it was refused; refused for its values or
// for something else, its id is the one read without the limit.
std::optional<Wire::Request> readUnder(const QByteArray& body, qint64 limit, qint64 id, bool* tooMany) {
    qint64 limitedId = 0;
    *tooMany = false;
    std::optional<Wire::Request> request;
    try {
        request = Wire::decodeRequest(body, &limitedId, limit);
    } catch (const DataError& e) {
        *tooMany = e.message().contains(QStringLiteral("个值"));
    }
    if (limitedId != id)
        std::abort();
    return request;
}

// The request's id as the session reads it, refused or not; nothing when the session would be cut off
// (the body is no whole map).
std::optional<qint64> answeredId(const QByteArray& body) {
    if (!Wire::isCborMap(body))
        return std::nullopt;
    qint64 id = 0;
    std::optional<Wire::Request> request;
    try {
        request = Wire::decodeRequest(body, &id);
        Wire::encodeRequest(*request);
    } catch (const DataError& e) {
        Wire::encodeResponse(Wire::Response::failure(id, e.message()), Wire::Op::Hello);
    }
    // A few values at most: whatever is read holds no more.
    constexpr qint64 kFew = 3;
    bool tooMany = false;
    if (const auto few = readUnder(body, kFew, id, &tooMany); few && heldValues(*few) > kFew)
        std::abort();
    // One fewer than it holds: refused for them.
    if (request && heldValues(*request) > 0 &&
        (readUnder(body, heldValues(*request) - 1, id, &tooMany) || !tooMany))
        std::abort();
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
