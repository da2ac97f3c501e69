#pragma once
// Text of a value as a report shows it.

#include <QString>
#include <QVariant>

namespace Platform {

// Numbers by a pattern of '0' (digit always shown), '#' (digit shown when significant), ',' (thousands)
// and '.', with literal text around it: "0.00", "#.00", "#,##0.00", "¥0.00". Dates by a Qt date pattern
// such as "yyyy-MM-dd". Text that reads as a number takes a number pattern too. Without a pattern, or
// with one that does not fit the value, the plain text: a number in its shortest form, a moment as
// "yyyy-MM-dd HH:mm:ss" (only the date at midnight), null as "".
QString formatValue(const QVariant& value, const QString& format = QString());

QString formatNumber(double value, const QString& pattern);
bool isNumberPattern(const QString& format);

} // namespace Platform
