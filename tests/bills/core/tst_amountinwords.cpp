/*
 * Checks Kavrel::AmountInWords, which writes a bill total as Chinese capital-numeral words in 元, 角
 * and 分. One data-driven case gives the total as the text of a box and the other gives it as a
 * number. The text rows cover zeros kept with their units, negatives and negative zero, totals
 * with fewer than two decimals, blanks around the text, and digits above the highest place
 * written. The number rows cover rounding to the cent.
 */
#include "backoffice/bills/core/amountinwords.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstAmountInWords : public QObject {
    Q_OBJECT

private slots:
    void fromTotalText_data() {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("words");
        QTest::newRow("zeros written with their units") << u"1005.30"_s << u"壹仟零佰零拾伍元叁角零分"_s;
        QTest::newRow("cents only") << u"0.05"_s << u"零元零角伍分"_s;
        QTest::newRow("zero") << u"0.00"_s << u"零元零角零分"_s;
        QTest::newRow("hundred") << u"100.00"_s << u"壹佰零拾零元零角零分"_s;
        QTest::newRow("ten-thousands and hundred-millions")
            << u"123456789.01"_s << u"壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元零角壹分"_s;
        // The whole part has eleven digits, but the words start at 贰拾叁亿, so the leading 1 is
        // dropped.
        QTest::newRow("places above ten thousand million are not written")
            << u"12345678901.23"_s << u"贰拾叁亿肆仟伍佰陆拾柒万捌仟玖佰零拾壹元贰角叁分"_s;
        QTest::newRow("negative") << u"-12.00"_s << u"负壹拾贰元零角零分"_s;
        QTest::newRow("negative cents") << u"-0.50"_s << u"负零元伍角零分"_s;
        // A zero amount gets no 负, even when its text carries a minus sign.
        QTest::newRow("negative zero has no sign") << u"-0.00"_s << u"零元零角零分"_s;
        QTest::newRow("one decimal brought to two") << u"12.5"_s << u"壹拾贰元伍角零分"_s;
        QTest::newRow("whole number brought to two decimals") << u"7"_s << u"柒元零角零分"_s;
        QTest::newRow("blanks around the box text") << u" 3.20 "_s << u"叁元贰角零分"_s;
    }
    void fromTotalText() {
        QFETCH(QString, total);
        QFETCH(QString, words);
        QCOMPARE(Kavrel::AmountInWords(total), words);
    }

    void fromNumberRoundsToCents_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("words");
        // As a double, 2.675 lies a little below 2.675, yet 捌分 is expected, so the number must
        // round half up to 2.68 as written.
        QTest::newRow("half a cent up") << 2.675 << u"贰元陆角捌分"_s;
        // The float sum widened to double is about 0.3000000119, which rounds to 0.30.
        QTest::newRow("single-precision sum") << double(float(0.1f + 0.2f)) << u"零元叁角零分"_s;
        QTest::newRow("negative") << -1234.56 << u"负壹仟贰佰叁拾肆元伍角陆分"_s;
    }
    void fromNumberRoundsToCents() {
        QFETCH(double, total);
        QFETCH(QString, words);
        QCOMPARE(Kavrel::AmountInWords(total), words);
    }
};

KV_TEST_CORE(TstAmountInWords)
#include "tst_amountinwords.moc"
