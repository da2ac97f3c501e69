/*
 * Maps a bill type text to its stock rule and does the per-line arithmetic of posting. stockChange
 * gives the signed change in base units, weightedAveragePrice the new purchase average, and
 * wholePairs the rounded count for a size column. The rule that stockRuleFor returns is what
 * stockChange takes; the other two functions work on plain numbers.
 */
#include "svr/procedures/stockrule.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Sedran {

std::optional<StockRule> stockRuleFor(const QString& billType) {
    // Few enough to compare in turn: most differ in length, and a text's hash costs more than the lot.
    static const std::pair<QString, StockRule> rules[] = {
        {QStringLiteral("进货单"), {StockMovement::In, true, false}},
        {QStringLiteral("进货待定价单"), {StockMovement::In, true, false, false, true}},
        {QStringLiteral("销售退货单"), {StockMovement::In, false, false}},
        {QStringLiteral("Pos退货"), {StockMovement::In, false, false}},
        {QStringLiteral("销售单"), {StockMovement::Out, false, true}},
        {QStringLiteral("批发销售单"), {StockMovement::Out, false, true}},
        {QStringLiteral("维修单"), {StockMovement::Out, false, true, true}},
        {QStringLiteral("Pos销售"), {StockMovement::Out, false, true}},
        {QStringLiteral("进货退货单"), {StockMovement::Out, false, false}},
        {QStringLiteral("报损单"), {StockMovement::Out, false, false}},
        {QStringLiteral("调拔单"), {StockMovement::Transfer, false, false}},
        {QStringLiteral("盘点单"), {StockMovement::StockTaking, false, false}},
        {QStringLiteral("调价单"), {StockMovement::PriceAdjustment, false, false}},
    };
    // The bill windows and the till send the types as written here; every line of a bill asks.
    for (const auto& [type, rule] : rules)
        if (type == billType)
            return rule;
    // The case-insensitive pass runs only when no exact match was found. For example, "pos销售"
    // finds the Pos销售 rule only here.
    for (const auto& [type, rule] : rules)
        if (type.compare(billType, Qt::CaseInsensitive) == 0)
            return rule;
    return std::nullopt;
}

double stockChange(const StockRule& rule, const StockLine& line) {
    switch (rule.movement) {
    case StockMovement::In:
        return line.quantity;
    case StockMovement::Out:
    // A transfer is counted from the source warehouse, so, like an outgoing bill, it takes the
    // quantity away.
    case StockMovement::Transfer:
        return -line.quantity;
    case StockMovement::StockTaking:
        // The book quantity is in the line's unit, so it is scaled to base units before it is
        // subtracted. For example, a count of 10, a book quantity of 3 and a factor of 2 give 10 -
        // 6 = 4. A factor of 0 marks a base-unit line, whose book quantity is used as it is.
        return line.quantity - line.bookQuantity * (line.factor > 0 ? line.factor : 1.0);
    case StockMovement::PriceAdjustment:
        break;
    }
    // Only PriceAdjustment reaches this line, and it leaves the stock unchanged.
    return 0;
}

double weightedAveragePrice(double stock, double average, double quantity, double price) {
    // Returning early also keeps the division below from ever having a zero or negative
    // denominator.
    if (quantity <= 0)
        return average;
    // A stock deficit is weighted as no stock, so it cannot skew the average. With stock -5,
    // average 8 and 10 bought at 12, the result is 12, not (-40 + 120) / 5 = 16.
    const double onHand = std::max(stock, 0.0);
    return (onHand * average + quantity * price) / (onHand + quantity);
}

qint64 wholePairs(double change) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::llround(change);
}

} // namespace Sedran
