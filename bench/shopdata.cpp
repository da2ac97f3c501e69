/*
 * Seeds goods rows into a benchmark database and runs statements outside the data path, reading
 * every value so that fetching is part of what is measured. Any error ends the program through
 * qFatal. seedGoods inserts its rows in one transaction and then calls gatherStatistics.
 * BareStatements keeps one prepared query per SQL text and reuses it on later calls.
 */
#include "bench/shopdata.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Bench {

namespace {

// Ends the benchmark at once with `what` and the query's last error whenever `ok` is false; there
// is no recovery path.
void check(bool ok, const QSqlQuery& q, const char* what) {
    if (!ok)
        qFatal("%s: %s", what, qPrintable(q.lastError().text()));
}

} // namespace

QString databaseName(Sedran::DbSettings::Kind kind) {
    return kind == Sedran::DbSettings::Kind::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString goodsBarcode(int n) {
    // The prefix 69 is followed by n padded with zeros to 11 digits, so n = 42 gives
    // 6900000000042, thirteen characters.
    return QStringLiteral("69%1").arg(n, 11, 10, QLatin1Char('0'));
}

void seedGoods(QSqlDatabase db, int count) {
    // All rows go in under one transaction, committed once after the loop.
    if (!db.transaction())
        qFatal("seeding goods: %s", qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    check(
        q.prepare(QStringLiteral(
            "insert into kuchun (编号, 名称, 单位, 规格, 单价, 销价1, 销价2, 库存数量, kushulian, 条码, "
            "拼音码, 类别, 品牌名, 选中) values (?, ?, '个', '500ml', 3.5, 3.2, 3.0, 120, 120, ?, ?, '饮料', "
            "'红牌', 0)")),
        q, "seeding goods");
    for (int i = 0; i < count; ++i) {
        // Row i gets code B plus i padded to five digits (i = 7 gives B00007), name 测试商品7号, the
        // goodsBarcode barcode and pinyin code cssp7; every other column is fixed in the
        // statement.
        q.bindValue(0, QStringLiteral("B%1").arg(i, 5, 10, QLatin1Char('0')));
        q.bindValue(1, QStringLiteral("测试商品%1号").arg(i));
        q.bindValue(2, goodsBarcode(i));
        q.bindValue(3, QStringLiteral("cssp%1").arg(i));
        check(q.exec(), q, "seeding goods");
    }
    if (!db.commit())
        qFatal("seeding goods: %s", qPrintable(db.lastError().text()));
    gatherStatistics(db);
}

void gatherStatistics(QSqlDatabase db) {
    // Only the PostgreSQL driver gets an analyze; any other driver, SQLite included, returns
    // without running a statement.
    if (db.driverName() != QLatin1String("QPSQL"))
        return;
    QSqlQuery q(db);
    check(q.exec(QStringLiteral("analyze")), q, "gathering statistics");
}

int BareStatements::readAll(const QString& sql, const QVariantList& values) {
    // The first call with a given SQL text prepares a forward-only query and keeps it under that
    // text; later calls with the same text only rebind and run it.
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        QSqlQuery prepared(m_db);
        prepared.setForwardOnly(true);
        check(prepared.prepare(sql), prepared, qPrintable(sql));
        it = m_prepared.insert(sql, prepared);
    }
    QSqlQuery& q = *it;
    // Values bind by position: index i goes to the i-th placeholder.
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    check(q.exec(), q, qPrintable(sql));
    const int columns = q.record().count();
    int rows = 0;
    // Each value is fetched and dropped, so the time includes reading every column of every row,
    // not just stepping the cursor.
    for (; q.next(); ++rows)
        for (int c = 0; c < columns; ++c)
            q.value(c);
    // finish releases the result set, so the kept query can run again on the next call.
    q.finish();
    return rows;
}

} // namespace Bench
