#pragma once

#include <QString>

namespace Platform {

// Formats a number by a picture such as "0.00", "#,##0.00", "0.####" or "0.00元": '0' is a digit always
// shown, '#' a digit shown when significant, ',' groups thousands, other characters are kept as they
// stand; up to three ';'-separated sections give the picture for positive, negative and zero values.
// Rounds as every amount is rounded (decimalround.h): half away from zero on the value's first 15
// significant digits, so 2.675 gives "2.68".
QString formatFloat(const QString& format, double value);

} // namespace Platform
