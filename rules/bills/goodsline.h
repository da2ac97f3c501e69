#pragma once
// What the add-line routine writes into a bill line from the current goods row: the goods' own columns,
// the quantity, the cost and the unit price by the bill type; and what a unit row writes into a line whose
// unit changed. Every write sets off the line field's reaction (billlines.h), as typing would; the goods'
// code, name and category are written under the code guard so that they look nothing up again. The rule
// price of a sale (linepricing.h: special price, price class, discounts) and the book of a stock-taking
// line are worked out by the caller.

#include "rules/bills/linepricing.h"

#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

class BillLines;

struct AddedLine {
    bool added = false;
    // A sale priced, less its discount, under the latest purchase price: warn, keep the line.
    bool belowCost = false;
};

// Fills the current line when it has no name, else appends one, writes the goods row into it and posts
// it. Nothing is written for an empty goods list. `rule` prices a line of a sale type (none: the goods'
// latest sale price); `book` is a stock-taking line's 帐面数量 in the row's unit, which it also counts.
AddedLine AddGoodsLine(BillLines& lines, const Platform::ClientDataSet& goods,
                       const std::optional<LinePrice>& rule = {}, double book = 0);

// The cost of one unit of a goods or unit row (the current row of `row`) and the base units in it, into the
// current line of `lines`, which must be in edit state.
void WriteLineCost(Platform::ClientDataSet& lines, const Platform::ClientDataSet& row);

// Select-all of a price adjustment: every goods row, first to last, as a line at the goods' current
// prices; the goods list ends on its last row, the lines on their first.
void AddAllGoodsLines(BillLines& lines, Platform::ClientDataSet& goods);

// Where a unit change takes the line's price from the unit row: the sale and purchase types before the
// tracked price is read (and only while the line's price is not tracked), the others after it.
enum class UnitPriceStep { BeforeTracked, AfterTracked };

// A unit row (the goods in the line's new unit) into the current line, which stays in edit state: the
// rule's remark or discount, the model, barcode, cost and factor, and at each step the price its type
// takes from the row (and a stock-taking line's book, counted too).
void WriteUnitRowTerms(BillLines& lines, const Platform::ClientDataSet& unitRow,
                       const std::optional<LinePrice>& rule);
void WriteUnitRowPrice(BillLines& lines, const Platform::ClientDataSet& unitRow,
                       const std::optional<LinePrice>& rule, double book, UnitPriceStep step);

} // namespace Rules
