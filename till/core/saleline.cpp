#include "till/core/saleline.h"

#include "platform/dataset/clientdataset.h"
#include "rules/bills/billgoods.h"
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

SaleLineFigures ComputeSaleLine(const SaleLineInput& line, bool isReturn) {
    const double q = line.quantity;
    const double p = line.price;
    const double u = line.unitFactor;
    const double f = line.discount != 0 ? line.discount * 0.01 : 1;
    double c = line.cost == 0 ? p : line.cost;
    SaleLineFigures figures;
    // In an extra unit the cost is that of the whole unit, the margin is taken per base unit.
    if (u > 0) {
        c = c / u;
        const double margin = isReturn ? c - p / u * f : p / u * f - c;
        figures.grossProfit = margin * q * u;
        figures.baseQuantity = u * q;
    } else {
        const double margin = isReturn ? c - p * f : p * f - c;
        figures.grossProfit = margin * q;
        figures.baseQuantity = q;
    }
    figures.amount = q * f * p;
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
    setNumber(lines, QStringLiteral("dianjie"), input.price);
    setNumber(lines, QStringLiteral("金额"), figures.amount);
    setNumber(lines, QStringLiteral("dianweidianjie"), input.price);
}

SaleTotals SumSaleLines(ClientDataSet& lines) {
    SaleTotals totals;
    if (!lines.Active() || lines.IsEmpty())
        return totals;
    const ClientDataSet::Bookmark current = lines.GetBookmark();
    lines.DisableControls();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        totals.quantity += number(lines, QStringLiteral("领取数量"));
        totals.amount += number(lines, QStringLiteral("金额"));
        totals.points += double(lines.FieldByName(QStringLiteral("积分"))->AsInteger());
        totals.typedPrices += lines.FieldByName(kTypedPriceField)->AsBoolean() ? 1 : 0;
    }
    if (lines.BookmarkValid(current))
        lines.GotoBookmark(current);
    lines.EnableControls();
    return totals;
}

void CalculateGoodsStock(ClientDataSet& goods) {
    setNumber(goods, QStringLiteral("库存"), Rules::StockInRowUnit(goods));
}

} // namespace Tolvin
