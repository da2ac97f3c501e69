#pragma once
// Dates and times as the clients send them: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and, in one caller,
// "yyyy-MM-ddHH:mm:ss" without the blank.

#include <QDateTime>
#include <QString>
#include <optional>

namespace Sedran {

// No value for an empty or unreadable text.
std::optional<QDateTime> parseDateText(const QString& text);

// "yyyy-MM-dd HH:mm:ss"
QString dateTimeText(const QDateTime& moment);

// A range bound as "yyyy-MM-dd HH:mm:ss"; a bare date becomes the start or the end of its day. Throws
// DataError naming the parameter on an unreadable text.
QString rangeBound(const QString& text, bool upper, const QString& parameter);

} // namespace Sedran
