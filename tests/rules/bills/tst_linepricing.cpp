// The price rule of a sale line, on values: price classes, the unit discount, special prices and their
// remark, the line's discount; and the statements it sends.

#include "rules/bills/linepricing.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Rules;
using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH need the type registered with the meta-type system, so the
// lineDiscount rows can carry std::optional<double> values, including the empty one.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Sets a fixed price table where each class has its own value and 销价2 alone has cents (8.8). Only
// the unit discount varies per test, so each test can tell which class price the rule picked and
// whether the discount was applied.
GoodsPrices prices(double unitDiscount = 0) {
    GoodsPrices p;
    p.retail = 100;
    p.sales[0] = 81;
    p.sales[1] = 8.8;
    p.sales[2] = 83;
    p.sales[3] = 84;
    p.member = 90;
    p.unitDiscount = unitDiscount;
    return p;
}
} // namespace

class TstLinePricing : public QObject {
    Q_OBJECT

private slots:
    void classPrice_data() {
        QTest::addColumn<QString>("priceClass");
        QTest::addColumn<double>("unitDiscount");
        QTest::addColumn<double>("price");
        QTest::newRow("retail") << u"零售价"_s << 0.0 << 100.0;
        QTest::newRow("销价1") << u"销价1"_s << 0.0 << 81.0;
        QTest::newRow("销价2 keeps its cents") << u"销价2"_s << 0.0 << 8.8;
        QTest::newRow("销价3") << u"销价3"_s << 0.0 << 83.0;
        QTest::newRow("销价4") << u"销价4"_s << 0.0 << 84.0;
        QTest::newRow("member") << u"会员价"_s << 0.0 << 90.0;
        QTest::newRow("unit discount 90") << u"零售价"_s << 90.0 << 90.0;
        // The unit discount is a percentage of the class price that keeps its cents: 8.8 × 95 /
        // 100 = 8.36.
        QTest::newRow("unit discount on 8.8") << u"销价2"_s << 95.0 << 8.36;
        // A negative unit discount leaves the class price unchanged, so 零售价 stays 100.
        QTest::newRow("a negative unit discount is none") << u"零售价"_s << -5.0 << 100.0;
        // With no class or an unrecognised class, the price is 0 even when a unit discount is set.
        // The column name 单价 is not accepted as a class either.
        QTest::newRow("no class") << QString() << 90.0 << 0.0;
        QTest::newRow("unknown class") << u"批发"_s << 0.0 << 0.0;
        QTest::newRow("the column name is no class") << u"单价"_s << 0.0 << 0.0;
    }
    void classPrice() {
        QFETCH(QString, priceClass);
        QFETCH(double, unitDiscount);
        QFETCH(double, price);
        QCOMPARE(ClassPrice(prices(unitDiscount), priceClass), price);
    }

    void lineDiscount_data() {
        QTest::addColumn<std::optional<double>>("level");
        QTest::addColumn<double>("customer");
        QTest::addColumn<std::optional<double>>("discount");
        // A customer discount above 0 overrides the level's discount. A customer discount of
        // exactly 0 counts as none, so the level's discount is used, and with no level the result
        // is empty.
        QTest::newRow("the customer's above 0 wins") << std::optional(90.0) << 95.0 << std::optional(95.0);
        QTest::newRow("customer 0: the level's") << std::optional(90.0) << 0.0 << std::optional(90.0);
        QTest::newRow("no level: the customer's") << std::optional<double>() << 95.0 << std::optional(95.0);
        QTest::newRow("neither: none") << std::optional<double>() << 0.0 << std::optional<double>();
    }
    void lineDiscount() {
        QFETCH(std::optional<double>, level);
        QFETCH(double, customer);
        QFETCH(std::optional<double>, discount);
        QCOMPARE(LineDiscount(level, customer), discount);
    }

    void specialPriceWinsAndKeepsTheDiscount() {
        // The special price 7.5 is used as it is: neither 销价1 (81) nor the unit discount 90
        // touches it. The remark quotes the retail price 100, and the result carries no line
        // discount even though 90 is passed in.
        const LinePrice rule = PriceLine(prices(90), 7.5, {u"销价1"_s, 95}, 90.0);
        QCOMPARE(rule.price, 7.5); // no unit discount, no class
        QVERIFY(rule.special);
        QCOMPARE(rule.remark, u"特价商品,原价100"_s);
        QVERIFY(!rule.discount);
    }

    void classPriceCarriesTheDiscount() {
        // With no special price, the class price takes the unit discount: 81 × 90 / 100 = 72.9.
        // The 85 passed in is not applied to the price; it comes back as the line's discount.
        const LinePrice rule = PriceLine(prices(90), std::nullopt, {u"销价1"_s, 0}, 85.0);
        QCOMPARE(rule.price, 72.9);
        QVERIFY(!rule.special);
        QVERIFY(rule.remark.isEmpty());
        QCOMPARE(rule.discount, std::optional(85.0));
    }

    // The remark quotes the retail price in its shortest form: no trailing zeros, and no exponent
    // even for 1234567.
    void remarkShowsTheShortestForm_data() {
        QTest::addColumn<double>("retail");
        QTest::addColumn<QString>("remark");
        QTest::newRow("12.5") << 12.5 << u"特价商品,原价12.5"_s;
        QTest::newRow("whole") << 12.0 << u"特价商品,原价12"_s;
        QTest::newRow("cents") << 0.05 << u"特价商品,原价0.05"_s;
        QTest::newRow("large") << 1234567.0 << u"特价商品,原价1234567"_s;
    }
    void remarkShowsTheShortestForm() {
        QFETCH(double, retail);
        QFETCH(QString, remark);
        QCOMPARE(SpecialPriceRemark(retail), remark);
    }

    void specialPricesOfTheWholeDay() {
        // The query covers the whole given day. Its values are bound in this order: the goods
        // name, the end of the day, then the start of the day. The SQL holds placeholders rather
        // than the values themselves.
        const Platform::BoundQuery query = SpecialPriceQuery(u"可乐"_s, QDate(2024, 3, 9));
        QVERIFY(query.sql.contains(u"?"_s));
        QCOMPARE(query.values, (QVariantList{u"可乐"_s, u"2024-03-09 23:59:59"_s, u"2024-03-09 00:00:00"_s}));
        // The customer name is trimmed of surrounding spaces before it is bound.
        QCOMPARE(CustomerQuery(u" 王五 "_s).values, QVariantList{u"王五"_s});
    }
};

KV_TEST_APPLESS(TstLinePricing)
#include "tst_linepricing.moc"
