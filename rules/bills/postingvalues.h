#pragma once
// How the save writes dates and amounts.

#include <QDateTime>
#include <QString>

namespace Rules {

// BillDateText: "yyyy-MM-dd HH:mm:ss", or only the date when the time of day is midnight.
QString billDateText(const QDateTime& value);
// The date part "yyyy-MM-dd" (the key of the day sums).
QString billDayText(const QDateTime& value);

// An amount as it is shown and stored, "0.00".
double roundCents(double value);
// A price as the history keeps it, to four decimals.
double roundPrice(double value);

} // namespace Rules
