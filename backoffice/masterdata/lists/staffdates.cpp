#include "backoffice/masterdata/lists/staffdates.h"

#include "platform/ui/formats.h"

namespace Kavrel {

QString StaffDateText(const QDateTime& value, bool touched) {
    if (!touched || !value.isValid())
        return {};
    if (value.time() == QTime(0, 0))
        return Platform::dateText(value.date());
    return Platform::dateTimeText(value);
}

std::optional<QDateTime> ReadStaffDate(const QVariant& stored) {
    if (stored.isNull())
        return std::nullopt;
    if (stored.metaType().id() == QMetaType::QDateTime) {
        const QDateTime value = stored.toDateTime();
        return value.isValid() ? std::optional(value) : std::nullopt;
    }
    const QString text = stored.toString().trimmed();
    for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime value = QDateTime::fromString(text, format);
        if (value.isValid())
            return value;
    }
    return std::nullopt;
}

} // namespace Kavrel
