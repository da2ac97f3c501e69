#include "platform/remote/wireframe.h"

#include <QCborValue>
#include <QtEndian>

namespace Platform::Wire {

QByteArray encodeFrame(const QCborMap& message) {
    const QByteArray body = QCborValue(message).toCbor();
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    frame.append(body);
    return frame;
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

std::optional<QCborMap> FrameReader::next() {
    if (broken() || m_buffer.size() - m_pos < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + m_pos);
    if (qsizetype(length) > kMaxFrameSize) {
        m_error = QStringLiteral("消息长度 %1 字节超出上限").arg(length);
        return std::nullopt;
    }
    if (m_buffer.size() - m_pos - 4 < qsizetype(length))
        return std::nullopt;
    const QByteArray body = m_buffer.mid(m_pos + 4, length);
    m_pos += 4 + length;
    if (m_pos > 1024 * 1024 && m_pos * 2 > m_buffer.size()) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    QCborParserError parseError;
    const QCborValue value = QCborValue::fromCbor(body, &parseError);
    if (parseError.error != QCborError::NoError || !value.isMap()) {
        m_error = QStringLiteral("收到的消息不是有效的 CBOR 映射");
        return std::nullopt;
    }
    return value.toMap();
}

} // namespace Platform::Wire
