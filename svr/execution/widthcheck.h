#pragma once
// Declared text widths (GBK bytes), checked alike on every write path through one routine,
// fitDeclaredWidth. Apply checks each value before it binds it. A statement that a client executes, or
// that a stored procedure runs, may compute what it writes, so it runs with a RETURNING clause over the
// declared-width text columns it writes, and what the database is about to store is checked before
// the statement's transaction or savepoint is committed.

#include "platform/remote/declaredwidth.h"
#include "svr/execution/sqltext.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace Sedran {

class QueryDialect;

// An INSERT or UPDATE (also after WITH) that writes text columns with a declared width.
struct CheckedWrite {
    QString sql; // the statement with RETURNING over those columns, after any items of its own
    QList<Platform::ColumnInfo> columns; // in RETURNING order; name is the column's name
};

// Nothing when the statement writes no such column (or is no INSERT or UPDATE). Throws DataError for an
// INSERT or UPDATE nested inside the statement (inside a WITH) that writes such a column, whose values
// could not be checked; one that writes numbers only may stand there. `db` names the columns of a table
// that an INSERT gives no column list for.
std::optional<CheckedWrite> checkedWrite(const SqlText& statement, const QSqlDatabase& db,
                                         const QueryDialect& dialect, const Platform::ColumnLookup& lookup);

// Checks the written texts in one row the statement returned, its last columns; `valueAt(place)` gives the
// row's value at a place below `size`. Throws DataError for a text over its width.
template <typename ValueAt>
void checkReturnedRow(qsizetype size, const ValueAt& valueAt, const CheckedWrite& write) {
    const qsizetype first = size - write.columns.size();
    for (qsizetype c = 0; c < write.columns.size(); ++c) {
        const QVariant value = valueAt(first + c);
        if (!value.isNull())
            Platform::fitDeclaredWidth(value.toString(), write.columns.at(c), write.columns.at(c).name);
    }
}

// Reads the rows that the executed statement returned and checks every written text; then the statement
// is finished. Returns the number of rows written.
qint64 checkWrittenRows(QSqlQuery& query, const CheckedWrite& write);

} // namespace Sedran
