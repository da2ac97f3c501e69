#pragma once
// The few places where the server's SQL differs between SQLite and PostgreSQL.

#include "platform/dataset/datapacket.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace Platform {

class SqlDialect {
public:
    enum class Kind { Sqlite, Postgres };
    static SqlDialect of(const QSqlDatabase& db);

    Kind kind() const { return m_kind; }
    // Names one stored row, so that a change touches exactly that row and never a duplicate.
    QString rowLocator() const;
    // Starts a transaction; on SQLite it takes the write lock at once so that two writers queue.
    QString beginStatement() const;
    // A condition that a column holds a bound value as it was read: money within its four decimals,
    // a date and time whatever its stored form. Adds the values to bind to `binds`.
    QString sameValueCondition(const QString& column, FieldType type, const QVariant& value,
                               QVariantList& binds) const;

private:
    explicit SqlDialect(Kind kind) : m_kind(kind) {}
    Kind m_kind;
};

// The database's own message of a failed query, for the client to show.
QString databaseMessage(const QSqlQuery& query);
// Runs a statement without values (transaction control); throws DataError with the database's message.
void execStatement(QSqlDatabase& db, const QString& sql);

} // namespace Platform
