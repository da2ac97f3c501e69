#pragma once
// Writes CBOR items (RFC 8949) straight into a byte array. Answers carry thousands of values, and
// QCborStreamWriter goes through a QIODevice call for every item; this writes them in place.

#include <QByteArray>
#include <QStringView>
#include <cstring>

namespace Platform::Wire {

class CborOutput {
public:
    explicit CborOutput(QByteArray& out) : m_out(out) {}

    void null() { m_out.append(char(0xf6)); }
    void boolean(bool b) { m_out.append(char(b ? 0xf5 : 0xf4)); }
    void integer(qint64 v);
    void number(double v); // always the 8-byte form, as QCborStreamWriter writes a double
    void text(QStringView s);
    void utf8(const char* data, qsizetype size); // text that is UTF-8 already
    // A key of the protocol: inline, so that the length of a literal is known as it is compiled.
    void latin1(const char* s) { utf8(s, qsizetype(std::strlen(s))); }
    void bytes(const char* data, qsizetype size);
    void startArray(quint64 count) { head(4, count); }
    void startArray() { m_out.append(char(0x9f)); } // of unknown length, closed by end()
    void startMap(quint64 count) { head(5, count); }
    // A map of fewer than 24 entries, whose number setEntries gives once they are written; returns where
    // its head stands.
    qsizetype startMapOfFewEntries() {
        m_out.append(char(0xa0));
        return m_out.size() - 1;
    }
    void setEntries(qsizetype head, int count) {
        Q_ASSERT(count < 24);
        m_out[head] = char(0xa0 | count);
    }
    void end() { m_out.append(char(0xff)); }
    void tag(quint64 number) { head(6, number); }
    // Bytes that are one or more whole items already.
    void raw(const QByteArray& items) { m_out.append(items); }

private:
    void head(quint8 major, quint64 value);
    QByteArray& m_out;
};

} // namespace Platform::Wire
