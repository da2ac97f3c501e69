#pragma once
// The bill number as the bill window shows it before the save: MakeBillNumber (the date, the type's
// prefix and its counter + 1, and the partner's next running number) and StepBillNumber (前单 and 后单).
// The save takes the real number itself, by increment inside its transaction (postingnumbers.h), and has
// the database write it out by the same rule (billNumberSql).

#include "platform/dataset/boundquery.h"
#include "rules/bills/partnerbalance.h"

#include <QDate>
#include <QVariantList>
#include <optional>

namespace Rules {

// Where the values of a bill's number are stored.
struct NumberSources {
    QString counter;                     // the baobiao column of the type's prefix; empty: no number
    std::optional<PartnerTable> partner; // the partner table of the running number; none: no number
};

// The counter of the bill type and the running number of the partner kind (the partner button's
// caption: 客户 or 供应商; the partnerless types and an untyped window have none).
NumberSources numberSourcesFor(const QString& billType, const QString& partnerKind);

// One row with the stored counter and then the partner's stored running number (null when the partner
// has no row), each only when the sources name it; none when they name neither.
std::optional<Platform::BoundQuery> numberSourcesQuery(const NumberSources& sources,
                                                       const QString& partnerName);

struct ShownNumbers {
    std::optional<QString> billNumber; // none: the type has no number (调价单, an untyped window)
    std::optional<int> partnerNumber;  // none: no running number
};

// MakeBillNumber from the row of numberSourcesQuery: the bill date, the prefix and the counter + 1
// ("20240507XS00012" from 11); the partner's running number + 1, 1 for a partner without a row.
ShownNumbers nextNumbers(const QString& billType, const NumberSources& sources, const QDate& billDate,
                         const QVariantList& stored);

struct SteppedNumber {
    QString number;
    bool previousEnabled = true; // 前单
    bool nextEnabled = true;     // 后单
};

// StepBillNumber: the number one before (-1) or after (+1) the shown one, within 1 and the last number
// issued, keeping the shown number's date and prefix (its first ten characters). None for a number that
// has no counter part to step (shorter than eleven characters, or not digits after the prefix).
std::optional<SteppedNumber> stepBillNumber(const QString& shown, int step, qint64 lastIssued);

} // namespace Rules
