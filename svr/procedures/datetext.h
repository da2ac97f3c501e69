#pragma once
// The date parameters of the procedures, read as their callers have always sent them
// (platform/dataset/datetext.h, DateTextForms::Lenient: among others "yyyy-MM-ddHH:mm:ss" without the blank,
// as the statement window sends its last day).

#include <QDateTime>
#include <QString>
#include <optional>

namespace Sedran {

// No value for an empty or unreadable text.
std::optional<QDateTime> parseDateParam(const QString& text);

// A range bound as "yyyy-MM-dd HH:mm:ss"; a bare date becomes the start or the end of its day. Throws
// DataError naming the parameter on an unreadable text.
QString rangeBound(const QString& text, bool upper, const QString& parameter);

} // namespace Sedran
