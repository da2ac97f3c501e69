// The inpatient fee list's fee rules: the fee items the search finds on a live server (SQLite, and
// PostgreSQL when the test cluster runs), a line's price by the automatic price rule, a line's amounts and
// the totals by category and catalogue.

#include "backoffice/extensions/core/inpatientfees.h"
#include "platform/dataset/dataerror.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Sedran::DbSettings;

class TestInpatientFees : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    // The fourth row is a category row (code 12, name and category 西药, with a 子路径); no expected
    // list includes it.
    void search_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items"); // 名称 of the items listed
        const QStringList all{u"a'b膏"_s, u"头孢"_s, u"阿莫西林"_s};
        QTest::newRow("blank text, any mode: every item, no category") << u"类别"_s << u" "_s << all;
        // "12" finds 阿莫西林 by its code 1201 but not the category row whose code is exactly 12.
        QTest::newRow("code or name: the code") << u"编号名称"_s << u"12"_s << QStringList{u"阿莫西林"_s};
        QTest::newRow("code or name: the name") << u"编号名称"_s << u"头孢"_s << QStringList{u"头孢"_s};
        // No code contains 头孢, so searching codes only finds nothing though a name does.
        QTest::newRow("code only") << u"编号"_s << u"头孢"_s << QStringList();
        // 西药 lists the two drugs of that category but not the row named 西药.
        QTest::newRow("category, not the category row")
            << u"类别"_s << u"西药"_s << QStringList{u"头孢"_s, u"阿莫西林"_s};
        QTest::newRow("quote travels bound") << u"名称"_s << u"a'b"_s << QStringList{u"a'b膏"_s};
        // "abc" finds the brand ABC, so the brand search ignores case.
        QTest::newRow("brand, any case") << u"品牌名"_s << u"abc"_s << QStringList{u"a'b膏"_s};
    }
    void search() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        // The three fee items leave 子路径 null; only the category row sets it.
        live.insertRows(u"kuchun"_s, {u"编号"_s, u"名称"_s, u"类别"_s, u"品牌名"_s, u"子路径"_s},
                        {{u"1201"_s, u"阿莫西林"_s, u"西药"_s, u"联邦"_s, QVariant()},
                         {u"3001"_s, u"头孢"_s, u"西药"_s, u"白云山"_s, QVariant()},
                         {u"4001"_s, u"a'b膏"_s, u"外用"_s, u"ABC"_s, QVariant()},
                         {u"12"_s, u"西药"_s, u"西药"_s, QVariant(), u"药品\\西药\\"_s}});
        QTEST(live.listed(FeeItemSearchQuery(mode, text), u"名称"_s), "items");
    }

    // The search lists at most 200 items, as the blank search does.
    void searchStopsAt200() {
        QList<QVariantList> items;
        for (int i = 0; i < 201; ++i)
            items.append({u"%1"_s.arg(i, 4, 10, QChar(u'0')), u"药%1"_s.arg(i)});
        live.insertRows(u"kuchun"_s, {u"编号"_s, u"名称"_s}, items);
        QCOMPARE(live.listed(FeeItemSearchQuery(u"名称"_s, u"药"_s), u"名称"_s).size(), 200);
        QCOMPARE(live.listed(FeeItemSearchQuery(u"名称"_s, QString()), u"名称"_s).size(), 200);
    }

    // A mode typed into the selector names no column: the window runs its last search again.
    void typedModeRunsTheLast() { QVERIFY(FeeItemSearchQuery(u"规格"_s, u"x"_s).sql.isEmpty()); }

    // The list has eight modes and the code is second; index 0 is not checked here.
    void selectorStartsAtTheCode() {
        QCOMPARE(FeeItemSearchModes().size(), 8);
        QCOMPARE(FeeItemSearchModes().at(1), u"编号"_s);
    }

    // The rule marks up the chosen base price by a percentage: last purchase 10 with 30 gives 13,
    // average 8 with 10 gives 8.8, reference 6.5 with 0 stays 6.5; without the automatic flag the
    // retail price 15.5 is used whatever the rule.
    void price_data() {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("basis");
        QTest::addColumn<double>("markup");
        QTest::addColumn<double>("price");
        QTest::newRow("rule on the last purchase price") << true << u"最近进价"_s << 30.0 << 13.0;
        QTest::newRow("rule on the average price") << true << u"进货均价"_s << 10.0 << 8.8;
        QTest::newRow("no mark-up") << true << u"参考进价"_s << 0.0 << 6.5;
        QTest::newRow("not automatic: the retail price") << false << u"最近进价"_s << 30.0 << 15.5;
    }
    void price() {
        QFETCH(bool, automatic);
        QFETCH(QString, basis);
        QFETCH(double, markup);
        QFETCH(double, price);
        // The lookup answers nullopt for any column not in this row, as the next test's lookup
        // does for all.
        const QHash<QString, double> row{{u"最近进价"_s, 10}, {u"进货均价"_s, 8}, {u"参考进价"_s, 6.5}};
        const FeeItemPrice item{automatic, 15.5, [&](const QString& column) -> std::optional<double> {
                                    if (!row.contains(column))
                                        return std::nullopt;
                                    return row.value(column);
                                }};
        QCOMPARE(FeeLinePrice(item, FeeRule{basis, markup}), price);
    }

    // An automatic item must raise DataError when its basis column yields no price (here a text
    // that names no column) or when there is no rule at all; an item that is not automatic takes
    // its retail price without a rule or lookup.
    void anAutomaticItemNeedsAUsableRule() {
        const FeeItemPrice item{true, 15.5,
                                [](const QString&) -> std::optional<double> { return std::nullopt; }};
        QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                 FeeLinePrice(item, FeeRule{u"单价; drop table car"_s, 10}));
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, FeeLinePrice(item, std::nullopt));
        QCOMPARE(FeeLinePrice({false, 15.5, {}}, std::nullopt), 15.5);
    }

    // Amount is quantity times price, scaled by a nonzero discount percent (2 × 10 at 90 gives
    // 18); self-paid is amount times ratio / 100 (7 × 20% gives 1.4, 0.33 × 33% gives 0.1089, four
    // decimals kept); stock is quantity times a nonzero factor (2 × 12 gives 24), otherwise the
    // quantity.
    void lineAmounts_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("selfPaid");
        QTest::addColumn<double>("stock");
        QTest::newRow("two at 3.5, a fifth self-paid")
            << 2.0 << 3.5 << 0.0 << 0.0 << 20.0 << 7.0 << 1.4 << 2.0;
        QTest::newRow("fully self-paid") << 1.0 << 12.34 << 0.0 << 0.0 << 100.0 << 12.34 << 12.34 << 1.0;
        QTest::newRow("no ratio") << 3.0 << 1.1 << 0.0 << 0.0 << 0.0 << 3.3 << 0.0 << 3.0;
        QTest::newRow("discount percent") << 2.0 << 10.0 << 90.0 << 0.0 << 50.0 << 18.0 << 9.0 << 2.0;
        QTest::newRow("units factor") << 2.0 << 5.0 << 0.0 << 12.0 << 0.0 << 10.0 << 0.0 << 24.0;
        QTest::newRow("self-paid keeps four decimals")
            << 1.0 << 0.33 << 0.0 << 0.0 << 33.0 << 0.33 << 0.1089 << 1.0;
    }
    void lineAmounts() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(double, factor);
        QFETCH(double, ratio);
        QFETCH(double, amount);
        QFETCH(double, selfPaid);
        QFETCH(double, stock);
        const FeeLineAmounts line = FeeLineAmountsOf(quantity, price, discount, factor, ratio);
        QCOMPARE(line.amount, amount);
        QCOMPARE(line.selfPaid, selfPaid);
        QCOMPARE(line.stockQuantity, stock);
    }

    // By the totals below: quantities 2+1+1+3+1 = 8, amounts 7+30+12+4.5+2 = 55.5, self-paid
    // 1.4+30 = 31.4; the catalogue total leaves out only the line at ratio 100, 55.5 − 30 = 25.5,
    // so a line with no ratio still counts.
    void totalsSplitByCategoryAndCatalogue() {
        const QList<FeeLine> lines{
            {2, 7.0, 1.4, 20.0, u"医药"_s},         {1, 30.0, 30.0, 100.0, u"诊查"_s},
            {1, 12.0, 0, std::nullopt, u"治疗"_s},  {3, 4.5, 0, 0.0, u"其它"_s},
            {1, 2.0, 0, 50.0, u"医药费"_s},         // not exactly a category: only the overall totals
            {0, std::nullopt, 0, std::nullopt, {}}, // a blank line
        };
        const FeeTotals t = SumFees(lines);
        QCOMPARE(t.quantity, 8.0);
        QCOMPARE(t.amount, 55.5);
        QCOMPARE(t.selfPaid, 31.4);
        QCOMPARE(t.medicine, 7.0);
        QCOMPARE(t.examination, 30.0);
        QCOMPARE(t.treatment, 12.0);
        QCOMPARE(t.other, 4.5);
        QCOMPARE(t.catalogue, 25.5); // all but the fully self-paid line
    }

    // Totals show one decimal: 1.45 as "1.5", 7.04 as "7.0", and −0.01 as "0.0" with no minus
    // sign.
    void totalsShowOneDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << u"0.0"_s;
        QTest::newRow("rounded") << 1.45 << u"1.5"_s;
        QTest::newRow("two decimals") << 7.04 << u"7.0"_s;
        QTest::newRow("tiny negative") << -0.01 << u"0.0"_s;
    }
    void totalsShowOneDecimal() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FeeTotalText(value), text);
        // With no lines the amount sum must also show as "0.0".
        QCOMPARE(FeeTotalText(SumFees({}).amount), u"0.0"_s); // the only line deleted
    }

    // Two, four or five decimals give a format with that many zeros; 1, 6 and a non-numeric text
    // give no format, which value_or turns into an empty string.
    void priceDecimals_data() {
        QTest::addColumn<QString>("decimals");
        QTest::addColumn<QString>("format");
        QTest::newRow("one keeps") << u"1"_s << QString();
        QTest::newRow("two") << u"2"_s << u"0.00"_s;
        QTest::newRow("four") << u"4"_s << u"0.0000"_s;
        QTest::newRow("five") << u"5"_s << u"0.00000"_s;
        QTest::newRow("six keeps") << u"6"_s << QString();
        QTest::newRow("text keeps") << u"二"_s << QString();
    }
    void priceDecimals() {
        QFETCH(QString, decimals);
        QFETCH(QString, format);
        QCOMPARE(FeePriceFormat(decimals).value_or(QString()), format);
    }
};

KV_TEST_CORE(TestInpatientFees)
#include "tst_inpatientfees.moc"
