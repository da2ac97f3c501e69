#pragma once
// The birthday reminder's query: the cards whose holder's birthday falls on a day of the year from one
// month and day to another, both included, whatever the years. A range whose end comes before its start
// runs over the year's end (25 December to 5 January). Cards without a birthday are never listed.

#include "platform/dataset/boundquery.h"

#include <QDate>

namespace Kavrel {

// The month and day of a date as the query compares them: "MM-dd".
QString MonthDayText(const QDate& date);

Platform::BoundQuery BirthdayQuery(const QDate& from, const QDate& to);

} // namespace Kavrel
