#include "platform/remote/wireframe.h"

#include <QCborValue>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace Platform::Wire {

QByteArray encodeFrame(const QByteArray& body) {
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame.append(body);
    return frame;
}

QByteArray encodeFrame(const QCborMap& message) {
    return encodeFrame(QCborValue(message).toCbor());
}

void FrameReader::append(const QByteArray& bytes) {
    if (broken())
        return;
    if (m_pos > 0 && m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

std::optional<QByteArray> FrameReader::next() {
    if (broken() || m_buffer.size() - m_pos < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_pos);
    if (qsizetype(length) > kMaxFrameSize) {
        m_error = QStringLiteral("消息长度 %1 字节超出上限").arg(length);
        return std::nullopt;
    }
    if (m_buffer.size() - m_pos - 4 < qsizetype(length)) {
        // Room for the whole frame at once, rather than growing by half again as it comes (up to half as
        // much again as the frame, and the smaller rooms left behind): once a MiB of a large frame has
        // come, so that a length alone, which costs a sender nothing, reserves nothing. The room is only
        // touched as the frame arrives.
        const qsizetype whole = 4 + qsizetype(length);
        const qsizetype arrived = m_buffer.size() - m_pos;
        if (m_buffer.capacity() - m_pos < whole && arrived >= std::min<qsizetype>(whole / 4, 1024 * 1024)) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
            m_buffer.reserve(whole);
        }
        return std::nullopt;
    }
    if (m_pos + 4 + qsizetype(length) == m_buffer.size()) {
        // The last frame held, as a large one is: its bytes become the body where they lie (the room before
        // them is passed over, not copied), so that a frame is never held twice.
        QByteArray body = std::exchange(m_buffer, QByteArray());
        body.remove(0, m_pos + 4);
        m_pos = 0;
        return body;
    }
    QByteArray body = m_buffer.mid(m_pos + 4, length);
    m_pos += 4 + length;
    if (m_pos > 1024 * 1024 && m_pos * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    return body;
}

std::optional<QCborMap> parseMap(const QByteArray& body) {
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(body, &error);
    if (error.error != QCborError::NoError || !value.isMap())
        return std::nullopt;
    return value.toMap();
}

} // namespace Platform::Wire
