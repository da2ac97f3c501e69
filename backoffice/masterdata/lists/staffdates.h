#pragma once
// The staff box's two dates. 生日 is a date and time column, 入职日期 a text column; both are written from
// the pickers as text. A picker the user never touched stores nothing (not the picker's zero date), and
// a stored value that is empty or no date leaves its picker untouched instead of stopping the box.

#include <QDateTime>
#include <QVariant>
#include <optional>

namespace Kavrel {

// The text stored for a picker: "" when untouched or invalid; the date alone ("yyyy-MM-dd") when it has
// no time of day, else date and time ("yyyy-MM-dd HH:mm:ss").
QString StaffDateText(const QDateTime& value, bool touched);

// A stored value read for a picker; nothing for null, an empty text or a text that is no date.
std::optional<QDateTime> ReadStaffDate(const QVariant& stored);

} // namespace Kavrel
