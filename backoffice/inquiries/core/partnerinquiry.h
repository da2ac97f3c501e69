#pragma once
// The counterpart inquiry: the daily summary rows (kehuchaxin) of a range of days, of every partner or of
// the one typed, and the eleven totals of the rows listed, the last of them the total income.

#include "platform/dataset/boundquery.h"

#include <QDate>
#include <QStringList>

namespace Platform {
class ClientDataSet;
}

namespace Kavrel {

// The rows within the whole days; of the partner when the name is not all blank (compared as typed).
Platform::BoundQuery PartnerInquiryQuery(const QDate& from, const QDate& to, const QString& partner);

struct PartnerTotals {
    double sales = 0;           // 销售金额
    double salesReturns = 0;    // 销退金额
    double purchases = 0;       // 进货金额
    double purchaseReturns = 0; // 进退金额
    double receipts = 0;        // 收款
    double payments = 0;        // 付款
    double received = 0;        // 实收: paid on sales bills
    double paidOut = 0;         // 实付: paid on purchase bills
    double income = 0;          // 收入
    double expenses = 0;        // 费用
    // Money in less money out; sales, returns and purchases do not enter it.
    double TotalIncome() const { return received + receipts + income - payments - paidOut - expenses; }
};

// The sums over every row; the current row stays where it was.
PartnerTotals PartnerInquiryTotals(Platform::ClientDataSet& rows);
// The eleven labels and their values ("0.00"), panel by panel.
QStringList PartnerTotalLabels();
QStringList PartnerTotalValues(const PartnerTotals& totals);

} // namespace Kavrel
