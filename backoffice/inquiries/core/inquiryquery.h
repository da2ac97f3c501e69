#pragma once
// The statement of the bill and order inquiries over the stored lines: whole days from the first to the
// last, an optional bill type, an optional partner and an optional goods condition chosen by the goods
// kind. Every typed value travels bound.

#include "platform/dataset/boundquery.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace Kavrel {

// What the goods text is compared with.
enum class GoodsKind { Name, Code, Brand, Category, CardNumber };

// The goods kind box's items, in order ("商品名称" first).
QStringList goodsKindItems();
// The kind of an item; none for a typed text that is no item.
std::optional<GoodsKind> goodsKindFor(const QString& item);

// The type box's item that compares no type.
inline const QString kAllBillTypes = QStringLiteral("全部单据");

struct InquiryFilter {
    QDate firstDay;
    QDate lastDay;
    QString partner;   // as typed; only blanks: any partner
    QString goodsKind; // the goods kind box's text
    QString goods;     // as typed; only blanks: any goods
    QString billType;  // kAllBillTypes: any type; any other text is compared unchanged
};

// The stored dates (text) that fall on the days from first to last: a date alone (a bill of midnight)
// or a date with its time of day.
struct DayRange {
    QString from; // "yyyy-MM-dd"
    QString to;   // "yyyy-MM-dd 23:59:59"
};
DayRange wholeDays(const QDate& first, const QDate& last);

// The lines of `table` (shanchaxin or shanding) the filter lets through, by date, bill number and the
// bill's own order of its lines (a bill stored later for an earlier day takes its place by date). A
// goods kind that is no item compares no goods; a category matches where it stands as a whole level of
// the category path 路径 ("饮料" matches "食品\饮料\", not "食品\饮料类\").
Platform::BoundQuery inquiryQuery(const QString& table, const InquiryFilter& filter);

// 显示单条: a statement of inquiryQuery narrowed to the last line of each bill, which carries its totals.
Platform::BoundQuery lastLinesOnly(const Platform::BoundQuery& query);

} // namespace Kavrel
