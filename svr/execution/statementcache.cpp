#include "svr/execution/statementcache.h"

#include "platform/dataset/dataerror.h"
#include "svr/execution/sqlerror.h"

namespace Platform {

QSqlQuery& StatementCache::prepared(const QSqlDatabase& db, const QString& sql) {
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.cend())
        return **found;
    auto query = std::make_shared<QSqlQuery>(db);
    query->setForwardOnly(true);
    if (!query->prepare(sql))
        throw DataError(databaseMessage(*query));
    if (m_statements.size() >= m_capacity)
        m_statements.clear(); // a session that keeps sending new texts gains nothing from keeping them
    m_statements.insert(sql, query);
    return *query;
}

const QSqlRecord& StatementCache::record(const QSqlDatabase& db, const QString& table) {
    auto found = m_records.find(table);
    if (found == m_records.end())
        found = m_records.insert(table, db.record(table));
    return *found;
}

} // namespace Platform
