#pragma once
// The card numbers of a batch: whole numbers from the first to the last in steps, each written at the
// width of the first so that leading zeros stay.

#include <QStringList>

namespace Sedran {

// Throws DataError for a number that is not all digits, a reversed range, a step below 1 or more than
// maxCount numbers.
QStringList cardNumbers(const QString& first, const QString& last, qint64 step, int maxCount);

} // namespace Sedran
