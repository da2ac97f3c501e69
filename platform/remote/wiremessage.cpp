#include "platform/remote/wiremessage.h"

#include "platform/dataset/dataerror.h"

#include <QCborArray>
#include <QDateTime>
#include <array>

namespace Platform::Wire {

namespace {

constexpr std::array<std::pair<Op, const char*>, 7> kOps{{{Op::Hello, "hello"},
                                                          {Op::Fetch, "fetch"},
                                                          {Op::Apply, "apply"},
                                                          {Op::Execute, "execute"},
                                                          {Op::Begin, "begin"},
                                                          {Op::Commit, "commit"},
                                                          {Op::Rollback, "rollback"}}};

constexpr std::array<std::pair<ChangeKind, const char*>, 3> kKinds{
    {{ChangeKind::Insert, "insert"}, {ChangeKind::Modify, "modify"}, {ChangeKind::Delete, "delete"}}};

QString key(const char* k) {
    return QString::fromLatin1(k);
}

[[noreturn]] void malformed(const QString& what) {
    throw DataError(QStringLiteral("请求格式错误: %1").arg(what));
}

QCborArray encodeValues(const QVariantList& values) {
    QCborArray array;
    for (const QVariant& v : values)
        array.append(encodeValue(v));
    return array;
}

QVariantList decodeValues(const QCborValue& value) {
    QVariantList values;
    const QCborArray array = value.toArray();
    values.reserve(array.size());
    for (const QCborValue& v : array)
        values.append(decodeValue(v));
    return values;
}

QCborArray encodeFields(const QList<FieldDef>& fields) {
    QCborArray array;
    for (const FieldDef& f : fields)
        array.append(
            QCborMap{{key("name"), f.name}, {key("type"), fieldTypeName(f.type)}, {key("size"), f.size}});
    return array;
}

QList<FieldDef> decodeFields(const QCborValue& value) {
    QList<FieldDef> fields;
    for (const QCborValue& v : value.toArray()) {
        const QCborMap m = v.toMap();
        FieldDef f;
        f.name = m.value(key("name")).toString();
        f.type = fieldTypeFromName(m.value(key("type")).toString());
        f.size = int(m.value(key("size")).toInteger());
        fields.append(f);
    }
    return fields;
}

// Named parameters travel as {"name", "type", "value"}, placeholder values as plain values.
QCborArray encodeParams(const QList<Param>& params) {
    QCborArray array;
    for (const Param& p : params) {
        if (p.name.isEmpty())
            array.append(encodeValue(p.value));
        else
            array.append(QCborMap{{key("name"), p.name},
                                  {key("type"), fieldTypeName(p.type)},
                                  {key("value"), encodeValue(p.value)}});
    }
    return array;
}

FieldType typeOfValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return FieldType::Bool;
    case QMetaType::LongLong:
        return FieldType::Int;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

QList<Param> decodeParams(const QCborValue& value) {
    QList<Param> params;
    for (const QCborValue& v : value.toArray()) {
        Param p;
        if (v.isMap()) {
            const QCborMap m = v.toMap();
            p.name = m.value(key("name")).toString();
            p.type = fieldTypeFromName(m.value(key("type")).toString());
            p.value = decodeValue(m.value(key("value")));
        } else {
            p.value = decodeValue(v);
            p.type = typeOfValue(p.value);
        }
        params.append(p);
    }
    return params;
}

QCborArray encodeChanges(const QList<Change>& changes) {
    QCborArray array;
    for (const Change& c : changes) {
        QCborMap m;
        for (const auto& [kind, name] : kKinds)
            if (kind == c.kind)
                m.insert(key("kind"), key(name));
        m.insert(key("old"), encodeValues(c.oldValues));
        m.insert(key("new"), encodeValues(c.newValues));
        array.append(m);
    }
    return array;
}

QList<Change> decodeChanges(const QCborValue& value) {
    QList<Change> changes;
    for (const QCborValue& v : value.toArray()) {
        const QCborMap m = v.toMap();
        const QString kindName = m.value(key("kind")).toString();
        Change c;
        bool known = false;
        for (const auto& [kind, name] : kKinds) {
            if (kindName == key(name)) {
                c.kind = kind;
                known = true;
            }
        }
        if (!known)
            malformed(QStringLiteral("未知的修改类型 \"%1\"").arg(kindName));
        c.oldValues = decodeValues(m.value(key("old")));
        c.newValues = decodeValues(m.value(key("new")));
        changes.append(c);
    }
    return changes;
}

} // namespace

QString opName(Op op) {
    for (const auto& [o, name] : kOps)
        if (o == op)
            return key(name);
    return QString();
}

std::optional<Op> opFromName(const QString& name) {
    for (const auto& [o, n] : kOps)
        if (name == key(n))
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
    if (value.isNull())
        return QCborValue(nullptr);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QCborValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(value.toDouble());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QDateTime:
        return QCborValue(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QDate:
        return QCborValue(value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default:
        return QCborValue(value.toString());
    }
}

QVariant decodeValue(const QCborValue& value) {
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

QCborMap encodeRequest(const Request& r) {
    QCborMap m{{key("op"), opName(r.op)}, {key("id"), r.id}};
    switch (r.op) {
    case Op::Hello:
        m.insert(key("server"), r.server);
        m.insert(key("guid"), r.guid);
        if (!r.secret.isEmpty())
            m.insert(key("secret"), r.secret);
        break;
    case Op::Fetch:
    case Op::Execute:
        m.insert(key("provider"), r.provider);
        if (r.sql)
            m.insert(key("sql"), *r.sql);
        if (!r.params.isEmpty())
            m.insert(key("params"), encodeParams(r.params));
        break;
    case Op::Apply:
        m.insert(key("provider"), r.provider);
        m.insert(key("sql"), r.sql.value_or(QString()));
        m.insert(key("maxErrors"), r.maxErrors);
        m.insert(key("fields"), encodeFields(r.fields));
        m.insert(key("changes"), encodeChanges(r.changes));
        break;
    case Op::Begin:
    case Op::Commit:
    case Op::Rollback:
        break;
    }
    return m;
}

Request decodeRequest(const QCborMap& m) {
    Request r;
    r.id = m.value(key("id")).toInteger();
    const QString name = m.value(key("op")).toString();
    const auto op = opFromName(name);
    if (!op)
        malformed(QStringLiteral("未知的操作 \"%1\"").arg(name));
    r.op = *op;
    switch (r.op) {
    case Op::Hello:
        r.server = m.value(key("server")).toString();
        r.guid = m.value(key("guid")).toString();
        r.secret = m.value(key("secret")).toString();
        break;
    case Op::Fetch:
    case Op::Execute:
    case Op::Apply:
        r.provider = m.value(key("provider")).toString();
        if (r.provider.isEmpty())
            malformed(QStringLiteral("缺少 provider"));
        if (m.value(key("sql")).isString())
            r.sql = m.value(key("sql")).toString();
        r.params = decodeParams(m.value(key("params")));
        if (r.op == Op::Apply) {
            const QCborValue maxErrors = m.value(key("maxErrors"));
            r.maxErrors = maxErrors.isInteger() ? int(maxErrors.toInteger()) : -1;
            r.fields = decodeFields(m.value(key("fields")));
            r.changes = decodeChanges(m.value(key("changes")));
        }
        break;
    case Op::Begin:
    case Op::Commit:
    case Op::Rollback:
        break;
    }
    return r;
}

QCborMap encodeResponse(const Response& r, Op op) {
    QCborMap m{{key("id"), r.id}, {key("ok"), r.ok}};
    if (!r.ok) {
        m.insert(key("error"), r.error);
        return m;
    }
    switch (op) {
    case Op::Hello:
        m.insert(key("server"), r.server);
        m.insert(key("version"), r.version);
        break;
    case Op::Fetch: {
        m.insert(key("fields"), encodeFields(r.packet.fields));
        QCborArray rows;
        for (const QVariantList& row : r.packet.rows)
            rows.append(encodeValues(row));
        m.insert(key("rows"), rows);
        break;
    }
    case Op::Apply: {
        QCborArray failed;
        for (const ApplyFailure& f : r.failed)
            failed.append(QCborMap{{key("index"), f.index}, {key("message"), f.message}});
        m.insert(key("failed"), failed);
        break;
    }
    case Op::Execute: {
        m.insert(key("rowsAffected"), r.result.rowsAffected);
        m.insert(key("params"), encodeParams(r.result.params));
        break;
    }
    case Op::Begin:
    case Op::Commit:
    case Op::Rollback:
        break;
    }
    return m;
}

Response decodeResponse(const QCborMap& m, Op op) {
    Response r;
    r.id = m.value(key("id")).toInteger();
    r.ok = m.value(key("ok")).toBool();
    if (!r.ok) {
        r.error = m.value(key("error")).toString();
        if (r.error.isEmpty())
            r.error = QStringLiteral("数据服务器报告了错误");
        return r;
    }
    switch (op) {
    case Op::Hello:
        r.server = m.value(key("server")).toString();
        r.version = m.value(key("version")).toString();
        break;
    case Op::Fetch: {
        r.packet.fields = decodeFields(m.value(key("fields")));
        const QCborArray rows = m.value(key("rows")).toArray();
        r.packet.rows.reserve(rows.size());
        for (const QCborValue& row : rows)
            r.packet.rows.append(decodeValues(row));
        break;
    }
    case Op::Apply:
        for (const QCborValue& v : m.value(key("failed")).toArray()) {
            const QCborMap f = v.toMap();
            r.failed.append({int(f.value(key("index")).toInteger()), f.value(key("message")).toString()});
        }
        break;
    case Op::Execute:
        r.result.rowsAffected = m.value(key("rowsAffected")).toInteger();
        r.result.params = decodeParams(m.value(key("params")));
        break;
    case Op::Begin:
    case Op::Commit:
    case Op::Rollback:
        break;
    }
    return r;
}

} // namespace Platform::Wire
