#pragma once
// Suspended sales (table kuadan, shared by every till): the open sale's lines parked under the next
// suspended-bill number, one row per line carrying the bill header; recalled into the sale window, deleted
// by number, or all emptied. A suspension holds the counters' row while it takes its number and stores its
// rows in one transaction, so two tills never share a number and deleting one sale removes no other. A
// recall leaves the rows where they are.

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

// Stores every line of the dataset under the next number (1 for an empty table), every row stamped with
// the header's day at the time of parking; returns the number.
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

// The goods row a parked line is rung up from again: the goods row or extra-unit row in the line's unit
// with the line's 编号, so that goods renamed since come back, else with its 名称 (a code changed since);
// no row when the goods, or that unit of them, are gone.
Platform::BoundQuery ParkedGoodsQuery(const QString& code, const QString& name, const QString& unit);
// The parked line's own entries, written over the line that its goods rang up afresh: the quantity, the
// price and discount the customer was given, the points, the remarks. The goods' own columns (name,
// category, brand, cost) come from the goods as they are now.
QStringList RecalledLineColumns();
// A parked line's goods, as the cashier knows them.
struct ParkedGoods {
    QString name; // 名称
    QString unit; // 单位
    bool operator==(const ParkedGoods&) const = default;
};
// What the cashier is told of the parked lines whose goods are gone, each goods item in its unit once, so
// that he knows what to ring up again: "挂单中的商品“可乐（盒）”已不存在，未取回。"; empty for none.
QString GoodsLeftOutMessage(const QList<ParkedGoods>& gone);
// 追踪 as stored: "T" for a text beginning with T, t, Y or y, else "F".
QString StoredTrackingFlag(const QString& tracking);

} // namespace Tolvin
