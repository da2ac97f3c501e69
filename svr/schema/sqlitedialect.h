#pragma once
// SQLite: text columns use the collation gbk_ci (registered by openConnection), numbers are checked
// to be numbers, and triggers store texts right-trimmed, money rounded to four decimals and datetimes
// as "yyyy-MM-dd HH:mm:ss".

#include "svr/schema/sqldialect.h"

namespace Sedran {

class SqliteDialect : public SqlDialect {
public:
    DbSettings::Kind kind() const override { return DbSettings::Kind::Sqlite; }
    QStringList prepareDatabase() const override { return {}; }
    QString insertionOrder() const override { return QStringLiteral("rowid"); }

protected:
    QString columnType(const ColumnDef& column) const override;
    QStringList extraColumns(const TableDef&) const override { return {}; }
    QStringList writeRules(const TableDef& table) const override;
};

} // namespace Sedran
