/*
 * Converts values into each field type's storage type, reads stored values back as text, numbers,
 * booleans and moments, and orders values for sorting and filtering. tryConvertFieldValue does the
 * converting, and convertFieldValue is its throwing form. The valueTo functions never fail: they
 * give 0, false, empty or invalid for what they cannot read. compareValues tries the cheapest
 * fitting comparison first.
 */
#include "platform/dataset/fieldvalue.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/decimalround.h"
#include "platform/dataset/numbertext.h"

#include <QCollator>

#include <cmath>

namespace Platform {

namespace {

// Both an invalid QVariant and a typed null count as SQL NULL.
bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Built on fieldTypeOf, so every integer and character meta type counts; bool does not.
bool isIntegral(int id) {
    return fieldTypeOf(QMetaType(id)) == FieldType::Int;
}

bool isNumeric(int id) {
    return isIntegral(id) || fieldTypeOf(QMetaType(id)) == FieldType::Float;
}

// The meta type that a stored value of each field type carries; Money shares Float's double.
int storageTypeId(FieldType type) {
    switch (type) {
    case FieldType::Text:
        return QMetaType::QString;
    case FieldType::Int:
        return QMetaType::LongLong;
    case FieldType::Float:
    case FieldType::Money:
        return QMetaType::Double;
    case FieldType::Bool:
        return QMetaType::Bool;
    case FieldType::DateTime:
        return QMetaType::QDateTime;
    case FieldType::Blob:
        return QMetaType::QByteArray;
    }
    return QMetaType::QString;
}

QString typeLabel(FieldType type) {
    switch (type) {
    case FieldType::Int:
        return QStringLiteral("整数");
    case FieldType::Float:
    case FieldType::Money:
        return QStringLiteral("数值");
    case FieldType::Bool:
        return QStringLiteral("逻辑值");
    case FieldType::DateTime:
        return QStringLiteral("日期时间");
    case FieldType::Blob:
        return QStringLiteral("二进制数据");
    case FieldType::Text:
        break;
    }
    return QStringLiteral("文本");
}

// Trims and lowercases first, so " Yes " is true; any other word returns false and leaves *result
// unchanged.
bool textToBool(const QString& text, bool* result) {
    const QString t = text.trimmed().toLower();
    static const QStringList yes{"1", "true", "t", "yes", "y", QStringLiteral("是")};
    static const QStringList no{"0", "false", "f", "no", "n", QStringLiteral("否")};
    if (yes.contains(t)) {
        *result = true;
        return true;
    }
    if (no.contains(t)) {
        *result = false;
        return true;
    }
    return false;
}

bool convertNumber(FieldType type, const QVariant& value, QVariant* out) {
    const int id = value.typeId();
    if (id == QMetaType::Bool) {
        *out = type == FieldType::Int ? QVariant(qint64(value.toBool())) : QVariant(double(value.toBool()));
        return true;
    }
    double d = 0;
    qint64 i = 0;
    bool isInt = false;
    if (isIntegral(id)) {
        i = value.toLongLong();
        isInt = true;
    } else if (isNumeric(id)) {
        d = value.toDouble();
    } else {
        // Text goes through PlainNumberText first; when that leaves nothing, the value is NULL,
        // not an error.
        const QString text = PlainNumberText(value.toString());
        if (text.isEmpty()) {
            *out = QVariant();
            return true;
        }
        bool ok = false;
        // Text is tried as a whole number first, so "12" stays exact as qint64; "12.5" fails that
        // and is read as a double.
        i = text.toLongLong(&ok);
        isInt = ok;
        if (!ok) {
            d = text.toDouble(&ok);
            if (!ok)
                return false;
        }
    }
    // Infinity and NaN are refused whatever the field type.
    if (!isInt && !std::isfinite(d))
        return false;
    if (type == FieldType::Int)
        *out = isInt ? i : qRound64(d);
    else if (type == FieldType::Money)
        *out = roundMoney(isInt ? double(i) : d);
    else
        *out = isInt ? double(i) : d;
    return true;
}

} // namespace

// A null value fits every field type.
bool hasStorageType(FieldType type, const QVariant& value) {
    return value.typeId() == storageTypeId(type) || isNullValue(value);
}

bool tryConvertFieldValue(FieldType type, const QVariant& value, QVariant* out) {
    if (isNullValue(value)) {
        *out = QVariant();
        return true;
    }
    // A double already in storage form still goes through convertNumber when the field is Money,
    // so it is rounded to four places on the way in.
    if (value.typeId() == storageTypeId(type) && type != FieldType::Money) {
        *out = value;
        return true;
    }
    switch (type) {
    case FieldType::Text:
        *out = valueToText(value);
        return true;
    case FieldType::Int:
    case FieldType::Float:
    case FieldType::Money:
        return convertNumber(type, value, out);
    case FieldType::Bool: {
        // Any nonzero number is true; blank text becomes NULL rather than false.
        if (isNumeric(value.typeId())) {
            *out = value.toDouble() != 0;
            return true;
        }
        const QString text = value.toString();
        if (text.trimmed().isEmpty()) {
            *out = QVariant();
            return true;
        }
        bool b = false;
        if (!textToBool(text, &b))
            return false;
        *out = b;
        return true;
    }
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDate) {
            *out = QDateTime(value.toDate(), QTime(0, 0));
            return true;
        }
        // Only a date or a text can become a moment; a number is refused. Text is read in the
        // lenient forms, so "2024/1/5 9:30" is accepted.
        if (value.typeId() != QMetaType::QString)
            return false;
        if (value.toString().trimmed().isEmpty()) {
            *out = QVariant();
            return true;
        }
        const QDateTime dt = parseDateTimeText(value.toString(), DateTextForms::Lenient);
        if (!dt.isValid())
            return false;
        *out = dt;
        return true;
    }
    case FieldType::Blob:
        // A text is stored as its UTF-8 bytes.
        if (value.typeId() == QMetaType::QString) {
            *out = value.toString().toUtf8();
            return true;
        }
        if (!value.canConvert<QByteArray>())
            return false;
        *out = value.toByteArray();
        return true;
    }
    return false;
}

QVariant convertFieldValue(FieldType type, const QVariant& value) {
    QVariant out;
    if (!tryConvertFieldValue(type, value, &out))
        throw DataError(QStringLiteral("'%1' 不是有效的%2").arg(valueToText(value), typeLabel(type)));
    return out;
}

QString valueToText(const QVariant& value) {
    if (isNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Doubles print with 15 significant digits, so 0.1 + 0.2 shows as 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A moment at midnight prints as its day alone, as the wire carries it.
        return dt.time() == QTime(0, 0) ? dateText(dt.date()) : dateTimeText(dt);
    }
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

double valueToDouble(const QVariant& value) {
    if (isNullValue(value))
        return 0;
    if (isNumeric(value.typeId()) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    bool ok = false;
    // Text that does not read as a number gives 0, the same as NULL.
    const double d = value.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

qint64 valueToInteger(const QVariant& value) {
    if (isNullValue(value))
        return 0;
    if (isIntegral(value.typeId()) || value.typeId() == QMetaType::Bool)
        return value.toLongLong();
    // Text is tried as a whole number before a double, so a large integer keeps every digit and
    // "12.6" rounds to 13.
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 i = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return i;
    }
    const double d = valueToDouble(value);
    return std::isfinite(d) ? qRound64(d) : 0;
}

bool valueToBool(const QVariant& value) {
    if (isNullValue(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumeric(value.typeId()))
        return value.toDouble() != 0;
    bool b = false;
    // Unrecognised text reads as false.
    return textToBool(value.toString(), &b) && b;
}

QDateTime valueToDateTime(const QVariant& value) {
    return momentOf(value, DateTextForms::Lenient);
}

namespace {

template <typename T> int compareAs(const QVariant& a, const QVariant& b) {
    const T& x = *static_cast<const T*>(a.constData());
    const T& y = *static_cast<const T*>(b.constData());
    // Gives -1, 0 or 1 by comparisons alone, with no subtraction that could overflow.
    return (x > y) - (x < y);
}

} // namespace

int compareValues(const QVariant& a, const QVariant& b) {
    // Same-typed values, the common case of sorting and filtering, compare without conversions.
    if (a.typeId() == b.typeId()) {
        switch (a.typeId()) {
        case QMetaType::QString: {
            const int c = QString::compare(*static_cast<const QString*>(a.constData()),
                                           *static_cast<const QString*>(b.constData()), Qt::CaseSensitive);
            return (c > 0) - (c < 0);
        }
        case QMetaType::Double:
            return compareAs<double>(a, b);
        case QMetaType::LongLong:
            return compareAs<qlonglong>(a, b);
        case QMetaType::Bool:
            return compareAs<bool>(a, b);
        case QMetaType::QDateTime:
            return compareAs<QDateTime>(a, b);
        default:
            break;
        }
    }
    const bool na = isNullValue(a);
    const bool nb = isNullValue(b);
    // NULL sorts before every value and equals only NULL.
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const int ta = a.typeId();
    const int tb = b.typeId();
    // Two integers compare exactly as qint64, with no loss through double.
    if (isIntegral(ta) && isIntegral(tb)) {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        return (x > y) - (x < y);
    }
    const bool numA = isNumeric(ta) || ta == QMetaType::Bool;
    const bool numB = isNumeric(tb) || tb == QMetaType::Bool;
    // When one side is a number, text on the other side is read as one: 10 against "9" gives 1,
    // where the texts would give -1.
    if (numA || numB) {
        bool okA = numA;
        bool okB = numB;
        const double x = numA ? a.toDouble() : a.toString().trimmed().toDouble(&okA);
        const double y = numB ? b.toDouble() : b.toString().trimmed().toDouble(&okB);
        // If either side fails to read as a number, the comparison falls through to moments and
        // then to text.
        if (okA && okB)
            return (x > y) - (x < y);
    }
    // A moment against a text parses the text in the lenient forms.
    if (ta == QMetaType::QDateTime || tb == QMetaType::QDateTime) {
        const QDateTime x = valueToDateTime(a);
        const QDateTime y = valueToDateTime(b);
        if (x.isValid() && y.isValid())
            return (x > y) - (x < y);
    }
    // The last resort compares the texts case-sensitively by UTF-16 code units.
    const int c = QString::compare(valueToText(a), valueToText(b), Qt::CaseSensitive);
    return (c > 0) - (c < 0);
}

int collateValues(const QVariant& a, const QVariant& b) {
    // Only two texts are collated; any other pair orders as compareValues does.
    if (a.typeId() != QMetaType::QString || b.typeId() != QMetaType::QString)
        return compareValues(a, b);
    // One collator per thread, built on first use, orders texts by the rules of the Chinese
    // (China) locale.
    thread_local const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    const int c = collator.compare(*static_cast<const QString*>(a.constData()),
                                   *static_cast<const QString*>(b.constData()));
    return (c > 0) - (c < 0);
}

} // namespace Platform
