#pragma once
// The prepared statements of one connection, kept by their text: a window that reopens the same query
// does not have it parsed and planned again.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace Platform {

class StatementCache {
public:
    explicit StatementCache(int capacity = 64) : m_capacity(capacity) {}

    // The statement for the text, prepared on its first use; throws DataError with the database's
    // message when the text does not prepare.
    QSqlQuery& prepared(const QSqlDatabase& db, const QString& sql);
    // Before the connection closes or changes.
    void clear() { m_statements.clear(); }

private:
    int m_capacity;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
};

} // namespace Platform
