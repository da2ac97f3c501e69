#include "svr/schema/schema.h"

#include "svr/schema/tabledefs.h"

namespace Sedran {

const ColumnDef* TableDef::findColumn(const QString& column) const {
    for (const ColumnDef& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

namespace Schema {

const QList<TableDef>& tables() {
    static const QList<TableDef> all = [] {
        QList<TableDef> list;
        list += TableDefs::goodsTables();
        list += TableDefs::billTables();
        list += TableDefs::partnerTables();
        list += TableDefs::operatorTables();
        list += TableDefs::memberTables();
        return list;
    }();
    return all;
}

const TableDef* findTable(const QString& name) {
    for (const TableDef& t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

} // namespace Schema
} // namespace Sedran
