#pragma once
// The prepared statements of one connection, kept by their text: a window that reopens the same query
// does not have it parsed and planned again, nor its rows' field definitions read again. Also the column
// layouts of the tables it wrote to.

#include "platform/remote/fieldvalues.h"
#include "svr/execution/resultcolumns.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

namespace Sedran {

// A prepared statement, the field definitions of its rows as last read, and the number that names those
// definitions in the session (StatementCache::fieldsNumber).
struct KeptStatement {
    explicit KeptStatement(const QSqlDatabase& db) : query(db) {}
    QSqlQuery query;
    KeptFields fields;
    QList<Platform::FieldDef> numbered;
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
    qint64 fieldsNumber(KeptStatement& statement, const QList<Platform::FieldDef>& fields);
    // The columns of the table that rows with these fields write: per field that the table has (by
    // case-folded name, the first of two names that differ only in case), its position among the fields,
    // the database's spelling and its declaration by `lookup` (one function for the cache's life), or the
    // field's type where nothing is declared. Kept per table and fields: a save writes the same layout
    // every time, and clients change no table's columns.
    struct WrittenColumn {
        int fieldIndex;
        QString name;
        Platform::ColumnInfo info;
    };
    const QList<WrittenColumn>& writtenColumns(const QSqlDatabase& db, const QString& table,
                                               const QList<Platform::FieldDef>& fields,
                                               const Platform::ColumnLookup& lookup);
    // The statement of that text is prepared anew at its next use (its result's shape has changed).
    void forget(const QString& sql) { m_statements.remove(sql); }
    // Before the connection closes or changes.
    void clear() {
        m_statements.clear();
        m_written.clear();
    }

private:
    int m_capacity;
    QHash<QString, std::shared_ptr<KeptStatement>> m_statements;
    qint64 m_lastFieldsNumber = 0;
    // By table and fields' names and types, found by their hash.
    struct WrittenLayout {
        QString table;
        QList<Platform::FieldDef> fields;
        QList<WrittenColumn> columns;
    };
    QMultiHash<size_t, WrittenLayout> m_written;
};

} // namespace Sedran
