#pragma once
// Reads CBOR items (RFC 8949) from bytes held in memory, item by item, without building a tree: a
// fetch answer of thousands of values becomes its rows directly. Every read checks the kind and the
// bounds of the item and throws DataError with the message given at construction when they are wrong.

#include "platform/dataset/dataerror.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <cstring>

namespace Platform::Wire {

class CborInput {
public:
    enum class Kind {
        Unsigned,
        Negative,
        Bytes,
        Text,
        Array,
        Map,
        Tag,
        False,
        True,
        Null,
        Undefined,
        Float,
        Simple,
        Break
    };
    static_assert(int(Kind::Tag) == 6, "the kinds of majors 0 to 6 are the majors' numbers");
    static_assert(int(Kind::Undefined) - int(Kind::False) == 0xf7 - 0xf4, "false to undefined in order");

    CborInput(QByteArrayView bytes, QString failure)
        : m_p(bytes.data()), m_end(bytes.data() + bytes.size()), m_failure(std::move(failure)) {}

    Kind kind() const {
        // Most items hold their value in their first byte, whose top three bits are then their kind.
        if (m_p != m_end) {
            const quint8 initial = quint8(*m_p);
            if (initial < 0xe0 && (initial & 0x1f) < 24)
                return Kind(initial >> 5);
            if (initial >= 0xf4 && initial <= 0xf7)
                return Kind(int(Kind::False) + (initial - 0xf4));
        }
        return kindOfLongHead();
    }
    bool atEnd() const { return m_p == m_end; }

    qint64 integer();
    bool boolean();
    double number(); // a half, single or double float
    QString text();
    // The UTF-8 bytes of a text. They lie in the input, and live as long as its bytes, while chunks stays
    // empty; a text in several chunks is gathered into chunks.
    QByteArrayView utf8(QByteArray& chunks) { return stringBytes(3, chunks); }
    QByteArray bytes();
    quint64 tag(); // the number of a tag; the tagged item follows
    // A null, bool, integer, float, text or bytes as a QVariant (undefined and other simple values: null).
    QVariant value();
    // One whole item, containers with all they hold, however deep: what lies deeper than kMaxDepth is
    // passed over without being read, and marks the input nestedTooDeep() instead of failing, so that a
    // request nested too deep is refused with its id rather than cut off.
    void skip();
    // Whether an item passed over lay deeper than kMaxDepth levels.
    bool nestedTooDeep() const { return m_nestedTooDeep; }
    static constexpr int kMaxDepth = 64;

    // Calls item() for each element of an array, or entry(key) for each key of a map with text keys;
    // item and entry read (or skip) exactly one item each.
    template <typename F> void array(F item) {
        container(4, [&] { item(); });
    }
    // A key is passed as its UTF-8 bytes, which live until entry returns.
    template <typename F> void map(F entry) {
        entries([&] {
            QByteArray chunks;
            entry(utf8(chunks));
        });
    }
    // Calls entry() at each key of a map, whatever its kind; entry reads (or skips) the key and its value.
    template <typename F> void entries(F entry) { container(5, entry); }

    // Reads the item that starts here with read(). When read() throws, the item is passed over whole and
    // the message is returned instead (empty: read). Bytes that are no whole item still throw, from the
    // passing over.
    template <typename F> QString readOrSkip(F read) {
        const char* start = m_p;
        const int depth = m_depth;
        try {
            read();
            return QString();
        } catch (const DataError& e) {
            m_p = start;
            m_depth = depth;
            skip();
            return e.message();
        }
    }

    // The length of the container that starts here, or -1 when it is of unknown length; a definite
    // length larger than the remaining bytes could hold is refused.
    qint64 containerLength() const;

    [[noreturn]] void fail() const;

private:
    struct Head {
        quint8 major;
        quint8 info;
        quint64 value;
        bool indefinite;
    };
    Head readHead() {
        const char* after = nullptr;
        const Head h = peekHead(&after);
        m_p = after;
        return h;
    }
    Head peekHead(const char** after) const {
        if (m_p != m_end) {
            const quint8 initial = quint8(*m_p);
            const quint8 info = initial & 0x1f;
            if (info < 24) {
                *after = m_p + 1;
                return Head{quint8(initial >> 5), info, info, false};
            }
        }
        return peekLongHead(after);
    }
    Head peekLongHead(const char** after) const;
    Kind kindOfLongHead() const;
    QByteArrayView stringBytes(quint8 major, QByteArray& chunks);
    template <typename F> void container(quint8 major, F each) {
        if (++m_depth > kMaxDepth)
            fail();
        const Head h = readHead();
        if (h.major != major)
            fail();
        if (h.indefinite) {
            while (kind() != Kind::Break)
                each();
            ++m_p;
        } else {
            for (quint64 i = 0; i < h.value; ++i)
                each();
        }
        --m_depth;
    }

    void skipDeep();
    const char* m_p;
    const char* m_end;
    QString m_failure;
    int m_depth = 0;
    bool m_nestedTooDeep = false;
};

// Whether a map's key, read as its UTF-8 bytes, is the protocol's key: its length is compared first, then its
// bytes in one comparison of a known length.
template <size_t N> bool isKey(QByteArrayView key, const char (&name)[N]) {
    return key.size() == qsizetype(N - 1) && std::memcmp(key.data(), name, N - 1) == 0;
}

} // namespace Platform::Wire
