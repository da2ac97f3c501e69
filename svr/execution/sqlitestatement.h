#pragma once
// A prepared SQLite statement run straight through SQLite's own interface: values bound from their
// QVariants without Qt's per-value bookkeeping, which costs more than the step itself for a row of a
// bill. Statements of other databases go through Qt's driver.

#include <QSqlQuery>
#include <QVariantList>

#include <optional>

struct sqlite3_stmt;

namespace Platform {

// The query's SQLite statement; null when it is not an SQLite statement or no longer prepared.
sqlite3_stmt* sqliteStatement(const QSqlQuery& query);
// Clears what the last run bound and binds `values` from the first placeholder on; throws DataError.
void bindSqliteValues(sqlite3_stmt* statement, const QVariantList& values);
// The message of the statement's last failure, as the database's message of a failed query reads.
QString sqliteErrorMessage(sqlite3_stmt* statement);

// Runs a statement that returns no rows and gives the rows it changed; nothing when the query is not a
// prepared SQLite statement, or when it returns rows (it then runs through Qt, as a read does). The
// statement is left reset. Throws DataError with the database's message.
std::optional<qint64> runSqliteWrite(QSqlQuery& query, const QVariantList& values);

} // namespace Platform
