#include "rules/bills/dayrange.h"

namespace Rules {

QString DayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QString DayStart(const QDate& day) {
    return DayText(day) + QStringLiteral(" 00:00:00");
}

QString DayEnd(const QDate& day) {
    return DayText(day) + QStringLiteral(" 23:59:59");
}

QString MomentText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace Rules
