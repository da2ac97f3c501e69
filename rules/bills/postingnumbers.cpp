#include "rules/bills/postingnumbers.h"

#include "platform/dataset/dataerror.h"
#include "rules/bills/billnumber.h"
#include "rules/bills/partnerbalance.h"

namespace Rules {

BillNumbers takeBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule) {
    BillNumbers numbers{header.billNumber, std::nullopt};
    const bool keepsNumber = header.reopenedOrder && rule.branch == SaveBranch::Order;
    const bool counts = !rule.counter.isEmpty() && !keepsNumber;
    const std::optional<PartnerTable> partner = partnerTableFor(header.partnerKind);
    const QString name = header.partner.trimmed();
    if (keepsNumber && partner)
        numbers.partnerNumber = header.partnerNumber;

    if (counts &&
        sql.execute(Providers::kCounters,
                    QStringLiteral("update baobiao set %1 = coalesce(%1, 0) + 1").arg(rule.counter)) == 0)
        throw Platform::DataError(QStringLiteral("单据计数器 baobiao 没有记录"));
    const bool advances = partner && !keepsNumber && rule.advancesPartnerNumber;
    if (advances)
        sql.execute(partner->provider,
                    QStringLiteral("update %1 set %2 = coalesce(%2, 0) + 1 where %3 = ?")
                        .arg(partner->table, partner->numberColumn, partner->nameColumn),
                    {name});

    // Both values in one request; a partner without a row reads as 0.
    const NumberSources sources{counts ? rule.counter : QString(), keepsNumber ? std::nullopt : partner};
    const std::optional<Platform::BoundQuery> read = numberSourcesQuery(sources, name);
    if (!read)
        return numbers;
    const QVariantList row = sql.firstRow(Providers::kCounters, read->sql, read->values);
    int column = 0;
    if (counts)
        numbers.billNumber =
            billNumberText(header.billDate.date(), rule.prefix, row.value(column++).toLongLong());
    if (partner && !keepsNumber) {
        const int stored = row.value(column).toInt();
        // A bill that does not advance the number shows the next one; with no row that is 1.
        numbers.partnerNumber = advances && !row.value(column).isNull() ? stored : stored + 1;
    }
    return numbers;
}

} // namespace Rules
