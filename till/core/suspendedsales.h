#pragma once
// Suspended sales (table kuadan, shared by every till): the open sale's lines parked under the next
// suspended-bill number, one row per line carrying the bill header; recalled into the sale window, deleted
// by number, or all emptied. A suspension holds the counters' row while it takes its number and stores its
// rows in one transaction, so two tills never share a number and deleting one sale removes no other. A
// recall leaves the rows where they are, so that a sale recalled and then dropped stays parked; the save of
// the recalled sale removes them in its own transaction.

#include "platform/dataset/boundquery.h"
#include "rules/bills/postingsql.h"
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

struct ParkedSale;
// Stores every line of the dataset under the next number (1 for an empty table), every row stamped with
// the header's day at the time of parking; returns the number. A sale recalled from a parked one replaces
// it in the same transaction, so that it is never parked twice.
qint64 SuspendSale(Platform::AppServer& server, Platform::ClientDataSet& lines, const SuspendedHeader& header,
                   const ParkedSale* replaces = nullptr);

// The suspended sales, newest first, one row per line.
Platform::BoundQuery SuspendedListQuery();
// The rows of one suspended sale.
Platform::BoundQuery SuspendedSaleQuery(qint64 number);
// Removes the rows of that number only.
void DeleteSuspendedSale(Platform::AppServer& server, qint64 number);
// Removes every suspended sale of every till.
void EmptySuspendedSales(Platform::AppServer& server);

// One parked sale: its number and the moment it was parked, which all its rows carry. A number comes back
// once its sale was deleted, so the moment tells a recalled sale from one another till parked under its
// number since.
struct ParkedSale {
    qint64 number = 0;  // 挂单单号
    QDateTime parkedAt; // 日期
};
// The parked sale of the current row of kuadan's rows.
ParkedSale ParkedSaleOf(Platform::ClientDataSet& rows);
// Whether that parked sale's rows are still there: asked before a recalled sale is stored, as another till
// may have stored it meanwhile.
bool ParkedSaleIsThere(Platform::AppServer& server, const ParkedSale& sale);
// Sent among a sale's writes: that parked sale's rows removed. The row read holds how many there were
// (known after the commit): none when another till saved or deleted the sale meanwhile.
Rules::LaterRow RemoveParkedSale(Rules::PostingSql& sql, const ParkedSale& sale);
// Asked before a recalled sale is stored whose parked rows are gone: two tills may have recalled one sale,
// and the customer pays once. No stores nothing and leaves the sale on screen.
inline const QString kParkedSaleGoneQuestion =
    QStringLiteral("取回的挂单已不在挂单列表中（可能已在其他收银机保存或已删除），仍要保存本单吗?");
// The hint line's note after a recalled sale was stored whose parked rows were gone already (gone between
// the question and the save, or the cashier said yes).
inline const QString kParkedSaleGoneNote =
    QStringLiteral("取回的挂单已不在挂单列表中（已被保存或删除），本单照常保存。");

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
