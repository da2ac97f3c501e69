#pragma once
// The stored save attempts (baocun) are asked about within minutes of a save whose answer was lost; a row
// is kept a month, then the server removes it, so that the table does not grow with every save for ever.

#include <QDateTime>
#include <QSqlDatabase>

namespace Sedran {

// How long a save attempt's row is kept.
inline constexpr int kSaveAttemptDays = 31;

// Deletes the attempt rows stored before `now` less kSaveAttemptDays. Returns how many went; throws
// Platform::DataError when the statement fails.
int pruneSaveAttempts(QSqlDatabase& db, const QDateTime& now);

} // namespace Sedran
