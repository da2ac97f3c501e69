#pragma once
// Suspended sales (table kuadan, shared by every till): the open sale's lines parked under the next
// suspended-bill number, one row per line carrying the bill header; recalled into the sale window, deleted
// by number, or all emptied. A suspension holds the counters' row while it takes its number and stores its
// rows in one transaction, so two tills never share a number and deleting one sale removes no other.

#include "platform/dataset/boundquery.h"
#include "rules/providers/catalogue.h"

#include <QDateTime>
#include <QString>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Tolvin {

struct SuspendedHeader {
    QDateTime date;
    QString customer;       // 对应客户
    QString customerNumber; // 客户单号
    QString billNumber;     // 单据号
    QString billType;       // the window's caption
    QString card;           // the card box
};

// Stores every line of the dataset under the next number (1 for an empty table); returns the number.
qint64 SuspendSale(Platform::AppServer& server, Platform::ClientDataSet& lines,
                   const SuspendedHeader& header);

// The suspended sales, newest first, one row per line.
Platform::BoundQuery SuspendedListQuery();
// The rows of one suspended sale.
Platform::BoundQuery SuspendedSaleQuery(qint64 number);
// Removes the rows of that number only.
void DeleteSuspendedSale(Platform::AppServer& server, qint64 number);
// Removes every suspended sale of every till.
void EmptySuspendedSales(Platform::AppServer& server);

// The line columns a suspended row gives back, in the order they are written (单价 and 折扣 after 单位,
// whose change prices the line), 积分 last.
QStringList RecalledLineColumns();
// 追踪 as stored: "T" for a text beginning with T, t, Y or y, else "F".
QString StoredTrackingFlag(const QString& tracking);

} // namespace Tolvin
