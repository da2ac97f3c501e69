#pragma once
// The database's own message of a failed statement, and running a statement without values.

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

namespace Sedran {

// The database's own message of a failed query, for the client to show; a write refused because the
// database is read-only gets readOnlyMessage instead, and one refused because another session holds the
// same rows (a deadlock broken, a lock held too long) conflictMessage, since the database's words do not
// tell a shop what to do.
QString databaseMessage(const QSqlQuery& query);
// The same from the database's error code and text, where no query of Qt's ran the statement.
QString databaseMessage(QSqlDriver::DbmsType dbms, const QString& code, const QString& databaseText);
QString readOnlyMessage();
QString conflictMessage();
// Two sessions writing the same rows: a deadlock or a serialisation failure that the database broke by
// refusing this statement, or a lock that another session held past the writers' wait. Nothing more runs
// in the statement's transaction (or savepoint); the save is undone, and goes through when run again.
bool conflictError(const QSqlQuery& query);
// A prepared statement that the database refuses to run because what it reads has changed its shape since
// it was prepared (PostgreSQL: "cached plan must not change result type", a column added to a table that
// the statement reads whole): prepared again, it runs.
bool resultShapeChanged(const QSqlQuery& query);
// SQLite's SQLITE_READONLY, with any of its extended codes.
bool sqliteReadOnly(int extendedCode);
// Runs a statement without values (transaction control); throws DataError with the database's message.
void execStatement(QSqlDatabase& db, const QString& sql);

} // namespace Sedran
