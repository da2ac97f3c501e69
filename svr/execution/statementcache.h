#pragma once
// The prepared statements of one connection, kept by their text: a window that reopens the same query
// does not have it parsed and planned again. Also the column layouts of the tables it wrote to.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace Platform {

class StatementCache {
public:
    explicit StatementCache(int capacity = 64) : m_capacity(capacity) {}

    // The statement for the text, prepared on its first use; throws DataError with the database's
    // message when the text does not prepare.
    QSqlQuery& prepared(const QSqlDatabase& db, const QString& sql);
    // The table's columns as the database lists them (clients change no table's columns).
    const QSqlRecord& record(const QSqlDatabase& db, const QString& table);
    // Before the connection closes or changes.
    void clear() {
        m_statements.clear();
        m_records.clear();
    }

private:
    int m_capacity;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_statements;
    QHash<QString, QSqlRecord> m_records;
};

} // namespace Platform
