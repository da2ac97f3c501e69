#include "svr/schema/sqldialect.h"

#include "svr/schema/postgresdialect.h"
#include "svr/schema/sqlitedialect.h"

#include <QSqlDriver>

namespace Sedran {

std::unique_ptr<SqlDialect> SqlDialect::create(DbSettings::Kind kind) {
    if (kind == DbSettings::Kind::Postgres)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

std::unique_ptr<SqlDialect> SqlDialect::forConnection(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QSQLITE"))
        return create(DbSettings::Kind::Sqlite);
    if (db.driverName() == QLatin1String("QPSQL"))
        return create(DbSettings::Kind::Postgres);
    return nullptr;
}

QStringList SqlDialect::createTable(const TableDef& table) const {
    QStringList columns;
    for (const ColumnDef& c : table.columns)
        columns << c.name + QLatin1Char(' ') + columnType(c);
    columns += extraColumns(table);
    QStringList statements{
        QStringLiteral("create table %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")))};
    QList<QStringList> indexes;
    if (!table.keyColumns.isEmpty())
        indexes << table.keyColumns;
    indexes += table.otherIndexes;
    for (qsizetype i = 0; i < indexes.size(); ++i)
        statements << QStringLiteral("create index ix_%1_%2 on %1 (%3)")
                          .arg(table.name)
                          .arg(i + 1)
                          .arg(indexes[i].join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < table.uniqueIndexes.size(); ++i) {
        const UniqueIndex& u = table.uniqueIndexes.at(i);
        statements << QStringLiteral("create unique index ux_%1_%2 on %1 (%3)%4")
                          .arg(table.name)
                          .arg(i + 1)
                          .arg(u.columns.join(QStringLiteral(", ")),
                               u.where.isEmpty() ? QString() : QStringLiteral(" where ") + u.where);
    }
    statements += writeRules(table);
    return statements;
}

} // namespace Sedran
