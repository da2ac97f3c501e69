#pragma once
// The two SQL operations of a provider: fetch the rows of a row-returning statement with their field
// definitions, and execute a statement. Values bind to the '?' placeholders in order.

#include "platform/remote/fieldvalues.h"
#include "svr/execution/resultcolumns.h"
#include "svr/execution/widthcheck.h"

#include <QSqlQuery>

namespace Sedran {

// The rows' field definitions are described in resultcolumns.h.
// `query` is the statement prepared from `sql` (see StatementCache); it outlives any savepoint that a
// failure rolls back, since PostgreSQL can free a failed statement only in a usable transaction.
struct FetchResult {
    QList<Platform::FieldDef> fields;
    QByteArray encodedRows; // in their wire form (Wire::RowEncoder)
    qsizetype rowCount = 0;
};
// With `kept`, the statement's field definitions are read once and kept there while they hold.
FetchResult fetchRows(QSqlQuery& query, const SqlText& sql, const QList<Platform::Param>& params,
                      const Platform::ColumnLookup& lookup, KeptFields* kept = nullptr);

// The values a request binds to the statement's placeholders, in order; DataError when the numbers differ.
QVariantList boundValues(const SqlText& sql, const QList<Platform::Param>& params);

// A statement that returns no rows, its values bound in order (on SQLite straight on its statement); returns
// the number of rows changed, throws DataError with the database's message.
qint64 runWrite(QSqlQuery& query, const QVariantList& values);

// Returns the number of rows changed. With `widths`, `query` is prepared from its statement, and the texts
// written are checked (the caller's transaction or savepoint undoes the statement when they do not fit).
qint64 executeSql(QSqlQuery& query, const SqlText& sql, const QList<Platform::Param>& params,
                  const CheckedWrite* widths = nullptr);

} // namespace Sedran
