#include "svr/procedures/datetext.h"

#include "platform/dataset/dataerror.h"

namespace Sedran {

std::optional<QDateTime> parseDateText(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() < 10)
        return std::nullopt;
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    const QString rest = t.mid(10).trimmed();
    if (rest.isEmpty())
        return QDateTime(date, QTime(0, 0));
    QTime time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(rest, QStringLiteral("HH:mm:ss.zzz"));
    if (!time.isValid())
        time = QTime::fromString(rest, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString dateTimeText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString rangeBound(const QString& text, bool upper, const QString& parameter) {
    const QString t = text.trimmed();
    const auto moment = parseDateText(t);
    if (!moment)
        throw Platform::DataError(QStringLiteral("参数 %1 的日期“%2”无效").arg(parameter, t));
    if (t.size() == 10 && upper)
        return t + QStringLiteral(" 23:59:59");
    return dateTimeText(*moment);
}

} // namespace Sedran
