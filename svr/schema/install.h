#pragma once
// Creates the schema and the seed rows of "vkrjxc06" in an open, empty database (SQLite or PostgreSQL).

#include <QSqlDatabase>
#include <QString>

namespace Sedran {

// All in one transaction. Throws Platform::DataError, leaving the database as it was, when the
// database already has tables, when the password is empty or when a statement fails.
void installDatabase(QSqlDatabase& db, const QString& adminPassword);

} // namespace Sedran
