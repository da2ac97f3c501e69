/*
 * Works out the bill and partner numbers the window shows before a save, and steps a shown bill
 * number back or forward. numberSourcesFor takes the counter column and the partner table from the
 * posting rules. numberSourcesQuery turns them into one select of up to two scalar subqueries, the
 * counter first. nextNumbers then reads that row in the same column order, so the query and the
 * reading must name the same sources. stepBillNumber works on the shown text alone and keeps its
 * first ten characters.
 */
#include "rules/bills/billnumber.h"

#include "platform/dataset/blanks.h"
#include "rules/bills/postingrules.h"

#include <QStringList>

namespace Rules {

namespace {

// The date and the two-letter prefix in front of the counter part.
constexpr int kDateAndPrefix = 10;

// Only the ASCII digits 0 to 9 count, and empty text counts as not digits.
bool allDigits(QStringView text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

NumberSources numberSourcesFor(const QString& billType, const QString& partnerKind) {
    const PostingRule* rule = postingRuleFor(billType);
    if (!rule)
        return {};
    return {rule->counter, partnerTableFor(partnerKind)};
}

std::optional<Platform::BoundQuery> numberSourcesQuery(const NumberSources& sources,
                                                       const QString& partnerName) {
    QStringList reads;
    QVariantList values;
    // The column names come from the rules, never from what a person typed.
    if (!sources.counter.isEmpty())
        reads << QStringLiteral("(select %1 from baobiao limit 1)").arg(sources.counter);
    if (sources.partner) {
        reads << QStringLiteral("(select %1 from %2 where %3 = ? limit 1)")
                     .arg(sources.partner->numberColumn, sources.partner->table, sources.partner->nameColumn);
        values << Platform::TrimBlanks(partnerName);
    }
    if (reads.isEmpty())
        return std::nullopt;
    return Platform::BoundQuery{QStringLiteral("select ") + reads.join(QStringLiteral(", ")), values};
}

ShownNumbers nextNumbers(const QString& billType, const NumberSources& sources, const QDate& billDate,
                         const QVariantList& stored) {
    ShownNumbers shown;
    // The row's columns come in the order numberSourcesQuery put them: the counter first, when
    // named, then the partner's running number.
    int column = 0;
    if (!sources.counter.isEmpty()) {
        const PostingRule* rule = postingRuleFor(billType);
        // The counter's column is used up even when the rule has no prefix, so the partner number
        // is still read from the next column; a missing or null value reads as 0.
        const qint64 counter = stored.value(column++).toLongLong();
        if (rule && !rule->prefix.isEmpty())
            shown.billNumber = billNumberText(billDate, rule->prefix, counter + 1);
    }
    if (sources.partner)
        shown.partnerNumber = stored.value(column).toInt() + 1;
    return shown;
}

std::optional<SteppedNumber> stepBillNumber(const QString& shown, int step, qint64 lastIssued) {
    const QStringView counter = QStringView(shown).mid(kDateAndPrefix);
    // For "20240507XS00012" the counter part is "00012"; with a step of -1 it becomes 11, which
    // billCounterText writes after the kept first ten characters.
    if (shown.size() <= kDateAndPrefix || !allDigits(counter))
        return std::nullopt;
    bool ok = false;
    qint64 n = counter.toLongLong(&ok) + step;
    if (!ok)
        return std::nullopt;
    SteppedNumber stepped;
    // Below or at 1 the number is held at 1 and 前单 is disabled; at or above lastIssued it is held
    // there and 后单 is disabled. With lastIssued below 1 both apply, and the second wins.
    if (n <= 1) {
        n = 1;
        stepped.previousEnabled = false;
    }
    if (n >= lastIssued) {
        n = lastIssued;
        stepped.nextEnabled = false;
    }
    stepped.number = shown.left(kDateAndPrefix) + billCounterText(n);
    return stepped;
}

} // namespace Rules
