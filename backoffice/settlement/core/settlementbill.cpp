/*
 * Rounds settlement money to the cent in one place, so that line amounts, the total and the shown
 * texts agree.
 */
#include "backoffice/settlement/core/settlementbill.h"

#include "platform/dataset/formatfloat.h"
#include "rules/bills/postingvalues.h"

namespace Kavrel {

double lineAmount(const SettlementLine& line) {
    // A null or non-numeric amount converts to 0 here.
    return Rules::roundCents(line.amount.toDouble());
}

double settlementTotal(const QList<SettlementLine>& lines) {
    double total = 0;
    for (const SettlementLine& line : lines)
        total += lineAmount(line);
    // Rounded again after adding, since a sum of cent values can carry a binary fraction.
    return Rules::roundCents(total);
}

QString amountText(double amount) {
    const double cents = Rules::roundCents(amount);
    return Platform::formatFloat(QStringLiteral("0.00"), cents == 0 ? 0.0 : cents); // never "-0.00"
}

} // namespace Kavrel
