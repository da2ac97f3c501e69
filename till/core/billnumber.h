#pragma once
// The till's bill numbers: the bill date as eight digits, "SX" for a sale (counter i14 of baobiao) or
// "ST" for a return (i15), then the stored counter + 1, padded with zeros to five digits; six or more
// digits are written whole. The customer's running number is his 客户单号 + 1.

#include <QDate>
#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

QString TillBillNumber(const QDate& date, bool isReturn, qint64 storedCounter);

// The bill date of the next sale: today where the date box still shows the day the window put there (a till
// left open overnight books the morning's sales on their own day), else the day the cashier chose.
QDate NewSaleDate(const QDate& shown, const QDate& putByWindow, const QDate& today);

// The counter column of baobiao that numbers the mode's bills.
QString BillCounterColumn(bool isReturn);

struct BillNumberPreview {
    QString billNumber;     // 单号
    QString customerNumber; // 客户单号: "1" for a customer without a row
};

// MakeBillNumber: the numbers the next bill would get, from the counter and the customer's running
// number as stored now (settings on baobiao, customers on neibuzenyuan; the customer is the trimmed
// name). Nothing is written.
BillNumberPreview MakeBillNumber(Platform::ClientDataSet& settings, Platform::ClientDataSet& customers,
                                 const QDate& date, bool isReturn, const QString& customerName);

} // namespace Tolvin
