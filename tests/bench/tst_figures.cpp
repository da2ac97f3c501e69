// The benchmarks' figures: median and p99 by nearest rank, and the figure line that scripts/bench.sh
// turns into the README's table.

#include "bench/figures.h"
#include "tests/runner/testentry.h"

#include <QTest>

using Bench::Samples;

class TestFigures : public QObject {
    Q_OBJECT
private slots:
    void quantiles_data() {
        QTest::addColumn<QList<double>>("ms");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p99");
        QTest::newRow("one") << QList<double>{4} << 4.0 << 4.0;
        // Nearest rank gives the median at rank ceil(0.5 × 2) = 1, the smaller sample 1, and p99
        // at rank ceil(0.99 × 2) = 2, the 9.
        QTest::newRow("two: the lower is the median") << QList<double>{9, 1} << 1.0 << 9.0;
        // Sorted, the samples are 1, 3, 5: the median is rank 2 (3) and p99 is rank ceil(2.97) = 3
        // (5), so the order of adding does not matter.
        QTest::newRow("unsorted odd") << QList<double>{5, 1, 3} << 3.0 << 5.0;
        QList<double> hundred;
        // The samples are added from 100 down to 1, so the ranking must sort them before picking.
        for (int i = 100; i >= 1; --i)
            hundred << i;
        QTest::newRow("1..100: p99 is the 99th") << hundred << 50.0 << 99.0;
        QList<double> twoHundred = hundred + hundred;
        twoHundred << 1000 << 1000;
        // 202 samples: rank 101 (51) is the median; rank ceil(0.99 * 202) = 200 is still 100, the two
        // outliers being the worst 1 %.
        QTest::newRow("outliers beyond the 99th percentile") << twoHundred << 51.0 << 100.0;
    }
    void quantiles() {
        QFETCH(QList<double>, ms);
        Samples s;
        for (double v : ms)
            s.add(v);
        // Every added sample is counted, duplicates included, as the doubled list in the last row
        // shows.
        QCOMPARE(s.count(), ms.size());
        QTEST(s.median(), "median");
        QTEST(s.p99(), "p99");
    }

    void figureLine_data() {
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("rawMedian");
        QTest::addColumn<QString>("line");
        // 1.50 / 0.75 gives the 2.00× in the last column; 1.5 is written with two decimals, while
        // 150 is written as 150.
        QTest::newRow("with raw") << 1.5 << 0.75
                                  << u"figure | fetch | 1.50 ms | 2.00 ms | bare | 0.750 ms | 2.00×"_qs;
        // NaN marks a row without a raw figure, and its three raw columns come out as dashes.
        QTest::newRow("no raw") << 150.0 << double(NAN)
                                << u"figure | fetch | 150 ms | 2.00 ms | – | – | –"_qs;
    }
    void figureLine() {
        QFETCH(double, median);
        QFETCH(double, rawMedian);
        QFETCH(QString, line);
        Bench::Figure f;
        f.operation = u"fetch"_qs;
        f.median = median;
        f.p99 = 2;
        // The raw fields are set only when the row has a raw median, so the no-raw row checks a
        // Figure whose raw fields keep their defaults.
        if (!std::isnan(rawMedian)) {
            f.rawOperation = u"bare"_qs;
            f.rawMedian = rawMedian;
        }
        QCOMPARE(Bench::figureLine(f), line);
    }
};

KV_TEST_CORE(TestFigures)
#include "tst_figures.moc"
