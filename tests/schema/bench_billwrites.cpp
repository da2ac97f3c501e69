// Time to write the 50 lines of one bill into shanchaxin, with the write-time clean-up of each database.

#include "testdatabases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

class BenchBillWrites : public QObject {
    Q_OBJECT

private slots:
    void fiftyLines_data();
    void fiftyLines();

private:
    // One installed database of each kind for the whole class: the first db() call for a kind
    // installs it, and the destructor drops the PostgreSQL one.
    TestDatabases m_dbs;
};

void BenchBillWrites::fiftyLines_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("needsCleanup");
    for (const QString& kind : TestDatabases::kinds()) {
        // Values as a bill usually brings them, and values that the write-time clean-up must trim and round.
        QTest::addRow("%s: clean values", qPrintable(kind)) << kind << false;
        QTest::addRow("%s: trailing blanks, long fractions", qPrintable(kind)) << kind << true;
    }
}

void BenchBillWrites::fiftyLines() {
    QFETCH(QString, database);
    QFETCH(bool, needsCleanup);
    // Skips before m_dbs.db, which gives an invalid connection for postgres when no cluster is
    // named.
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = m_dbs.db(database);
    // Counts every pass of the benchmark body, which QBENCHMARK may run several times, so each
    // pass writes a new 单据号: 20260305XS00001, then 20260305XS00002.
    int bill = 0;
    // Each pass is one transaction of 50 inserts, committed at its end, so the rows of earlier
    // passes stay in shanchaxin.
    QBENCHMARK {
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "insert into shanchaxin (单据号, 日期, 编号, 名称, 单位, 数量, 单价, 折扣, 金额, 操作员, "
            "单据类型, "
            "往来单位, 仓库, 选中, 优惠金额, F3, F4, 备注) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?)"));
        ++bill;
        for (int line = 0; line < 50; ++line) {
            // Eighteen values for the eighteen placeholders, in the column order of the insert.
            const QVariantList values{
                QStringLiteral("20260305XS%1").arg(bill, 5, 10, QLatin1Char('0')),
                QStringLiteral("2026-03-05 15:30:00"),
                QStringLiteral("G%1").arg(line),
                (needsCleanup ? QStringLiteral("商品 %1 ") : QStringLiteral("商品 %1")).arg(line),
                QStringLiteral("瓶"),
                2.0,
                3.5,
                100.0,
                7.0,
                QStringLiteral("管理员"),
                QStringLiteral("销售单"),
                QStringLiteral("零售客户"),
                QStringLiteral("一号仓"),
                0,
                QStringLiteral("0.00"),
                QStringLiteral("7.00"),
                needsCleanup ? 12.345678 : 12.34,
                QString()};
            for (const QVariant& v : values)
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QVERIFY(db.commit());
    }
}

QTEST_GUILESS_MAIN(BenchBillWrites)
#include "bench_billwrites.moc"
