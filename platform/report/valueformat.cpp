#include "platform/report/valueformat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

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

QString formatNumber(double value, const QString& pattern) {
    const QString section = pattern.section(QLatin1Char(';'), 0, 0);
    const auto isPlaceholder = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); };
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (isPlaceholder(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return QString::number(value, 'g', 15);
    const QString prefix = section.left(first);
    const QString suffix = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
    const int minIntegers = int(integerPart.count(QLatin1Char('0')));
    const bool grouping = integerPart.contains(QLatin1Char(','));
    const int required = int(fractionPart.count(QLatin1Char('0')));
    const int decimals = required + int(fractionPart.count(QLatin1Char('#')));

    QString digits = QString::number(std::fabs(value), 'f', decimals);
    const bool negative = value < 0 && digits.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1, 1);
    while (fraction.size() > required && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole == QLatin1String("0") && minIntegers == 0)
        whole.clear();
    while (whole.size() < minIntegers)
        whole.prepend(QLatin1Char('0'));
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    QString text = whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    if (text.isEmpty())
        text = QStringLiteral("0");
    return prefix + (negative ? QStringLiteral("-") : QString()) + text + suffix;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid() || format.isEmpty())
        return plainText(value);
    if (isNumberPattern(format)) {
        if (isNumeric(value))
            return formatNumber(value.toDouble(), format);
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? formatNumber(number, format) : plainText(value);
    }
    const QDateTime moment = asMoment(value);
    return moment.isValid() ? moment.toString(format) : plainText(value);
}

} // namespace Platform
