#pragma once
// Text of a value as a report shows it.

#include <QString>
#include <QVariant>

namespace Platform {

// Numbers by a picture as the client dataset formats them (formatFloat: "0.00", "#,##0.00", "¥0.00"),
// also text that reads as a number; dates by a Qt date pattern such as "yyyy-MM-dd". Without a pattern,
// or with one that does not fit the value, the plain text: a number in its shortest form, a moment as
// "yyyy-MM-dd HH:mm:ss" (only the date at midnight), null as "".
QString formatValue(const QVariant& value, const QString& format = QString());

bool isNumberPattern(const QString& format);

} // namespace Platform
