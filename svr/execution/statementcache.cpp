/*
 * Keeps one connection's prepared statements by their text, and the column layouts of tables it
 * wrote to; each hash is emptied whole once it reaches capacity. statement() prepares a text on
 * first use and returns the same kept statement after that. fieldsNumber() tags a statement's
 * field definitions with a session number that only grows. writtenColumns() maps a packet's fields
 * onto a table's columns, found by a hash of the table and the fields' names and types.
 */
#include "svr/execution/statementcache.h"

#include "platform/dataset/dataerror.h"
#include "svr/execution/sqlerror.h"

#include <QSqlRecord>

#include <algorithm>

namespace Sedran {

KeptStatement& StatementCache::statement(const QSqlDatabase& db, const QString& sql) {
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.cend())
        return **found;
    auto kept = std::make_shared<KeptStatement>(db);
    kept->query.setForwardOnly(true);
    // The text is prepared before it is inserted, so a text that fails to prepare is never kept
    // and is prepared again on its next request.
    if (!kept->query.prepare(sql))
        throw Platform::DataError(databaseMessage(kept->query));
    if (m_statements.size() >= m_capacity)
        m_statements.clear(); // a session that keeps sending new texts gains nothing from keeping them
    m_statements.insert(sql, kept);
    return *kept;
}

qint64 StatementCache::fieldsNumber(KeptStatement& statement, const QList<Platform::FieldDef>& fields) {
    // Number 0 marks a statement never numbered. Changed definitions take a fresh number from the
    // counter, which clear() does not reset.
    if (statement.number == 0 || statement.numbered != fields) {
        statement.numbered = fields;
        statement.number = ++m_lastFieldsNumber;
    }
    return statement.number;
}

const QList<StatementCache::WrittenColumn>&
StatementCache::writtenColumns(const QSqlDatabase& db, const QString& table,
                               const QList<Platform::FieldDef>& fields,
                               const Platform::ColumnLookup& lookup) {
    // A packet's fields come anew with every request: their layout is found without a text made of them.
    size_t key = qHash(table);
    for (const Platform::FieldDef& f : fields)
        key = qHashMulti(key, f.name, int(f.type));
    const auto sameLayout = [&](const WrittenLayout& kept) {
        return kept.table == table &&
               std::equal(kept.fields.cbegin(), kept.fields.cend(), fields.cbegin(), fields.cend(),
                          [](const Platform::FieldDef& a, const Platform::FieldDef& b) {
                              return a.type == b.type && a.name == b.name;
                          });
    };
    // Several layouts may share a hash, so each entry under the key is compared by table and by
    // each field's name and type.
    for (auto found = m_written.constFind(key); found != m_written.cend() && found.key() == key; ++found)
        if (sameLayout(*found))
            return found->columns;
    const QSqlRecord record = db.record(table);
    QHash<QString, QString> byFoldedName;
    // Going from the last column to the first lets an earlier column overwrite a later one with
    // the same folded name, so the first spelling wins.
    for (int c = record.count() - 1; c >= 0; --c)
        byFoldedName.insert(record.fieldName(c).toCaseFolded(), record.fieldName(c));
    QList<WrittenColumn> columns;
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = byFoldedName.value(fields.at(i).name.toCaseFolded());
        // A field the table lacks is skipped, and fieldIndex keeps its place among all fields:
        // fields a, x, b with x missing give 0 and 2.
        if (name.isEmpty())
            continue;
        const std::optional<Platform::ColumnInfo> info = lookup ? lookup(table, name) : std::nullopt;
        columns.append(
            {i, name, info.value_or(Platform::ColumnInfo{fields.at(i).type, 0, QString(), false})});
    }
    if (m_written.size() >= m_capacity)
        m_written.clear(); // as the statements: a session sending ever new layouts gains nothing from them
    return m_written.insert(key, {table, fields, std::move(columns)})->columns;
}

} // namespace Sedran
