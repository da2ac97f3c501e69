// The posting rules without a server: the parameters of a line's stock call, the rows a bill appends,
// bill numbers and member points.

#include "rules/bills/memberpoints.h"
#include "rules/bills/postingrows.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/stockmovement.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Rules;

namespace {

// Finds a parameter by name and returns the "<not sent>" marker when it is absent, so a missing
// parameter never equals an expected number, and the "no size sends none" row can expect exactly
// that marker.
QVariant param(const QList<Platform::Param>& params, const QString& name) {
    for (const Platform::Param& p : params)
        if (p.name == name)
            return p.value;
    return QStringLiteral("<not sent>");
}

// With a factor above zero the line is in boxes (箱), otherwise in bottles (瓶), and the amount is
// quantity times price: two boxes at 60 give 120.
BillLine line(const QString& name, double quantity, double price, double factor = 0) {
    BillLine l;
    l.name = name;
    l.code = QStringLiteral("C-") + name;
    l.unit = factor > 0 ? QStringLiteral("箱") : QStringLiteral("瓶");
    l.quantity = quantity;
    l.factor = factor;
    l.price = price;
    l.amount = quantity * price;
    return l;
}

// Looks up the column's position in the field list and reads that cell of the given row. The "<no
// column>" marker lets a test assert that a bill type appends no such column at all.
QVariant column(const RowsToAppend& rows, int row, const QString& name) {
    for (int i = 0; i < rows.fields.size(); ++i)
        if (rows.fields.at(i).name == name)
            return rows.rows.at(row).at(i);
    return QStringLiteral("<no column>");
}

} // namespace

// Needed so BillLine can be a data column in stockParams_data.
Q_DECLARE_METATYPE(Rules::BillLine)

class TestPosting : public QObject {
    Q_OBJECT
private slots:
    // Each row lists only the parameters it cares about. The first row's expectations follow from
    // its numbers: 2 boxes of 12 give 24 units, 60.00 a box gives 5.00 a unit, the factor 12 goes
    // in @xiaojie1, and the cost 36 a box gives 3.00 a unit.
    void stockParams_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<BillLine>("line");
        QTest::addColumn<QVariantMap>("expected");
        BillLine boxes = line(QStringLiteral("可乐"), 2, 60, 12);
        boxes.cost = 36;
        QTest::newRow("two boxes of twelve at 60.00")
            << QStringLiteral("销售单") << boxes
            << QVariantMap{{"@shulian", 24.0},
                           {"@dianjie", 5.0},
                           {"@xiaojie1", 12.0},
                           {"@shanxian", 3.0},
                           {"@minchen", QStringLiteral("可乐")},
                           {"@dianliexin", QStringLiteral("销售单")}};
        // With the factor left at 0 the quantity is expected unchanged, even when negative and
        // fractional, and @xiaojie1 carries that 0.
        QTest::newRow("a fraction goes to the stock as entered")
            << QStringLiteral("销售单") << line(QStringLiteral("可乐"), -2.9, 4)
            << QVariantMap{{"@shulian", -2.9}, {"@dianjie", 4.0}, {"@xiaojie1", 0.0}};
        // The average purchase price and the latest one are what the shop paid: 16% off 60.00 a box of
        // twelve.
        BillLine discounted = line(QStringLiteral("可乐"), 2, 60, 12);
        // A discount of 84 keeps 84 percent of the price: 60 × 0.84 = 50.40 a box, and 50.40 / 12
        // = 4.20 a unit, which the purchase row expects. The sale row below expects the
        // undiscounted 60 / 12 = 5.00.
        discounted.discount = 84;
        QTest::newRow("a purchase line's discount comes off its price")
            << QStringLiteral("进货单") << discounted << QVariantMap{{"@shulian", 24.0}, {"@dianjie", 4.2}};
        QTest::newRow("a sale keeps the price the discount was taken from")
            << QStringLiteral("销售单") << discounted << QVariantMap{{"@dianjie", 5.0}};
        // The counted quantity 7 goes in @shulian and the book quantity 9 in @xiaojie2, with no
        // price involved.
        BillLine counted = line(QStringLiteral("可乐"), 7, 0);
        counted.bookQuantity = 9;
        QTest::newRow("stock-taking sends the book quantity")
            << QStringLiteral("盘点单") << counted << QVariantMap{{"@shulian", 7.0}, {"@xiaojie2", 9.0}};
        // Even with a factor of 12, @dianjie is expected to be the entered 5.5 rather than a
        // per-unit share. The four sales prices and the member price fill their own parameters.
        BillLine prices = line(QStringLiteral("可乐"), 1, 5.5, 12);
        prices.salesPrice1 = 5.2;
        prices.salesPrice2 = 5.1;
        prices.salesPrice3 = 5.0;
        prices.salesPrice4 = 4.9;
        prices.memberPrice = 4.8;
        QTest::newRow("price adjustment sends the new prices")
            << QStringLiteral("调价单") << prices
            << QVariantMap{{"@dianjie", 5.5},  {"@xiaojie1", 5.2}, {"@xiaojie2", 5.1},
                           {"@xiaojie3", 5.0}, {"@xiaojie4", 4.9}, {"@huiyuanjie", 4.8}};
        // A size of 38 is expected as a 64-bit integer. The next row's line has no size and
        // expects the parameter to be missing.
        BillLine shoes = line(QStringLiteral("球鞋"), 2, 199);
        shoes.size = 38;
        QTest::newRow("a size") << QStringLiteral("销售单") << shoes << QVariantMap{{"@mashu", qint64(38)}};
        QTest::newRow("no size sends none") << QStringLiteral("销售单") << line(QStringLiteral("可乐"), 1, 1)
                                            << QVariantMap{{"@mashu", QStringLiteral("<not sent>")}};
        // A 住院清单 is expected to move stock under the bill type 销售单.
        QTest::newRow("the inpatient list moves stock as a sale")
            << QStringLiteral("住院清单") << line(QStringLiteral("针剂"), 1, 1)
            << QVariantMap{{"@dianliexin", QStringLiteral("销售单")}};
    }
    // Besides each row's own map, every row checks the warehouse parameters: the header's "主仓 " is
    // expected back without its trailing space. Each bill type in the data must have a posting
    // rule, since the pointer is dereferenced without a check.
    void stockParams() {
        QFETCH(QString, billType);
        QFETCH(BillLine, line);
        QFETCH(QVariantMap, expected);
        BillHeader header;
        header.billType = billType;
        header.warehouse = QStringLiteral("主仓 ");
        header.targetWarehouse = QStringLiteral("分仓");
        const QList<Platform::Param> params = Rules::stockParams(line, header, *postingRuleFor(billType));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(param(params, it.key()), it.value());
        QCOMPARE(param(params, QStringLiteral("@chanku")), QVariant(QStringLiteral("主仓")));
        QCOMPARE(param(params, QStringLiteral("@chandi")), QVariant(QStringLiteral("分仓")));
    }

    // Two blank lines, one at each end, must produce no rows. The price 12.34567 is expected as
    // 12.3457 and the amount 30.864175 as 30.86. The date keeps its seconds.
    void historyRowsLeaveOutNamelessLines() {
        BillDocument bill;
        bill.header.billType = QStringLiteral("销售单");
        bill.header.billDate = QDateTime(QDate(2024, 5, 7), QTime(14, 5, 9));
        bill.header.total = 49.38;
        bill.header.discountAmount = 1.5;
        BillLine priced = line(QStringLiteral("可乐"), 2.5, 12.34567);
        priced.amount = 30.864175;
        // The grid's first and last lines are blank, so 可乐 becomes stored row 0 and 雪碧 stored row
        // 1.
        bill.lines = {BillLine{}, priced, line(QStringLiteral("雪碧"), 3.5, 5), BillLine{}};
        // The assertions below show where the third argument's parts land: its second member
        // becomes 单号 (7) and its third becomes F4 (20.5).
        const RowsToAppend rows =
            historyRows(bill, *postingRuleFor(bill.header.billType), {QStringLiteral("B1"), qint64(7), 20.5});
        QCOMPARE(rows.table, QStringLiteral("shanchaxin"));
        QCOMPARE(rows.rows.size(), 2);
        QCOMPARE(column(rows, 0, QStringLiteral("名称")), QVariant(QStringLiteral("可乐")));
        QCOMPARE(column(rows, 0, QStringLiteral("数量")), QVariant(2.5));
        QCOMPARE(column(rows, 0, QStringLiteral("单价")), QVariant(12.3457));
        QCOMPARE(column(rows, 0, QStringLiteral("金额")), QVariant(30.86));
        QCOMPARE(column(rows, 1, QStringLiteral("数量")), QVariant(3.5));
        QCOMPARE(column(rows, 0, QStringLiteral("日期")), QVariant(QStringLiteral("2024-05-07 14:05:09")));
        QCOMPARE(column(rows, 0, QStringLiteral("单号")), QVariant(qint64(7)));
        QCOMPARE(column(rows, 1, QStringLiteral("F4")), QVariant(20.5));
        // The totals stand on the last stored row, even when the grid's last line is blank.
        QVERIFY(column(rows, 0, QStringLiteral("合计金额")).isNull());
        QVERIFY(column(rows, 0, QStringLiteral("优惠金额")).isNull());
        QCOMPARE(column(rows, 1, QStringLiteral("合计金额")), QVariant(49.38));
        QCOMPARE(column(rows, 1, QStringLiteral("优惠金额")), QVariant(1.5));
        QCOMPARE(column(rows, 0, QStringLiteral("备注1")), QVariant(QStringLiteral("<no column>")));
    }

    // For a till sale the date is expected without a time. 备注1 gathers the quantity and the
    // amounts, each with two decimals.
    void tillHistoryCarriesTheTender() {
        BillDocument sale;
        sale.header.billType = QStringLiteral("Pos销售");
        sale.header.billDate = QDateTime(QDate(2024, 3, 7), QTime(0, 0));
        sale.header.totalQuantity = 2;
        sale.header.total = 9;
        sale.header.received = 9;
        sale.header.tendered = 10;
        sale.header.change = 1;
        sale.lines = {line(QStringLiteral("可乐"), 2, 4.5)};
        const RowsToAppend rows =
            historyRows(sale, *postingRuleFor(sale.header.billType), {QStringLiteral("SX"), qint64(1), 0.0});
        QCOMPARE(column(rows, 0, QStringLiteral("日期")), QVariant(QStringLiteral("2024-03-07")));
        QCOMPARE(column(rows, 0, QStringLiteral("备注1")),
                 QVariant(QStringLiteral("合计数量:2.00应收金额:9.00实收金额:9.00客户来款:10.00找零:1.00")));
        QCOMPARE(column(rows, 0, QStringLiteral("客户来款")), QVariant(10.0));
        QCOMPARE(column(rows, 0, QStringLiteral("找零")), QVariant(1.0));
    }

    void orderRowsNumberTheirLines() {
        BillDocument order;
        order.header.billType = QStringLiteral("采购订单");
        order.header.total = 7;
        order.lines = {line(QStringLiteral("可乐"), 1, 2), BillLine{}, line(QStringLiteral("雪碧"), 1, 5)};
        const RowsToAppend rows = orderRows(order, {QStringLiteral("CD"), QVariant(), 0.0});
        QCOMPARE(rows.table, QStringLiteral("shanding"));
        QCOMPARE(rows.rows.size(), 2);
        QCOMPARE(column(rows, 1, QStringLiteral("行号")), QVariant(qint64(3)));
        QCOMPARE(column(rows, 1, QStringLiteral("状态")), QVariant(QStringLiteral("未处理")));
        QVERIFY(column(rows, 1, QStringLiteral("单号")).isNull());
        QCOMPARE(column(rows, 1, QStringLiteral("合计金额")), QVariant(7.0));
    }

    // The expected numbers are the date as yyyyMMdd, then the prefix, then the counter padded to
    // five digits. A sixth digit is kept rather than cut: 100000 gives ...XS100000.
    void billNumbers_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("number");
        QTest::newRow("sale") << QStringLiteral("销售单") << qint64(12) << QStringLiteral("20240507XS00012");
        QTest::newRow("six digits") << QStringLiteral("销售单") << qint64(100000)
                                    << QStringLiteral("20240507XS100000");
        QTest::newRow("transfer shares stock-taking's")
            << QStringLiteral("调拔单") << qint64(3) << QStringLiteral("20240507PD00003");
        QTest::newRow("till return") << QStringLiteral("Pos退货") << qint64(1)
                                     << QStringLiteral("20240507ST00001");
    }
    // Every row also checks that 收款单 has no posting rule and that 调价单 has one with an empty
    // prefix.
    void billNumbers() {
        QFETCH(QString, billType);
        QFETCH(qint64, counter);
        QFETCH(QString, number);
        const PostingRule* rule = postingRuleFor(billType);
        QVERIFY(rule);
        QCOMPARE(billNumberText(QDate(2024, 5, 7), rule->prefix, counter), number);
        QVERIFY(!postingRuleFor(QStringLiteral("收款单")));
        QVERIFY(postingRuleFor(QStringLiteral("调价单"))->prefix.isEmpty());
    }

    // The expected points are the amount divided by the spending, times the points, cut down to a
    // whole number: 123.45 / 10 = 12.345 gives 12, and 99.99 / 1 gives 99. A level whose spending
    // is 0 earns 0.
    void points_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("spending");
        QTest::addColumn<double>("points");
        QTest::addColumn<qint64>("earned");
        QTest::newRow("10:1") << 123.45 << 10.0 << 1.0 << qint64(12);
        QTest::newRow("exact third") << 9.0 << 3.0 << 1.0 << qint64(3);
        QTest::newRow("1:1 cuts the cents") << 99.99 << 1.0 << 1.0 << qint64(99);
        QTest::newRow("no spending") << 500.0 << 0.0 << 5.0 << qint64(0);
    }
    void points() {
        QFETCH(double, amount);
        QFETCH(double, spending);
        QFETCH(double, points);
        QFETCH(qint64, earned);
        QCOMPARE(pointsFor(amount, spending, points), earned);
    }
};

KV_TEST_CORE(TestPosting)
#include "tst_posting.moc"
