#include "rules/bills/postingvalues.h"

#include <cmath>

namespace Rules {

QString billDateText(const QDateTime& value) {
    if (value.time() == QTime(0, 0))
        return billDayText(value);
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString billDayText(const QDateTime& value) {
    return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {
// A value that lies on a half only through its binary form (1.005 is 1.00499999...) rounds as written.
double roundTo(double value, double scale) {
    const double scaled = value * scale;
    return std::round(scaled + std::copysign(1e-7, scaled)) / scale;
}
} // namespace

double roundCents(double value) {
    return roundTo(value, 100.0);
}

double roundPrice(double value) {
    return roundTo(value, 10000.0);
}

} // namespace Rules
