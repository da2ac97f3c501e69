#pragma once
// The rows that a new database starts with: the settings row, the picture-transfer slot, the price
// rule, the administrator with its menu rights and the column settings of the list windows.

#include <QSqlDatabase>
#include <QString>

namespace Sedran {

inline constexpr char administratorName[] = "管理员";

// Throws Platform::DataError when a row cannot be written.
void writeSeedRows(QSqlDatabase& db, const QString& adminPassword);

} // namespace Sedran
