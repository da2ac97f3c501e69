#include "backoffice/settlement/core/lostsettlement.h"

#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingsql.h"
#include "rules/bills/postingvalues.h"
#include "rules/providers/catalogue.h"

namespace Kavrel {

std::optional<SettlementBill> FindLostSettlement(Platform::AppServer& server, const SettlementBill& posted,
                                                 const QStringList& earlier) {
    const SettlementLineTable& lines = settlementLineTable(posted.type->family);
    const bool partner = posted.type->family == SettlementFamily::Partner;
    Rules::PostingSql sql(server);
    // The lines of one save share its number and carry the picker's moment, the partner and the type.
    QString select =
        QStringLiteral("select 单号, 客户单号 from %1 where 日期 = ? and 客户名 = ? and 单据类型 = ?")
            .arg(lines.table);
    QVariantList values{Rules::billDateText(posted.billDate), posted.partner, posted.type->caption};
    if (partner) {
        select += QStringLiteral(" and 客户类型 = ?");
        values << posted.partnerKind;
    }
    for (const QString& number : earlier) {
        select += QStringLiteral(" and 单号 <> ?");
        values << number;
    }
    select +=
        QStringLiteral(" group by 单号, 客户单号 having abs(sum(coalesce(金额, 0)) - ?) < 0.005 limit 1");
    values << settlementTotal(posted.lines);
    const QVariantList row = sql.firstRow(lines.provider, select, values);
    if (row.isEmpty())
        return std::nullopt;
    SettlementBill stored = posted;
    stored.billNumber = row.value(0).toString();
    stored.partnerNumber = row.value(1).toInt();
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
