#pragma once
// What differs between SQLite and PostgreSQL in creating the schema: column types, the objects that
// give text its comparison rules, the write-time clean-up of values, the insertion-order column.

#include "svr/schema/database.h"
#include "svr/schema/schema.h"

#include <QStringList>

#include <memory>

namespace Sedran {

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    static std::unique_ptr<SqlDialect> create(DbSettings::Kind kind);
    // By the connection's driver (QSQLITE or QPSQL); nullptr for any other.
    static std::unique_ptr<SqlDialect> forConnection(const QSqlDatabase& db);

    virtual DbSettings::Kind kind() const = 0;
    // Statements that prepare an empty database before the first table.
    virtual QStringList prepareDatabase() const = 0;
    // The table, its indexes and whatever keeps its stored values clean.
    QStringList createTable(const TableDef& table) const;
    // The expression that orders a keepsInsertionOrder table's rows as they were written.
    virtual QString insertionOrder() const = 0;

protected:
    virtual QString columnType(const ColumnDef& column) const = 0;
    virtual QStringList extraColumns(const TableDef& table) const = 0;
    virtual QStringList writeRules(const TableDef& table) const = 0;
};

} // namespace Sedran
