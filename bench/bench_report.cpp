/*
 * Times report preparation on two designs: a banded list of 200 goods rows, and a master-data band
 * holding a crosstab that a before-print handler fills with 200 rows of 20 columns. QBENCHMARK
 * repeats PrepareReport, and the page count is checked only after the timing.
 */
#include "tests/report/reportfixtures.h"

#include "platform/report/crosstab.h"
#include "platform/report/report.h"

#include <QTest>

using namespace Platform;
using namespace ReportFixtures;

// Preparing the printouts of a full list window: 200 rows, as many as a search returns.
class BenchReport : public QObject {
    Q_OBJECT
private slots:
    void bandedList() {
        Report report;
        report.SetDesign(listDesign());
        report.SetDataSet(QStringLiteral("frxDBDataset1"), goods(200));
        QBENCHMARK {
            report.PrepareReport();
        }
        // The 200 rows take five pages of the list design.
        QCOMPARE(report.PageCount(), 5);
    }

    void crossTabOfTwentyColumns() {
        Report report;
        ReportDesign design;
        design.bands = {band(
            BandKind::MasterData, QStringLiteral("M"), 30,
            {makeCrossTab(QStringLiteral("Cross1"), QRectF(0, 0, 0, 20), font(QStringLiteral("Arial")))})};
        report.SetDesign(design);
        // Clearing first stops each preparation that QBENCHMARK repeats from adding cells to those
        // of the previous one.
        report.OnBeforePrint = [](ReportObject& object) {
            object.crossTab->clear();
            for (int n = 0; n < 200; ++n)
                for (int c = 0; c < 20; ++c)
                    object.crossTab->addValue(n, QStringLiteral("字段%1").arg(c),
                                              QStringLiteral("值%1-%2").arg(n).arg(c));
        };
        QBENCHMARK {
            report.PrepareReport();
        }
        QVERIFY(report.PageCount() > 1);
    }
};

QTEST_MAIN(BenchReport)
#include "bench_report.moc"
