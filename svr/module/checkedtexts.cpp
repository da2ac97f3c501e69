#include "svr/module/checkedtexts.h"

#include "svr/module/sqlsafety.h"
#include "svr/procedures/declaredcolumn.h"
#include "svr/schema/sqldialect.h"

namespace Sedran {

namespace {

// A session keeps no more texts than this: one that keeps sending new ones gains nothing from them.
constexpr qsizetype kKeptTexts = 256;

// A database may return rows in no particular order, and sorts rows of equal keys in none either; a
// table whose readers rely on the order of writing is read in that order unless the query sets its own,
// and in it where the query's own order leaves rows tied (a bill's lines under its date and number).
Sedran::SqlText inWriteOrder(const SqlDialect& dialect, const Sedran::SqlText& sql) {
    const TableDef* t = Schema::findTable(sql.tableOfSelect());
    if (!t || !t->keepsInsertionOrder)
        return sql;
    const Sedran::SqlText tied = sql.withTiesOrderedBy(dialect.insertionOrder());
    return dialect.readsInWriteOrder() ? tied : tied.withDefaultOrder(dialect.insertionOrder());
}

template <typename Value> void makeRoom(QHash<QString, Value>& kept) {
    if (kept.size() >= kKeptTexts)
        kept.clear();
}

} // namespace

Sedran::SqlText CheckedTexts::fetch(const QString& text) {
    const auto found = m_fetches.constFind(text);
    if (found != m_fetches.cend())
        return *found;
    const Sedran::SqlText client(text);
    checkClientSql(client, SqlUse::Fetch);
    makeRoom(m_fetches);
    return *m_fetches.insert(text, inWriteOrder(m_dialect, client));
}

CheckedTexts::Write CheckedTexts::execute(const QString& text, const QSqlDatabase& db) {
    const auto found = m_writes.constFind(text);
    if (found != m_writes.cend())
        return *found;
    Sedran::SqlText sql(text);
    checkClientSql(sql, SqlUse::Execute);
    std::optional<Sedran::CheckedWrite> widths = Sedran::checkedWrite(sql, db, m_dialect, declaredColumn);
    makeRoom(m_writes);
    return *m_writes.insert(text, Write{std::move(sql), std::move(widths)});
}

} // namespace Sedran
