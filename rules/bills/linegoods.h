#pragma once
// The goods a bill's lines name, and those of them without a price: a new item nobody gave a 零售价, or a
// customer without a price class, comes into a sale at 0.00 and would leave the shop unpaid. The bill
// window and the till read their lines (both the line record of linerecord.h) through these, so that a
// blank line counts alike as no goods and both name the same goods when they ask before the save.

#include <QStringList>

#include <functional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// The line at `row` (0-based in the lines' view) names goods; a blank line does not.
bool LineHoldsGoods(const Platform::ClientDataSet& lines, int row);
// Some line names goods; the current line stays.
bool HoldsGoods(const Platform::ClientDataSet& lines);

// The line at `row` holds goods whose 单价 shows as 0.00; a blank line and a gift (赠品) do not.
bool LineHasNoPrice(const Platform::ClientDataSet& lines, int row);

// The goods of the lines a check names before the save.
struct GoodsOfLines {
    QStringList names;  // each goods item once, in line order
    int firstLine = -1; // 0-based row of the first such line

    bool none() const { return names.isEmpty(); }
};

// The goods of the lines at whose rows `named` holds; the current line stays.
GoodsOfLines FindGoodsOfLines(const Platform::ClientDataSet& lines,
                              const std::function<bool(int row)>& named);

using UnpricedGoods = GoodsOfLines;
// The goods of the lines without a price.
UnpricedGoods FindUnpricedGoods(const Platform::ClientDataSet& lines);

// The names as a message lists them: “可乐”、“雪碧”.
QString QuotedGoodsNames(const QStringList& names);

} // namespace Rules
