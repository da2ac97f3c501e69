#include "platform/report/valueformat.h"

#include "platform/dataset/formatfloat.h"

#include <QDateTime>

namespace Platform {

namespace {

bool isNumeric(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString plainText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        return moment.time() == QTime(0, 0) ? moment.toString(QStringLiteral("yyyy-MM-dd"))
                                            : moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

QDateTime asMoment(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString().trimmed();
    QDateTime moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).startOfDay();
    return moment;
}

} // namespace

bool isNumberPattern(const QString& format) {
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid() || format.isEmpty())
        return plainText(value);
    if (isNumberPattern(format)) {
        if (isNumeric(value))
            return formatFloat(format, value.toDouble());
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? formatFloat(format, number) : plainText(value);
    }
    const QDateTime moment = asMoment(value);
    return moment.isValid() ? moment.toString(format) : plainText(value);
}

} // namespace Platform
