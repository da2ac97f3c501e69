// The save of a large bill: 1,000 Fact_ku stock postings in one transaction, as the bill window and the
// till send them (names with trailing blanks, numbers as text). Prints the postings per second.

#include "tests/procedures/proccase.h"

#include <QElapsedTimer>
#include <QTest>

using namespace ProcTest;

class BenchStockPosting : public ProcCase {
    Q_OBJECT

private slots:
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
        QElapsedTimer timer;
        timer.start();
        for (int line = 0; line < 1000; ++line) {
            const QString pad = blanks(54);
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
        }
        const qint64 ms = timer.elapsed();
        qInfo("%s: 1000 postings in %lld ms, %.0f postings per second", qPrintable(database), ms,
              1000.0 * 1000.0 / double(std::max<qint64>(ms, 1)));
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT kushulian FROM kuchun WHERE 名称 = '商品0' AND fujia IS NULL"))
                .toDouble(),
            94.0); // its lines 0 and 500 are both sales
    }
};

QTEST_GUILESS_MAIN(BenchStockPosting)
#include "bench_stockposting.moc"
