/*
 * Looks a column up in the schema and returns its type, size, name and posted flag.
 */
#include "svr/procedures/declaredcolumn.h"

#include "svr/schema/schema.h"

namespace Sedran {

std::optional<Platform::ColumnInfo> declaredColumn(const QString& table, const QString& column) {
    const TableDef* t = Schema::findTable(table);
    if (!t)
        return std::nullopt;
    // The insertion-order column, matched in any case, comes back as an Int flagged hidden even
    // though the table definition does not list it.
    if (column.compare(QLatin1String(Schema::insertionOrderColumn), Qt::CaseInsensitive) == 0)
        return Platform::ColumnInfo{Platform::FieldType::Int, 0, column, true};
    const ColumnDef* c = t->findColumn(column);
    if (!c)
        return std::nullopt;
    return Platform::ColumnInfo{c->type, c->size, c->name, false, c->posted};
}

} // namespace Sedran
