// The tender of a sale without a window: change, amount taken, the shortfall rule and the amount keys.

#include "platform/dataset/dataerror.h"
#include "tests/runner/testentry.h"
#include "till/core/tender.h"

#include <QTest>

using namespace Tolvin;

// ShortfallVerdict is registered with QMetaType so that it can be a test-data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Tolvin::ShortfallVerdict)

class TestTender : public QObject {
    Q_OBJECT
private slots:
    // Amounts go in and come out as text: tendered is shown with two decimals, change is tendered
    // minus due and goes negative when short, and taken is the smaller of due and tendered. right
    // lifts the refusal of a shortfall of 1.00 or more.
    void tender_data() {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<bool>("right");
        QTest::addColumn<ShortfallVerdict>("verdict");
        using V = ShortfallVerdict;
        // Equal amounts give 0.00 change and the verdict Covered.
        QTest::newRow("exact") << "10.00"
                               << "10"
                               << "10.00"
                               << "0.00"
                               << "10.00" << false << V::Covered;
        // 20 − 12.50 = 7.50 change, and only the due 12.50 is taken.
        QTest::newRow("change") << "12.50"
                                << "20"
                                << "20.00"
                                << "7.50"
                                << "12.50" << false << V::Covered;
        // The payment is short by 0.99, under 1.00, so the cashier is asked.
        QTest::newRow("short under 1.00, no right: asked") << "10.00"
                                                           << "9.01"
                                                           << "9.01"
                                                           << "-0.99"
                                                           << "9.01" << false << V::Ask;
        // Short by exactly 1.00 is refused, so the limit already applies at 1.00, not only above
        // it.
        QTest::newRow("short 1.00, no right: refused") << "10.00"
                                                       << "9.00"
                                                       << "9.00"
                                                       << "-1.00"
                                                       << "9.00" << false << V::Refused;
        QTest::newRow("short under 1.00, with the right: asked") << "10.00"
                                                                 << "9.01"
                                                                 << "9.01"
                                                                 << "-0.99"
                                                                 << "9.01" << true << V::Ask;
        // With the right, the same 1.00 shortfall is asked about rather than refused.
        QTest::newRow("short 1.00, with the right: asked") << "10.00"
                                                           << "9.00"
                                                           << "9.00"
                                                           << "-1.00"
                                                           << "9.00" << true << V::Ask;
        // Nothing tendered against 0.10 is a shortfall under 1.00, so it is asked about.
        QTest::newRow("nothing handed over") << "0.10"
                                             << "0"
                                             << "0.00"
                                             << "-0.10"
                                             << "0.00" << false << V::Ask;
        // 0.1 − 0.30 comes out as exactly -0.20 in the text.
        QTest::newRow("cents do not drift") << "0.30"
                                            << "0.1"
                                            << "0.10"
                                            << "-0.20"
                                            << "0.10" << false << V::Ask;
    }
    void tender() {
        QFETCH(QString, due);
        QFETCH(QString, tendered);
        QFETCH(QString, shown);
        QFETCH(QString, change);
        QFETCH(QString, taken);
        QFETCH(bool, right);
        QFETCH(ShortfallVerdict, verdict);
        // ComputeTender parses both strings, and JudgeShortfall then works from the Tender alone
        // plus the right.
        const Tender t = ComputeTender(due, tendered);
        QCOMPARE(t.tendered, shown);
        QCOMPARE(t.change, change);
        QCOMPARE(t.taken, taken);
        QCOMPARE(JudgeShortfall(t, right), verdict);
    }

    // Each row holds text that is not a number, in either the due or the tendered field.
    void notANumber_data() {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("tendered");
        QTest::newRow("a lone minus") << "10.00"
                                      << "-";
        QTest::newRow("two points") << "10.00"
                                    << "1.2.3";
        // An empty tender is not read as zero.
        QTest::newRow("empty tender") << "10.00"
                                      << "";
        QTest::newRow("bad due") << "x"
                                 << "10";
    }
    void notANumber() {
        QFETCH(QString, due);
        QFETCH(QString, tendered);
        // Each bad input throws Platform::DataError instead of giving a Tender.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, ComputeTender(due, tendered));
    }

    void amountKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("passes");
        // Modifiers travel through the data as an int and are cast back to Qt::KeyboardModifiers
        // below.
        const int none = Qt::NoModifier;
        const int control = Qt::ControlModifier;
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << none << true;
        QTest::newRow("point") << int(Qt::Key_Period) << "." << none << true;
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << none << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << none << true;
        // The editing keys type nothing: as an X server gives them, and as Qt Test does.
        QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << none << true;
        // With Control held, the key passes whether its text is the control character or the plain
        // letter.
        QTest::newRow("ctrl+a") << int(Qt::Key_A) << "\x01" << control << true;
        QTest::newRow("ctrl+a, its letter") << int(Qt::Key_A) << "a" << control << true;
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << "\x03" << control << true;
        // Without Control, a letter is refused in lower or upper case.
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << none << false;
        QTest::newRow("capital letter") << int(Qt::Key_A) << "A" << int(Qt::ShiftModifier) << false;
        // Among the symbols, only the minus sign and the point pass; plus and comma are refused.
        QTest::newRow("plus") << int(Qt::Key_Plus) << "+" << none << false;
        QTest::newRow("comma") << int(Qt::Key_Comma) << "," << none << false;
        // This row has key code 0 with a full-width digit, and it is refused: only the ASCII digit
        // 7 passes.
        QTest::newRow("full-width digit") << 0 << "７" << none << false;
        QTest::newRow("blank") << int(Qt::Key_Space) << " " << none << false;
    }
    void amountKeys() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(bool, passes);
        QCOMPARE(IsAmountKey(key, text, Qt::KeyboardModifiers(modifiers)), passes);
    }
};

KV_TEST_CORE(TestTender)
#include "tst_tender.moc"
