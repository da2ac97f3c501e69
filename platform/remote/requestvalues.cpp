#include "platform/remote/requestvalues.h"

namespace Platform::Wire {

namespace {

using Kind = CborInput::Kind;

// Walks a request as RequestReader reads it, key by key, the elements of its lists passed over rather than
// built.
class ValueCounter {
public:
    explicit ValueCounter(CborInput& in) : m_in(in) {}

    // One request map, the whole body's or an element of a batch's "requests" (id: null).
    void request(qint64* id) {
        m_in.entries([&] {
            if (m_in.kind() != Kind::Text) {
                m_in.skip();
                m_in.skip();
                return;
            }
            QByteArray chunks;
            const QByteArrayView k = m_in.utf8(chunks);
            // The reader passes a value it refuses over whole: what it counted before the fault stays.
            m_in.readOrSkip([&] {
                if (isKey(k, "id") && id && (m_in.kind() == Kind::Unsigned || m_in.kind() == Kind::Negative))
                    *id = m_in.integer();
                else if (isKey(k, "params") || isKey(k, "fields"))
                    elements([&] {
                        ++m_count;
                        m_in.skip();
                    });
                else if (isKey(k, "changes"))
                    maps([&] { change(); });
                else if (isKey(k, "requests"))
                    maps([&] { request(nullptr); });
                else
                    m_in.skip();
            });
        });
    }

    qint64 count() const { return m_count; }

private:
    void change() {
        m_in.map([&](QByteArrayView k) {
            if (isKey(k, "old") || isKey(k, "new"))
                elements([&] {
                    ++m_count;
                    m_in.skip();
                });
            else
                m_in.skip();
        });
    }

    // Each element of an array (anything else is passed over: null, or a value of the wrong type).
    template <typename F> void elements(F each) {
        if (m_in.kind() == Kind::Array)
            m_in.array(each);
        else
            m_in.skip();
    }

    // Each element of an array that is a map, counted; those that are not count for nothing.
    template <typename F> void maps(F each) {
        elements([&] {
            if (m_in.kind() != Kind::Map) {
                m_in.skip();
                return;
            }
            ++m_count;
            each();
        });
    }

    CborInput& m_in;
    qint64 m_count = 0;
};

} // namespace

qint64 countRequestValues(CborInput& in, qint64* id) {
    ValueCounter counter(in);
    counter.request(id);
    return counter.count();
}

} // namespace Platform::Wire
