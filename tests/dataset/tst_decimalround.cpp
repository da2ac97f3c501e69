// The one rounding of amounts and prices: half away from zero on the decimal value a double stands for,
// whatever the binary form lies a hair below (1.005) or above; the figure a picture shows agrees with it.

#include "platform/dataset/decimalround.h"
#include "platform/dataset/formatfloat.h"
#include "tests/runner/testentry.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

using namespace Platform;

class TestDecimalRound : public QObject {
    Q_OBJECT

    // The value rounded by its decimal text, as a person rounds it: the reference the rule is held to.
    static double byText(double value, int decimals) {
        const RoundedDigits digits = roundedDigits(value, decimals);
        const double magnitude = (digits.whole + QLatin1Char('.') + digits.fraction).toDouble();
        return magnitude == 0 ? 0.0 : std::copysign(magnitude, value);
    }

private slots:
    void halvesGoAwayFromZero_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::newRow("1.005") << 1.005 << 2 << 1.01;
        QTest::newRow("2.675") << 2.675 << 2 << 2.68;
        QTest::newRow("-2.675") << -2.675 << 2 << -2.68;
        QTest::newRow("0.285 × 3") << 0.285 * 3 << 2 << 0.86;
        QTest::newRow("0.5 × 2.01") << 0.5 * 2.01 << 2 << 1.01;
        QTest::newRow("1.115 × 7") << 1.115 * 7 << 2 << 7.81;
        QTest::newRow("just below a half") << 1.00499 << 2 << 1.0;
        QTest::newRow("four decimals") << 12.34565 << 4 << 12.3457;
        QTest::newRow("whole") << 2.5 << 0 << 3.0;
        QTest::newRow("a large amount") << 12345678.905 << 2 << 12345678.91;
        QTest::newRow("beyond 15 digits: as it was") << 123456789012345.67 << 2 << 123456789012345.67;
        QTest::newRow("a tiny negative is 0") << -0.001 << 2 << 0.0;
    }
    void halvesGoAwayFromZero() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QCOMPARE(roundDecimal(value, decimals), rounded);
        QVERIFY(!std::signbit(roundDecimal(value, decimals)) || rounded < 0);
    }

    // Amounts of every size and sign, many lying on or near a half: the quick path and the decimal text
    // agree, and so does the figure shown.
    void everyValueRoundsAsItsDecimalText() {
        QRandomGenerator random(20240507);
        for (int i = 0; i < 200000; ++i) {
            const double cents = double(random.bounded(2000000000)) - 1e9;
            const double tail = i % 3 == 0 ? 0.5 : random.generateDouble();
            const double value = (cents + tail) / (i % 2 ? 100.0 : 1000.0);
            for (int decimals : {2, 4}) {
                const double rounded = roundDecimal(value, decimals);
                QCOMPARE(rounded, byText(value, decimals));
            }
            QCOMPARE(formatFloat(QStringLiteral("0.00"), roundCents(value)),
                     formatFloat(QStringLiteral("0.00"), value));
        }
    }

    void notANumberStaysSo() {
        QVERIFY(std::isnan(roundCents(std::nan(""))));
        QCOMPARE(roundCents(INFINITY), double(INFINITY));
    }
};

KV_TEST_CORE(TestDecimalRound)
#include "tst_decimalround.moc"
