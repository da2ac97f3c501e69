#pragma once
// The database's own message of a failed statement, and running a statement without values.

#include <QSqlDatabase>
#include <QSqlQuery>

namespace Platform {

// The database's own message of a failed query, for the client to show.
QString databaseMessage(const QSqlQuery& query);
// Runs a statement without values (transaction control); throws DataError with the database's message.
void execStatement(QSqlDatabase& db, const QString& sql);

} // namespace Platform
