#include "svr/schema/schema.h"

#include "svr/schema/tabledefs.h"

#include <QHash>

namespace Sedran {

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
// The tables and their columns by case-folded name (the first of two names that differ only in case): the
// server looks up the declaration of every column a statement reads or writes, several times in each save.
struct Lookup {
    QHash<QString, const TableDef*> tables;
    QHash<const TableDef*, QHash<QString, const ColumnDef*>> columns;
};

template <typename T> void keepFirst(QHash<QString, const T*>& byName, const QString& name, const T* item) {
    const QString key = name.toCaseFolded();
    if (!byName.contains(key))
        byName.insert(key, item);
}

const Lookup& lookup() {
    static const Lookup built = [] {
        Lookup l;
        for (const TableDef& t : tables()) {
            keepFirst(l.tables, t.name, &t);
            QHash<QString, const ColumnDef*>& columns = l.columns[&t];
            for (const ColumnDef& c : t.columns)
                keepFirst(columns, c.name, &c);
        }
        return l;
    }();
    return built;
}
} // namespace

const TableDef* findTable(const QString& name) {
    return lookup().tables.value(name.toCaseFolded());
}

} // namespace Schema

const ColumnDef* TableDef::findColumn(const QString& column) const {
    const auto& kept = Schema::lookup().columns;
    if (const auto columnsByName = kept.constFind(this); columnsByName != kept.cend())
        return columnsByName->value(column.toCaseFolded());
    for (const ColumnDef& c : columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace Sedran
