// The till's line arithmetic and bill numbers, and its sale lines as the save reads them, without a
// window or a server.

#include "platform/dataset/clientdataset.h"
#include "rules/bills/billlines.h"
#include "rules/bills/linegoods.h"
#include "tests/runner/testentry.h"
#include "till/core/billnumber.h"
#include "till/core/saledatasets.h"
#include "till/core/saleline.h"
#include "till/core/unpricedgoods.h"
#include "till/core/unsavedsale.h"

#include <QTest>

using namespace Tolvin;

class TestSaleLine : public QObject {
    Q_OBJECT
private slots:
    // The columns are the line inputs and then the three expected outputs. A unitFactor of 0 and a
    // discount of 0 both mean none, as the rows with those values give full-price, base-unit
    // results.
    void lineFigures_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("unitFactor");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("grossProfit");
        QTest::addColumn<double>("baseQuantity");
        // 3 at 10 is 30; a cost of 3 × 4 = 12 leaves a gross profit of 18.
        QTest::newRow("no discount: full price")
            << 3.0 << 4.0 << 10.0 << 0.0 << 0.0 << false << 30.0 << 18.0 << 3.0;
        // The discount is the percentage paid: 2 × 10 × 90% = 18, and less a cost of 2 × 5 = 10
        // that gives 8.
        QTest::newRow("discount 90") << 2.0 << 5.0 << 10.0 << 0.0 << 90.0 << false << 18.0 << 8.0 << 2.0;
        // With no cost, the profit is measured against the full price rather than against zero: 15
        // − 15 = 0, not 15.
        QTest::newRow("no cost: no profit at the full price")
            << 2.0 << 0.0 << 7.5 << 0.0 << 0.0 << false << 15.0 << 0.0 << 2.0;
        // 1 × 10 × 80% = 8, against a full price of 10, gives −2.
        QTest::newRow("no cost, discounted: the discount is lost")
            << 1.0 << 0.0 << 10.0 << 0.0 << 80.0 << false << 8.0 << -2.0 << 1.0;
        // A box of 4 at 36 costing 24 the box: 2 boxes.
        QTest::newRow("extra unit") << 2.0 << 24.0 << 36.0 << 4.0 << 0.0 << false << 72.0 << 24.0 << 8.0;
        // These are the figures of the discount-90 row: the amount stays positive while the
        // profit's sign flips to −8.
        QTest::newRow("return: the margin given back")
            << 2.0 << 5.0 << 10.0 << 0.0 << 90.0 << true << 18.0 << -8.0 << 2.0;
        // One box at 36 costing 24 gives a profit of 12, returned as −12; the base quantity stays
        // 4 and is not negated.
        QTest::newRow("return in an extra unit")
            << 1.0 << 24.0 << 36.0 << 4.0 << 0.0 << true << 36.0 << -12.0 << 4.0;
        // A negative quantity in a sale carries its sign through all three figures, unlike a
        // return, which flips only the profit.
        QTest::newRow("negative quantity")
            << -1.0 << 4.0 << 10.0 << 0.0 << 0.0 << false << -10.0 << -6.0 << -1.0;
        // The amount is rounded to the cent, 0.999 to 1.00, but the profit comes from the
        // unrounded amount: 0.999 − 0.9 = 0.099.
        QTest::newRow("amount to the cent: 0.999")
            << 3.0 << 0.3 << 0.333 << 0.0 << 0.0 << false << 1.0 << 0.099 << 3.0;
        // 7 × 1.115 = 7.805 shows as 7.81, while the profit 7.805 − 7 = 0.805 again uses the
        // unrounded amount.
        QTest::newRow("amount to the cent: 7.805")
            << 7.0 << 1.0 << 1.115 << 0.0 << 0.0 << false << 7.81 << 0.805 << 7.0;
    }

    // The sale's total is the sum of the amounts its lines show.
    void saleTotalAddsTheLinesAsShown() {
        Platform::ClientDataSet lines;
        // The amount field is filled only through OnCalcFields, set here before CreateDataSet and
        // calling CalculateSaleLine with the same return flag as the declaration.
        DeclareSaleLines(lines, false);
        lines.OnCalcFields = [](Platform::ClientDataSet& data) { CalculateSaleLine(data, false); };
        lines.CreateDataSet();
        // These are the two rounding cases of lineFigures: 0.999 shows as 1.00 and 7.805 as 7.81.
        for (const auto& [quantity, price] : {std::pair{3.0, 0.333}, std::pair{7.0, 1.115}}) {
            lines.Append();
            lines.FieldByName(u"领取数量"_qs)->SetValue(quantity);
            lines.FieldByName(u"单价"_qs)->SetValue(price);
            lines.Post();
        }
        // 1.00 + 7.81 = 8.81 is the sum of the rounded amounts; summing the raw 0.999 + 7.805 =
        // 8.804 and then rounding would give 8.80.
        QCOMPARE(SumSaleLines(lines).amount, 8.81);
    }
    void lineFigures() {
        QFETCH(double, quantity);
        QFETCH(double, cost);
        QFETCH(double, price);
        QFETCH(double, unitFactor);
        QFETCH(double, discount);
        QFETCH(bool, isReturn);
        QFETCH(double, amount);
        QFETCH(double, grossProfit);
        QFETCH(double, baseQuantity);
        // The five inputs go in the order quantity, cost, price, unitFactor, discount, matching
        // the data columns.
        const SaleLineFigures figures =
            ComputeSaleLine({quantity, cost, price, unitFactor, discount}, isReturn);
        // QCOMPARE compares doubles fuzzily, so an expected 0.099 matches 0.999 − 0.9 computed in
        // binary.
        QCOMPARE(figures.amount, amount);
        QCOMPARE(figures.grossProfit, grossProfit);
        QCOMPARE(figures.baseQuantity, baseQuantity);
    }

    // The sale lines are the bill line's record: the grid shows the till's columns, the save reads every
    // field the record has (the ones the till never writes as the empty values they hold) and the amount
    // the till calculates.
    void saleLinesAreTheBillLineRecord_data() {
        // Only the quantity column's title depends on whether the bill is a return.
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QString>("quantityTitle");
        QTest::newRow("sale") << false << u"销售数量"_qs;
        QTest::newRow("return") << true << u"销退数量"_qs;
    }
    void saleLinesAreTheBillLineRecord() {
        QFETCH(bool, isReturn);
        QFETCH(QString, quantityTitle);
        Platform::ClientDataSet lines;
        DeclareSaleLines(lines, isReturn);
        QStringList shown;
        // Visible fields are listed in field order by DisplayLabel, or by FieldName when there is
        // no label; 折扣, 卡号 and 积分 exist but are hidden, so they are absent from the list.
        for (const Platform::Field* field : lines.Fields())
            if (field->Visible)
                shown << (field->DisplayLabel.isEmpty() ? field->FieldName() : field->DisplayLabel);
        // The quantity field is named 领取数量 but shows under the sale or return title.
        QCOMPARE(shown, QStringList({u"编号"_qs, u"名称"_qs, u"单位"_qs, quantityTitle, u"单价"_qs,
                                     u"金额"_qs, u"备注"_qs}));
        lines.OnCalcFields = [isReturn](Platform::ClientDataSet& data) { CalculateSaleLine(data, isReturn); };
        lines.CreateDataSet();
        lines.Append();
        lines.FieldByName(u"名称"_qs)->SetValue(u"可乐"_qs);
        // 3 × 2.5 at 90% gives the 6.75 read back below, for a return as for a sale.
        lines.FieldByName(u"领取数量"_qs)->SetValue(3);
        lines.FieldByName(u"单价"_qs)->SetValue(2.5);
        lines.FieldByName(u"折扣"_qs)->SetValue(90);
        lines.FieldByName(u"卡号"_qs)->SetValue(u"8001"_qs);
        lines.FieldByName(u"积分"_qs)->SetValue(40);
        // This marks the price as typed by hand; SumSaleLines counts such lines in typedPrices.
        lines.FieldByName(kTypedPriceField)->SetValue(true);
        lines.Post();
        // Cost, gift and salesPrice1 are never written here and are read back as 0 and false.
        const QList<Rules::BillLine> read = Rules::ReadBillLines(lines);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().amount, 6.75);
        QCOMPARE(read.first().cardNumber, u"8001"_qs);
        QCOMPARE(read.first().cost, 0.0);
        QVERIFY(!read.first().gift);
        QCOMPARE(read.first().salesPrice1, 0.0);
        // Points are summed from 积分: one line of 40 gives 40.
        QCOMPARE(SumSaleLines(lines).points, 40.0);
        QCOMPARE(SumSaleLines(lines).typedPrices, 1);
    }

    // The goods whose price shows as 0.00, each named once, and the question the save asks about them.
    void unpricedGoods_data() {
        // firstLine is the zero-based row of the first unpriced line, or −1 when there is none;
        // the question is checked only when some goods are found.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVariantList>("prices");
        QTest::addColumn<QStringList>("unpriced");
        QTest::addColumn<int>("firstLine");
        QTest::addColumn<QString>("question");
        // 0.01 still shows as a price, so that line counts as priced.
        QTest::newRow("every line priced") << QStringList{u"可乐"_qs, u"雪碧"_qs} << QVariantList{3.5, 0.01}
                                           << QStringList() << -1 << QString();
        // A price with no value at all counts as unpriced, the same as 0.
        QTest::newRow("no 零售价: an empty price")
            << QStringList{u"可乐"_qs, u"新品"_qs} << QVariantList{3.5, QVariant()} << QStringList{u"新品"_qs}
            << 1 << u"商品“新品”没有单价，确实要按 0 元结账吗?"_qs;
        // 0.004 shows as 0.00 and so counts as unpriced.
        QTest::newRow("a price that shows as 0.00")
            << QStringList{u"新品"_qs} << QVariantList{0.004} << QStringList{u"新品"_qs} << 0
            << u"商品“新品”没有单价，确实要按 0 元结账吗?"_qs;
        // A name of one blank is no goods, so its 0.0 price is not reported.
        QTest::newRow("a blank line is no goods")
            << QStringList{u"可乐"_qs, u" "_qs} << QVariantList{3.5, 0.0} << QStringList() << -1 << QString();
        // 新品 appears twice but is named once, before 芬达 as in line order; firstLine is 1, the row
        // of the first 新品.
        QTest::newRow("each goods item named once, in line order")
            << QStringList{u"可乐"_qs, u"新品"_qs, u"芬达"_qs, u"新品"_qs} << QVariantList{3.5, 0.0, 0.0, 0.0}
            << QStringList{u"新品"_qs, u"芬达"_qs} << 1
            << u"商品“新品”、“芬达”没有单价，确实要按 0 元结账吗?"_qs;
    }
    void unpricedGoods() {
        QFETCH(QStringList, names);
        QFETCH(QVariantList, prices);
        QFETCH(QStringList, unpriced);
        QFETCH(int, firstLine);
        QFETCH(QString, question);
        Platform::ClientDataSet lines;
        DeclareSaleLines(lines, false);
        lines.CreateDataSet();
        for (qsizetype i = 0; i < names.size(); ++i) {
            lines.Append();
            lines.FieldByName(u"名称"_qs)->SetValue(names[i]);
            lines.FieldByName(u"领取数量"_qs)->SetValue(1);
            lines.FieldByName(u"单价"_qs)->SetValue(prices[i]);
            lines.Post();
        }
        // The cursor is put on the first record so that the check below can show the finder leaves
        // it there.
        lines.First();
        const Rules::UnpricedGoods found = Rules::FindUnpricedGoods(lines);
        QCOMPARE(found.names, unpriced);
        QCOMPARE(found.firstLine, firstLine);
        // RecNo counts from 1, so the finder ends back on the first record after reading the
        // lines.
        QCOMPARE(lines.RecNo(), 1);
        // LineHasNoPrice takes a zero-based row and agrees with the list for every line,
        // duplicates included.
        for (int row = 0; row < lines.RecordCount(); ++row)
            QCOMPARE(Rules::LineHasNoPrice(lines, row), unpriced.contains(names[row]));
        if (!found.none())
            QCOMPARE(UnpricedSaleQuestion(found.names), question);
    }

    // Goods rung up and not stored are what 新单 and 关闭 ask about; blank lines and a stored sale are not.
    void unsavedGoods_data() {
        QTest::addColumn<QStringList>("names");
        // stored says the sale has already been saved.
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("holds");
        QTest::newRow("an empty sale") << QStringList() << false << false;
        QTest::newRow("goods rung up") << QStringList{u"可乐"_qs} << false << true;
        QTest::newRow("goods stored") << QStringList{u"可乐"_qs, u"雪碧"_qs} << true << false;
        // A null name and a one-blank name are both blank lines.
        QTest::newRow("blank lines only") << QStringList{QString(), u" "_qs} << false << false;
        QTest::newRow("goods after a blank line") << QStringList{QString(), u"雪碧"_qs} << false << true;
    }
    void unsavedGoods() {
        QFETCH(QStringList, names);
        QFETCH(bool, stored);
        QFETCH(bool, holds);
        Platform::ClientDataSet lines;
        DeclareSaleLines(lines, false);
        lines.CreateDataSet();
        for (const QString& name : names) {
            lines.Append();
            lines.FieldByName(u"名称"_qs)->SetValue(name);
            lines.Post();
        }
        lines.First();
        // The result is true only when the sale is not stored and at least one line has a
        // non-blank name.
        QCOMPARE(HoldsUnsavedGoods(lines, stored), holds);
    }

    // The counter is the last number used, so the bill takes counter + 1.
    void billNumbers_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<qint64>("counter");
        QTest::addColumn<QString>("number");
        // The date is written as yyyyMMdd, followed by SX for a sale and then 41 + 1 padded to
        // five digits: 00042.
        QTest::newRow("sale") << QDate(2024, 3, 7) << false << qint64(41) << u"20240307SX00042"_qs;
        QTest::newRow("first sale") << QDate(2024, 12, 31) << false << qint64(0) << u"20241231SX00001"_qs;
        // ST marks a return; 9 + 1 gives 00010.
        QTest::newRow("return") << QDate(2025, 1, 2) << true << qint64(9) << u"20250102ST00010"_qs;
        // 99999 + 1 needs six digits and is written whole rather than cut to five.
        QTest::newRow("six digits written whole")
            << QDate(2024, 3, 7) << false << qint64(99999) << u"20240307SX100000"_qs;
    }
    void billNumbers() {
        QFETCH(QDate, date);
        QFETCH(bool, isReturn);
        QFETCH(qint64, counter);
        QFETCH(QString, number);
        QCOMPARE(TillBillNumber(date, isReturn, counter), number);
        // Sales and returns count in separate columns, i14 for sales and i15 for returns.
        QCOMPARE(BillCounterColumn(isReturn), isReturn ? u"i15"_qs : u"i14"_qs);
    }

    // A sale window opened on the 7th: the next sale is the day's it is rung up on, unless the cashier
    // chose another day himself.
    void newSaleDate_data() {
        // shown is the date on the window and today is the clock's date; the opening date
        // 2024-03-07 is passed as the middle argument below.
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        const QDate opened(2024, 3, 7);
        QTest::newRow("the same day") << opened << opened << opened;
        // The date was left on the opening day, so it follows the clock to the 8th.
        QTest::newRow("open overnight") << opened << opened.addDays(1) << opened.addDays(1);
        // A date other than the opening day was set by hand and is kept even though today is the
        // 8th.
        QTest::newRow("a day the cashier chose")
            << opened.addDays(-2) << opened.addDays(1) << opened.addDays(-2);
    }
    void newSaleDate() {
        QFETCH(QDate, shown);
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(NewSaleDate(shown, QDate(2024, 3, 7), today), expected);
    }
};

KV_TEST_CORE(TestSaleLine)
#include "tst_saleline.moc"
