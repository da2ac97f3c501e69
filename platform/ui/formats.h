#pragma once
// The date and time formats of the programs, kept inside the program whatever the system's settings:
// dates "yyyy-MM-dd", times "HH:mm:ss", a moment as both joined by one blank.

#include <QDateTime>
#include <QString>

namespace Platform {

inline const QString kShortDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kLongTimeFormat = QStringLiteral("HH:mm:ss");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString dateText(const QDate& date);
QString timeText(const QTime& time);
QString dateTimeText(const QDateTime& moment);

} // namespace Platform
