/*
 * Refuses to post a bill of a forward-only type while a line naming goods has a quantity of 0 or
 * below, or a price below 0. Each FindLineSignRefusal overload reduces its input to trimmed names
 * and figures. One reads a BillLine list; the other reads a dataset's rows by index, leaving the
 * current record in place. Both hand the figures to refusalOf. refusalOf runs the quantity check
 * over all lines before the price check, and reports only the first check that some line fails.
 */
#include "rules/bills/linesigns.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/linegoods.h"
#include "rules/bills/postingvalues.h"

namespace Rules {

using namespace Qt::StringLiterals;

namespace {

// Each check carries the address of one of these names. The message is chosen by comparing that
// address.
const QString kQuantityField = u"领取数量"_s;
const QString kPriceField = u"单价"_s;

struct LineFigures {
    QString name; // trimmed; empty for a blank line
    double quantity = 0;
    double price = 0;
};

// Compared to the cent: a quantity of 0.004 rounds to 0.00 and is refused.
bool quantityRefused(const LineFigures& line) {
    return roundCents(line.quantity) <= 0;
}

// A price of -0.004 rounds to zero and passes.
bool priceRefused(const LineFigures& line) {
    return roundCents(line.price) < 0;
}

std::optional<LineSignRefusal> refusalOf(const QString& billType, const QList<LineFigures>& lines) {
    // Other bill types may hold negative lines, so they are never refused.
    if (!TakesForwardLinesOnly(billType))
        return std::nullopt;
    // The quantity check comes first, so a bill failing both names only the quantity.
    const std::pair<bool (*)(const LineFigures&), const QString*> checks[] = {
        {quantityRefused, &kQuantityField}, {priceRefused, &kPriceField}};
    for (const auto& [refused, field] : checks) {
        LineSignRefusal refusal;
        QStringList names;
        for (int row = 0; row < lines.size(); ++row) {
            const LineFigures& line = lines[row];
            // Blank lines are skipped whatever their figures.
            if (line.name.isEmpty() || !refused(line))
                continue;
            // The 0-based index of the first failing line.
            if (refusal.line < 0)
                refusal.line = row;
            if (!names.contains(line.name))
                names << line.name;
        }
        if (refusal.line < 0)
            continue;
        refusal.field = *field;
        // The message names each failing goods item once, in line order.
        refusal.message =
            field == &kQuantityField
                ? u"商品%1的数量必须大于 0，不能过帐。退货请在退货中录入。"_s.arg(QuotedGoodsNames(names))
                : u"商品%1的单价不能小于 0，不能过帐。"_s.arg(QuotedGoodsNames(names));
        return refusal;
    }
    return std::nullopt;
}

} // namespace

bool TakesForwardLinesOnly(const QString& billType) {
    static const QStringList types{u"销售单"_s,       u"批发销售单"_s, u"维修单"_s,
                                   u"销售订单"_s,     u"进货单"_s,     u"进货定价单"_s,
                                   u"进货待定价单"_s, u"采购订单"_s,   u"Pos销售"_s};
    // Only an exact, case-sensitive match of the type name counts.
    return types.contains(billType);
}

std::optional<LineSignRefusal> FindLineSignRefusal(const QString& billType, const QList<BillLine>& lines) {
    QList<LineFigures> figures;
    for (const BillLine& line : lines)
        figures.append({Platform::TrimBlanks(line.name), line.quantity, line.price});
    return refusalOf(billType, figures);
}

std::optional<LineSignRefusal> FindLineSignRefusal(const QString& billType,
                                                   const Platform::ClientDataSet& lines) {
    QList<LineFigures> figures;
    // A closed dataset gives no figures and so no refusal.
    if (lines.Active()) {
        const int name = lines.FieldByName(u"名称"_s)->Index();
        const int quantity = lines.FieldByName(kQuantityField)->Index();
        const int price = lines.FieldByName(kPriceField)->Index();
        for (int row = 0; row < lines.RecordCount(); ++row)
            figures.append({Platform::TrimBlanks(lines.ValueAt(row, name).toString()),
                            lines.ValueAt(row, quantity).toDouble(), lines.ValueAt(row, price).toDouble()});
    }
    return refusalOf(billType, figures);
}

} // namespace Rules
