#pragma once
// A fetch read straight from SQLite's statement: values go from the database's own UTF-8 into the wire
// form without a QVariant and a UTF-16 copy each, which is most of what a large fetch costs. Values that
// need a conversion take the same path as on any other database (toWireValue).

#include "svr/execution/providersql.h"

#include <optional>

namespace Sedran {

// Nothing when `query` is not an SQLite statement.
// The field definitions are read once and kept in `kept` while the statement stays as it was prepared.
std::optional<FetchResult> fetchSqliteRows(QSqlQuery& query, const SqlText& sql,
                                           const QList<Platform::Param>& params,
                                           const Platform::ColumnLookup& lookup, KeptFields& kept);

} // namespace Sedran
