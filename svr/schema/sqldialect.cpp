/*
 * Picks a dialect, either from the configured kind or from an open connection's driver, and builds
 * the DDL for one table. The create-table logic is shared by both databases and asks the subclass
 * only for column types, extra columns and write rules.
 */
#include "svr/schema/sqldialect.h"

#include "platform/dataset/dataerror.h"

#include "svr/schema/postgresdialect.h"
#include "svr/schema/sqlitedialect.h"

namespace Sedran {

const SqlDialect& SqlDialect::of(DbSettings::Kind kind) {
    static const SqliteDialect sqlite;
    static const PostgresDialect postgres;
    // Any kind other than Postgres gets the SQLite dialect.
    return kind == DbSettings::Kind::Postgres ? static_cast<const SqlDialect&>(postgres) : sqlite;
}

const SqlDialect& SqlDialect::of(const QSqlDatabase& db) {
    // Each dialect's driverName is compared with the connection's, and the first match is
    // returned.
    for (const auto kind : {DbSettings::Kind::Sqlite, DbSettings::Kind::Postgres})
        if (of(kind).driverName() == db.driverName())
            return of(kind);
    throw Platform::DataError(QStringLiteral("数据库类型不受支持: %1").arg(db.driverName()));
}

QStringList SqlDialect::createTable(const TableDef& table) const {
    QStringList columns;
    for (const ColumnDef& c : table.columns)
        columns << c.name + QLatin1Char(' ') + columnType(c);
    columns += extraColumns(table);
    QStringList statements{
        QStringLiteral("create table %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")))};
    QList<QStringList> indexes;
    // The natural key, when there is one, becomes index 1, and the other indexes follow it: a
    // table with a key and two other indexes gets ix_<table>_1 to ix_<table>_3.
    if (!table.keyColumns.isEmpty())
        indexes << table.keyColumns;
    indexes += table.otherIndexes;
    for (qsizetype i = 0; i < indexes.size(); ++i)
        statements << QStringLiteral("create index ix_%1_%2 on %1 (%3)")
                          .arg(table.name)
                          .arg(i + 1)
                          .arg(indexes[i].join(QStringLiteral(", ")));
    // Unique indexes are numbered on their own under the ux_ prefix; a where condition limits one
    // to the rows it selects.
    for (qsizetype i = 0; i < table.uniqueIndexes.size(); ++i) {
        const UniqueIndex& u = table.uniqueIndexes.at(i);
        statements << QStringLiteral("create unique index ux_%1_%2 on %1 (%3)%4")
                          .arg(table.name)
                          .arg(i + 1)
                          .arg(u.columns.join(QStringLiteral(", ")),
                               u.where.isEmpty() ? QString() : QStringLiteral(" where ") + u.where);
    }
    // Write rules come last, because they refer to the table and columns created above.
    statements += writeRules(table);
    return statements;
}

} // namespace Sedran
