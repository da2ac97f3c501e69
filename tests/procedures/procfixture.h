#pragma once
// Databases for the procedure tests: a fresh SQLite file and, when the test cluster is named, a fresh
// PostgreSQL database, both made by installDatabase. Every case runs on each; init() opens a
// transaction and cleanup() rolls it back, so cases never see each other's rows.

#include "svr/procedures/procedure.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <functional>

namespace ProcTest {

class Databases {
public:
    void setUp();    // initTestCase
    void tearDown(); // cleanupTestCase
    void begin();    // init
    void rollback(); // cleanup

    bool available(const QString& backend) const;
    QSqlDatabase db(const QString& backend) const;
    // The first column of the first row as another session sees it.
    QVariant readCommitted(const QString& backend, const QString& sql) const;
    // Another session on the same database, under the connection name given; the caller removes it.
    QSqlDatabase otherSession(const QString& backend, const QString& name) const;

private:
    QTemporaryDir m_dir;
    QString m_sqliteName;
    QString m_pgName;
    QString m_pgDatabase;
};

// Adds the rows of a data table once per database: the first column is "database".
void addDatabaseRows(const char* tag, const std::function<void(QTestData&)>& values);
void addDatabaseColumn();

// Skips a PostgreSQL row when no cluster is configured.
#define PROC_DB(databases, backend)                                                                          \
    if (!(databases).available(backend))                                                                     \
        QSKIP("KV_PG_PORT is not set");                                                                      \
    QSqlDatabase db = (databases).db(backend)

// Runs a procedure the way the server does: the caller's whole parameter list in its declared order,
// the given values set by name, the rest sent without a value.
Sedran::ProcedureResult call(const QSqlDatabase& db, const QString& procedure, const QVariantMap& values,
                             bool wantRows = true);

// One statement with bound values; fails the test on error.
void exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// Fixture rows.
void addGoods(const QSqlDatabase& db, const QString& name, const QString& unit, double stock,
              double average = 0);
void addExtraUnit(const QSqlDatabase& db, const QString& name, const QString& unit, double factor,
                  double stock);
void addStockRow(const QSqlDatabase& db, const QString& name, const QVariant& warehouse, double stock);
void addBillLine(const QSqlDatabase& db, const QVariantMap& columns);

// A packet column by name (case-insensitive); -1 when absent.
int column(const Platform::DataPacket& packet, const QString& name);
QVariant value(const Platform::DataPacket& packet, int row, const QString& name);

QString blanks(int n);

} // namespace ProcTest
