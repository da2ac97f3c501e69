/*
 * Gives a field's value in the current row in each common form and as the grid shows it. It reads
 * through the owning dataset and converts with the fieldvalue functions.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/clientdataset_p.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/formatfloat.h"

namespace Platform {

Field::Field(ClientDataSet* owner, const QString& name, FieldType type, int size, FieldKind kind)
    : m_owner(owner), m_name(name), m_type(type), m_size(size), m_kind(kind) {}

// An explicit DisplayWidth wins; otherwise the width goes by type, e.g. a text of declared size 0
// gets 20 characters and a datetime 19, the length of "yyyy-MM-dd HH:mm:ss".
int Field::DisplayChars() const {
    if (DisplayWidth > 0)
        return DisplayWidth;
    switch (m_type) {
    case FieldType::Text:
        return m_size > 0 ? m_size : 20;
    case FieldType::Int:
        return 10;
    case FieldType::Float:
    case FieldType::Money:
        return 12;
    case FieldType::Bool:
        return 5;
    case FieldType::DateTime:
        return 19;
    case FieldType::Blob:
        return 10;
    }
    return 10;
}

QVariant Field::Value() const {
    return m_owner->d->value(m_index);
}

bool Field::IsNull() const {
    return Value().isNull();
}

QString Field::AsString() const {
    return valueToText(Value());
}

double Field::AsFloat() const {
    return valueToDouble(Value());
}

qint64 Field::AsInteger() const {
    return valueToInteger(Value());
}

bool Field::AsBoolean() const {
    return valueToBool(Value());
}

QDateTime Field::AsDateTime() const {
    return valueToDateTime(Value());
}

QByteArray Field::AsBytes() const {
    const QVariant v = Value();
    // Text is encoded as UTF-8; other values go through QVariant's byte-array conversion.
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

QString Field::DisplayText() const {
    return DisplayTextOf(Value());
}

QString Field::DisplayTextOf(const QVariant& v) const {
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Int:
    case FieldType::Float:
    case FieldType::Money:
        // With a display format, integers too go through formatFloat as doubles.
        return DisplayFormat.isEmpty() ? valueToText(v) : formatFloat(DisplayFormat, valueToDouble(v));
    case FieldType::Bool: {
        // A format such as "Yes;No" names true and then false; with fewer than two parts the value
        // shows as "True" or "False".
        const QStringList names = DisplayFormat.split(u';');
        if (names.size() >= 2)
            return valueToBool(v) ? names[0] : names[1];
        return valueToText(v);
    }
    case FieldType::DateTime: {
        const QDateTime dt = valueToDateTime(v);
        return DisplayFormat.isEmpty() || !dt.isValid() ? valueToText(v) : dt.toString(DisplayFormat);
    }
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::Text:
        break;
    }
    return valueToText(v);
}

} // namespace Platform
