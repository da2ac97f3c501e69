/*
 * Turns a report value into display text. A pattern containing '0' or '#' formats numbers and
 * numeric text through formatFloat. Any other pattern is a Qt date pattern applied to the value's
 * moment. Without a usable pattern, or when the value does not fit it, the result is valueToText's
 * plain form.
 */
#include "platform/report/valueformat.h"

#include "platform/dataset/datetext.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/formatfloat.h"

#include <QDateTime>

namespace Platform {

namespace {

bool isNumeric(const QVariant& value) {
    const FieldType type = fieldTypeOf(value.metaType());
    return type == FieldType::Int || type == FieldType::Float;
}

QDateTime asMoment(const QVariant& value) {
    return Platform::momentOf(value);
}

} // namespace

bool isNumberPattern(const QString& format) {
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid() || format.isEmpty())
        return valueToText(value);
    if (isNumberPattern(format)) {
        if (isNumeric(value))
            return formatFloat(format, value.toDouble());
        // Text such as " 12.5 " still formats under "0.00"; text that is not a number, like "abc",
        // comes back as valueToText's plain form.
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? formatFloat(format, number) : valueToText(value);
    }
    // Reached for any non-number pattern; a value without a valid moment falls back to plain text.
    const QDateTime moment = asMoment(value);
    return moment.isValid() ? moment.toString(format) : valueToText(value);
}

} // namespace Platform
