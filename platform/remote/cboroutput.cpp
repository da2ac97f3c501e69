#include "platform/remote/cboroutput.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <utility>

namespace Platform::Wire {

namespace {

// The head of an item whose value is `value`; returns its length (1, 2, 3, 5 or 9 bytes).
int writeHead(char* at, quint8 major, quint64 value) {
    const char type = char(major << 5);
    if (value < 24) {
        at[0] = char(type | char(value));
        return 1;
    }
    if (value <= 0xff) {
        at[0] = char(type | 24);
        at[1] = char(value);
        return 2;
    }
    if (value <= 0xffff) {
        at[0] = char(type | 25);
        qToBigEndian<quint16>(quint16(value), at + 1);
        return 3;
    }
    if (value <= 0xffffffffu) {
        at[0] = char(type | 26);
        qToBigEndian<quint32>(quint32(value), at + 1);
        return 5;
    }
    at[0] = char(type | 27);
    qToBigEndian<quint64>(value, at + 1);
    return 9;
}

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD as in QString::toUtf8. Returns the end.
char* putUtf8(char* out, QStringView s) {
    const char16_t* p = s.utf16();
    const char16_t* const end = p + s.size();
    while (p != end) {
        char32_t c = *p++;
        if (c < 0x80) {
            *out++ = char(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = char(0xc0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3f));
            continue;
        }
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
                c = QChar::surrogateToUcs4(char16_t(c), *p++);
                *out++ = char(0xf0 | (c >> 18));
                *out++ = char(0x80 | ((c >> 12) & 0x3f));
                *out++ = char(0x80 | ((c >> 6) & 0x3f));
                *out++ = char(0x80 | (c & 0x3f));
                continue;
            }
            c = 0xfffd;
        }
        *out++ = char(0xe0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3f));
        *out++ = char(0x80 | (c & 0x3f));
    }
    return out;
}

} // namespace

QByteArray CborOutput::take() {
    m_bytes.truncate(m_at - m_begin);
    m_begin = m_at = m_end = nullptr;
    return std::exchange(m_bytes, QByteArray());
}

void CborOutput::grow(qsizetype size) {
    const qsizetype used = m_at - m_begin;
    m_bytes.resize(std::max({used + size, m_bytes.size() * 3 / 2, qsizetype(256)}));
    m_begin = m_bytes.data();
    m_at = m_begin + used;
    m_end = m_begin + m_bytes.size();
}

void CborOutput::head(quint8 major, quint64 value) {
    m_at += writeHead(room(9), major, value);
}

void CborOutput::integer(qint64 v) {
    if (v >= 0)
        head(0, quint64(v));
    else
        head(1, quint64(-1 - v));
}

void CborOutput::number(double v) {
    char* const at = room(9);
    at[0] = char(0xfb);
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToBigEndian<quint64>(bits, at + 1);
    m_at += 9;
}

void CborOutput::text(QStringView s) {
    // The UTF-8 length is known only after converting, between one and three bytes a UTF-16 unit. When
    // both ends take a head of one length, the text goes right behind it; otherwise it goes behind room
    // for the longest head, and the gap the actual head leaves is closed.
    char head[9];
    const int shortest = writeHead(head, 3, quint64(s.size()));
    const int gap = shortest == writeHead(head, 3, quint64(3 * s.size())) ? shortest : 9;
    char* const base = room(gap + 3 * s.size());
    const qsizetype length = putUtf8(base + gap, s) - (base + gap);
    const int headLength = writeHead(head, 3, quint64(length));
    std::memcpy(base, head, size_t(headLength));
    if (headLength != gap)
        std::memmove(base + headLength, base + gap, size_t(length));
    m_at = base + headLength + length;
}

void CborOutput::utf8(const char* data, qsizetype size) {
    // A short text goes out with its head in one append.
    if (size < 24) {
        char* const at = room(size + 1);
        at[0] = char(0x60 | size);
        std::memcpy(at + 1, data, size_t(size));
        m_at += size + 1;
        return;
    }
    head(3, quint64(size));
    put(data, size);
}

void CborOutput::bytes(const char* data, qsizetype size) {
    head(2, quint64(size));
    put(data, size);
}

} // namespace Platform::Wire
