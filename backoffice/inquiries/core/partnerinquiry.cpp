/*
 * Builds the bound statement for the counterpart inquiry and sums the ten money columns of the
 * rows it lists into PartnerTotals. PartnerTotalLabels and PartnerTotalValues give parallel lists
 * of eleven entries, with the computed total income last. The two lists must therefore keep the
 * same order.
 */
#include "backoffice/inquiries/core/partnerinquiry.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/declarefields.h"
#include "platform/dataset/formatfloat.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

Platform::BoundQuery PartnerInquiryQuery(const QDate& from, const QDate& to, const QString& partner) {
    // The upper bound is the end of the last day, so rows timed at any moment of that day are
    // kept.
    Platform::BoundQuery query{u"Select * from kehuchaxin where 日期 >= ? and 日期 <= ?"_s,
                               {Platform::dateText(from), Platform::dayEndText(to)}};
    if (!partner.trimmed().isEmpty()) {
        query.sql += u" and 往来单位 = ?"_s;
        query.values << partner;
    }
    return query;
}

PartnerTotals PartnerInquiryTotals(Platform::ClientDataSet& rows) {
    PartnerTotals t;
    // Each column name is paired with the member of t that it adds into, so one loop fills all ten
    // sums.
    const std::pair<const char16_t*, double*> columns[] = {
        {u"销售金额", &t.sales},     {u"销退金额", &t.salesReturns},
        {u"进货金额", &t.purchases}, {u"进退金额", &t.purchaseReturns},
        {u"收款", &t.receipts},      {u"付款", &t.payments},
        {u"实收", &t.received},      {u"实付", &t.paidOut},
        {u"收入", &t.income},        {u"费用", &t.expenses}};
    Platform::ForEachRow(rows, [&] {
        // Every name is looked up with FieldByName on every row, so the result must carry all ten
        // columns; none is skipped the way a missing one is in inquiryTotals.
        for (const auto& [name, sum] : columns)
            *sum += rows.FieldByName(QString::fromUtf16(name))->AsFloat();
    });
    return t;
}

QStringList PartnerTotalLabels() {
    return {u"销售金额"_s, u"销售退货"_s, u"进货金额"_s, u"进货退货"_s, u"收款"_s,  u"付款"_s,
            u"实收"_s,     u"实付"_s,     u"收入"_s,     u"付出"_s,     u"总收入"_s};
}

QStringList PartnerTotalValues(const PartnerTotals& t) {
    QStringList values;
    // This order must match PartnerTotalLabels: 进退金额 sits under the label 进货退货 and 费用 under 付出.
    for (double value : {t.sales, t.salesReturns, t.purchases, t.purchaseReturns, t.receipts, t.payments,
                         t.received, t.paidOut, t.income, t.expenses, t.TotalIncome()})
        values << Platform::formatFloat(u"0.00"_s, value);
    return values;
}

} // namespace Kavrel
