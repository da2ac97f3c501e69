#pragma once
// The settlement lists compare a range of days with 日期 texts ("yyyy-MM-dd", with " HH:mm:ss" for a
// moment), so the bounds are texts too: a day's first and last second.

#include <QDate>
#include <QString>

namespace Kavrel {

QString DayText(const QDate& day);           // "yyyy-MM-dd"
QString DayStart(const QDate& day);          // "yyyy-MM-dd 00:00:00"
QString DayEnd(const QDate& day);            // "yyyy-MM-dd 23:59:59"
QString MomentText(const QDateTime& moment); // "yyyy-MM-dd HH:mm:ss"

} // namespace Kavrel
