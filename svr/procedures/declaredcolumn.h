#pragma once
// The declared type and width of a table's column as the schema gives them: the server describes
// result fields by it and checks the width of every text it writes against it.

#include "platform/remote/fieldvalues.h"

namespace Sedran {

// Nothing for a table or column the schema does not know; the server's own insertion-order column is
// hidden.
std::optional<Platform::ColumnInfo> declaredColumn(const QString& table, const QString& column);

} // namespace Sedran
