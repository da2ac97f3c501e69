#include "backoffice/membership/core/birthdays.h"

namespace Kavrel {

namespace {

// The month and day of the stored birthday, from its text "yyyy-MM-dd ...", the same on both databases.
const QString kBirthdayMonthDay = QStringLiteral("substr(cast(生日 as varchar(30)), 6, 5)");

} // namespace

QString MonthDayText(const QDate& date) {
    return date.toString(QStringLiteral("MM-dd"));
}

Platform::BoundQuery BirthdayQuery(const QDate& from, const QDate& to) {
    const QString first = MonthDayText(from), last = MonthDayText(to);
    const QString joint = first <= last ? QStringLiteral(" and ") : QStringLiteral(" or ");
    return {QStringLiteral("select * from vipcard where 生日 is not null and (%1 >= ?%2%1 <= ?)")
                .arg(kBirthdayMonthDay, joint),
            {first, last}};
}

} // namespace Kavrel
