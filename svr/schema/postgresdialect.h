#pragma once
// PostgreSQL: text columns are citext with the ICU collation kv_gbk (GB2312 order of Chinese), stored
// right-trimmed by a trigger; the schema kv, first on the search path, holds operators for citext that
// ignore trailing blanks in the compared value and read a bare date as its midnight. Bit columns are
// smallint, so that "= 1" and "= '1'" both work, and the server binds bits as integers (fieldvalues.h);
// nothing needs an object that only a superuser may make. keepsInsertionOrder tables get an identity
// column.
// A connection sets that search path; rows are located by ctid. The transactions that clients hold run side
// by side, meeting only on the rows they both write.

#include "svr/schema/sqldialect.h"

namespace Sedran {

class PostgresDialect : public SqlDialect {
public:
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString rowLocator() const override { return QStringLiteral("ctid"); }
    QString beginStatement() const override { return QStringLiteral("BEGIN"); }
    bool readsInWriteOrder() const override { return false; }
    bool qualifiesReturnedColumns() const override { return true; }
    bool runsSeveralStatementsInOneCall() const override { return true; }
    bool writersTakeTurns() const override { return false; }
    std::optional<QList<Sedran::StatementOutcome>> runInOneCall(QSqlDatabase& db,
                                                                const QString& statements) const override;

    void configure(QSqlDatabase& db, const DbSettings& settings) const override;
    bool prepareConnection(QSqlDatabase& db) const override;
    std::function<void()> interrupter(const QSqlDatabase& db) const override;
    void limitStatementTime(QSqlDatabase& db, int ms) const override;
    QString beginClientTransaction() const override;
    ConnectionFault diagnose(const DbSettings& settings) const override;
    bool connectionLost(const QSqlDatabase& db, bool justFailed = false) const override;

    QStringList prepareDatabase() const override;
    QString insertionOrder() const override { return QLatin1String(Schema::insertionOrderColumn); }
    QString asColumnText(const QString& expression) const override;

protected:
    QString sameDateTime(const QString& column) const override {
        return QStringLiteral("%1 = ?").arg(column);
    }
    QString columnType(const ColumnDef& column) const override;
    QStringList extraColumns(const TableDef& table) const override;
    QStringList writeRules(const TableDef& table) const override;
};

} // namespace Sedran
