/*
 * Builds the system's tables in an open database. installDatabase fills an empty database with the
 * dialect's preparation statements, every table of Schema and the seed rows. addMissingTables
 * creates only the schema's tables that the database lacks. Each runs inside one transaction; on
 * any failure it rolls back and rethrows. Each statement goes through execute, which turns a
 * failed statement into Platform::DataError.
 */
#include "svr/schema/install.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/schema.h"
#include "svr/schema/seedrows.h"
#include "svr/schema/sqldialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace Sedran {

namespace {

// Throws rather than returning, so the first failed statement ends the caller's loops and reaches
// its rollback.
void execute(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (q.exec(sql))
        return;
    // PostgreSQL lets the owner of a database make in it what the system needs, and no one less.
    if (q.lastError().nativeErrorCode() == QLatin1String("42501"))
        throw Platform::DataError(
            QStringLiteral(
                "建立数据库失败: 用户“%1”的权限不够，须是数据库“%2”的所有者（alter database %2 owner "
                "to %1） / %1 must own the database %2\n%3")
                .arg(db.userName(), db.databaseName(), q.lastError().text()));
    // Other failures carry the driver's text followed by the statement itself.
    throw Platform::DataError(QStringLiteral("建立数据库失败: %1\n%2").arg(q.lastError().text(), sql));
}

bool holdsTable(const QStringList& tables, const QString& name) {
    // PostgreSQL names the tables of a schema other than public as "schema.table".
    return std::any_of(tables.cbegin(), tables.cend(), [&name](const QString& table) {
        // section(u'.', -1) keeps what follows the last dot, so "kv.goods" and "goods" both match
        // a table named goods, in any letter case.
        return table.section(u'.', -1).compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void installDatabase(QSqlDatabase& db, const QString& adminPassword) {
    if (!db.isOpen())
        throw Platform::DataError(QStringLiteral("数据库未打开: %1").arg(db.databaseName()));
    const SqlDialect& dialect = SqlDialect::of(db);
    // A table of any name refuses the install. These checks run before the transaction, so a
    // refusal begins nothing.
    if (!db.tables().isEmpty())
        throw Platform::DataError(
            QStringLiteral("数据库中已有数据表，不能在其中安装: %1").arg(db.databaseName()));
    if (adminPassword.isEmpty())
        throw Platform::DataError(QStringLiteral("管理员密码不能为空"));
    if (!db.transaction())
        throw Platform::DataError(QStringLiteral("不能开始事务: %1").arg(db.lastError().text()));
    try {
        // Preparation comes first. On PostgreSQL it makes the citext extension, the collation and
        // the schema kv that the text columns and write rules use.
        for (const QString& sql : dialect.prepareDatabase())
            execute(db, sql);
        for (const TableDef& table : Schema::tables())
            for (const QString& sql : dialect.createTable(table))
                execute(db, sql);
        writeSeedRows(db, adminPassword);
        if (!db.commit())
            throw Platform::DataError(QStringLiteral("不能提交: %1").arg(db.lastError().text()));
    } catch (...) {
        db.rollback();
        throw;
    }
}

QStringList addMissingTables(QSqlDatabase& db) {
    const QStringList present = db.tables();
    QList<const TableDef*> missing;
    for (const TableDef& table : Schema::tables())
        if (!holdsTable(present, table.name))
            missing.append(&table);
    // With no table missing, returns an empty list without starting a transaction.
    if (missing.isEmpty())
        return {};
    const SqlDialect& dialect = SqlDialect::of(db);
    if (!db.transaction())
        throw Platform::DataError(QStringLiteral("不能开始事务: %1").arg(db.lastError().text()));
    QStringList made;
    try {
        for (const TableDef* table : missing) {
            for (const QString& sql : dialect.createTable(*table))
                execute(db, sql);
            // A name is appended only after all of its table's statements have run. On a failure
            // the list is dropped along with the rollback, so a returned list names only committed
            // tables.
            made.append(table->name);
        }
        if (!db.commit())
            throw Platform::DataError(QStringLiteral("不能提交: %1").arg(db.lastError().text()));
    } catch (...) {
        db.rollback();
        throw;
    }
    return made;
}

} // namespace Sedran
