#pragma once
// The inpatient fee list's fee rules without widgets: the fee-item search over `kuchun`, a fee line's
// price by the automatic price rule, a line's amounts, and the totals split by fee category and by the
// insurance catalogue.

#include "platform/dataset/boundquery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Kavrel {

using Platform::BoundQuery;

// The search selector's items in order; the list starts at "编号".
QStringList FeeItemSearchModes();
// At most 200 goods rows (never category rows) whose column of the mode contains the text ("编号名称":
// the code or the name); a blank text lists the first 200 whatever the mode; a selector text that is none
// of the items gives an empty statement (the last search again).
BoundQuery FeeItemSearchQuery(const QString& modeName, const QString& text);

// The automatic price rule: the first row of `tiaojia`.
struct FeeRule {
    QString basis;     // 调价类型: the goods column the price is computed from
    double markup = 0; // 零售价: percent added to it
};

// What a fee item offers its line's price.
struct FeeItemPrice {
    bool automatic = false; // 自动调价
    double retail = 0;      // 单价
    // The value of a goods column; none when the goods row has no such column.
    std::function<std::optional<double>(const QString& column)> column;
};

// The line's price: with 自动调价 the rule's column plus its mark-up, else the retail price. Throws
// DataError when an automatic item meets no rule or a rule whose column the goods row lacks.
double FeeLinePrice(const FeeItemPrice& item, const std::optional<FeeRule>& rule);

struct FeeLineAmounts {
    double amount = 0;        // 金额: quantity × price (× discount percent when one is set), two decimals
    double selfPaid = 0;      // a2: the amount × 自负比例 %, four decimals
    double stockQuantity = 0; // shulian: base units, the quantity × the units factor when it is above 0
};
FeeLineAmounts FeeLineAmountsOf(double quantity, double price, double discount, double unitsFactor,
                                double selfPayRatio);

// A posted fee line as the totals read it; a blank line (no name) has no amount.
struct FeeLine {
    double quantity = 0;
    std::optional<double> amount;
    double selfPaid = 0;
    std::optional<double> selfPayRatio; // a1; none when the item gave none
    QString category;                   // a3
};

struct FeeTotals {
    double quantity = 0, amount = 0, selfPaid = 0;
    double medicine = 0, examination = 0, treatment = 0, other = 0; // 医药, 诊查, 治疗, 其它 exactly
    double catalogue = 0; // the lines that are not fully self-paid (自负比例 other than 100)
};
FeeTotals SumFees(const QList<FeeLine>& lines);

// A total as its box shows it: one decimal.
QString FeeTotalText(double value);

// The line price's display format for the price-decimals box: "2" to "5" decimals; none for any other
// text, which leaves the format as it is.
std::optional<QString> FeePriceFormat(const QString& decimals);

} // namespace Kavrel
