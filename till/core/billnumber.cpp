/*
 * Works out the bill number and the customer's running number that a till sale or return would
 * get, without writing anything. The bill number comes from the posting rule of the bill type.
 * MakeBillNumber opens baobiao and neibuzenyuan by query, reads the stored counters and passes
 * them on. TillBillNumber adds one to the counter and formats it with the rule's prefix and the
 * date.
 */
#include "till/core/billnumber.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/postingrules.h"
#include "till/core/tillmodes.h"

namespace Tolvin {

using Platform::ClientDataSet;

namespace {
// The till's bills are numbered by the posting rule of their type, as the save numbers them.
const Rules::PostingRule& tillRule(bool isReturn) {
    // Both the number's prefix and the counter column come from this one rule, so they always
    // belong to the same bill type.
    return *Rules::postingRuleFor(isReturn ? kReturnCaption : kSaleCaption);
}
} // namespace

QString TillBillNumber(const QDate& date, bool isReturn, qint64 storedCounter) {
    // A stored counter of 41 gives the number for 42: the next bill, not the last one.
    return Rules::billNumberText(date, tillRule(isReturn).prefix, storedCounter + 1);
}

QDate NewSaleDate(const QDate& shown, const QDate& putByWindow, const QDate& today) {
    return shown == putByWindow ? today : shown;
}

QString BillCounterColumn(bool isReturn) {
    return tillRule(isReturn).counter;
}

BillNumberPreview MakeBillNumber(ClientDataSet& settings, ClientDataSet& customers, const QDate& date,
                                 bool isReturn, const QString& customerName) {
    Platform::OpenQuery(settings, {QStringLiteral("Select * from baobiao"), {}});
    // The counter is read from whichever baobiao row the open leaves current.
    const qint64 counter = settings.FieldByName(BillCounterColumn(isReturn))->AsInteger();

    Platform::OpenQuery(customers, {QStringLiteral("select * From neibuzenyuan where 姓名 = ?"),
                                    {Platform::TrimBlanks(customerName)}});
    const qint64 running = customers.FieldByName(QStringLiteral("客户单号"))->AsInteger();
    // The running number is stored + 1 as decimal text: a 客户单号 of 7 gives "8".
    return {TillBillNumber(date, isReturn, counter), QString::number(running + 1)};
}

} // namespace Tolvin
