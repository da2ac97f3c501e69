/*
 * Line arithmetic of the sale window. ComputeSaleLine derives amount, margin and base quantity
 * from plain inputs; CalculateSaleLine reads the lines dataset's current row, computes its figures
 * and writes them back into the calculated fields. SumSaleLines walks every line for the totals
 * and returns to the line it started on. CalculateGoodsStock fills the goods list's stock in the
 * row's own unit.
 */
#include "till/core/saleline.h"

#include "platform/dataset/clientdataset.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/linearithmetic.h"
#include "till/core/saledatasets.h"

namespace Tolvin {

using Platform::ClientDataSet;

namespace {

double number(const ClientDataSet& data, const QString& field) {
    return data.FieldByName(field)->AsFloat();
}

void setNumber(const ClientDataSet& data, const QString& field, double value) {
    data.FieldByName(field)->SetAsFloat(value);
}

} // namespace

// The bill window's line arithmetic: the amount to the cent, the margin per base unit in an extra unit.
SaleLineFigures ComputeSaleLine(const SaleLineInput& line, bool isReturn) {
    Rules::LineCostInput cost;
    cost.quantity = line.quantity;
    cost.price = line.price;
    cost.discount = line.discount;
    cost.averageCost = line.cost;
    cost.factor = line.unitFactor;
    SaleLineFigures figures;
    figures.amount = Rules::LineAmount(line.quantity, line.price, line.discount);
    figures.grossProfit =
        *Rules::GrossProfit(isReturn ? Rules::ProfitKind::Return : Rules::ProfitKind::Sale, cost);
    // The quantity in base units through the unit's factor (附加数量), stored as shulian.
    figures.baseQuantity = Rules::BaseQuantity(line.quantity, line.unitFactor);
    return figures;
}

void CalculateSaleLine(ClientDataSet& lines, bool isReturn) {
    SaleLineInput input;
    input.quantity = number(lines, QStringLiteral("领取数量"));
    input.cost = number(lines, QStringLiteral("进货均价"));
    input.price = number(lines, QStringLiteral("单价"));
    input.unitFactor = number(lines, QStringLiteral("附加数量"));
    input.discount = number(lines, QStringLiteral("折扣"));
    const SaleLineFigures figures = ComputeSaleLine(input, isReturn);
    setNumber(lines, QStringLiteral("毛利"), figures.grossProfit);
    setNumber(lines, QStringLiteral("shulian"), figures.baseQuantity);
    // dianjie and dianweidianjie both take the unit price unchanged.
    setNumber(lines, QStringLiteral("dianjie"), input.price);
    setNumber(lines, QStringLiteral("金额"), figures.amount);
    setNumber(lines, QStringLiteral("dianweidianjie"), input.price);
}

SaleTotals SumSaleLines(ClientDataSet& lines) {
    SaleTotals totals;
    // A closed or empty lines dataset gives all totals zero.
    if (!lines.Active() || lines.IsEmpty())
        return totals;
    const ClientDataSet::Bookmark current = lines.GetBookmark();
    // Controls are detached during the walk and the bookmark brings the cashier's current line
    // back; a bookmark that no longer matches a row is skipped, leaving the last row reached
    // current.
    lines.DisableControls();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        totals.quantity += number(lines, QStringLiteral("领取数量"));
        totals.amount += number(lines, QStringLiteral("金额"));
        totals.points += double(lines.FieldByName(QStringLiteral("积分"))->AsInteger());
        // Each line whose 改价 is set counts one.
        totals.typedPrices += lines.FieldByName(kTypedPriceField)->AsBoolean() ? 1 : 0;
    }
    if (lines.BookmarkValid(current))
        lines.GotoBookmark(current);
    lines.EnableControls();
    return totals;
}

void CalculateGoodsStock(ClientDataSet& goods) {
    // 库存 is the calculated column shown under the title 库存数量.
    setNumber(goods, QStringLiteral("库存"), Rules::StockInRowUnit(goods));
}

} // namespace Tolvin
