#pragma once
// The arithmetic of a bill line and of the bill's totals. Quantities, prices and discounts are doubles
// exactly as entered; a line's amount is taken to the cent where it is computed, as it is shown and
// stored, so that every total is the sum of the amounts the lines show.

#include "rules/bills/billtypes.h"

#include <QString>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// 折扣 is the percentage of the price charged; 0 (or none) charges the full price.
double DiscountFactor(double discount);

// CalcLineAmount in mode 0: 金额 = quantity × discount factor × price, to the cent.
double LineAmount(double quantity, double price, double discount);
// CalcLineAmount in mode 1: the unit price that gives the amount; none for a quantity of 0.
std::optional<double> PriceForAmount(double amount, double quantity, double discount);

struct LineCostInput {
    double quantity = 0;    // 领取数量
    double price = 0;       // 单价
    double discount = 0;    // 折扣
    double averageCost = 0; // 进货均价 of one unit of the line; 0 counts as the price
    double factor = 0;      // 附加数量: base units in one unit of the line; 0 for the base unit
};

// 毛利: none for bill types that take none. In an extra unit the margin is taken per base unit. To four
// decimals, as the history stores it.
std::optional<double> GrossProfit(ProfitKind kind, const LineCostInput& line);
// shulian: the quantity in base units.
double BaseQuantity(double quantity, double factor);

// The calculated fields of the current line (行号, 毛利, dianjie, shulian, dianweidianjie); the line
// dataset's OnCalcFields.
void CalculateBillLine(Platform::ClientDataSet& lines, ProfitKind profit);

struct LineSums {
    double quantity = 0; // 合计数量
    double amount = 0;   // the amounts before the bill's discount
};
// Every line's values read where they stand: the current line stays, and no view redraws. An amount
// counts to the cent, as the line stores it, a typed one too.
LineSums SumBillLines(const Platform::ClientDataSet& lines);

// What UpdateBillTotals writes into the footer.
struct BillTotalsText {
    QString quantity; // 合计数量, "0.00"
    QString discount; // 优惠金额 as it is written back, "0.00"
    QString amount;   // 合计金额 and 实收金额: the amounts less the discount, "0.00"
};
// Why the discount box's text cannot stand against the sums (blank counts as 0): no number, or more than
// the amounts, which would leave the customer owing less than nothing; none when it can.
std::optional<QString> DiscountRefusal(const LineSums& sums, const QString& discountText);
// A 优惠金额 above the amounts of the lines (none is never above them).
bool DiscountAboveAmount(double discount, double amount);
inline const QString kDiscountAboveAmountMessage = QStringLiteral("优惠金额不能大于单据金额!");

// Beyond these a line holds what no shop means: a barcode scanned into the quantity cell, a key held down.
// Stored, it would wreck the stock, the average cost and the ledgers for good.
inline constexpr double kMostLineQuantity = 999999;
inline constexpr double kMostLineMoney = 99999999.99;
// The first of a line's 数量, 单价 and 金额 beyond them (either sign), none when all may stand.
std::optional<QString> OversizedLineValue(double quantity, double price, double amount);
// "商品“可乐”的数量过大，请重输。"
QString OversizedLineMessage(const QString& goods, const QString& value);

// The footer from the sums and the discount box's text; none while DiscountRefusal refuses that text.
std::optional<BillTotalsText> BillTotals(const LineSums& sums, const QString& discountText);

// The quantity box's text of the quantity breakdown: the parts' sum and the list of the parts that are
// not 0, each "0.0" followed by the separator ("2.0/1.5/3.0/").
struct QuantityBreakdown {
    QString quantity; // the sum in at most 15 significant digits ("6.5"; 0.1 and 0.2 give "0.3")
    QString parts;
};
QuantityBreakdown BreakDownQuantity(const QList<double>& parts, const QString& separator);

} // namespace Rules
