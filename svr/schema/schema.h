#pragma once
// The one description of the database "vkrjxc06": every table with its columns and natural key. The
// SQLite and PostgreSQL DDL, the seed rows and the server's field types all come from it.

#include "platform/dataset/datapacket.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Sedran {

struct ColumnDef {
    QString name;
    Platform::FieldType type = Platform::FieldType::Text;
    int size = 0; // text width in GBK bytes
    // Moved by the postings (stock, latest prices, balances, counters, points) behind every list that
    // shows the row: a client's change that leaves it alone finds its row without it.
    bool posted = false;
};

// A unique index, over the rows that the condition selects (all rows when it is empty).
struct UniqueIndex {
    QStringList columns;
    QString where;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList keyColumns;           // natural key, indexed
    bool keepsInsertionOrder = false; // read back in the order written (qian, shanchaxin)
    QList<QStringList> otherIndexes; // further lookup keys (kuchun 编号 and 条码, kehuchaxin 日期 + 收支类型)
    QList<UniqueIndex> uniqueIndexes; // one totals row per bill number (shanchaxin, shanding)

    // Case-insensitive; a table of the schema's own list looks it up by name.
    const ColumnDef* findColumn(const QString& column) const;
};

namespace Schema {
const QList<TableDef>& tables();
const TableDef* findTable(const QString& name); // case-insensitive

// PostgreSQL keeps the write order of a keepsInsertionOrder table in this extra column (an identity that
// no client names): the server leaves it out of the fields it returns and orders that table's rows by it.
// On SQLite the same order is the rowid's.
inline constexpr char insertionOrderColumn[] = "kv_seq";

// PostgreSQL folds unquoted names to lower case, so a result column reads "xinming" or "f1": the
// server maps it back to the declared spelling with TableDef::findColumn.
} // namespace Schema

} // namespace Sedran
