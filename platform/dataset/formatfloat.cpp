/*
 * Formats a number by a picture. The code picks the picture section for the value's sign, splits
 * that section into a literal prefix, a digit pattern and a literal suffix, then rounds to the
 * pattern's fraction places. It then trims or pads the digits, groups thousands, and puts the
 * pieces back together.
 */
#include "platform/dataset/formatfloat.h"

#include "platform/dataset/decimalround.h"

#include <QStringList>
#include <cmath>

namespace Platform {

namespace {

// Splits on ';' outside quotes. The quote characters stay in the sections, so the later parse can
// strip them.
QStringList splitSections(const QString& format) {
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

bool isPlaceholder(QChar c) {
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

} // namespace

QString formatFloat(const QString& format, double value) {
    if (format.isEmpty() || !std::isfinite(value))
        return QString::number(value, 'g', 15);
    const QStringList sections = splitSections(format);
    QString section = sections[0];
    bool sign = true;
    // The negative section is used only when it is present and non-empty. It prints no '-' of its
    // own, since its picture shows the sign.
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        sign = false;
    } else if (value == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        section = sections[2];
    }

    QString prefix, pattern, suffix;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        // Literals before the first placeholder go to the prefix and the rest go to the suffix.
        // Once the suffix has begun, later placeholders are also kept as text, so "0x0" gives
        // pattern "0" and suffix "x0".
        QString* literal = pattern.isEmpty() ? &prefix : &suffix;
        if (c == u'\'' || c == u'"') {
            const qsizetype end = section.indexOf(c, i + 1);
            literal->append(section.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? section.size() : end;
        } else if (isPlaceholder(c) && suffix.isEmpty()) {
            pattern.append(c);
        } else {
            literal->append(c);
        }
    }
    if (pattern.isEmpty())
        return prefix + suffix;

    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    QString fracPattern = dot < 0 ? QString() : pattern.mid(dot + 1);
    fracPattern.remove(u',');
    fracPattern.remove(u'.');
    const int minInt = int(intPattern.count(u'0'));
    // minDec runs up to the last '0' of the fraction pattern and maxDec counts every fraction
    // place. With "0.0##", 1.5 is rounded to "500", trimmed to "5", and prints "1.5".
    const int minDec = int(fracPattern.lastIndexOf(u'0') + 1);
    const int maxDec = int(fracPattern.size());

    const RoundedDigits rounded = roundedDigits(value, maxDec);
    QString ip = rounded.whole;
    QString fp = rounded.fraction;
    while (fp.size() > minDec && fp.endsWith(u'0'))
        fp.chop(1);
    while (ip.size() > 1 && ip.startsWith(u'0'))
        ip.remove(0, 1);
    const bool zero = ip == QStringLiteral("0") && fp.count(u'0') == fp.size();
    // With no required integer digit ("#.##"), 0.5 prints ".5".
    if (ip == QStringLiteral("0") && minInt == 0 && !fp.isEmpty())
        ip.clear();
    if (ip.size() < minInt)
        ip = ip.rightJustified(minInt, u'0');
    if (intPattern.contains(u','))
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, u',');
    QString number = fp.isEmpty() ? ip : ip + u'.' + fp;
    if (number.isEmpty())
        number = QStringLiteral("0");
    // No '-' is printed when the rounded digits are all zero. Otherwise it comes before the
    // prefix, so "¥0.00" gives "-¥3.00" for -3.
    return (sign && value < 0 && !zero ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

} // namespace Platform
