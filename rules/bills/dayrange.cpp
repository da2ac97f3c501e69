/*
 * Thin wrappers that hand each day or moment to the platform's date texts, so rules code writes
 * day bounds one way.
 */
#include "rules/bills/dayrange.h"

#include "platform/dataset/datetext.h"

namespace Rules {

QString DayText(const QDate& day) {
    return Platform::dateText(day);
}

QString DayStart(const QDate& day) {
    return Platform::dayStartText(day);
}

QString DayEnd(const QDate& day) {
    return Platform::dayEndText(day);
}

QString MomentText(const QDateTime& moment) {
    return Platform::dateTimeText(moment);
}

} // namespace Rules
