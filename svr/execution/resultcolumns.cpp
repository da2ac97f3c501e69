/*
 * Turns the driver's description of a result's columns into the field definitions a client gets.
 * Each column is named (a generated "columnN" for an unaliased expression), typed from the
 * lookup's declaration of its column, else from the driver, and hidden ones are dropped. Names are
 * made unique without regard to case, and positions map each kept field back to its column.
 */
#include "svr/execution/resultcolumns.h"

#include <QSet>

namespace Sedran {

namespace {

// A name usable as it is: not empty, no leading digit, only letters, digits and underscores;
// "count(*)" and "?column?" fail.
bool isPlainName(const QString& name) {
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return true;
}

// An expression column without an alias: SQLite names it by its text, PostgreSQL by its function
// ("count") or "?column?".
bool isUnnamedExpression(const ResultColumn& column, const QString& lowerSql) {
    if (!column.table.isEmpty())
        return false;
    if (!isPlainName(column.name))
        return true;
    const QString n = column.name.toLower();
    // A plain name counts as unnamed only when the text calls a function of that name and never
    // aliases it: "select count(*) from t" gives "count", "count(" is present, so the field
    // becomes "column1".
    const bool usedAsFunction = lowerSql.contains(n + u'(') || lowerSql.contains(n + QStringLiteral(" ("));
    const bool aliased =
        lowerSql.contains(QStringLiteral("as ") + n) || lowerSql.contains(QStringLiteral("as \"") + n);
    return usedAsFunction && !aliased;
}

} // namespace

ResultFields describeResult(const QList<ResultColumn>& columns, const SqlText& sql,
                            const Platform::ColumnLookup& lookup) {
    const QString selectTable = sql.tableOfSelect();
    const QString lowerSql = sql.text().toLower();
    ResultFields result;
    QSet<QString> used;
    for (int i = 0; i < columns.size(); ++i) {
        const ResultColumn& column = columns.at(i);
        Platform::FieldDef def;
        def.name =
            isUnnamedExpression(column, lowerSql) ? QStringLiteral("column%1").arg(i + 1) : column.name;
        std::optional<Platform::ColumnInfo> info;
        if (lookup) {
            const QString table = column.table.isEmpty() ? selectTable : column.table;
            if (!table.isEmpty())
                info = lookup(table, column.name);
        }
        // Tested before the hidden skip, so a hidden column without a declaration still clears
        // declared; without a lookup every column clears it.
        result.declared = result.declared && info.has_value();
        if (info && info->hidden)
            continue;
        if (info && !info->name.isEmpty())
            def.name = info->name;
        def.type = info ? info->type : column.driverType;
        def.size = info ? info->size : 0;
        const QString base = def.name;
        // Compared lowercased: a second "ID" after "id" becomes "ID_1", and a third "id" then
        // "id_2".
        for (int k = 1; used.contains(def.name.toLower()); ++k)
            def.name = base + QStringLiteral("_%1").arg(k);
        used.insert(def.name.toLower());
        result.fields.append(def);
        result.positions.append(i);
    }
    return result;
}

} // namespace Sedran
