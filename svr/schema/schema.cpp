#include "svr/schema/schema.h"

#include "svr/schema/tabledefs.h"

#include <QHash>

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

namespace {
// The tables and their columns by case-folded name: the server looks up the declaration of every column
// a statement reads or writes, several times in each save.
struct Lookup {
    QHash<QString, const TableDef*> tables;
    QHash<const TableDef*, QHash<QString, const ColumnDef*>> columns;
};

const Lookup& lookup() {
    static const Lookup built = [] {
        Lookup l;
        for (const TableDef& t : tables()) {
            l.tables.insert(t.name.toCaseFolded(), &t);
            QHash<QString, const ColumnDef*>& columns = l.columns[&t];
            for (const ColumnDef& c : t.columns)
                columns.insert(c.name.toCaseFolded(), &c);
        }
        return l;
    }();
    return built;
}
} // namespace

const TableDef* findTable(const QString& name) {
    return lookup().tables.value(name.toCaseFolded());
}

const ColumnDef* findColumn(const TableDef& table, const QString& column) {
    const auto columns = lookup().columns.constFind(&table);
    if (columns == lookup().columns.cend())
        return table.findColumn(column);
    return columns->value(column.toCaseFolded());
}

} // namespace Schema
} // namespace Sedran
