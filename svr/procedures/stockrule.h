#pragma once
// How a bill line moves the stock of its goods: the arithmetic of each bill type, free of any database.

#include "platform/dataset/decimalround.h"

#include <QString>
#include <optional>

namespace Sedran {

enum class StockMovement { In, Out, Transfer, StockTaking, PriceAdjustment };

struct StockRule {
    StockMovement movement = StockMovement::In;
    bool purchase = false;    // keeps 最近进价 and the weighted 进货均价
    bool sale = false;        // keeps 最近销价
    bool repair = false;      // a repair order: a line that names no goods is a repair item without stock
    bool pricedLater = false; // a purchase whose price is fixed later: a line without one keeps the prices
};

// The rule of a bill type ("进货单", "Pos销售", ...); none for a text that is no posting bill type.
std::optional<StockRule> stockRuleFor(const QString& billType);

// The line as the bill window and the till send it.
struct StockLine {
    double quantity = 0;     // base units (@shulian)
    double factor = 0;       // base units per line unit, 0 for a base-unit line (@xiaojie1)
    double bookQuantity = 0; // stock-taking: the book quantity in the line's unit (@xiaojie2)
};

// The change of stock in base units that the line makes in its warehouse (0 for a price adjustment;
// for a transfer, what leaves the source warehouse).
double stockChange(const StockRule& rule, const StockLine& line);

// The average purchase price after buying quantity at price, weighted over the stock on hand that is not
// negative; a non-positive quantity leaves the average as it was.
double weightedAveragePrice(double stock, double average, double quantity, double price);

// The change of a size column (码34 .. 码44), which counts whole pairs.
qint64 wholePairs(double change);

// Rounded to the four decimals of a money column, and to cents, as the windows and the till round.
using Platform::roundCents;
using Platform::roundMoney;

} // namespace Sedran
