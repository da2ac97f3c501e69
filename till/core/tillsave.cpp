#include "till/core/tillsave.h"

#include "rules/bills/postingvalues.h"
#include "rules/providers/catalogue.h"

namespace Tolvin {

TillSaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill, const TillPoints& points,
                             bool saveEnabled, const Rules::BeforePosting& beforePosting,
                             const std::optional<ParkedSale>& recalled) {
    QVariantList level;
    std::optional<Rules::LaterRow> parkedRows;
    TillSaveOutcome outcome{Rules::saveBill(
        server, bill, saveEnabled, beforePosting,
        {[&](Rules::PostingSql& sql, const Rules::BillDocument&) { level = ReadTillCard(sql, points); },
         [&](Rules::PostingSql& sql, const Rules::BillDocument& posted, const QVariant& billNumber) {
             PostTillPoints(sql, posted.header, points, level, billNumber);
             if (recalled)
                 parkedRows = RemoveParkedSale(sql, *recalled);
         }})};
    if (outcome.status == Rules::SaveStatus::Saved && parkedRows)
        outcome.parkedSaleGone = parkedRows->row(server).value(0).toLongLong() == 0;
    return outcome;
}

std::optional<LostSave> LostSaveOf(const Rules::SaveOutcome& outcome, const Rules::BillDocument& posted,
                                   bool connectionWent) {
    if (outcome.status != Rules::SaveStatus::Failed || !outcome.moment.isValid() || !connectionWent)
        return std::nullopt;
    LostSave lost{posted};
    lost.bill.header.billDate = outcome.moment;
    return lost;
}

// The rows of one save carry one moment; with the cashier, the type, the customer and the total (on the
// bill's last row) they are the attempt's, without a key of their own.
std::optional<Rules::BillHeader> FindLostSave(Platform::AppServer& server, const LostSave& lost) {
    const Rules::BillHeader& h = lost.bill.header;
    Rules::PostingSql sql(server);
    const QVariantList row = sql.firstRow(
        Rules::Providers::kHistory,
        QStringLiteral(
            "select 单据号, 单号, F4 from shanchaxin where 日期 = ? and 操作员 = ? and 单据类型 = ? "
            "and 往来单位 = ? and abs(合计金额 - ?) < 0.005 limit 1"),
        {Rules::billDateText(h.billDate), h.operatorName, h.billType, h.partner, Rules::roundCents(h.total)});
    if (row.isEmpty())
        return std::nullopt;
    Rules::BillHeader stored = h;
    stored.billNumber = row.value(0).toString();
    stored.partnerNumber = row.value(1).toInt();
    stored.balance = row.value(2).toDouble();
    return stored;
}

bool ChangedSinceLostSave(const LostSave& lost, const Rules::BillDocument& now) {
    const auto key = [](const Rules::BillDocument& bill) {
        const Rules::BillHeader& h = bill.header;
        QVariantList values{h.partner, h.cardNumber, Rules::roundCents(h.total),
                            Rules::roundCents(h.received)};
        for (const Rules::BillLine& line : bill.lines)
            values << line.code << line.name << line.unit << line.quantity << Rules::roundCents(line.amount)
                   << line.gift;
        return values;
    };
    return key(lost.bill) != key(now);
}

} // namespace Tolvin
