#pragma once
// The arithmetic of a sale line at the till: its amount, gross profit and base-unit quantity from the
// quantity, cost, price, unit factor and discount, taken as the bill window takes them
// (rules/bills/linearithmetic.h), and the totals of the lines. Values are doubles as entered but the
// amount, which is to the cent as it is shown and stored.

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

struct SaleLineInput {
    double quantity = 0;   // 领取数量
    double cost = 0;       // 进货均价: the cost of one unit of the line; 0 counts as the price
    double price = 0;      // 单价
    double unitFactor = 0; // 附加数量: base units in one unit of the line; 0 for a base-unit line
    double discount = 0;   // 折扣: the percentage of the price charged; 0 means none
};

struct SaleLineFigures {
    double amount = 0;       // 金额: quantity × discounted price, to the cent
    double grossProfit = 0;  // 毛利: earned by a sale, the reverse for a return
    double baseQuantity = 0; // shulian: the quantity in base units
};

SaleLineFigures ComputeSaleLine(const SaleLineInput& line, bool isReturn);

// The calculated fields of the current line of a sale's line dataset (金额, 毛利, shulian, dianjie,
// dianweidianjie); the dataset's OnCalcFields.
void CalculateSaleLine(Platform::ClientDataSet& lines, bool isReturn);

struct SaleTotals {
    double quantity = 0; // sum of 领取数量
    double amount = 0;   // sum of 金额: the sale's total
    double points = 0;   // sum of 积分: the gift points of the lines
    int typedPrices = 0; // lines whose price the cashier typed
};

// Walks every line without moving the current line and without redrawing views line by line.
SaleTotals SumSaleLines(Platform::ClientDataSet& lines);

// The stock column of the goods list: kushulian counted in the row's unit (库存数量 base units in one
// unit when above 0), kushulian as it stands otherwise; the dataset's OnCalcFields.
void CalculateGoodsStock(Platform::ClientDataSet& goods);

} // namespace Tolvin
