#pragma once
// The rows the tour's lists show: a few of each kind of master record, Chinese names and all.

#include <QSqlDatabase>

namespace Tour {

// Adds the rows to a database made with the schema and its seed rows; false with a warning on error.
bool fillTourDatabase(QSqlDatabase db);

} // namespace Tour
