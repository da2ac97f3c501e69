#pragma once
// Framing of the wire protocol: each message is a 4-byte big-endian length followed by that many bytes
// of one CBOR map.

#include <QByteArray>
#include <QCborMap>
#include <optional>

namespace Platform::Wire {

// Larger frames are refused as broken: a picture is a few megabytes, a goods list far less.
constexpr qsizetype kMaxFrameSize = 128 * 1024 * 1024;

QByteArray encodeFrame(const QByteArray& body);
QByteArray encodeFrame(const QCborMap& message);

// Collects bytes as they arrive and hands out the bodies of complete frames in order.
class FrameReader {
public:
    void append(const QByteArray& bytes);
    // The next complete body, or nothing while it is incomplete or the stream is broken.
    std::optional<QByteArray> next();
    bool broken() const { return !m_error.isEmpty(); }
    // The bytes held that no complete frame took yet: the start of a frame still coming.
    qsizetype pending() const { return m_buffer.size() - m_pos; }
    const QString& error() const { return m_error; }

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    QString m_error;
};

// The body as a CBOR map; nothing when it is not one.
std::optional<QCborMap> parseMap(const QByteArray& body);

} // namespace Platform::Wire
