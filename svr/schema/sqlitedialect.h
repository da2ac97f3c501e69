#pragma once
// SQLite: a connection runs in WAL mode with a busy timeout and registers the text collation gbk_ci;
// text columns use that collation, numbers are checked to be numbers, and triggers store texts
// right-trimmed, money rounded to four decimals and datetimes as "yyyy-MM-dd HH:mm:ss". Rows are
// located by rowid; a transaction takes the write lock at once.

#include "svr/schema/sqldialect.h"

namespace Sedran {

class SqliteDialect : public SqlDialect {
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString rowLocator() const override { return QStringLiteral("rowid"); }
    QString beginStatement() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    bool readsInWriteOrder() const override { return true; }
    bool qualifiesReturnedColumns() const override { return false; }
    bool runsSeveralStatementsInOneCall() const override { return false; }
    bool writersTakeTurns() const override { return true; }

    QString missingDatabase(const DbSettings& settings) const override;
    void configure(QSqlDatabase& db, const DbSettings& settings) const override;
    bool prepareConnection(QSqlDatabase& db) const override;
    std::function<void()> interrupter(const QSqlDatabase& db) const override;

    QStringList prepareDatabase() const override { return {}; }
    QString insertionOrder() const override { return QStringLiteral("rowid"); }
    QString asColumnText(const QString& expression) const override;

protected:
    // Dates and times may be stored in more than one form; datetime() reads them all alike.
    QString sameDateTime(const QString& column) const override {
        return QStringLiteral("datetime(%1) = datetime(?)").arg(column);
    }
    QString columnType(const ColumnDef& column) const override;
    QStringList extraColumns(const TableDef&) const override { return {}; }
    QStringList writeRules(const TableDef& table) const override;
};

} // namespace Sedran
