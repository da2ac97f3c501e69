#include "till/core/billnumber.h"

#include "platform/dataset/blanks.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"

namespace Tolvin {

using Platform::ClientDataSet;

QString TillBillNumber(const QDate& date, bool isReturn, qint64 storedCounter) {
    return date.toString(QStringLiteral("yyyyMMdd")) +
           (isReturn ? QStringLiteral("ST") : QStringLiteral("SX")) +
           QStringLiteral("%1").arg(storedCounter + 1, 5, 10, QLatin1Char('0'));
}

QDate NewSaleDate(const QDate& shown, const QDate& putByWindow, const QDate& today) {
    return shown == putByWindow ? today : shown;
}

QString BillCounterColumn(bool isReturn) {
    return isReturn ? QStringLiteral("i15") : QStringLiteral("i14");
}

BillNumberPreview MakeBillNumber(ClientDataSet& settings, ClientDataSet& customers, const QDate& date,
                                 bool isReturn, const QString& customerName) {
    Platform::OpenQuery(settings, {QStringLiteral("Select * from baobiao"), {}});
    const qint64 counter = settings.FieldByName(BillCounterColumn(isReturn))->AsInteger();

    Platform::OpenQuery(customers, {QStringLiteral("select * From neibuzenyuan where 姓名 = ?"),
                                    {Platform::TrimBlanks(customerName)}});
    const qint64 running = customers.FieldByName(QStringLiteral("客户单号"))->AsInteger();
    return {TillBillNumber(date, isReturn, counter), QString::number(running + 1)};
}

} // namespace Tolvin
