#pragma once
// How the save writes dates and amounts.

#include "platform/dataset/decimalround.h"

#include <QDateTime>
#include <QString>

namespace Rules {

// BillDateText: "yyyy-MM-dd HH:mm:ss", or only the date when the time of day is midnight.
QString billDateText(const QDateTime& value);
// The date part "yyyy-MM-dd" (the key of the day sums).
QString billDayText(const QDateTime& value);

// An amount as it is shown and stored, "0.00"; a price as the history keeps it, to four decimals. The one
// rounding of the programs and the server (decimalround.h).
using Platform::roundCents;
inline double roundPrice(double value) {
    return Platform::roundMoney(value);
}

} // namespace Rules
