#pragma once
// Writes CBOR items (RFC 8949) straight into bytes of its own. Answers carry thousands of values, and
// QCborStreamWriter goes through a QIODevice call for every item; this writes them in place. The bytes
// grow by half again at least whenever an item does not fit, so that writing an item of a few bytes is a
// comparison and a copy: a request of a 20-line bill holds some 5,000 items.

#include <QByteArray>
#include <QStringView>
#include <cstring>

namespace Platform::Wire {

class CborOutput {
public:
    CborOutput() = default;
    CborOutput(const CborOutput&) = delete;
    CborOutput& operator=(const CborOutput&) = delete;

    // The bytes written so far; the writer starts again empty.
    QByteArray take();
    qsizetype size() const { return m_at - m_begin; }

    void null() { putByte(char(0xf6)); }
    void boolean(bool b) { putByte(char(b ? 0xf5 : 0xf4)); }
    void integer(qint64 v);
    void number(double v); // always the 8-byte form, as QCborStreamWriter writes a double
    void text(QStringView s);
    void utf8(const char* data, qsizetype size); // text that is UTF-8 already
    // A key of the protocol: inline, so that the length of a literal is known as it is compiled.
    void latin1(const char* s) { utf8(s, qsizetype(std::strlen(s))); }
    void bytes(const char* data, qsizetype size);
    void startArray(quint64 count) { head(4, count); }
    void startArray() { putByte(char(0x9f)); } // of unknown length, closed by end()
    void startMap(quint64 count) { head(5, count); }
    // A map of fewer than 24 entries, whose number setEntries gives once they are written; returns where
    // its head stands.
    qsizetype startMapOfFewEntries() {
        putByte(char(0xa0));
        return m_at - m_begin - 1;
    }
    void setEntries(qsizetype head, int count) {
        Q_ASSERT(count < 24 && head < m_at - m_begin);
        m_begin[head] = char(0xa0 | count);
    }
    void end() { putByte(char(0xff)); }
    void tag(quint64 number) { head(6, number); }
    // Bytes that are one or more whole items already, or the start of one.
    void raw(const QByteArray& items) { put(items.constData(), items.size()); }

private:
    // Room for `size` more bytes at m_at.
    char* room(qsizetype size) {
        if (m_end - m_at < size)
            grow(size);
        return m_at;
    }
    void put(const char* data, qsizetype size) {
        if (size == 0)
            return;
        std::memcpy(room(size), data, size_t(size));
        m_at += size;
    }
    void putByte(char c) {
        *room(1) = c;
        ++m_at;
    }
    void grow(qsizetype size);
    void head(quint8 major, quint64 value);

    QByteArray m_bytes; // sized to what may be written; the bytes written end at m_at
    char* m_begin = nullptr;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

} // namespace Platform::Wire
