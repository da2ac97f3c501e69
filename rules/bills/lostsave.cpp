#include "rules/bills/lostsave.h"

#include "rules/bills/postingvalues.h"
#include "rules/providers/catalogue.h"

namespace Rules {

std::optional<LostSave> LostSaveOf(const SaveOutcome& outcome, const BillDocument& posted,
                                   bool connectionWent) {
    if (outcome.status != SaveStatus::Failed || !outcome.moment.isValid() || !connectionWent)
        return std::nullopt;
    LostSave lost{posted};
    lost.bill.header.billDate = outcome.moment;
    return lost;
}

// The rows of one save carry one moment; with the operator, the type, the partner and the total (on the
// bill's last row) they are the attempt's, without a key of their own.
std::optional<BillHeader> FindLostSave(Platform::AppServer& server, const LostSave& lost) {
    const BillHeader& h = lost.bill.header;
    PostingSql sql(server);
    const QVariantList row = sql.firstRow(
        Providers::kHistory,
        QStringLiteral(
            "select 单据号, 单号, F4 from shanchaxin where 日期 = ? and 操作员 = ? and 单据类型 = ? "
            "and 往来单位 = ? and abs(合计金额 - ?) < 0.005 limit 1"),
        {billDateText(h.billDate), h.operatorName, h.billType, h.partner, roundCents(h.total)});
    if (row.isEmpty())
        return std::nullopt;
    BillHeader stored = h;
    stored.billNumber = row.value(0).toString();
    stored.partnerNumber = row.value(1).toInt();
    stored.balance = row.value(2).toDouble();
    return stored;
}

bool ChangedSinceLostSave(const LostSave& lost, const BillDocument& now) {
    const auto key = [](const BillDocument& bill) {
        const BillHeader& h = bill.header;
        QVariantList values{h.partner, h.cardNumber, roundCents(h.total), roundCents(h.received)};
        for (const BillLine& line : bill.lines)
            values << line.code << line.name << line.unit << line.quantity << roundCents(line.amount)
                   << line.gift;
        return values;
    };
    return key(lost.bill) != key(now);
}

} // namespace Rules
