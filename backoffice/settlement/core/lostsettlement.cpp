#include "backoffice/settlement/core/lostsettlement.h"

#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingsql.h"
#include "rules/bills/saveattempt.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

std::optional<SettlementBill> FindLostSettlement(Platform::AppServer& server, const SettlementBill& posted) {
    const std::optional<Rules::StoredAttempt> found = Rules::findSaveAttempt(server, posted.attempt);
    if (!found)
        return std::nullopt;
    const bool partner = posted.type->family == SettlementFamily::Partner;
    Rules::PostingSql sql(server);
    SettlementBill stored = posted;
    stored.billNumber = found->billNumber;
    stored.partnerNumber = found->partnerNumber.toInt();
    if (partner) {
        const Rules::PartnerLedger ledger = posted.partnerKind == kCustomerKind
                                                ? Rules::PartnerLedger::Customer
                                                : Rules::PartnerLedger::Supplier;
        const QVariantList balances =
            sql.firstRow(ledger == Rules::PartnerLedger::Customer ? Rules::Providers::kCustomerLedger
                                                                  : Rules::Providers::kSupplierLedger,
                         QStringLiteral("select F4, F5 from %1 where 单据编号 = ? limit 1")
                             .arg(Rules::ledgerTableFor(ledger)->table),
                         {stored.billNumber});
        stored.previousBalance = balances.value(0).toDouble();
        stored.balance = balances.value(1).toDouble();
    }
    return stored;
}

bool ChangedSinceLostSettlement(const SettlementBill& posted, const SettlementBill& now) {
    const auto key = [](const SettlementBill& bill) {
        QVariantList values{bill.partner, bill.partnerKind};
        for (const SettlementLine& line : bill.lines)
            values << line.item << lineAmount(line) << line.remark;
        return values;
    };
    return key(posted) != key(now);
}

} // namespace Kavrel
