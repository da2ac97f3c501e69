/*
 * Turns the staff box's picker dates into stored text, and stored values back into picker dates.
 */
#include "backoffice/masterdata/lists/staffdates.h"

#include "platform/dataset/datetext.h"

namespace Kavrel {

QString StaffDateText(const QDateTime& value, bool touched) {
    if (!touched || !value.isValid())
        return {};
    // Midnight counts as a bare date: a time of 00:00 gives the date text alone, while 08:30 adds
    // the time.
    if (value.time() == QTime(0, 0))
        return Platform::dateText(value.date());
    return Platform::dateTimeText(value);
}

std::optional<QDateTime> ReadStaffDate(const QVariant& stored) {
    if (stored.isNull())
        return std::nullopt;
    // Date and datetime values go to momentOf as they are. Anything else is read as its text, and
    // a result that is no valid date gives nothing.
    const bool moment = stored.typeId() == QMetaType::QDateTime || stored.typeId() == QMetaType::QDate;
    const QDateTime value = Platform::momentOf(moment ? stored : QVariant(stored.toString()));
    return value.isValid() ? std::optional(value) : std::nullopt;
}

} // namespace Kavrel
