#pragma once
// The table lists of the schema, one function per family of tables; Schema::tables() joins them.

#include "svr/schema/schema.h"

namespace Sedran::TableDefs {

enum class Order { Any, Insertion };

// The mark of a column that postings move (ColumnDef::posted).
inline constexpr bool kPosted = true;

inline TableDef table(QString name, QList<ColumnDef> columns, QStringList key = {},
                      QList<QStringList> otherIndexes = {}, Order order = Order::Any) {
    TableDef t;
    t.name = std::move(name);
    t.columns = std::move(columns);
    t.keyColumns = std::move(key);
    t.otherIndexes = std::move(otherIndexes);
    t.keepsInsertionOrder = order == Order::Insertion;
    return t;
}

QList<TableDef> goodsTables();
QList<TableDef> billTables();
QList<TableDef> partnerTables();
QList<TableDef> operatorTables();
QList<TableDef> memberTables();

} // namespace Sedran::TableDefs
