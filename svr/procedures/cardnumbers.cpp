/*
 * Turns the first and last card numbers and a step into the batch's zero-padded numbers, refusing
 * bad input with DataError before any number is made.
 */
#include "svr/procedures/cardnumbers.h"

#include "platform/dataset/dataerror.h"

namespace Sedran {

namespace {
qint64 cardValue(const QString& number) {
    if (number.isEmpty())
        throw Platform::DataError(QStringLiteral("卡号不能为空"));
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Platform::DataError(QStringLiteral("卡号“%1”只能由数字组成").arg(number));
    // At most 18 digits always fits a qint64, so toLongLong cannot overflow.
    if (number.size() > 18)
        throw Platform::DataError(QStringLiteral("卡号“%1”超过18位").arg(number));
    return number.toLongLong();
}
} // namespace

QStringList cardNumbers(const QString& first, const QString& last, qint64 step, int maxCount) {
    const qint64 from = cardValue(first);
    const qint64 to = cardValue(last);
    if (to < from)
        throw Platform::DataError(QStringLiteral("结束卡号“%1”小于起始卡号“%2”").arg(last, first));
    if (step < 1)
        throw Platform::DataError(QStringLiteral("卡号间隔必须大于0"));
    // Checked by count before the loop: 0001..0100 with step 10 gives 99 / 10 + 1 = 10 numbers.
    if ((to - from) / step + 1 > maxCount)
        throw Platform::DataError(QStringLiteral("一次最多生成%1张卡").arg(maxCount));
    QStringList numbers;
    for (qint64 n = from; n <= to; n += step)
        numbers.append(QString::number(n).rightJustified(first.size(), QLatin1Char('0')));
    return numbers;
}

} // namespace Sedran
