/*
 * Holds the fee list's rules that need no widgets: the fee-item search over kuchun, a line's price
 * under the automatic price rule, a line's amounts, the sum of posted lines into totals, and the
 * texts of totals and the price format. The functions share no state; each works only from its
 * arguments.
 */
#include "backoffice/extensions/core/inpatientfees.h"

#include "backoffice/masterdata/core/searchquery.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/decimalround.h"
#include "rules/bills/linearithmetic.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

const QString kFeeItemTable = u"kuchun"_s;
// Only rows whose 子路径 is null are listed, both by the blank-text listing and by every search mode.
const QString kNoCategoryRows = u"子路径 is null"_s;
constexpr int kFeeItemLimit = 200;

} // namespace

QStringList FeeItemSearchModes() {
    return {u"编号名称"_s, u"编号"_s, u"名称"_s, u"类别"_s, u"品牌名"_s, u"拼音码"_s, u"厂商"_s, u"供应商"_s};
}

BoundQuery FeeItemSearchQuery(const QString& modeName, const QString& text) {
    if (text.trimmed().isEmpty())
        return {
            u"select * from %1 where %2 limit %3"_s.arg(kFeeItemTable, kNoCategoryRows).arg(kFeeItemLimit),
            {}};
    QList<SearchMode> modes;
    for (const QString& mode : FeeItemSearchModes()) {
        // The combined mode searches both the code and the name; each other mode searches the
        // column of its own name.
        const QStringList columns =
            mode == u"编号名称"_s ? QStringList{u"编号"_s, u"名称"_s} : QStringList{mode};
        // Every mode carries the same 200-row limit and the same filter, so no search can reach
        // category rows.
        modes.append({mode, columns, kFeeItemLimit, {}, kNoCategoryRows});
    }
    return BuildSearchQuery(kFeeItemTable, modes, modeName, text, UnknownMode::LastStatement);
}

double FeeLinePrice(const FeeItemPrice& item, const std::optional<FeeRule>& rule) {
    if (!item.automatic)
        return item.retail;
    if (!rule)
        throw Platform::DataError(u"没有自动调价规则，请先在自动调价中设置。"_s);
    // A rule column that the item cannot supply, and an item with no column lookup at all, end in
    // the same error.
    const std::optional<double> base = item.column ? item.column(rule->basis) : std::nullopt;
    if (!base)
        throw Platform::DataError(u"自动调价的调价类型“%1”不是商品的价格列。"_s.arg(rule->basis));
    // The markup is a percent of the base; for example, a base of 20.00 with a markup of 15 gives
    // 20 + 3 = 23.00.
    return Platform::roundMoney(*base + *base * rule->markup * 0.01);
}

FeeLineAmounts FeeLineAmountsOf(double quantity, double price, double discount, double unitsFactor,
                                double selfPayRatio) {
    FeeLineAmounts line;
    line.amount = Rules::LineAmount(quantity, price, discount);
    // The self-paid part is a percent of the line amount; for example, an amount of 80.00 with a
    // ratio of 25 gives 20.00.
    line.selfPaid = Platform::roundMoney(line.amount * selfPayRatio * 0.01);
    // A factor of 0 or less means no conversion, so the stock quantity equals the quantity; for
    // example, a factor of 10 with a quantity of 3 gives 30.
    line.stockQuantity = unitsFactor > 0 ? unitsFactor * quantity : quantity;
    return line;
}

FeeTotals SumFees(const QList<FeeLine>& lines) {
    FeeTotals totals;
    for (const FeeLine& line : lines) {
        // A blank line adds 0 to every amount total, but its quantity still counts.
        const double amount = line.amount.value_or(0);
        totals.quantity += line.quantity;
        totals.amount += amount;
        totals.selfPaid += line.selfPaid;
        // A category outside these four names adds to no category total, only to the overall
        // amount.
        if (line.category == u"医药"_s)
            totals.medicine += amount;
        else if (line.category == u"诊查"_s)
            totals.examination += amount;
        else if (line.category == u"治疗"_s)
            totals.treatment += amount;
        else if (line.category == u"其它"_s)
            totals.other += amount;
        // A missing ratio counts as 0, so that line falls in the catalogue total; only a ratio of
        // exactly 100 stays out.
        if (line.selfPayRatio.value_or(0) != 100)
            totals.catalogue += amount;
    }
    return totals;
}

QString FeeTotalText(double value) {
    return QString::number(Platform::roundDecimal(value, 1), 'f', 1);
}

std::optional<QString> FeePriceFormat(const QString& decimals) {
    bool number = false;
    const int places = decimals.trimmed().toInt(&number);
    // Text that is not a number, or a count outside 2 to 5, gives none; for example, "3" gives the
    // format 0.000.
    if (!number || places < 2 || places > 5)
        return std::nullopt;
    return u"0."_s + QString(places, u'0');
}

} // namespace Kavrel
