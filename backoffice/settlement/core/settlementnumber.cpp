/*
 * Reads the bill counter and, for a partner bill, the partner counter in one row, and shows each
 * value plus one without taking it.
 */
#include "backoffice/settlement/core/settlementnumber.h"

#include "rules/bills/billnumber.h"
#include "rules/bills/postingsql.h"

namespace Kavrel {

ShownSettlementNumbers nextSettlementNumbers(Platform::AppServer& server, const SettlementType& type,
                                             const QString& partnerKind, const QString& partner,
                                             const QDate& billDate) {
    // Only a partner bill adds a partner table, chosen by its kind; when partnerTableFor gives
    // none, no partner number is shown.
    const Rules::NumberSources sources{type.counter, type.family == SettlementFamily::Partner
                                                         ? Rules::partnerTableFor(partnerKind)
                                                         : std::nullopt};
    const Platform::BoundQuery read = *Rules::numberSourcesQuery(sources, partner);
    Rules::PostingSql sql(server);
    const QVariantList stored = sql.firstRow(Rules::Providers::kCounters, read.sql, read.values);
    ShownSettlementNumbers shown;
    // A null counter reads as 0, so the first bill shows 1; a stored 41 shows 42.
    shown.billNumber = Rules::billNumberText(billDate, type.prefix, stored.value(0).toLongLong() + 1);
    if (sources.partner)
        shown.partnerNumber = stored.value(1).toInt() + 1;
    return shown;
}

} // namespace Kavrel
