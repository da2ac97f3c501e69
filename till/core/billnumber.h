#pragma once
// The till's bill numbers as shown before the save: the number of the posting rule of Pos销售 or Pos退货
// (rules/bills/postingrules.h: its prefix, its counter + 1) on the bill date. The customer's running
// number is his 客户单号 + 1.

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
