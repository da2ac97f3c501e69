/*
 * Tells whether bill lines name goods and which named goods lack a price, reading rows by index
 * through ValueAt so the current record never moves. LineHoldsGoods judges a line blank by its
 * trimmed 名称, and LineHasNoPrice builds on it. FindGoodsOfLines collects the first matching row
 * and each distinct name for any row test; FindUnpricedGoods passes it LineHasNoPrice.
 */
#include "rules/bills/linegoods.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/postingvalues.h"

namespace Rules {

using namespace Qt::StringLiterals;

namespace {

// Looks up the field's column index by name on every call.
QVariant valueAt(const Platform::ClientDataSet& lines, int row, const QString& name) {
    return lines.ValueAt(row, lines.FieldByName(name)->Index());
}

} // namespace

bool LineHoldsGoods(const Platform::ClientDataSet& lines, int row) {
    return !Platform::TrimBlanks(valueAt(lines, row, u"名称"_s).toString()).isEmpty();
}

bool HoldsGoods(const Platform::ClientDataSet& lines) {
    // A closed dataset holds no goods.
    if (!lines.Active())
        return false;
    for (int row = 0; row < lines.RecordCount(); ++row)
        if (LineHoldsGoods(lines, row))
            return true;
    return false;
}

// A price of 0.004 rounds to 0.00 and so counts as none.
bool LineHasNoPrice(const Platform::ClientDataSet& lines, int row) {
    // A gift has no price by design.
    if (!LineHoldsGoods(lines, row) || valueAt(lines, row, u"赠品"_s).toBool())
        return false;
    // What the line shows and the save stores: the price to two decimals.
    return roundCents(valueAt(lines, row, u"单价"_s).toDouble()) == 0;
}

GoodsOfLines FindGoodsOfLines(const Platform::ClientDataSet& lines,
                              const std::function<bool(int row)>& named) {
    GoodsOfLines found;
    if (!lines.Active())
        return found;
    for (int row = 0; row < lines.RecordCount(); ++row) {
        if (!named(row))
            continue;
        // Only the first matching row is kept.
        if (found.firstLine < 0)
            found.firstLine = row;
        const QString name = Platform::TrimBlanks(valueAt(lines, row, u"名称"_s).toString());
        // Names are compared trimmed and case-sensitively, so goods on three lines are named once.
        if (!found.names.contains(name))
            found.names << name;
    }
    return found;
}

UnpricedGoods FindUnpricedGoods(const Platform::ClientDataSet& lines) {
    return FindGoodsOfLines(lines, [&](int row) { return LineHasNoPrice(lines, row); });
}

// An empty list gives an empty string.
QString QuotedGoodsNames(const QStringList& names) {
    QStringList each;
    for (const QString& name : names)
        each << u"“"_s + name + u"”"_s;
    return each.join(u"、"_s);
}

} // namespace Rules
