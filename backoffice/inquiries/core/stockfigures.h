#pragma once
// What the stock lists compute of their rows: a row's value at its average purchase price and its
// packing note, the totals of the stock status, and which rows are tinted. A null reads as 0.

#include <QStringList>
#include <QVariant>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The calculated fields of a stock row: 库存金额 := 库存数量 × 进货均价 to the cent, and 数量备注 (when
// the dataset has it) the packing note cut to its 20 bytes.
void StockCalcFields(Platform::ClientDataSet& rows);

struct StockTotals {
    double quantity = 0;
    double value = 0;
};

// The sums of 库存数量 and 库存金额 over every row; the list is left on its first row.
StockTotals stockTotals(Platform::ClientDataSet& rows);

// The status panels: "库存数量：" with the quantity as a whole number, "库存金额：" with two decimals.
QStringList stockTotalsPanels(const StockTotals& totals);

// The stock status tints the rows of a goods item that has a sub-path.
bool stockRowTinted(const QVariant& subPath);

// The limit report tints a row whose stock is not above its lower limit.
bool lowStockTinted(const QVariant& quantity, const QVariant& lowerLimit);

} // namespace Kavrel
