// The save of a large bill: 1,000 Fact_ku stock postings in one transaction, as the bill window and the
// till send them (names with trailing blanks, numbers as text). Prints the postings per second, with the
// median and p99 of one posting, beside the same stock changes made by two plain statements a line.

#include "bench/figures.h"
#include "platform/remote/heaptuning.h"
#include "tests/procedures/proccase.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace ProcTest;

class BenchStockPosting : public ProcCase {
    Q_OBJECT

private slots:
    void initTestCase() {
        Platform::keepFreedMemoryForRequests(); // as the server, which runs the procedure, does
        dbs.setUp();
    }
    void thousandPostings_data() {
        addDatabaseColumn();
        addDatabaseRows("1000 lines", [](QTestData&) {});
    }
    void thousandPostings() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        // 500 goods in stock, each with an extra unit; half of them already have stock rows.
        for (int i = 0; i < 500; ++i) {
            const QString name = QStringLiteral("商品%1").arg(i);
            addGoods(db, name, QStringLiteral("个"), 100, 2);
            addExtraUnit(db, name, QStringLiteral("箱"), 12, 100);
            if (i % 2 == 0) {
                addStockRow(db, name, QStringLiteral("主仓"), 100);
                addStockRow(db, name, QVariant(), 100);
            }
        }
        const char* const types[] = {"销售单", "进货单", "Pos销售", "销售退货单"};
        const int lines = Bench::repetitions(1000);
        Bench::Samples each;
        QElapsedTimer timer;
        timer.start();
        for (int line = 0; line < lines; ++line) {
            const QString pad = blanks(54);
            QElapsedTimer one;
            one.start();
            call(db, QStringLiteral("Fact_ku"),
                 {{"@RETURN_VALUE", 0},
                  {"@pianhao", QStringLiteral("C-商品%1").arg(line % 500) + pad},
                  {"@minchen", QStringLiteral("商品%1").arg(line % 500) + pad},
                  {"@chanku", QStringLiteral("主仓") + pad},
                  {"@dianliexin", QString::fromUtf8(types[line % 4]) + pad},
                  {"@dianwei", QStringLiteral("个") + pad},
                  {"@shulian", QStringLiteral("3")},
                  {"@dianjie", QStringLiteral("2.5")},
                  {"@xiaojie1", QStringLiteral("0")}},
                 false);
            each.add(one.nsecsElapsed() / 1e6);
        }
        const qint64 ms = timer.elapsed();
        qInfo("%s: %d postings in %lld ms, %.0f postings per second", qPrintable(database), lines, ms,
              lines * 1000.0 / double(std::max<qint64>(ms, 1)));

        QCOMPARE(
            scalar(db, QStringLiteral("SELECT kushulian FROM kuchun WHERE 名称 = '商品0' AND fujia IS NULL"))
                .toDouble(),
            lines > 500 ? 94.0 : 97.0); // its lines 0 and 500 are both sales

        // The database alone: the goods row and the two stock rows of each line changed by plain statements.
        QSqlQuery goods(db), stock(db);
        goods.prepare(QStringLiteral("UPDATE kuchun SET kushulian = kushulian - 3 WHERE 名称 = ?"));
        stock.prepare(QStringLiteral("UPDATE fact_kuchun SET 库存数量 = 库存数量 - 3 WHERE 名称 = ? AND "
                                     "(仓库 IS NULL OR 仓库 = '主仓')"));
        Bench::Samples raw;
        timer.restart();
        for (int line = 0; line < lines; ++line) {
            QElapsedTimer one;
            one.start();
            for (QSqlQuery* q : {&goods, &stock}) {
                q->bindValue(0, QStringLiteral("商品%1").arg(line % 500));
                QVERIFY(q->exec());
            }
            raw.add(one.nsecsElapsed() / 1e6);
        }
        const qint64 rawMs = timer.elapsed();
        qInfo("%s: the same lines by plain statements in %lld ms, %.0f per second", qPrintable(database),
              rawMs, lines * 1000.0 / double(std::max<qint64>(rawMs, 1)));
        Bench::print(
            Bench::figure(QStringLiteral("one Fact_ku stock posting of a 1,000-line bill, %1").arg(database),
                          each, QStringLiteral("its two plain updates"), raw));
    }
};

QTEST_GUILESS_MAIN(BenchStockPosting)
#include "bench_stockposting.moc"
