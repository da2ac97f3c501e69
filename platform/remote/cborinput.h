#pragma once
// Reads CBOR items (RFC 8949) from bytes held in memory, item by item, without building a tree: a
// fetch answer of thousands of values becomes its rows directly. Every read checks the kind and the
// bounds of the item and throws DataError with the message given at construction when they are wrong.

#include "platform/dataset/dataerror.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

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

    CborInput(QByteArrayView bytes, QString failure)
        : m_p(bytes.data()), m_end(bytes.data() + bytes.size()), m_failure(std::move(failure)) {}

    Kind kind() const;
    bool atEnd() const { return m_p == m_end; }

    qint64 integer();
    bool boolean();
    double number(); // a half, single or double float
    QString text();
    QByteArray bytes();
    quint64 tag(); // the number of a tag; the tagged item follows
    // A null, bool, integer, float, text or bytes as a QVariant (undefined and other simple values: null).
    QVariant value();
    void skip(); // one whole item, containers with all they hold

    // Calls item() for each element of an array, or entry(key) for each key of a map with text keys;
    // item and entry read (or skip) exactly one item each.
    template <typename F> void array(F item) {
        container(4, [&] { item(); });
    }
    template <typename F> void map(F entry) {
        entries([&] {
            const QString key = text();
            entry(key);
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
    Head readHead();
    Head peekHead(const char** after) const;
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

    static constexpr int kMaxDepth = 64;
    const char* m_p;
    const char* m_end;
    QString m_failure;
    int m_depth = 0;
};

} // namespace Platform::Wire
