// A stock limit as typed: only a finite number is a limit.

#include "rules/stock/stocklimits.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Rules;

class TestStockLimitInput : public QObject {
    Q_OBJECT
private slots:
    void readLimit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        // The value column is compared only for accepted rows; rejected rows carry 0.0 as filler.
        QTest::newRow("whole") << u"100"_qs << true << 100.0;
        QTest::newRow("decimal with blanks") << u" 2.5 "_qs << true << 2.5;
        QTest::newRow("zero") << u"0"_qs << true << 0.0;
        QTest::newRow("empty") << QString() << false << 0.0;
        QTest::newRow("blank") << u"  "_qs << false << 0.0;
        QTest::newRow("letters") << u"abc"_qs << false << 0.0;
        QTest::newRow("two points") << u"1.2.3"_qs << false << 0.0;
        // A number followed by more text, such as a statement, is rejected whole rather than read
        // up to the comma.
        QTest::newRow("statement") << u"1, 库存下限 = 0 --"_qs << false << 0.0;
        // inf reads as a number but is not finite, so it is no limit.
        QTest::newRow("infinite") << u"inf"_qs << false << 0.0;
    }
    void readLimit() {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const std::optional<double> read = ReadLimit(typed);
        QCOMPARE(read.has_value(), accepted);
        // ReadLimit gives no value on rejection, so the value is read only when the row expects
        // acceptance.
        if (accepted)
            QCOMPARE(*read, value);
    }
};

KV_TEST_CORE(TestStockLimitInput)
#include "tst_stocklimitinput.moc"
