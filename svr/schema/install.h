#pragma once
// Creates the schema and the seed rows of "vkrjxc06" in an open, empty database (SQLite or PostgreSQL), and
// the tables added since into a database made by an earlier version.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Sedran {

// All in one transaction. Throws Platform::DataError, leaving the database as it was, when the
// database already has tables, when the password is empty or when a statement fails.
void installDatabase(QSqlDatabase& db, const QString& adminPassword);

// Makes the schema's tables that an open database of the system lacks (those added since it was made), in
// one transaction, and returns their names. Throws Platform::DataError, leaving the database as it was,
// when one cannot be made.
QStringList addMissingTables(QSqlDatabase& db);

} // namespace Sedran
