/*
 * Draws the bill number and the partner's running number inside a save in two steps.
 * drawBillNumbers sends increments of the bill type's counter column in baobiao and, when the rule
 * advances it, of the partner's number column, and records in a NumberDraw what it sent. read()
 * then builds one select that yields the numbers after those increments. later() and numbers()
 * take its columns back in the order read() lays them out, and takeBillNumbers runs the whole path
 * with an immediate read.
 */
#include "rules/bills/postingnumbers.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/dataerror.h"
#include "rules/bills/billnumber.h"

namespace Rules {

NumberDraw drawBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule,
                           const BalanceMove* balances) {
    NumberDraw draw;
    draw.m_kept = {header.billNumber, std::nullopt};
    draw.m_billDate = header.billDate.date();
    draw.m_prefix = rule.prefix;
    // A reopened order under the Order branch keeps its stored bill and partner numbers: its
    // counter is emptied, so no increment is sent and read() asks for neither.
    const bool keepsNumber = header.reopenedOrder && rule.branch == SaveBranch::Order;
    draw.m_counter = keepsNumber ? QString() : rule.counter;
    draw.m_partner = partnerTableFor(header.partnerKind);
    draw.m_partnerName = Platform::TrimBlanks(header.partner);
    draw.m_readsPartner = draw.m_partner && !keepsNumber;
    if (keepsNumber && draw.m_partner)
        draw.m_kept.partnerNumber = header.partnerNumber;

    if (!draw.m_counter.isEmpty())
        sql.send(Providers::kCounters,
                 QStringLiteral("update baobiao set %1 = coalesce(%1, 0) + 1").arg(draw.m_counter));
    // Only an advancing rule increments the partner's number here; a rule that does not still
    // reads it, and read() then gives the stored number plus one.
    draw.m_advances = draw.m_readsPartner && rule.advancesPartnerNumber;
    if (!draw.m_advances)
        return draw;
    QString sets = QStringLiteral("%1 = coalesce(%1, 0) + 1").arg(draw.m_partner->numberColumn);
    QVariantList values;
    // The balances are merged only for the same partner table and the trimmed partner name, so one
    // update both advances the number and moves the balances; their bound values come before the
    // name bound to the where clause.
    draw.m_movedBalances =
        balances && balances->table.table == draw.m_partner->table && balances->partner == draw.m_partnerName;
    if (draw.m_movedBalances) {
        sets += QStringLiteral(", ") + balances->sets;
        values = balances->values;
    }
    values << draw.m_partnerName;
    sql.send(draw.m_partner->provider,
             QStringLiteral("update %1 set %2 where %3 = ?")
                 .arg(draw.m_partner->table, sets, draw.m_partner->nameColumn),
             values);
    return draw;
}

namespace {
const char* const kNoCountersRow = "单据计数器 baobiao 没有记录";
}

// The bill number written out (null without the counters' row) and the partner's number as stored, then
// as text; a partner without a row reads as 1. A bill that does not advance the number shows the next one.
std::optional<Platform::BoundQuery> NumberDraw::read() const {
    QStringList columns;
    QVariantList values;
    // The column names come from the rules, never from what a person typed.
    if (!m_counter.isEmpty()) {
        // The counter is read after the increment drawBillNumbers sent. The bound head is the date
        // and prefix, and the SQL pads the counter, so 42 gives the head then 00042. With no row
        // in baobiao the subquery is null, and so is the whole number.
        columns << billNumberSql(QStringLiteral("(select %1 from baobiao limit 1)").arg(m_counter));
        values << billNumberHead(m_billDate, m_prefix);
    }
    if (m_readsPartner) {
        const QString stored = QStringLiteral("(select %1 from %2 where %3 = ? limit 1)")
                                   .arg(m_partner->numberColumn, m_partner->table, m_partner->nameColumn);
        // After an increment, a partner without a row reads as 1; without one, the stored number
        // plus 1 is the next number. The number goes out twice, as a number and as text, so the
        // name is bound once for each copy.
        const QString number = m_advances ? QStringLiteral("coalesce(%1, 1)").arg(stored)
                                          : QStringLiteral("coalesce(%1, 0) + 1").arg(stored);
        columns << number << QStringLiteral("cast(%1 as text)").arg(number);
        values << m_partnerName << m_partnerName;
    }
    if (columns.isEmpty())
        return std::nullopt;
    return Platform::BoundQuery{QStringLiteral("select ") + columns.join(QStringLiteral(", ")), values};
}

StoredNumbers NumberDraw::later(PostingSql& sql) const {
    // Kept values stand unless the read replaces them; the text copy of a kept partner number is
    // made here because no read supplies it.
    StoredNumbers stored{m_kept.billNumber, QVariant(), QVariant(), std::nullopt};
    if (m_kept.partnerNumber) {
        stored.partnerNumber = qint64(*m_kept.partnerNumber);
        stored.partnerNumberText = QString::number(*m_kept.partnerNumber);
    }
    const std::optional<Platform::BoundQuery> query = read();
    if (!query)
        return stored;
    const LaterRow row = sql.readLater(Providers::kCounters, *query,
                                       m_counter.isEmpty() ? QString() : QString::fromUtf8(kNoCountersRow));
    stored.read = row;
    int column = 0;
    // Columns follow read()'s order: the bill number first when there is a counter, then the
    // partner number and its text.
    if (!m_counter.isEmpty())
        stored.billNumber = row.value(column++);
    if (m_readsPartner) {
        stored.partnerNumber = row.value(column++);
        stored.partnerNumberText = row.value(column);
    }
    return stored;
}

BillNumbers NumberDraw::numbers(const QVariantList& row) const {
    BillNumbers numbers = m_kept;
    int column = 0;
    if (!m_counter.isEmpty()) {
        // A null first column is the missing counters' row, as read() builds it; it is raised as
        // DataError instead of being stored as an empty number. The text column is not read here.
        if (row.value(column).isNull())
            throw Platform::DataError(QString::fromUtf8(kNoCountersRow));
        numbers.billNumber = row.value(column++).toString();
    }
    if (m_readsPartner)
        numbers.partnerNumber = row.value(column).toInt();
    return numbers;
}

BillNumbers takeBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule) {
    const NumberDraw draw = drawBillNumbers(sql, header, rule);
    const std::optional<Platform::BoundQuery> read = draw.read();
    // Without a read, the empty row leaves numbers() with only the kept values.
    return draw.numbers(read ? sql.firstRow(Providers::kCounters, read->sql, read->values) : QVariantList());
}

} // namespace Rules
