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
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    QStringList keyColumns; // natural key, indexed
    bool keepsInsertionOrder = false; // read back in the order written (qian, shanchaxin)

    const ColumnDef* findColumn(const QString& column) const; // case-insensitive
};

namespace Schema {
const QList<TableDef>& tables();
const TableDef* findTable(const QString& name); // case-insensitive
} // namespace Schema

} // namespace Sedran
