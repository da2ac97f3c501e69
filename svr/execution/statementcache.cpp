#include "svr/execution/statementcache.h"

#include "platform/dataset/dataerror.h"
#include "svr/execution/sqlerror.h"

namespace Platform {

KeptStatement& StatementCache::statement(const QSqlDatabase& db, const QString& sql) {
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.cend())
        return **found;
    auto kept = std::make_shared<KeptStatement>(db);
    kept->query.setForwardOnly(true);
    if (!kept->query.prepare(sql))
        throw DataError(databaseMessage(kept->query));
    if (m_statements.size() >= m_capacity)
        m_statements.clear(); // a session that keeps sending new texts gains nothing from keeping them
    m_statements.insert(sql, kept);
    return *kept;
}

qint64 StatementCache::fieldsNumber(KeptStatement& statement, const QList<FieldDef>& fields) {
    if (statement.number == 0 || statement.numbered != fields) {
        statement.numbered = fields;
        statement.number = ++m_lastFieldsNumber;
    }
    return statement.number;
}

const StatementCache::TableColumns& StatementCache::columns(const QSqlDatabase& db, const QString& table) {
    auto found = m_records.find(table);
    if (found == m_records.end()) {
        TableColumns columns{db.record(table), {}};
        // The first of two names that differ only in case, as a search in the record's order finds it.
        for (int c = columns.record.count() - 1; c >= 0; --c)
            columns.positions.insert(columns.record.fieldName(c).toCaseFolded(), c);
        found = m_records.insert(table, std::move(columns));
    }
    return *found;
}

} // namespace Platform
