#pragma once
// The rows and bare statements the benchmarks stand beside the data path: goods seeded straight into a
// database, and a statement run on a connection of the benchmark's own, every value of every row read.

#include "svr/schema/database.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace Bench {

// "SQLite" or "PostgreSQL", for the figures' names.
QString databaseName(Sedran::DbSettings::Kind kind);

// `count` goods rows in kuchun, in one transaction: code "B00000".., name "测试商品N号", barcode
// goodsBarcode(N), pinyin code "csspN".
void seedGoods(QSqlDatabase db, int count);
// After seeding: PostgreSQL plans by its statistics of the tables, which its autovacuum gathers within a
// minute of a shop's bulk load; the figures are those of a shop after that minute, not of tables it never
// looked at (a sort of every row where an index serves). SQLite keeps none unless asked: nothing to do.
void gatherStatistics(QSqlDatabase db);
QString goodsBarcode(int n);

// Statements run bare on a connection of the benchmark's own, each prepared once (as the data server
// keeps its statements), every value of every row read.
class BareStatements {
public:
    explicit BareStatements(QSqlDatabase db) : m_db(db) {}
    // Runs the statement with its values and reads every row; the number of rows. Fatal on an error.
    int readAll(const QString& sql, const QVariantList& values = {});

private:
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_prepared;
};

} // namespace Bench
