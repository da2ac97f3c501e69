#pragma once
// The signs of a line's figures. A sale, a wholesale sale, a repair order, a purchase (priced later or
// not), an order and a sale at the till move goods and money one way only: a line at a quantity of 0.00
// or below would turn the bill round without the return's own bill (the goods back into stock, the
// customer's balance down, the supplier paid back) or store a line of no goods, and a price below 0 pays
// the customer for taking the goods. Their lines stand at a quantity above 0 and a price of 0 or more (a
// gift, or goods nobody priced yet, which the windows ask about, stand at 0). Returns, losses, stock-takes,
// transfers and price adjustments keep their own rules. The bill window and the till refuse such a line
// with one message naming its goods, before anything is stored.

#include "rules/bills/billdocument.h"

#include <QString>
#include <optional>

namespace Platform {
class ClientDataSet;
}

namespace Rules {

// The bill type takes only lines of a quantity above 0 and a price not below it.
bool TakesForwardLinesOnly(const QString& billType);

// The first line of a bill that breaks the rule, with the field to correct, and the message naming the
// goods of every line that breaks it the same way: the quantities first ("商品“可乐”的数量必须大于 0，不能
// 过帐。退货请在退货中录入。"), then the prices ("商品“可乐”的单价不能小于 0，不能过帐。").
struct LineSignRefusal {
    int line = -1; // 0-based, in grid order
    QString field; // 领取数量 or 单价
    QString message;
};

// The figures as a line shows and the save stores them: to the cent. Blank lines (no 名称) hold no goods.
std::optional<LineSignRefusal> FindLineSignRefusal(const QString& billType, const QList<BillLine>& lines);
// The same over the line dataset of a window (the bill window's or the till's); the current line stays.
std::optional<LineSignRefusal> FindLineSignRefusal(const QString& billType,
                                                   const Platform::ClientDataSet& lines);

} // namespace Rules
