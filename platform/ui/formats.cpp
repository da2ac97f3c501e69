/*
 * Turns dates, times and moments into text with the header's fixed formats, so the system's locale
 * settings never change them.
 */
#include "platform/ui/formats.h"

namespace Platform {

QString dateText(const QDate& date) {
    return date.toString(kShortDateFormat);
}

QString timeText(const QTime& time) {
    return time.toString(kLongTimeFormat);
}

QString dateTimeText(const QDateTime& moment) {
    return moment.toString(kDateTimeFormat);
}

} // namespace Platform
