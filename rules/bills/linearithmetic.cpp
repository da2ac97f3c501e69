/*
 * Does the arithmetic of a bill line and of the bill's footer. CalculateBillLine reads the current
 * line's fields into a LineCostInput and derives 毛利 and the base quantity through GrossProfit and
 * BaseQuantity. SumBillLines adds every row's values read in place. BillTotals checks the discount
 * text through DiscountRefusal before it formats the footer from those sums. Money is taken to the
 * cent with roundCents at each point where it is summed or compared.
 */
#include "rules/bills/linearithmetic.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/numbertext.h"
#include "rules/bills/postingvalues.h"

#include <cmath>

namespace Rules {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

// The footer's format: every total is shown with two decimals.
const QString kMoney = u"0.00"_s;

// Reads a field of the dataset's current row as a double.
double number(const ClientDataSet& data, const QString& field) {
    return data.FieldByName(field)->AsFloat();
}

} // namespace

// A discount of 90 gives 0.9. An empty or 0 discount gives 1, so the line is charged the full
// price.
double DiscountFactor(double discount) {
    return discount != 0 ? discount * 0.01 : 1;
}

// For 3 at 2.50 with a discount of 90: 3 × 0.9 × 2.5 = 6.75, rounded to the cent.
double LineAmount(double quantity, double price, double discount) {
    return roundCents(quantity * DiscountFactor(discount) * price);
}

// The inverse of LineAmount: 6.75 / 0.9 / 3 gives back 2.5. A quantity of 0 gives none rather than
// dividing by zero.
std::optional<double> PriceForAmount(double amount, double quantity, double discount) {
    if (quantity == 0)
        return std::nullopt;
    return amount / DiscountFactor(discount) / quantity;
}

std::optional<double> GrossProfit(ProfitKind kind, const LineCostInput& line) {
    if (kind == ProfitKind::None)
        return std::nullopt;
    const double f = DiscountFactor(line.discount);
    const double k = line.factor;
    // With no average cost the price stands in as the cost, so a sale's margin is then only what
    // its discount takes off.
    double cost = line.averageCost != 0 ? line.averageCost : line.price;
    const double unitPrice = k > 0 ? line.price / k : line.price;
    // In an extra unit, both the price and the cost are divided down to one base unit. A box of 6
    // at 12 costing 9 gives 2 and 1.5 per piece.
    if (k > 0)
        cost /= k;
    // A sale earns its price less its cost. Every other kind takes the cost less the price. With
    // the box above, no discount and 2 boxes: 0.5 × 12 = 6.
    const double margin = kind == ProfitKind::Sale ? unitPrice * f - cost : cost - unitPrice * f;
    // To four decimals, as the history keeps it: the subtraction leaves the binary error of its operands
    // behind (1.005 - 1 is 0.00499999999999989), which would show the line's 0.005 as 0.00 while the
    // history and the summaries count 0.01.
    return roundPrice(margin * BaseQuantity(line.quantity, k));
}

// A factor of 0 or below means the line is already in base units, so its quantity stands as
// entered.
double BaseQuantity(double quantity, double factor) {
    return factor > 0 ? quantity * factor : quantity;
}

void CalculateBillLine(ClientDataSet& lines, ProfitKind profit) {
    LineCostInput line;
    line.quantity = number(lines, u"领取数量"_s);
    line.price = number(lines, u"单价"_s);
    line.discount = number(lines, u"折扣"_s);
    line.averageCost = number(lines, u"进货均价"_s);
    line.factor = number(lines, u"附加数量"_s);
    const std::optional<double> grossProfit = GrossProfit(profit, line);
    // A bill type without a profit kind writes null, so 毛利 shows empty rather than 0.00.
    lines.FieldByName(u"毛利"_s)->SetValue(grossProfit ? QVariant(*grossProfit) : QVariant());
    lines.FieldByName(u"shulian"_s)->SetAsFloat(BaseQuantity(line.quantity, line.factor));
    // Both dianjie and dianweidianjie take 单价 unchanged.
    lines.FieldByName(u"dianjie"_s)->SetAsFloat(line.price);
    lines.FieldByName(u"dianweidianjie"_s)->SetAsFloat(line.price);
    // Only a line naming goods gets a row number. A blank line gets null, so it shows no number.
    const bool named = !lines.FieldByName(u"名称"_s)->AsString().isEmpty();
    lines.FieldByName(u"行号"_s)->SetValue(named ? QVariant(lines.RecNo()) : QVariant());
}

LineSums SumBillLines(const ClientDataSet& lines) {
    LineSums sums;
    // A closed dataset sums to zero.
    if (!lines.Active())
        return sums;
    // Read in place: moving the current line would redraw the grid and close a cell being edited.
    const int quantity = lines.FieldByName(u"领取数量"_s)->Index();
    const int amount = lines.FieldByName(u"金额"_s)->Index();
    for (int row = 0; row < lines.RecordCount(); ++row) {
        sums.quantity += lines.ValueAt(row, quantity).toDouble();
        // Each amount is rounded before it is added, so a typed 10.005 counts as the 10.01 the
        // line shows. Quantities are summed unrounded.
        sums.amount += roundCents(lines.ValueAt(row, amount).toDouble());
    }
    return sums;
}

std::optional<QString> DiscountRefusal(const LineSums& sums, const QString& discountText) {
    const Platform::NumberText discount = Platform::ReadNumberText(discountText);
    // The text is checked for a number before it is compared, so a bad entry gets its own message,
    // not the amount check.
    if (discount.isInvalid())
        return u"优惠金额输入不正确，请重输。"_s;
    if (DiscountAboveAmount(discount.value, sums.amount))
        return kDiscountAboveAmountMessage;
    return std::nullopt;
}

bool DiscountAboveAmount(double discount, double amount) {
    // No discount refuses nothing: a bill below zero (a line returned by a negative quantity) is not the
    // discount's doing.
    return roundCents(discount) > 0 && roundCents(discount) > roundCents(amount);
}

// Each test is written as "not within", so a NaN also counts as too large, since any comparison
// with NaN is false. The quantity is checked first, then the price, then the amount.
std::optional<QString> OversizedLineValue(double quantity, double price, double amount) {
    if (!(std::abs(quantity) <= kMostLineQuantity))
        return QStringLiteral("数量");
    if (!(std::abs(price) <= kMostLineMoney))
        return QStringLiteral("单价");
    if (!(std::abs(amount) <= kMostLineMoney))
        return QStringLiteral("金额");
    return std::nullopt;
}

QString OversizedLineMessage(const QString& goods, const QString& value) {
    return QStringLiteral("商品“%1”的%2过大，请重输。").arg(goods, value);
}

std::optional<BillTotalsText> BillTotals(const LineSums& sums, const QString& discountText) {
    // Only a refused text returns none. Reading the text again below therefore always finds a
    // number.
    if (DiscountRefusal(sums, discountText))
        return std::nullopt;
    const Platform::NumberText discount = Platform::ReadNumberText(discountText);
    BillTotalsText text;
    text.quantity = Platform::formatFloat(kMoney, sums.quantity);
    text.discount = Platform::formatFloat(kMoney, discount.value);
    // Amounts of 100 less a discount of 5 give "95.00".
    text.amount = Platform::formatFloat(kMoney, sums.amount - discount.value);
    return text;
}

QuantityBreakdown BreakDownQuantity(const QList<double>& parts, const QString& separator) {
    QuantityBreakdown result;
    double sum = 0;
    for (double part : parts) {
        // Zero parts are left out of the list but still added: {2, 0, 1.5} with "/" gives
        // "2.0/1.5/" and "3.5".
        if (part != 0)
            result.parts += Platform::formatFloat(u"0.0"_s, part) + separator;
        sum += part;
    }
    // Fifteen significant digits hide the binary error of the sum.
    result.quantity = QString::number(sum, 'g', 15);
    return result;
}

} // namespace Rules
