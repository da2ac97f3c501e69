#pragma once
// The prepared statements of one connection, kept by their text: a window that reopens the same query
// does not have it parsed and planned again, nor its rows' field definitions read again. Also the column
// layouts of the tables it wrote to.

#include "svr/execution/resultcolumns.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <memory>

namespace Platform {

// A prepared statement, the field definitions of its rows as last read, and the number that names those
// definitions in the session (StatementCache::fieldsNumber).
struct KeptStatement {
    explicit KeptStatement(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    KeptFields fields;
    QList<FieldDef> numbered;
    qint64 number = 0;
};

class StatementCache {
public:
    explicit StatementCache(int capacity = 64) : m_capacity(capacity) {}

    // The statement for the text, prepared on its first use; throws DataError with the database's
    // message when the text does not prepare.
    KeptStatement& statement(const QSqlDatabase& db, const QString& sql);
    QSqlQuery& prepared(const QSqlDatabase& db, const QString& sql) { return statement(db, sql).query; }
    // The number that names these field definitions of the statement in the session: the same while the
    // statement's definitions stay the same, and never one that named other definitions, also after clear().
    qint64 fieldsNumber(KeptStatement& statement, const QList<FieldDef>& fields);
    // The table's columns as the database lists them (clients change no table's columns), with the
    // position of each by its case-folded name.
    struct TableColumns {
        QSqlRecord record;
        QHash<QString, int> positions;
    };
    const TableColumns& columns(const QSqlDatabase& db, const QString& table);
    // Before the connection closes or changes.
    void clear() {
        m_statements.clear();
        m_records.clear();
    }

private:
    int m_capacity;
    QHash<QString, std::shared_ptr<KeptStatement>> m_statements;
    qint64 m_lastFieldsNumber = 0;
    QHash<QString, TableColumns> m_records;
};

} // namespace Platform
