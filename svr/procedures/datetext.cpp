/*
 * Reads the procedures' date parameters leniently and turns them into bounds of a date range.
 */
#include "svr/procedures/datetext.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datetext.h"

namespace Sedran {

std::optional<QDateTime> parseDateParam(const QString& text) {
    const QDateTime moment = Platform::parseDateTimeText(text, Platform::DateTextForms::Lenient);
    return moment.isValid() ? std::optional(moment) : std::nullopt;
}

QString rangeBound(const QString& text, bool upper, const QString& parameter) {
    const QString t = text.trimmed();
    const auto moment = parseDateParam(t);
    if (!moment)
        throw Platform::DataError(QStringLiteral("参数 %1 的日期“%2”无效").arg(parameter, t));
    // A bare date as the upper bound becomes the end of its day, so the whole day falls inside the
    // range; a text with a time keeps that time.
    if (upper && !t.contains(u':'))
        return Platform::dayEndText(moment->date());
    return Platform::dateTimeText(*moment);
}

} // namespace Sedran
