#pragma once
// PostgreSQL: text columns are citext with the ICU collation kv_gbk (GB2312 order of Chinese), stored
// right-trimmed by a trigger; the schema kv, first on the search path, holds operators for citext that
// ignore trailing blanks in the compared value and read a bare date as its midnight. Bit columns are
// smallint, so that "= 1" and "= '1'" both work; keepsInsertionOrder tables get an identity column.

#include "svr/schema/sqldialect.h"

namespace Sedran {

class PostgresDialect : public SqlDialect {
public:
    DbSettings::Kind kind() const override { return DbSettings::Kind::Postgres; }
    QStringList prepareDatabase() const override;
    QString insertionOrder() const override { return QLatin1String(Schema::insertionOrderColumn); }

    static QString searchPath() { return QStringLiteral("kv, public"); }

protected:
    QString columnType(const ColumnDef& column) const override;
    QStringList extraColumns(const TableDef& table) const override;
    QStringList writeRules(const TableDef& table) const override;
};

} // namespace Sedran
