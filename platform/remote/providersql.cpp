/*
 * Runs a request's SQL on a kept QSqlQuery. fetchRows executes a select, then names and types each
 * result column from the column lookup or from the driver, skips hidden columns, and encodes the
 * rows in wire form. executeSql runs any other statement and returns the rows it affected. Both
 * compare the placeholder count with the parameters first and finish the query afterward.
 */
#include "platform/remote/providersql.h"

#include "platform/dataset/dataerror.h"
#include "platform/remote/sqldialect.h"
#include "platform/remote/sqltext.h"
#include "platform/remote/wiremessage.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace Platform {

namespace {

// A kept statement still holds the values of its last run: a request must bring every value anew.
void run(QSqlQuery& q, const QString& sql, const QList<Param>& params) {
    // Placeholders are counted from the statement's tokens. A count that differs from the
    // parameters is refused before anything is bound.
    const SqlTokens tokens = tokenizeSql(sql);
    const auto placeholders = std::count_if(tokens.tokens.cbegin(), tokens.tokens.cend(),
                                            [](const SqlToken& t) { return t.kind == SqlToken::Parameter; });
    if (placeholders != params.size())
        throw DataError(
            QStringLiteral("SQL语句有 %1 个参数, 请求给出了 %2 个").arg(placeholders).arg(params.size()));
    // Values bind by position, in the order the request lists them.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i).value);
    if (!q.exec())
        throw DataError(databaseMessage(q));
}

bool isPlainName(const QString& name) {
    // A plain name does not start with a digit and holds only letters, digits and underscores; an
    // empty name is not plain.
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return true;
}

// An expression column without an alias: SQLite names it by its text, PostgreSQL by its function
// ("count") or "?column?".
bool isUnnamedExpression(const QSqlField& field, const QString& sql) {
    if (!field.tableName().isEmpty())
        return false;
    const QString name = field.name();
    // A name with spaces, parentheses or other signs can only be the expression's own text, as
    // SQLite gives it.
    if (!isPlainName(name))
        return true;
    const QString lower = sql.toLower();
    const QString n = name.toLower();
    // "select count(*) from t" yields a column "count" that the SQL uses as a function, so it is
    // unnamed; "count(*) as count" keeps its name.
    const bool usedAsFunction = lower.contains(n + u'(') || lower.contains(n + QStringLiteral(" ("));
    const bool aliased =
        lower.contains(QStringLiteral("as ") + n) || lower.contains(QStringLiteral("as \"") + n);
    return usedAsFunction && !aliased;
}

} // namespace

FetchResult fetchRows(QSqlQuery& q, const QString& sql, const QList<Param>& params,
                      const ColumnLookup& lookup) {
    run(q, sql, params);
    if (!q.isSelect())
        throw DataError(QStringLiteral("该语句不返回记录"));
    const QSqlRecord record = q.record();
    const QString selectTable = tableOfSelect(sql);
    FetchResult result;
    QList<int> columns; // result positions that the answer carries
    QSet<QString> used;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        FieldDef def;
        // An unnamed expression is named after its position: the third result column becomes
        // "column3".
        def.name = isUnnamedExpression(field, sql) ? QStringLiteral("column%1").arg(i + 1) : field.name();
        std::optional<ColumnInfo> info;
        if (lookup) {
            // A column for which the driver gives no table takes the select's table, when
            // tableOfSelect finds one.
            const QString table = field.tableName().isEmpty() ? selectTable : field.tableName();
            if (!table.isEmpty())
                info = lookup(table, field.name());
        }
        if (info && info->hidden)
            continue;
        if (info && !info->name.isEmpty())
            def.name = info->name;
        // Without a lookup answer, the type comes from the driver's field and the column has no
        // width.
        def.type = info ? info->type : typeOfSqlField(field);
        def.size = info ? info->size : 0;
        const QString base = def.name;
        // Names clash without regard to case. Three columns "id" become "id", "id_1" and "id_2".
        for (int k = 1; used.contains(def.name.toLower()); ++k)
            def.name = base + QStringLiteral("_%1").arg(k);
        used.insert(def.name.toLower());
        result.fields.append(def);
        columns.append(i);
    }
    Wire::RowEncoder rows;
    while (q.next()) {
        // A row carries only the kept columns; each value takes the type of the answer field at
        // the same index.
        rows.startRow(columns.size());
        for (qsizetype c = 0; c < columns.size(); ++c)
            rows.add(toWireValue(q.value(columns.at(c)), result.fields.at(c).type));
        ++result.rowCount;
    }
    // An error while stepping through rows ends next() early, so it is checked here rather than
    // returning the rows read so far.
    if (q.lastError().isValid())
        throw DataError(databaseMessage(q));
    q.finish(); // a kept statement must not hold its read snapshot
    result.encodedRows = rows.finish();
    return result;
}

qint64 executeSql(QSqlQuery& q, const QString& sql, const QList<Param>& params) {
    run(q, sql, params);
    const qint64 rows = q.numRowsAffected();
    q.finish();
    return rows;
}

} // namespace Platform
