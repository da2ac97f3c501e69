/*
 * Turns a save's moments into stored text; a midnight time drops to the bare date.
 */
#include "rules/bills/postingvalues.h"

#include "platform/dataset/datetext.h"

namespace Rules {

QString billDateText(const QDateTime& value) {
    if (value.time() == QTime(0, 0))
        return billDayText(value);
    return Platform::dateTimeText(value);
}

QString billDayText(const QDateTime& value) {
    return Platform::dateText(value.date());
}

} // namespace Rules
