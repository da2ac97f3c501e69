#include "platform/remote/cboroutput.h"

#include <QtEndian>
#include <cstring>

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

// Appends bytes by growing the array and copying into it: QByteArray::append takes its general insert,
// which weighs more than the few bytes of an item.
void put(QByteArray& out, const char* data, qsizetype size) {
    const qsizetype at = out.size();
    out.resize(at + size);
    std::memcpy(out.data() + at, data, size_t(size));
}

} // namespace

void CborOutput::head(quint8 major, quint64 value) {
    char buffer[9];
    put(m_out, buffer, writeHead(buffer, major, value));
}

void CborOutput::integer(qint64 v) {
    if (v >= 0)
        head(0, quint64(v));
    else
        head(1, quint64(-1 - v));
}

void CborOutput::number(double v) {
    char buffer[9];
    buffer[0] = char(0xfb);
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToBigEndian<quint64>(bits, buffer + 1);
    put(m_out, buffer, 9);
}

void CborOutput::text(QStringView s) {
    // The UTF-8 length is known only after converting, between one and three bytes a UTF-16 unit. When
    // both ends take a head of one length, the text goes right behind it; otherwise it goes behind room
    // for the longest head, and the gap the actual head leaves is closed.
    const qsizetype start = m_out.size();
    char head[9];
    const int shortest = writeHead(head, 3, quint64(s.size()));
    const int room = shortest == writeHead(head, 3, quint64(3 * s.size())) ? shortest : 9;
    m_out.resize(start + room + 3 * s.size());
    char* const base = m_out.data() + start;
    const qsizetype length = putUtf8(base + room, s) - (base + room);
    const int headLength = writeHead(head, 3, quint64(length));
    std::memcpy(base, head, size_t(headLength));
    if (headLength != room)
        std::memmove(base + headLength, base + room, size_t(length));
    m_out.resize(start + headLength + length);
}

void CborOutput::utf8(const char* data, qsizetype size) {
    // A short text goes out with its head in one append.
    if (size < 24) {
        char item[24];
        item[0] = char(0x60 | size);
        std::memcpy(item + 1, data, size_t(size));
        put(m_out, item, size + 1);
        return;
    }
    head(3, quint64(size));
    put(m_out, data, size);
}

void CborOutput::bytes(const char* data, qsizetype size) {
    head(2, quint64(size));
    put(m_out, data, size);
}

} // namespace Platform::Wire
