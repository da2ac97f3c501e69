#pragma once
// Dates travel and are stored as text ("yyyy-MM-dd", with " HH:mm:ss" for a moment), so the bounds of a
// day that a statement compares them with are texts too: the day's first and last second.

#include <QDate>
#include <QString>

namespace Rules {

QString DayText(const QDate& day);           // "yyyy-MM-dd"
QString DayStart(const QDate& day);          // "yyyy-MM-dd 00:00:00"
QString DayEnd(const QDate& day);            // "yyyy-MM-dd 23:59:59"
QString MomentText(const QDateTime& moment); // "yyyy-MM-dd HH:mm:ss"

} // namespace Rules
