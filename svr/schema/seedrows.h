#pragma once
// The rows that a new database starts with: the settings row, the picture-transfer slot, the price
// rule, the administrator with its menu rights, the first warehouse and the column settings of the list
// windows.

#include <QSqlDatabase>
#include <QString>

namespace Sedran {

inline constexpr char administratorName[] = "管理员";
inline constexpr char firstWarehouseName[] = "主仓";

// Throws Platform::DataError when a row cannot be written.
void writeSeedRows(QSqlDatabase& db, const QString& adminPassword);

} // namespace Sedran
