#include "platform/remote/fieldvalues.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/decimalround.h"

#include <QDateTime>
#include <cmath>

namespace Platform {

namespace {

// The wire's form of a moment; a text it cannot read stays as it is, for the check of its field to refuse.
// A stored text may be in another form that an older program wrote (SQLite keeps what it is given).
QString wireMomentText(const QVariant& value) {
    const QDateTime moment = momentOf(value, DateTextForms::Lenient);
    return moment.isValid() ? Platform::dateTimeText(moment) : value.toString().trimmed();
}

bool boolOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        return t == u"1" || t == u"true" || t == u"t" || t == u"是" || t == u"-1";
    }
    return value.toBool();
}

[[noreturn]] void notA(const QString& what, const QVariant& value, const QString& fieldName) {
    throw DataError(QStringLiteral("字段“%1”的值“%2”不是有效的%3").arg(fieldName, value.toString(), what));
}

double numberOf(const QVariant& value, const QString& fieldName) {
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            notA(QStringLiteral("数字"), value, fieldName);
        return d;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        notA(QStringLiteral("数字"), value, fieldName);
    return d;
}

} // namespace

QVariant toWireValue(const QVariant& value, FieldType type) {
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Text:
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate)
            return wireMomentText(value);
        // An empty text read off the wire is a null QString, which the drivers bind as NULL: a row holding ''
        // would then never be found, and '' would be written back as NULL.
        return value.toString().isNull() ? QStringLiteral("") : value.toString();
    case FieldType::Int:
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Double)
            return qint64(std::llround(value.toDouble()));
        return value.toLongLong();
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Money:
        return roundMoney(value.toDouble());
    case FieldType::Bool:
        return boolOf(value);
    case FieldType::DateTime:
        return wireMomentText(value);
    case FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

QVariant toBindValue(const QVariant& value, FieldType type, const QString& fieldName) {
    if (value.isNull())
        return QVariant();
    switch (type) {
    case FieldType::Text:
        return toWireValue(value, FieldType::Text);
    case FieldType::Int: {
        const double d = numberOf(value, fieldName);
        if (d != std::trunc(d))
            notA(QStringLiteral("整数"), value, fieldName);
        return qint64(d);
    }
    case FieldType::Float:
        return numberOf(value, fieldName);
    case FieldType::Money:
        return roundMoney(numberOf(value, fieldName));
    case FieldType::Bool:
        return bitValue(boolOf(value));
    case FieldType::DateTime: {
        const QString text = wireMomentText(value);
        if (!parseDateTimeText(text).isValid())
            notA(QStringLiteral("日期时间"), value, fieldName);
        return text;
    }
    case FieldType::Blob:
        return value.toByteArray();
    }
    return value;
}

QVariant bitValue(bool on) {
    return qint64(on ? 1 : 0);
}

QVariant paramBindValue(const QVariant& value) {
    return value.typeId() == QMetaType::Bool && !value.isNull() ? bitValue(value.toBool()) : value;
}

int gbkLength(const QString& text) {
    // GBK stores ASCII in one byte and every other character it knows in two.
    int length = 0;
    for (const QChar c : text)
        length += c.unicode() < 0x80 ? 1 : c.isLowSurrogate() ? 0 : 2;
    return length;
}

} // namespace Platform
