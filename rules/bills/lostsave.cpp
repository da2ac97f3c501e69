#include "rules/bills/lostsave.h"

#include "rules/bills/postingvalues.h"
#include "rules/bills/saveattempt.h"

namespace Rules {

std::optional<LostSave> LostSaveOf(const SaveOutcome& outcome, const BillDocument& posted,
                                   bool connectionWent) {
    if (outcome.status != SaveStatus::Failed || outcome.attempt.isEmpty() || !connectionWent)
        return std::nullopt;
    LostSave lost{posted};
    lost.bill.header.billDate = outcome.moment;
    lost.bill.header.attempt = outcome.attempt;
    return lost;
}

std::optional<BillHeader> FindLostSave(Platform::AppServer& server, const LostSave& lost) {
    const std::optional<StoredAttempt> found = findSaveAttempt(server, lost.bill.header.attempt);
    if (!found)
        return std::nullopt;
    BillHeader stored = lost.bill.header;
    stored.billNumber = found->billNumber;
    stored.partnerNumber = found->partnerNumber.toInt();
    stored.balance = found->balance.toDouble();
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
