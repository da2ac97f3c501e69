/*
 * Holds the slower paths of the CBOR reader: long heads, the kinds they mean, the typed reads and
 * passing over items. Each read takes a head, checks the major type it expects and moves m_p past
 * what it used. Anything out of bounds or of the wrong kind calls fail. skip recurses up to
 * kMaxDepth and hands anything deeper to skipDeep, which tracks its place in a list of counts
 * instead of on the stack.
 */
#include "platform/remote/cborinput.h"

#include "platform/dataset/dataerror.h"

#include <QVarLengthArray>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace Platform::Wire {

namespace {
float halfToFloat(quint16 h) {
    // A half float has 5 exponent bits biased by 15 and 10 mantissa bits. For example, 0x3c00 has
    // exponent 15 and mantissa 0, so 1024 × 2^(15−25) gives 1.0.
    const int exponent = (h >> 10) & 0x1f;
    const int mantissa = h & 0x3ff;
    float v;
    if (exponent == 0)
        v = std::ldexp(float(mantissa), -24);
    else if (exponent != 31)
        v = std::ldexp(float(mantissa + 1024), exponent - 25);
    else
        v = mantissa == 0 ? INFINITY : NAN;
    return (h & 0x8000) ? -v : v;
}
} // namespace

void CborInput::fail() const {
    throw DataError(m_failure);
}

CborInput::Head CborInput::peekLongHead(const char** after) const {
    const char* p = m_p;
    if (p == m_end)
        fail();
    const quint8 initial = quint8(*p++);
    Head h{quint8(initial >> 5), quint8(initial & 0x1f), 0, false};
    if (h.info < 24) {
        h.value = h.info;
    } else if (h.info <= 27) {
        // Additional info 24 to 27 means that 1, 2, 4 or 8 bytes of big-endian value follow.
        const int n = 1 << (h.info - 24);
        if (m_end - p < n)
            fail();
        switch (n) {
        case 1:
            h.value = quint8(*p);
            break;
        case 2:
            h.value = qFromBigEndian<quint16>(p);
            break;
        case 4:
            h.value = qFromBigEndian<quint32>(p);
            break;
        default:
            h.value = qFromBigEndian<quint64>(p);
        }
        p += n;
    } else if (h.info == 31 && h.major >= 2 && h.major != 6) {
        h.indefinite = true; // a container or string in chunks, or (major 7) a break
    } else {
        fail();
    }
    *after = p;
    return h;
}

CborInput::Kind CborInput::kindOfLongHead() const {
    const char* after = nullptr;
    const Head h = peekHead(&after);
    switch (h.major) {
    case 0:
        return Kind::Unsigned;
    case 1:
        return Kind::Negative;
    case 2:
        return Kind::Bytes;
    case 3:
        return Kind::Text;
    case 4:
        return Kind::Array;
    case 5:
        return Kind::Map;
    case 6:
        return Kind::Tag;
    default:
        break;
    }
    // Only major 7 reaches this point, and an indefinite head there is the break.
    if (h.indefinite)
        return Kind::Break;
    switch (h.info) {
    case 20:
        return Kind::False;
    case 21:
        return Kind::True;
    case 22:
        return Kind::Null;
    case 23:
        return Kind::Undefined;
    // Info 24 is a one-byte simple value, so only 25, 26 and 27 are half, single and double
    // floats.
    case 25:
    case 26:
    case 27:
        return Kind::Float;
    default:
        return Kind::Simple;
    }
}

qint64 CborInput::containerLength() const {
    const char* after = nullptr;
    const Head h = peekHead(&after);
    if (h.major != 4 && h.major != 5)
        fail();
    if (h.indefinite)
        return -1;
    // Each element takes at least one byte: a larger count is a broken or hostile message.
    if (h.value > quint64(m_end - after))
        fail();
    return qint64(h.value);
}

qint64 CborInput::integer() {
    const Head h = readHead();
    // Values above qint64's maximum are refused for both signs. A negative is −1 − value, so head
    // value 0 reads −1 and 5 reads −6.
    if (h.major > 1 || h.value > quint64(std::numeric_limits<qint64>::max()))
        fail();
    return h.major == 0 ? qint64(h.value) : -1 - qint64(h.value);
}

quint64 CborInput::tag() {
    const Head h = readHead();
    if (h.major != 6)
        fail();
    return h.value;
}

bool CborInput::boolean() {
    const Kind k = kind();
    if (k != Kind::False && k != Kind::True)
        fail();
    // False and true are one byte each, so stepping one byte passes the whole item.
    ++m_p;
    return k == Kind::True;
}

double CborInput::number() {
    const Head h = readHead();
    if (h.major != 7)
        fail();
    switch (h.info) {
    case 25:
        // h.value already holds the float's bits in host order, and copying them unchanged
        // reinterprets them as the number.
        return halfToFloat(quint16(h.value));
    case 26: {
        const quint32 bits = quint32(h.value);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    case 27: {
        double d;
        std::memcpy(&d, &h.value, sizeof d);
        return d;
    }
    default:
        fail();
    }
}

QByteArrayView CborInput::stringBytes(quint8 major, QByteArray& chunks) {
    const Head h = readHead();
    if (h.major != major)
        fail();
    if (!h.indefinite) {
        if (h.value > quint64(m_end - m_p))
            fail();
        const QByteArrayView data(m_p, qsizetype(h.value));
        m_p += h.value;
        return data;
    }
    // In an indefinite string each chunk must be a definite string of the same major. The chunks
    // are appended until the break, which the step after the loop passes over.
    while (kind() != Kind::Break) {
        const Head chunk = readHead();
        if (chunk.major != major || chunk.indefinite || chunk.value > quint64(m_end - m_p))
            fail();
        chunks.append(m_p, qsizetype(chunk.value));
        m_p += chunk.value;
    }
    ++m_p;
    return chunks;
}

QString CborInput::text() {
    QByteArray chunks;
    return QString::fromUtf8(stringBytes(3, chunks));
}

QByteArray CborInput::bytes() {
    QByteArray chunks;
    const QByteArrayView data = stringBytes(2, chunks);
    // When chunks is empty the string was a single definite one, so the view into the input is
    // copied out.
    return chunks.isEmpty() ? data.toByteArray() : chunks;
}

QVariant CborInput::value() {
    switch (kind()) {
    case Kind::Unsigned:
    case Kind::Negative:
        return integer();
    case Kind::Text:
        return text();
    case Kind::Bytes:
        return bytes();
    case Kind::Float:
        return number();
    case Kind::False:
    case Kind::True:
        return boolean();
    case Kind::Null:
    case Kind::Undefined:
    case Kind::Simple:
        // readHead also consumes any extra byte of a simple value, so the whole item is passed.
        readHead();
        return QVariant();
    default:
        fail();
    }
}

void CborInput::skip() {
    switch (kind()) {
    case Kind::Bytes:
    case Kind::Text: {
        QByteArray chunks;
        stringBytes(kind() == Kind::Text ? 3 : 2, chunks);
        return;
    }
    case Kind::Array:
    case Kind::Map:
    case Kind::Tag:
        // At the depth limit the flag is set and the rest goes to skipDeep, so depth alone never
        // makes a skip fail.
        if (m_depth >= kMaxDepth) {
            m_nestedTooDeep = true;
            skipDeep();
            return;
        }
        if (kind() == Kind::Array) {
            array([&] { skip(); });
        } else if (kind() == Kind::Map) {
            container(5, [&] {
                skip();
                skip();
            });
        } else {
            // A tag counts as a level too, so a chain of tags cannot recurse without bound.
            ++m_depth;
            readHead();
            skip();
            --m_depth;
        }
        return;
    case Kind::Break:
        fail();
    case Kind::Float:
        number();
        return;
    default:
        readHead();
    }
}

// One item passed over without recursion, in memory that does not grow with its depth as such: open
// containers of definite length that follow one another are one run of the items still to come in them
// (they are passed over in order whatever container holds them), and indefinite ones one run of how many
// are open. Only a change between the two kinds adds a run, and each run stands for bytes still to come,
// so the runs are bounded by the item's size; a bound of their own keeps even that small.
void CborInput::skipDeep() {
    struct Run {
        quint64 count;
        bool indefinite;
    };
    constexpr qsizetype kMaxRuns = 1 << 16;
    QVarLengthArray<Run, 64> runs;
    runs.append(Run{1, false});
    // more records the items still to come from a definite container or a tag. They join the last
    // run while that run is definite and still has items pending; otherwise they open a new run.
    const auto more = [&](quint64 items) {
        if (items == 0)
            return;
        // Each item takes at least a byte of what is left.
        const quint64 pending = !runs.isEmpty() && !runs.last().indefinite ? runs.last().count : 0;
        // The new items must fit in the bytes left, both alone and together with those pending, at
        // one byte each at least. With 3 pending and 5 bytes left, a 4-element array fails.
        if (items > quint64(m_end - m_p) || pending + items > quint64(m_end - m_p))
            fail();
        if (pending > 0)
            runs.last().count += items;
        else if (runs.size() < kMaxRuns)
            runs.append(Run{items, false});
        else
            fail();
    };
    while (!runs.isEmpty()) {
        Run& run = runs.last();
        // In an indefinite run the count is how many such containers are open. A break closes one,
        // and any other item is read as one of their elements.
        if (run.indefinite) {
            if (kind() == Kind::Break) {
                ++m_p;
                if (--run.count == 0)
                    runs.removeLast();
                continue;
            }
        } else if (--run.count == 0) {
            runs.removeLast();
        }
        const Head h = readHead();
        switch (h.major) {
        case 2:
        case 3:
            if (!h.indefinite) {
                if (h.value > quint64(m_end - m_p))
                    fail();
                m_p += h.value;
                break;
            }
            while (kind() != Kind::Break) {
                const Head chunk = readHead();
                if (chunk.major != h.major || chunk.indefinite || chunk.value > quint64(m_end - m_p))
                    fail();
                m_p += chunk.value;
            }
            ++m_p;
            break;
        case 4:
        case 5:
            if (h.indefinite) {
                if (!runs.isEmpty() && runs.last().indefinite)
                    ++runs.last().count;
                else if (runs.size() < kMaxRuns)
                    runs.append(Run{1, true});
                else
                    fail();
            } else {
                if (h.value > quint64(m_end - m_p))
                    fail();
                // A map of n entries holds 2n items.
                more(h.major == 5 ? h.value * 2 : h.value);
            }
            break;
        case 6:
            more(1); // the tagged item
            break;
        case 7:
            if (h.indefinite)
                fail(); // a break where an item belongs
            break;
        default:
            break;
        }
    }
}

} // namespace Platform::Wire
