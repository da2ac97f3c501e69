#include "backoffice/bills/core/amountinwords.h"

#include "platform/dataset/formatfloat.h"

namespace Kavrel {

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// The unit of each place counted from the right end of "0.00"; the third place is the decimal point.
const QString kUnits = QStringLiteral("分角 元拾佰仟万拾佰仟亿拾");

} // namespace

QString AmountInWords(const QString& totalText) {
    bool number = false;
    const double value = totalText.trimmed().toDouble(&number);
    const QString text = number ? Platform::formatFloat(QStringLiteral("0.00"), value) : totalText;
    QString words;
    bool nonZero = false;
    for (qsizetype place = 1; place <= text.size() && place <= kUnits.size(); ++place) {
        const QChar c = text[text.size() - place];
        if (place == 3 || !c.isDigit())
            continue;
        const int digit = c.digitValue();
        nonZero = nonZero || digit != 0;
        words.prepend(kUnits[place - 1]);
        words.prepend(kDigits[digit]);
    }
    // The sign is not a digit and so would vanish: a refund would print as a payment.
    if (text.trimmed().startsWith(QLatin1Char('-')) && nonZero)
        words.prepend(QStringLiteral("负"));
    return words;
}

QString AmountInWords(double total) {
    return AmountInWords(Platform::formatFloat(QStringLiteral("0.00"), total));
}

} // namespace Kavrel
