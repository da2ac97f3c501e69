/*
 * Converts the wire protocol's requests and responses between C++ structures and CBOR bodies.
 * Encoding writes straight into a CborOutput: writeRequest walks a Request, encodeResponse writes
 * a map whose entry count is worked out first, and RowEncoder streams values into an array of
 * unknown length. Decoding goes through CborInput subclasses. Reader reads value lists, field
 * definitions and parameters. RequestReader reads a request leniently: it records only the first
 * fault and refuses once the whole map has been read, so that the refusal can carry the id. Tagged
 * EarlierValue pairs are read as values only inside a batch's requests.
 */
#include "platform/remote/wiremessage.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/earliervalue.h"
#include "platform/remote/cborinput.h"
#include "platform/remote/requestvalues.h"

#include <QCborArray>
#include <QDateTime>
#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>

namespace Platform::Wire {

namespace {

// Each operation's wire name. opName, opFromName and writeRequest all search this table linearly.
constexpr std::array<std::pair<Op, const char*>, 8> kOps{{{Op::Hello, "hello"},
                                                          {Op::Fetch, "fetch"},
                                                          {Op::Apply, "apply"},
                                                          {Op::Execute, "execute"},
                                                          {Op::Begin, "begin"},
                                                          {Op::Commit, "commit"},
                                                          {Op::Rollback, "rollback"},
                                                          {Op::Batch, "batch"}}};

// Each change kind's wire name, used both to write changes and to read them back.
constexpr std::array<std::pair<ChangeKind, const char*>, 3> kKinds{
    {{ChangeKind::Insert, "insert"}, {ChangeKind::Modify, "modify"}, {ChangeKind::Delete, "delete"}}};

QString key(const char* k) {
    return QString::fromLatin1(k);
}

// Every refusal of a request goes through here as a DataError with a common prefix. Because it
// never returns, callers need no code after it.
[[noreturn]] void malformed(const QString& what) {
    throw DataError(QStringLiteral("请求格式错误: %1").arg(what));
}

} // namespace

namespace {

const char* opLatin1(Op op) {
    for (const auto& [o, name] : kOps)
        if (o == op)
            return name;
    // An operation missing from the table gets an empty name.
    return "";
}

} // namespace

QString opName(Op op) {
    return key(opLatin1(op));
}

std::optional<Op> opFromName(const QString& name) {
    // The match is exact and case-sensitive. An unknown or empty name gives nothing, which
    // request() records as a problem.
    for (const auto& [o, n] : kOps)
        if (name == QLatin1StringView(n))
            return o;
    return std::nullopt;
}

Response Response::failure(qint64 id, const QString& message) {
    Response r;
    r.id = id;
    r.ok = false;
    r.error = message;
    return r;
}

QCborValue encodeValue(const QVariant& value) {
    // EarlierValue is tested before null, so a reference to an earlier read is written as a tag
    // over [read, column] and is never taken for a null.
    if (const EarlierValue* earlier = asEarlierValue(value))
        return QCborValue(QCborTag(kEarlierValueTag), QCborArray{earlier->read, earlier->column});
    if (value.isNull())
        return QCborValue(nullptr);
    switch (fieldTypeOf(value.metaType())) {
    case FieldType::Bool:
        return QCborValue(value.toBool());
    case FieldType::Int:
        return QCborValue(value.toLongLong());
    case FieldType::Float:
        return QCborValue(value.toDouble());
    case FieldType::Blob:
        return QCborValue(value.toByteArray());
    case FieldType::DateTime:
        // A plain date is written as date text, and every other date-time value as date-time text.
        if (value.typeId() == QMetaType::QDate)
            return QCborValue(Platform::dateText(value.toDate()));
        return QCborValue(Platform::dateTimeText(value.toDateTime()));
    default:
        return QCborValue(value.toString());
    }
}

QVariant decodeValue(const QCborValue& value) {
    // Null, undefined, arrays, maps and tags all become a null QVariant. Integers come back as
    // qint64.
    switch (value.type()) {
    case QCborValue::False:
    case QCborValue::True:
        return value.toBool();
    case QCborValue::Integer:
        return value.toInteger();
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::String:
        return value.toString();
    case QCborValue::ByteArray:
        return value.toByteArray();
    default:
        return QVariant();
    }
}

bool isBatchable(const QList<Request>& requests) {
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const Op op = requests.at(i).op;
        // [begin, fetch, commit] fits. [fetch, begin] does not, because begin is not first. Hello,
        // rollback and batch never fit, so batches cannot nest.
        const bool fits = op == Op::Fetch || op == Op::Execute || op == Op::Apply ||
                          (op == Op::Begin && i == 0) || (op == Op::Commit && i == requests.size() - 1);
        if (!fits)
            return false;
    }
    // An empty list of requests is not a batch.
    return !requests.isEmpty();
}

namespace {

// A value that encodeValue has brought to one of the protocol's plain kinds.
void writePlain(CborOutput& w, const QCborValue& v) {
    switch (v.type()) {
    case QCborValue::False:
    case QCborValue::True:
        w.boolean(v.toBool());
        return;
    case QCborValue::Integer:
        w.integer(v.toInteger());
        return;
    case QCborValue::Double:
        w.number(v.toDouble());
        return;
    case QCborValue::String:
        w.text(v.toString());
        return;
    case QCborValue::ByteArray: {
        const QByteArray b = v.toByteArray();
        w.bytes(b.constData(), b.size());
        return;
    }
    default:
        // Any other kind, which encodeValue does not produce for a non-null value here, is written
        // as null.
        w.null();
    }
}

void writeValue(CborOutput& w, const QVariant& value) {
    if (value.isNull()) {
        w.null();
        return;
    }
    // The common types are written directly from the variant, without building a QCborValue.
    // Anything else goes through encodeValue.
    switch (value.typeId()) {
    case QMetaType::QString:
        w.text(*static_cast<const QString*>(value.constData()));
        return;
    case QMetaType::Double:
        w.number(value.toDouble());
        return;
    case QMetaType::LongLong:
        w.integer(value.toLongLong());
        return;
    case QMetaType::Bool:
        w.boolean(value.toBool());
        return;
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(value.constData());
        w.bytes(b->constData(), b->size());
        return;
    }
    default:
        // This has the same shape as encodeValue's tag, so both paths produce identical bytes for
        // an EarlierValue.
        if (const EarlierValue* earlier = asEarlierValue(value)) {
            w.tag(kEarlierValueTag);
            w.startArray(2);
            w.integer(earlier->read);
            w.integer(earlier->column);
            return;
        }
        writePlain(w, encodeValue(value));
    }
}

// The protocol's names of the field types, from Text to Blob, in UTF-8.
const std::array<QByteArray, size_t(FieldType::Blob) + 1>& typeNames() {
    // The names are built once, on first use, and indexed by the field type's value. writeTypeName
    // therefore requires a type no later than Blob.
    static const auto names = [] {
        std::array<QByteArray, size_t(FieldType::Blob) + 1> utf8;
        for (size_t t = 0; t < utf8.size(); ++t)
            utf8[t] = fieldTypeName(FieldType(t)).toUtf8();
        return utf8;
    }();
    return names;
}

void writeTypeName(CborOutput& w, FieldType type) {
    const QByteArray& name = typeNames()[size_t(type)];
    w.utf8(name.constData(), name.size());
}

bool isAscii(QByteArrayView bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

void writeFields(CborOutput& w, const QList<FieldDef>& fields) {
    w.startArray(quint64(fields.size()));
    for (const FieldDef& f : fields) {
        // Each field is a map of exactly three entries, matching the three keys written below.
        w.startMap(3);
        w.latin1("name");
        w.text(f.name);
        w.latin1("type");
        writeTypeName(w, f.type);
        w.latin1("size");
        w.integer(f.size);
    }
}

void writeParams(CborOutput& w, const QList<Param>& params) {
    w.startArray(quint64(params.size()));
    for (const Param& p : params) {
        // An unnamed parameter is written as a bare value. params() then takes its type from the
        // decoded value's type.
        if (p.name.isEmpty()) {
            writeValue(w, p.value);
            continue;
        }
        w.startMap(3);
        w.latin1("name");
        w.text(p.name);
        w.latin1("type");
        writeTypeName(w, p.type);
        w.latin1("value");
        writeValue(w, p.value);
    }
}

void writeValues(CborOutput& w, const QVariantList& values) {
    w.startArray(quint64(values.size()));
    for (const QVariant& v : values)
        writeValue(w, v);
}

void writeChanges(CborOutput& w, const QList<Change>& changes) {
    w.startArray(quint64(changes.size()));
    for (const Change& c : changes) {
        w.startMap(3);
        w.latin1("kind");
        // The kind's name comes from kKinds, the same table changes() reads it back with.
        for (const auto& [kind, name] : kKinds)
            if (kind == c.kind)
                w.latin1(name);
        w.latin1("old");
        writeValues(w, c.oldValues);
        w.latin1("new");
        writeValues(w, c.newValues);
    }
}

// A request's map, whose number of entries is known once they are written. A request has fewer than 24
// keys, so the map's head is one byte whatever the number: it is written first and filled in at the end.
class MapEntries {
public:
    // The head is reserved before any entry is written and patched in the destructor. Each nested
    // batch request has its own MapEntries, so each map is patched when its writeRequest returns.
    explicit MapEntries(CborOutput& out) : m_out(out), m_head(out.startMapOfFewEntries()) {}
    ~MapEntries() { m_out.setEntries(m_head, m_count); }
    CborOutput& key(const char* k) {
        // Each key is counted, so every key() must be followed by exactly one value.
        ++m_count;
        m_out.latin1(k);
        return m_out;
    }

private:
    CborOutput& m_out;
    const qsizetype m_head;
    int m_count = 0;
};

// A batch's requests are answered as a whole, under its id: theirs is left out.
void writeRequest(CborOutput& out, const Request& r, bool withId) {
    MapEntries m(out);
    // The op is written first, but a reader does not depend on that: keys may come in any order.
    m.key("op").latin1(opLatin1(r.op));
    if (withId)
        m.key("id").integer(r.id);
    switch (r.op) {
    case Op::Hello:
        m.key("server").text(r.server);
        m.key("guid").text(r.guid);
        if (!r.secret.isEmpty())
            m.key("secret").text(r.secret);
        break;
    case Op::Fetch:
    case Op::Execute:
        m.key("provider").text(r.provider);
        // An absent sql is left out. A present but empty sql is written, so the reader can tell
        // the two apart.
        if (r.sql)
            m.key("sql").text(*r.sql);
        if (!r.params.isEmpty())
            writeParams(m.key("params"), r.params);
        // A knownFieldsId of 0 means none and is not sent.
        if (r.op == Op::Fetch && r.knownFieldsId != 0)
            m.key("knownFieldsId").integer(r.knownFieldsId);
        if (r.op == Op::Fetch && !r.missing.isEmpty())
            m.key("missing").text(r.missing);
        break;
    case Op::Apply:
        m.key("provider").text(r.provider);
        // Apply always carries sql, as empty text when none is set.
        m.key("sql").text(r.sql.value_or(QString()));
        m.key("maxErrors").integer(r.maxErrors);
        writeFields(m.key("fields"), r.fields);
        writeChanges(m.key("changes"), r.changes);
        break;
    case Op::Batch: {
        // The inner requests are written into the same output, as the value of "requests", without
        // their ids.
        CborOutput& requests = m.key("requests");
        requests.startArray(quint64(r.requests.size()));
        for (const Request& inner : r.requests)
            writeRequest(requests, inner, false);
        break;
    }
    case Op::Begin:
    case Op::Commit:
    case Op::Rollback:
        break;
    }
}

// The texts of one message by their bytes, which live as long as the message. A table of its own: the
// lookup of a short name costs less than Qt's keyed hash of it, and the table stops taking texts when it
// is three quarters full, so that a message of countless texts converts the rest each time.
class SharedTexts {
public:
    QString text(QByteArrayView bytes) {
        // The slot table is created on the first text, so a message that shares no text allocates
        // none.
        if (!m_slots)
            m_slots = std::make_unique<Slot[]>(kSlots);
        // The mask works because kSlots is a power of two. Collisions probe forward to the next
        // slot.
        size_t at = hash(bytes) & (kSlots - 1);
        for (;; at = (at + 1) & (kSlots - 1)) {
            Slot& slot = m_slots[at];
            if (!slot.used) {
                // With at most 192 of the 256 slots used, a probe always reaches a free slot, so
                // the loop ends. The 193rd distinct text is converted on every call.
                if (m_count == kSlots / 4 * 3)
                    return QString::fromUtf8(bytes);
                ++m_count;
                // The slot keeps a view of the message's bytes, so the table must not outlive the
                // message it reads.
                slot = Slot{bytes, QString::fromUtf8(bytes), true};
                return slot.text;
            }
            if (slot.bytes == bytes)
                return slot.text;
        }
    }

private:
    static size_t hash(QByteArrayView bytes) {
        // This is 32-bit FNV-1a, using its standard offset basis and prime.
        quint32 h = 2166136261u; // FNV-1a
        for (const char c : bytes)
            h = (h ^ quint8(c)) * 16777619u;
        return h;
    }
    struct Slot {
        QByteArrayView bytes;
        QString text;
        bool used = false;
    };
    static constexpr size_t kSlots = 256;
    std::unique_ptr<Slot[]> m_slots;
    size_t m_count = 0;
};

// The parts of an answer that are lists of values, field definitions or parameters.
class Reader : public CborInput {
public:
    Reader(QByteArrayView bytes, const QString& failure) : CborInput(bytes, failure) {}

    QVariantList values() {
        QVariantList list;
        // Room is reserved first, and then every element is appended, so the list holds exactly
        // the array's elements.
        reserveFor(list);
        array([&] { list.append(element()); });
        return list;
    }
    // A plain value, or inside a batch's requests an EarlierValue.
    QVariant element() {
        // Outside a batch, or for anything other than a tag, the value is read as a plain value.
        if (!m_earlierAllowed || kind() != Kind::Tag)
            return value();
        // Inside a batch, only the EarlierValue tag is accepted.
        if (tag() != kEarlierValueTag)
            fail();
        std::array<qint64, 2> pair{};
        int read = 0;
        array([&] {
            // Exactly two unsigned integers are required. A third element, or a negative or
            // non-integer one, fails at once.
            if (read == 2 || (kind() != Kind::Unsigned))
                fail();
            pair[size_t(read++)] = integer();
        });
        // Fewer than two elements fail after the array has ended.
        if (read != 2)
            fail();
        return earlierValue(pair[0], pair[1]);
    }
    QList<FieldDef> fields() {
        QList<FieldDef> list;
        reserveFor(list);
        array([&] {
            FieldDef& f = list.emplace_back();
            map([&](QByteArrayView key) {
                // Unknown keys are skipped, and a key that is not given leaves the FieldDef's
                // default.
                if (isKey(key, "name"))
                    f.name = sharedText();
                else if (isKey(key, "type"))
                    f.type = fieldType();
                else if (isKey(key, "size"))
                    f.size = int(integer());
                else
                    skip();
            });
        });
        return list;
    }
    QList<Param> params() {
        QList<Param> list;
        reserveFor(list);
        array([&] {
            Param& p = list.emplace_back();
            // A parameter is either a map of name, type and value, or a bare value, the two forms
            // writeParams produces.
            if (kind() == Kind::Map) {
                map([&](QByteArrayView key) {
                    if (isKey(key, "name"))
                        p.name = sharedText();
                    else if (isKey(key, "type"))
                        p.type = fieldType();
                    else if (isKey(key, "value"))
                        p.value = element();
                    else
                        skip();
                });
            } else {
                p.value = element();
                // A bare value has no type of its own, so its type comes from its decoded type.
                p.type = fieldTypeOf(p.value.metaType());
            }
        });
        return list;
    }

protected:
    // Room for the elements of the array that starts here, as many as its head says and its bytes can hold:
    // only for lists that take every element, so that a list grows no larger than its elements make it.
    template <typename T> void reserveFor(QList<T>& list) {
        // Nothing is reserved when the head gives no positive count.
        if (const qint64 length = containerLength(); length > 0)
            list.reserve(length);
    }

    // A text that recurs in a message, as a parameter's or field's name does in each request of a batch:
    // equal bytes share one QString while the message is read.
    QString sharedText() {
        QByteArray chunks;
        const QByteArrayView bytes = utf8(chunks);
        // When utf8 had to assemble the text from pieces, the bytes live in the local chunks and
        // die on return, so they cannot be kept in the table.
        if (!chunks.isEmpty())
            return QString::fromUtf8(bytes); // its bytes go with chunks
        return m_texts.text(bytes);
    }

    bool m_earlierAllowed = false;

private:
    // A field type by its name, whatever its case.
    FieldType fieldType() {
        QByteArray chunks;
        const QByteArrayView name = utf8(chunks);
        // Names outside ASCII go to fieldTypeFromName. The byte tables below hold only the names
        // as this system writes them.
        if (!isAscii(name))
            return fieldTypeFromName(QString::fromUtf8(name));
        // Written as this system writes them, a name is found by its bytes; any other case after that.
        for (size_t t = 0; t < typeNames().size(); ++t)
            if (name == typeNames()[t])
                return FieldType(t);
        // A name that differs only in case, such as an upper-case form of a written name, matches
        // here.
        for (size_t t = 0; t < typeNames().size(); ++t)
            if (name.compare(typeNames()[t], Qt::CaseInsensitive) == 0)
                return FieldType(t);
        // An unknown name falls back to Text instead of failing.
        return FieldType::Text;
    }

    SharedTexts m_texts;
};

// A request as another program may send it: keys in any order, unknown keys passed over, null standing
// for an absent key, and every known key of the type the protocol gives it. A value the protocol does not
// allow is remembered and passed over whole, and the rest of the map still read: the refusal names the
// first fault and carries the request's id, wherever the id stands in the map.
class RequestReader : public Reader {
public:
    RequestReader(QByteArrayView body, qint64 valueLimit)
        : Reader(body, failureText()), m_body(body), m_valueLimit(valueLimit) {}

    Request read(qint64* id) {
        // The count is checked before anything is built, so an oversized request allocates
        // nothing.
        refuseBeyondLimit(id);
        Request r = request(id);
        // Bytes left after the map make the whole body invalid.
        if (!atEnd())
            fail();
        // Depth is reported ahead of the first recorded problem, since the problem may stem from
        // it.
        refuseNestedTooDeep(*this);
        if (!m_problem.isEmpty())
            malformed(m_problem);
        return r;
    }

private:
    static QString failureText() { return QStringLiteral("请求格式错误: 不是完整的 CBOR 映射"); }

    // The depth is the real cause of whatever else went wrong in the part nested too deep.
    static void refuseNestedTooDeep(const CborInput& in) {
        if (in.nestedTooDeep())
            malformed(QStringLiteral("嵌套超过 %1 层").arg(kMaxDepth));
    }

    // The values are counted before any is built. Each takes a byte at least, so only a body of more bytes
    // than the limit can hold too many.
    void refuseBeyondLimit(qint64* id) const {
        // If valueLimit is 1000, a 900-byte body cannot hold more than 1000 values, and counting
        // is skipped.
        if (m_body.size() <= m_valueLimit)
            return;
        CborInput counting(m_body, failureText());
        if (countRequestValues(counting, id) <= m_valueLimit)
            return;
        // A count cut short by broken bytes is refused as a broken body rather than with the limit
        // message.
        if (!counting.atEnd())
            counting.fail();
        refuseNestedTooDeep(counting);
        malformed(QStringLiteral("一个请求最多含 %1 个值 (参数、字段、修改、值), 这个请求超出了上限")
                      .arg(m_valueLimit));
    }

    // One request map, the whole body's or an element of a batch's "requests" (id: null).
    Request request(qint64* id) {
        Request r;
        QString opText;
        bool hasSql = false;
        entries([&] {
            // A key that is not text is recorded, and both the key and its value are skipped, so
            // the rest of the map is still read.
            if (kind() != Kind::Text) {
                problem(QStringLiteral("映射的键应为文本"));
                skip();
                skip();
                return;
            }
            // chunks holds the key's bytes when it came in pieces, which keeps k valid for the
            // whole entry.
            QByteArray chunks;
            const QByteArrayView k = utf8(chunks);
            // A value that fails to read yields a non-empty error and is passed over whole. Only
            // the key it belonged to is named.
            const QString error = readOrSkip([&] {
                if (isKey(k, "id")) {
                    if (isInteger())
                        r.id = integer();
                    else
                        wrongType(k, QStringLiteral("整数"));
                    // The id goes to the caller as soon as it is read, so a later refusal can
                    // still be answered under it. If its type was wrong, the default id is passed
                    // on.
                    if (id)
                        *id = r.id;
                } else if (isKey(k, "op")) {
                    opText = textOf(k);
                } else if (isKey(k, "server")) {
                    r.server = textOf(k);
                } else if (isKey(k, "guid")) {
                    r.guid = textOf(k);
                } else if (isKey(k, "secret")) {
                    r.secret = textOf(k);
                } else if (isKey(k, "provider")) {
                    r.provider = textOf(k);
                } else if (isKey(k, "sql")) {
                    // A null sql counts as absent: hasSql stays false and the reset below clears
                    // the empty text.
                    hasSql = kind() != Kind::Null;
                    r.sql = hasSql ? textOf(k) : (skip(), QString());
                } else if (isKey(k, "params")) {
                    if (orNull(k, Kind::Array))
                        r.params = params();
                } else if (isKey(k, "missing")) {
                    r.missing = kind() == Kind::Null ? (skip(), QString()) : textOf(k);
                } else if (isKey(k, "knownFieldsId")) {
                    if (kind() == Kind::Null)
                        skip();
                    else if (isInteger())
                        r.knownFieldsId = integer();
                    else
                        wrongType(k, QStringLiteral("整数"));
                } else if (isKey(k, "maxErrors")) {
                    if (kind() == Kind::Null)
                        skip();
                    else if (isInteger())
                        r.maxErrors = int(std::clamp<qint64>(integer(), -1, std::numeric_limits<int>::max()));
                    else
                        wrongType(k, QStringLiteral("整数"));
                } else if (isKey(k, "fields")) {
                    if (orNull(k, Kind::Array))
                        r.fields = fields();
                } else if (isKey(k, "changes")) {
                    if (orNull(k, Kind::Array))
                        r.changes = changes();
                } else if (isKey(k, "requests")) {
                    if (orNull(k, Kind::Array))
                        r.requests = requests();
                } else {
                    skip();
                }
            });
            if (!error.isEmpty())
                problem(QStringLiteral("\"%1\" 的内容格式错误").arg(QString::fromUtf8(k)));
        });
        if (!hasSql)
            r.sql.reset();
        const auto op = opFromName(opText);
        // An unknown op ends the checks here. Since only the first problem is kept, the order of
        // these checks decides which message is given.
        if (!op) {
            problem(QStringLiteral("未知的操作 \"%1\"").arg(opText));
            return r;
        }
        r.op = *op;
        // Fetch, execute and apply need a provider. Hello, begin, commit, rollback and batch do
        // not.
        if ((r.op == Op::Fetch || r.op == Op::Execute || r.op == Op::Apply) && r.provider.isEmpty())
            problem(QStringLiteral("缺少 provider"));
        if (r.op == Op::Batch && !isBatchable(r.requests))
            problem(QStringLiteral(
                "\"requests\" 应为 fetch、execute 或 apply 请求, begin 只能在最前, commit 只能在最后"));
        return r;
    }

    // The elements of a batch's "requests": request maps, their own "id" passed over.
    QList<Request> requests() {
        QList<Request> list;
        // EarlierValue is allowed while the batch's requests are read, including their params and
        // changes. The guard restores the outer setting even when reading throws.
        const bool outer = std::exchange(m_earlierAllowed, true);
        const auto restore = qScopeGuard([&] { m_earlierAllowed = outer; });
        array([&] {
            if (kind() != Kind::Map) {
                problem(QStringLiteral("\"requests\" 的元素应为映射"));
                skip();
                return;
            }
            // A null id keeps the inner requests' ids from reaching the caller.
            list.append(request(nullptr));
        });
        return list;
    }
    bool isInteger() const { return kind() == Kind::Unsigned || kind() == Kind::Negative; }

    // The first fault names the refusal.
    void problem(const QString& what) {
        // Later faults are dropped, so the refusal names the earliest one.
        if (m_problem.isEmpty())
            m_problem = what;
    }

    void wrongType(QByteArrayView k, const QString& expected) {
        problem(QStringLiteral("\"%1\" 应为%2").arg(QString::fromUtf8(k), expected));
        // The wrong value is skipped, so the map is still read to its end.
        skip();
    }

    QString textOf(QByteArrayView k) {
        if (kind() == Kind::Text)
            return sharedText();
        wrongType(k, QStringLiteral("文本"));
        return QString();
    }

    // True when the value is of the expected kind; null stands for an absent key.
    bool orNull(QByteArrayView k, Kind expected) {
        // A null value is skipped, and the field keeps its default, just as for a missing key.
        if (kind() == expected)
            return true;
        if (kind() == Kind::Null)
            skip();
        else
            wrongType(k, QStringLiteral("数组"));
        return false;
    }

    // The elements of "changes": {"kind", "old", "new"}. An element at fault is left out of the list.
    QList<Change> changes() {
        QList<Change> list;
        array([&] {
            if (kind() != Kind::Map) {
                problem(QStringLiteral("\"changes\" 的元素应为映射"));
                skip();
                return;
            }
            Change c;
            std::optional<ChangeKind> changeKind;
            bool named = false;
            map([&](QByteArrayView k) {
                // A null kind counts as missing, so the change is refused as lacking a kind.
                if (isKey(k, "kind") && kind() != Kind::Null) {
                    named = true;
                    const QString name = textOf(k);
                    for (const auto& [ck, n] : kKinds)
                        if (name == QLatin1StringView(n))
                            changeKind = ck;
                    if (!changeKind)
                        problem(QStringLiteral("未知的修改类型 \"%1\"").arg(name));
                } else if (isKey(k, "old")) {
                    c.oldValues = valueList(k);
                } else if (isKey(k, "new")) {
                    c.newValues = valueList(k);
                } else {
                    skip();
                }
            });
            if (!named)
                problem(QStringLiteral("修改缺少 kind"));
            // An element with an unknown or missing kind is still read to its end but is not
            // appended.
            if (!changeKind)
                return;
            c.kind = *changeKind;
            list.append(std::move(c));
        });
        return list;
    }

    // A change's "old" or "new": plain values, null standing for an empty list as for an absent key.
    QVariantList valueList(QByteArrayView k) {
        QVariantList list;
        // A null value gives an empty list. An element that does not read records a problem naming
        // the key.
        if (orNull(k, Kind::Array) && !readOrSkip([&] { list = values(); }).isEmpty())
            problem(
                QStringLiteral("\"%1\" 的元素应为 null、布尔、数字、文本或字节串").arg(QString::fromUtf8(k)));
        return list;
    }

    QByteArrayView m_body;
    qint64 m_valueLimit;
    QString m_problem;
};
} // namespace

RowEncoder::RowEncoder() {
    // The length is not written up front. finish() closes the array.
    m_writer.startArray(); // of unknown length: the query is read once, forward
}

void RowEncoder::add(const QVariant& value) {
    writeValue(m_writer, value);
}

void RowEncoder::tooLarge() {
    // The message gives the frame limit in MiB: 128 for the current kMaxFrameSize.
    throw DataError(answerTooLargeMessage());
}

QString answerTooLargeMessage() {
    return QStringLiteral("查询结果超过 %1 MiB (客户端能接收的一条消息的上限), 没有发送: 请加条件或 LIMIT "
                          "缩小查询的范围")
        .arg(kMaxFrameSize / (1024 * 1024));
}

QByteArray RowEncoder::finish() {
    m_writer.end();
    return m_writer.take();
}

QVariantList firstEncodedRow(const QByteArray& encodedRows) {
    Reader in(encodedRows, QStringLiteral("读取结果格式错误"));
    QVariantList first;
    bool read = false;
    // Only the first element is read as a row of values. The rest are skipped, and no rows gives
    // an empty list.
    in.array([&] {
        if (read) {
            in.skip();
            return;
        }
        first = in.values();
        read = true;
    });
    return first;
}

QByteArray encodeRequestBody(const Request& request) {
    CborOutput out;
    writeRequest(out, request, true);
    return out.take();
}

QCborMap encodeRequest(const Request& request) {
    // The map is built by decoding the same bytes that go on the wire, so both forms match.
    return QCborValue::fromCbor(encodeRequestBody(request)).toMap();
}

Request decodeRequest(QByteArrayView body, qint64* id, qint64 valueLimit) {
    return RequestReader(body, valueLimit).read(id);
}

Request decodeRequest(const QCborMap& map) {
    // A map is re-encoded and goes through the same reader as a received body.
    return decodeRequest(QCborValue(map).toCbor());
}

bool isCborMap(QByteArrayView body) {
    CborInput in(body, QString());
    // Exactly one complete map with nothing after it counts. A decoding error counts as not a map.
    try {
        if (in.kind() != CborInput::Kind::Map)
            return false;
        in.skip();
    } catch (const DataError&) {
        return false;
    }
    return in.atEnd();
}

QByteArray encodeResponse(const Response& r, Op op) {
    CborOutput w;
    const bool fetch = r.ok && op == Op::Fetch;
    // The map's head must be written before its entries, so their number is worked out here. For
    // example, a fetch with a nonzero fieldsId and its fields included has 4 + 1 = 5 entries: id,
    // ok, fieldsId, fields and rows.
    const bool keysOfTwo = r.ok && (op == Op::Hello || op == Op::Execute || fetch);
    // A fieldsId adds one key, and leaving out the fields removes one. With both, the count is 4 +
    // 1 - 1 = 4.
    const int fieldKeys = fetch ? (r.fieldsId != 0 ? 1 : 0) - (r.fieldsLeftOut ? 1 : 0) : 0;
    const bool reads = r.ok && op == Op::Batch && !r.reads.isEmpty();
    const int turnKey = r.ok && op == Op::Hello && r.writersTakeTurns ? 1 : 0;
    // A failure has three entries: id, ok and error. Apply, and a batch with reads, have three. A
    // batch without reads has two.
    w.startMap(quint64((!r.ok ? 3 : keysOfTwo ? 4 : op == Op::Apply || reads ? 3 : 2) + fieldKeys + turnKey));
    w.latin1("id");
    w.integer(r.id);
    w.latin1("ok");
    w.boolean(r.ok);
    if (!r.ok) {
        w.latin1("error");
        w.text(r.error);
        return w.take();
    }
    switch (op) {
    case Op::Hello:
        w.latin1("server");
        w.text(r.server);
        w.latin1("version");
        w.text(r.version);
        if (r.writersTakeTurns) {
            w.latin1("writersTakeTurns");
            w.boolean(true);
        }
        break;
    case Op::Fetch:
        if (r.fieldsId != 0) {
            w.latin1("fieldsId");
            w.integer(r.fieldsId);
        }
        if (!r.fieldsLeftOut) {
            w.latin1("fields");
            writeFields(w, r.packet.fields);
        }
        w.latin1("rows");
        // encodedRows must already be one complete CBOR array, such as RowEncoder produces. It is
        // copied as it is.
        if (!r.encodedRows.isEmpty()) {
            // The last value of the map: the encoded rows complete the answer.
            w.raw(r.encodedRows);
            break;
        }
        w.startArray(quint64(r.packet.rows.size()));
        for (const QVariantList& row : r.packet.rows) {
            w.startArray(quint64(row.size()));
            for (const QVariant& v : row)
                writeValue(w, v);
        }
        break;
    case Op::Apply:
        w.latin1("failed");
        w.startArray(quint64(r.failed.size()));
        for (const ApplyFailure& f : r.failed) {
            w.startMap(2);
            w.latin1("index");
            w.integer(f.index);
            w.latin1("message");
            w.text(f.message);
        }
        break;
    case Op::Execute:
        w.latin1("rowsAffected");
        w.integer(r.result.rowsAffected);
        w.latin1("params");
        writeParams(w, r.result.params);
        break;
    case Op::Batch:
        if (reads) {
            w.latin1("reads");
            w.startArray(quint64(r.reads.size()));
            for (const QVariantList& row : r.reads) {
                w.startArray(quint64(row.size()));
                for (const QVariant& v : row)
                    writeValue(w, v);
            }
        }
        break;
    case Op::Begin:
    case Op::Commit:
    case Op::Rollback:
        break;
    }
    return w.take();
}

Response decodeResponse(const QByteArray& body) {
    Reader in(body, QStringLiteral("收到的应答格式错误"));
    Response r;
    // An answer without "ok" counts as a failure.
    r.ok = false;
    bool fields = false;
    in.map([&](QByteArrayView key) {
        if (isKey(key, "id"))
            r.id = in.integer();
        else if (isKey(key, "ok"))
            r.ok = in.boolean();
        else if (isKey(key, "error"))
            r.error = in.text();
        else if (isKey(key, "server"))
            r.server = in.text();
        else if (isKey(key, "version"))
            r.version = in.text();
        else if (isKey(key, "writersTakeTurns"))
            r.writersTakeTurns = in.boolean();
        else if (isKey(key, "fields")) {
            fields = true;
            r.packet.fields = in.fields();
        } else if (isKey(key, "fieldsId"))
            r.fieldsId = in.integer();
        else if (isKey(key, "rows"))
            in.array([&] { r.packet.rows.append(in.values()); });
        else if (isKey(key, "reads"))
            in.array([&] { r.reads.append(in.values()); });
        else if (isKey(key, "failed"))
            in.array([&] {
                ApplyFailure f;
                in.map([&](QByteArrayView k) {
                    if (isKey(k, "index"))
                        f.index = int(in.integer());
                    else if (isKey(k, "message"))
                        f.message = in.text();
                    else
                        in.skip();
                });
                r.failed.append(f);
            });
        else if (isKey(key, "rowsAffected"))
            r.result.rowsAffected = in.integer();
        else if (isKey(key, "params"))
            r.result.params = in.params();
        else
            in.skip();
    });
    // Bytes left after the map, or nesting that was too deep, make the whole answer invalid.
    if (!in.atEnd() || in.nestedTooDeep())
        in.fail();
    // This is set when a fieldsId comes without a "fields" key.
    r.fieldsLeftOut = r.fieldsId != 0 && !fields;
    if (!r.ok && r.error.isEmpty())
        r.error = QStringLiteral("数据服务器报告了错误");
    return r;
}

} // namespace Platform::Wire
