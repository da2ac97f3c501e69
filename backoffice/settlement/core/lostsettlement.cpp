/*
 * Rebuilds what a stored save attempt recorded, so that a lost save can be matched with the screen
 * and shown as stored. StoredSettlement copies the posted bill with the recorded numbers,
 * ReadStoredBalances reads the partner balances back from the ledger row, and SettlementLook lists
 * the values the match compares.
 */
#include "backoffice/settlement/core/lostsettlement.h"

#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingsql.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

SettlementBill StoredSettlement(const SettlementBill& posted, const Rules::StoredAttempt& found) {
    SettlementBill stored = posted;
    stored.billNumber = found.billNumber;
    stored.partnerNumber = found.partnerNumber.toInt();
    return stored;
}

void ReadStoredBalances(Platform::AppServer& server, SettlementBill& stored) {
    // Income and expense bills write no ledger row, so their balances are left as they are.
    if (stored.type->family != SettlementFamily::Partner)
        return;
    // Any kind other than kCustomerKind reads the supplier ledger.
    const Rules::PartnerLedger ledger =
        stored.partnerKind == kCustomerKind ? Rules::PartnerLedger::Customer : Rules::PartnerLedger::Supplier;
    const QVariantList balances = Rules::PostingSql(server).firstRow(
        ledger == Rules::PartnerLedger::Customer ? Rules::Providers::kCustomerLedger
                                                 : Rules::Providers::kSupplierLedger,
        QStringLiteral("select F4, F5 from %1 where 单据编号 = ? limit 1")
            .arg(Rules::ledgerTableFor(ledger)->table),
        {stored.billNumber});
    // value() on a missing column gives a null QVariant, so when no row is found both balances
    // become 0.
    stored.previousBalance = balances.value(0).toDouble();
    stored.balance = balances.value(1).toDouble();
}

QVariantList SettlementLook(const SettlementBill& bill) {
    // Two looks match only when partner, kind and then each line's item, rounded amount and remark
    // agree in grid order.
    QVariantList values{bill.partner, bill.partnerKind};
    for (const SettlementLine& line : bill.lines)
        values << line.item << lineAmount(line) << line.remark;
    return values;
}

} // namespace Kavrel
