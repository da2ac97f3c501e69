#pragma once
// The database's own message of a failed statement, and running a statement without values.

#include <QSqlDatabase>
#include <QSqlQuery>

namespace Platform {

// The database's own message of a failed query, for the client to show; a write refused because the
// database is read-only gets readOnlyMessage instead, since the database's words do not tell a shop what
// to do.
QString databaseMessage(const QSqlQuery& query);
QString readOnlyMessage();
// SQLite's SQLITE_READONLY, with any of its extended codes.
bool sqliteReadOnly(int extendedCode);
// Runs a statement without values (transaction control); throws DataError with the database's message.
void execStatement(QSqlDatabase& db, const QString& sql);

} // namespace Platform
