#include "rules/bills/postingnumbers.h"

#include "platform/dataset/dataerror.h"
#include "rules/bills/billnumber.h"

namespace Rules {

NumberDraw drawBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule) {
    NumberDraw draw;
    draw.m_kept = {header.billNumber, std::nullopt};
    draw.m_billDate = header.billDate.date();
    draw.m_prefix = rule.prefix;
    const bool keepsNumber = header.reopenedOrder && rule.branch == SaveBranch::Order;
    draw.m_counter = keepsNumber ? QString() : rule.counter;
    draw.m_partner = partnerTableFor(header.partnerKind);
    draw.m_partnerName = header.partner.trimmed();
    draw.m_readsPartner = draw.m_partner && !keepsNumber;
    if (keepsNumber && draw.m_partner)
        draw.m_kept.partnerNumber = header.partnerNumber;

    if (!draw.m_counter.isEmpty())
        sql.send(Providers::kCounters,
                 QStringLiteral("update baobiao set %1 = coalesce(%1, 0) + 1").arg(draw.m_counter));
    draw.m_advances = draw.m_readsPartner && rule.advancesPartnerNumber;
    if (draw.m_advances)
        sql.send(draw.m_partner->provider,
                 QStringLiteral("update %1 set %2 = coalesce(%2, 0) + 1 where %3 = ?")
                     .arg(draw.m_partner->table, draw.m_partner->numberColumn, draw.m_partner->nameColumn),
                 {draw.m_partnerName});
    return draw;
}

std::optional<Platform::BoundQuery> NumberDraw::read() const {
    // Both values in one query; a partner without a row reads as 0, a counter without its row as null.
    return numberSourcesQuery({m_counter, m_readsPartner ? m_partner : std::nullopt}, m_partnerName);
}

BillNumbers NumberDraw::numbers(const QVariantList& row) const {
    BillNumbers numbers = m_kept;
    int column = 0;
    if (!m_counter.isEmpty()) {
        if (row.value(column).isNull())
            throw Platform::DataError(QStringLiteral("单据计数器 baobiao 没有记录"));
        numbers.billNumber = billNumberText(m_billDate, m_prefix, row.value(column++).toLongLong());
    }
    if (m_readsPartner) {
        const int stored = row.value(column).toInt();
        // A bill that does not advance the number shows the next one; with no row that is 1.
        numbers.partnerNumber = m_advances && !row.value(column).isNull() ? stored : stored + 1;
    }
    return numbers;
}

BillNumbers takeBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule) {
    const NumberDraw draw = drawBillNumbers(sql, header, rule);
    const std::optional<Platform::BoundQuery> read = draw.read();
    return draw.numbers(read ? sql.firstRow(Providers::kCounters, read->sql, read->values) : QVariantList());
}

} // namespace Rules
