#pragma once
// What the add-line routine writes into a bill line from the current goods row: the goods' own columns,
// the quantity, the cost and the unit price by the bill type. Every write sets off the line field's
// reaction (billlines.h), as typing would; the goods' code, name and category are written under the
// code guard so that they look nothing up again. The rule price of a sale (special price, price class,
// discounts) is worked out by the caller and handed in.

#include <QString>
#include <QVariant>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

class BillLines;

// The sale price the price rules chose, with what they write besides.
struct RulePrice {
    double price = 0;                 // 0: none, the goods' latest sale price is taken
    std::optional<QString> remark;    // 备注 of a special price ("特价商品,原价" + the retail price)
    std::optional<QVariant> discount; // 折扣 of the line (the level's, or the customer's); none: untouched
};

struct AddedLine {
    bool belowCost = false; // a sale priced under the goods' latest purchase price: warn, keep the line
};

// Fills the current line when it has no name, else appends one, writes the goods row into it and posts
// it. Nothing is written for an empty goods list.
AddedLine AddGoodsLine(BillLines& lines, const Platform::ClientDataSet& goods, const RulePrice& rule = {});

} // namespace Kavrel
