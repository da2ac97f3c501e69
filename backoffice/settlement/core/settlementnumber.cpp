#include "backoffice/settlement/core/settlementnumber.h"

#include "backoffice/bills/core/billnumber.h"
#include "backoffice/bills/core/postingsql.h"

namespace Kavrel {

ShownSettlementNumbers nextSettlementNumbers(Platform::AppServer& server, const SettlementType& type,
                                             const QString& partnerKind, const QString& partner,
                                             const QDate& billDate) {
    const NumberSources sources{
        type.counter, type.family == SettlementFamily::Partner ? partnerTableFor(partnerKind) : std::nullopt};
    const Platform::BoundQuery read = *numberSourcesQuery(sources, partner);
    PostingSql sql(server);
    const QVariantList stored = sql.firstRow(Providers::kCounters, read.sql, read.values);
    ShownSettlementNumbers shown;
    shown.billNumber = billNumberText(billDate, type.prefix, stored.value(0).toLongLong() + 1);
    if (sources.partner)
        shown.partnerNumber = stored.value(1).toInt() + 1;
    return shown;
}

} // namespace Kavrel
