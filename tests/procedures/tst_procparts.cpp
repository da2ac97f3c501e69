// The procedures' parts that need no database: finding a procedure, reading parameters as the callers
// send them, card numbers, range bounds and the stock arithmetic.

#include "platform/dataset/dataerror.h"
#include "svr/procedures/cardnumbers.h"
#include "svr/procedures/datetext.h"
#include "svr/procedures/procedure.h"
#include "svr/procedures/procparams.h"
#include "svr/procedures/stockrule.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Sedran;

class TestProcParts : public QObject {
    Q_OBJECT

private slots:
    // Rows expect findProcedure to ignore case, a ";1" suffix and surrounding blanks, and to find
    // nothing for an unknown name or a bare prefix such as "Fact".
    void findsProceduresByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("group suffix") << "Fact_ku;1" << true;
        QTest::newRow("other case") << "fact_KU" << true;
        QTest::newRow("blanks") << " yewukehu;1 " << true;
        QTest::newRow("summary") << "liehui;1" << true;
        QTest::newRow("unknown") << "sp_who" << false;
        QTest::newRow("prefix only") << "Fact" << false;
    }
    void findsProceduresByName() {
        QFETCH(QString, name);
        QFETCH(bool, found);
        // Only whether a procedure comes back is checked, as a non-null pointer, not which one.
        QCOMPARE(findProcedure(name) != nullptr, found);
    }

    void readsParametersAsCallersSendThem() {
        // The values mix declared types with loose input: a text padded with 54 blanks, a name
        // without "@", a number sent as text between blanks, empty text, a null value and text
        // that is no number.
        const ProcParams params(
            {{"@MinChen", Platform::FieldType::Text, QStringLiteral("可乐") + QString(54, ' ')},
             {"shulian", Platform::FieldType::Text, QStringLiteral(" 24 ")},
             {"@dianjie", Platform::FieldType::Float, 2.5},
             {"@xiaojie1", Platform::FieldType::Text, QString()},
             {"@xiaojie2", Platform::FieldType::Float, QVariant()},
             {"@jiange", Platform::FieldType::Text, QStringLiteral("1.2.3")},
             {"@zhekon", Platform::FieldType::Bool, true},
             {"@jifen", Platform::FieldType::Text, QStringLiteral("False")}});
        // Lookups ignore case and the leading "@", so "@minchen" finds "@MinChen" and "@shulian"
        // finds "shulian"; trailing blanks are cut from text.
        QCOMPARE(params.text("@minchen"), QStringLiteral("可乐"));
        QCOMPARE(params.number("@shulian").value(), 24.0);
        QCOMPARE(params.number("@DIANJIE").value(), 2.5);
        // Empty text and a null value both read as no number rather than zero; the null one also
        // counts as not sent, and a name never sent gives no number and an empty text.
        QVERIFY(!params.number("@xiaojie1"));
        QVERIFY(!params.number("@xiaojie2"));
        QVERIFY(!params.has("@xiaojie2"));
        QVERIFY(!params.number("@chandi"));
        QCOMPARE(params.text("@chandi"), QString());
        // Text that is not a number, such as "1.2.3", throws DataError rather than reading as
        // missing.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, params.number("@jiange"));
        // A real Bool and the text "False" are both read as flags; an unsent flag is an empty
        // optional, not false.
        QCOMPARE(params.flag("@zhekon"), std::optional<bool>(true));
        QCOMPARE(params.flag("@jifen"), std::optional<bool>(false));
        QVERIFY(!params.flag("@chuzhi"));
    }

    // The fourth argument, 1000, caps the count; numbers step from the first without passing the
    // last, zero-padded to the first's width, so "0009" to "0011" keep four digits.
    void cardNumbersKeepTheWidthOfTheFirst_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("step 2") << "1001"
                                << "1005" << 2 << QStringList{"1001", "1003", "1005"};
        // Steps of 2 from 1001 never reach 1006, so the list stops at 1005.
        QTest::newRow("last not on a step") << "1001"
                                            << "1006" << 2 << QStringList{"1001", "1003", "1005"};
        QTest::newRow("leading zeros") << "0009"
                                       << "0011" << 1 << QStringList{"0009", "0010", "0011"};
        QTest::newRow("one card") << "7"
                                  << "7" << 1 << QStringList{"7"};
    }
    void cardNumbersKeepTheWidthOfTheFirst() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, step);
        QFETCH(QStringList, numbers);
        QCOMPARE(cardNumbers(first, last, step, 1000), numbers);
    }

    // Every row must throw DataError: first above last, letters, a decimal point, 1001 numbers
    // against the cap of 1000, 19-digit numbers and a step of 0.
    void cardNumbersRefused_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("step");
        QTest::newRow("reversed") << "20"
                                  << "10" << 1;
        QTest::newRow("letters") << "A01"
                                 << "A09" << 1;
        QTest::newRow("point") << "1.5"
                               << "9" << 1;
        QTest::newRow("too many") << "1"
                                  << "1001" << 1;
        QTest::newRow("19 digits") << "1000000000000000000"
                                   << "1000000000000000001" << 1;
        QTest::newRow("step 0") << "1"
                                << "5" << 0;
    }
    void cardNumbersRefused() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, step);
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, cardNumbers(first, last, step, 1000));
    }

    // rangeBound completes a bare date with 00:00:00 as a start and 23:59:59 as an end, and puts
    // the blank back into a time glued to its date.
    void rangeBounds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("bound");
        QTest::newRow("start of day") << "2024-03-05 00:00:00" << false << "2024-03-05 00:00:00";
        QTest::newRow("no blank before the time") << "2024-03-0523:59:59" << true << "2024-03-05 23:59:59";
        QTest::newRow("bare date as end") << "2024-03-05" << true << "2024-03-05 23:59:59";
        QTest::newRow("bare date as start") << "2024-03-05" << false << "2024-03-05 00:00:00";
    }
    void rangeBounds() {
        QFETCH(QString, text);
        QFETCH(bool, upper);
        QFETCH(QString, bound);
        QCOMPARE(rangeBound(text, upper, "@ri1"), bound);
    }

    void rangeBoundRefusesNoDate() {
        // A day that does not exist, 30 February, and an empty text both throw DataError.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, rangeBound("2024-02-30", false, "@ri1"));
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, rangeBound(QString(), true, "@ri2"));
    }

    void stockArithmetic() {
        // The same line feeds every rule, so the differing results come from the bill type alone;
        // stockRuleFor's result is dereferenced, so each type used here must have a rule, unlike
        // 进货定价单.
        const StockLine line{12, 12, 2};
        QCOMPARE(stockChange(*stockRuleFor("进货单"), line), 12.0);
        QCOMPARE(stockChange(*stockRuleFor("pos销售"), line), -12.0);
        QCOMPARE(stockChange(*stockRuleFor("盘点单"), line), 12.0 - 24.0);
        QCOMPARE(stockChange(*stockRuleFor("调价单"), line), 0.0);
        QVERIFY(!stockRuleFor("进货定价单"));
        // 10 at 2 and 20 at 3 average to (10×2 + 20×3) / 30 = 80/30; with either quantity negative
        // the result is the other side's price, 4 or 2, where the formula would give 0 and 5.
        QCOMPARE(weightedAveragePrice(10, 2, 20, 3), 80.0 / 30.0);
        QCOMPARE(weightedAveragePrice(-10, 2, 5, 4), 4.0);
        QCOMPARE(weightedAveragePrice(10, 2, -5, 4), 2.0);
        // roundMoney keeps four decimals and roundCents two; 2.675000001 already lies above the
        // half, unlike the rows below.
        QCOMPARE(roundMoney(2.66666), 2.6667);
        QCOMPARE(roundCents(2.675000001), 2.68);
    }

    // The procedures round as the windows and the till do: half away from zero on the decimal value, so a
    // half cent held just below it in binary (1.005, 2.675) is not lost on the server alone.
    void roundingOnTheDecimalValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("cents");
        QTest::addColumn<double>("money"); // four decimals
        // 1.005 becomes 1.01 in cents but stays 1.005 at four decimals; 0.285 × 3 is computed in
        // binary yet must still give 0.86 and 0.855.
        QTest::newRow("1.005") << 1.005 << 1.01 << 1.005;
        QTest::newRow("2.675") << 2.675 << 2.68 << 2.675;
        QTest::newRow("-2.675") << -2.675 << -2.68 << -2.675;
        QTest::newRow("0.285 × 3") << 0.285 * 3 << 0.86 << 0.855;
        // 1.00005 is a half at the fifth decimal, so money goes up to 1.0001 while cents stay 1.0;
        // 1.00499 is below the cent half but reaches 1.005 at four decimals.
        QTest::newRow("1.00005") << 1.00005 << 1.0 << 1.0001;
        QTest::newRow("just below a half") << 1.00499 << 1.0 << 1.005;
    }
    void roundingOnTheDecimalValue() {
        QFETCH(double, value);
        // QTEST compares each result with the named column of the current data row.
        QTEST(roundCents(value), "cents");
        QTEST(roundMoney(value), "money");
    }
};

KV_TEST_CORE(TestProcParts)
#include "tst_procparts.moc"
