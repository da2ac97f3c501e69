#include "rules/bills/postingvalues.h"

namespace Rules {

QString billDateText(const QDateTime& value) {
    if (value.time() == QTime(0, 0))
        return billDayText(value);
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString billDayText(const QDateTime& value) {
    return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace Rules
