// The bill window's rules without widgets: the bill types as set-up reads them, the line arithmetic and
// the reactions of the line fields, the totals of the footer, the paid amount and the quantity breakdown.

#include "backoffice/bills/core/linepanel.h"
#include "backoffice/bills/core/paidamount.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/billgoods.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billtypes.h"
#include "rules/bills/linearithmetic.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

// A line dataset with the window's fields, open and empty, and one line being edited.
struct Lines {
    // Holds the lines. BillLines, bound to it below, reacts to each field write.
    ClientDataSet data;
    BillLines lines{data};
    // Sets the bill type named by the caption (the sale bill by default), then opens the empty
    // dataset and appends one line, which stays in edit so that set() can write to it.
    explicit Lines(const QString& caption = u"销售单"_s) {
        lines.SetBillType(BillTypeNamed(caption));
        data.CreateDataSet();
        data.Append();
    }
    // Writes through the field, so the BillLines reactions for that field run just as they do when
    // a clerk types.
    void set(const QString& field, const QVariant& value) { data.FieldByName(field)->SetValue(value); }
    double number(const QString& field) const { return data.FieldByName(field)->AsFloat(); }
    QVariant value(const QString& field) const { return data.FieldByName(field)->Value(); }
};

} // namespace

class TestBillLines : public QObject {
    Q_OBJECT
private slots:
    // The line panel shows a line up to its 金额 where the screen has room for it beside the goods list.
    void linePanelWidth_data() {
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("width");
        // Three fifths of 1280 is 768, so a line wanting 900 is capped there.
        QTest::newRow("1280: up to three fifths") << 900 << 1280 << 768;
        // 700 fits under the cap of 768, so the line gets all it needs.
        QTest::newRow("1280: what 金额 needs") << 700 << 1280 << 700;
        // A line narrower than the design's width still gets the design's width.
        QTest::newRow("narrow lines: the design's") << 500 << 1280 << kDesignLinePanelWidth;
        // On a 1024 screen a wide line gets only the design's width.
        QTest::newRow("1024: the design's") << 900 << 1024 << kDesignLinePanelWidth;
        // Three fifths of 1920 is 1152, which leaves room for all 900.
        QTest::newRow("1920: what 金额 needs") << 900 << 1920 << 900;
        // A screen width of 0 means the screen is not known, and the design's width is used.
        QTest::newRow("no screen known") << 900 << 0 << kDesignLinePanelWidth;
    }
    void linePanelWidth() {
        QFETCH(int, wanted);
        QFETCH(int, screen);
        QTEST(LinePanelWidth(wanted, screen), "width");
    }

    void billTypesSetUpByCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("partnerKind");
        QTest::addColumn<QString>("quantityLabel");
        QTest::addColumn<QString>("paidLabel");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("delivererLabel");
        QTest::addColumn<QString>("columnKey");
        QTest::addColumn<QString>("report");
        const auto row = [](int code, const char* caption, const char* kind, const char* quantity,
                            const char* paid, const char* number, const char* deliverer, const char* key,
                            const char* report) {
            QTest::addRow("%d %s", code, caption)
                << code << QString::fromUtf8(caption) << QString::fromUtf8(kind)
                << QString::fromUtf8(quantity) << QString::fromUtf8(paid) << QString::fromUtf8(number)
                << QString::fromUtf8(deliverer) << QString::fromUtf8(key) << QString::fromUtf8(report);
        };
        row(1, "销售单", "客户", "销售数量", "实收金额", "客户单号", "送货人", "销售", "xiao.fr3");
        row(73, "批发销售单", "客户", "销售数量", "实付金额", "客户单号", "送货人", "销售", "pixiao.fr3");
        row(72, "销售订单", "客户", "销售数量", "实收金额", "客户单号", "送货人", "销售", "xiaoding.fr3");
        row(90, "维修单", "客户", "数量", "实收金额", "客户单号", "维修人", "维修", "weixiu.fr3");
        row(3, "销售退货单", "客户", "销退数量", "实付金额", "客户单号", "", "销售", "xiaotui.fr3");
        row(83, "销售退货单", "客户", "销退数量", "实付金额", "客户单号", "", "销售", "xiaotui.fr3");
        row(2, "进货单", "供应商", "进货数量", "实付金额", "供应商单号", "提货人", "进货", "jinhuo.fr3");
        row(82, "进货单", "供应商", "进货数量", "实付金额", "供应商单号", "提货人", "进货", "jinhuo.fr3");
        row(101, "进货待定价单", "供应商", "进货数量", "实付金额", "供应商单号", "提货人", "进货",
            "jintai.fr3");
        row(102, "进货定价单", "供应商", "进货数量", "实付金额", "供应商单号", "提货人", "进货",
            "jinding.fr3");
        row(71, "采购订单", "供应商", "进货数量", "实付金额", "供应商单号", "提货人", "进货", "caigou.fr3");
        row(4, "进货退货单", "供应商", "进退数量", "实收金额", "供应商单号", "", "进货", "jintui.fr3");
        row(84, "进货退货单", "供应商", "进退数量", "实收金额", "供应商单号", "", "进货", "jintui.fr3");
        // Loss, transfer, stock-taking and price-adjustment bills have no partner, so their paid,
        // number and deliverer labels are empty.
        row(7, "报损单", "报损", "报损数量", "", "", "", "报损", "baosun.fr3");
        row(109, "调拔单", "调拔", "调拔数量", "", "", "", "调拔", "tiaoba.fr3");
        row(9, "盘点单", "盘点", "实际数量", "", "", "", "盘点", "pandian.fr3");
        // The price-adjustment bill keeps the loss bill's quantity label.
        row(77, "调价单", "调价", "报损数量", "", "", "", "调价", "tiaojie.fr3");
    }
    void billTypesSetUpByCode() {
        QFETCH(int, code);
        const BillType* type = BillTypeForCode(code);
        QVERIFY(type);
        QTEST(type->caption, "caption");
        QTEST(type->partnerKind, "partnerKind");
        QTEST(type->quantityLabel, "quantityLabel");
        QTEST(type->paidLabel, "paidLabel");
        QTEST(type->partnerNumberLabel, "numberLabel");
        QTEST(type->delivererLabel, "delivererLabel");
        QTEST(type->columnKey, "columnKey");
        QTEST(type->reportTemplate, "report");
        // The column settings key worked out from the caption must agree with the key stored in
        // the type.
        QTEST(ColumnSettingsKey(type->caption), "columnKey");
        // A type has no partner exactly when it has no paid label.
        QCOMPARE(type->partnerless, type->paidLabel.isEmpty());
        // Looking up by caption returns the same object as looking up by code, so codes that share
        // a caption share one type.
        QCOMPARE(BillTypeNamed(type->caption), type);
    }

    void unlistedCodesLeaveTheWindowUntyped() {
        for (int code : {0, 5, 81, 88, 99, 110})
            QVERIFY2(!BillTypeForCode(code), qPrintable(QString::number(code)));
        // The data rows list 17 codes, and three pairs of them share a type: 17 − 3 = 14 distinct
        // types.
        QCOMPARE(BillTypes().size(), 14);
        // The listed caption is written 调拔单, and a lookup by another spelling finds nothing.
        QVERIFY(!BillTypeNamed(u"调拨单"_s));
        // An empty caption falls back to the sale bill's column key.
        QCOMPARE(ColumnSettingsKey(QString()), u"销售"_s);
    }

    void lineAmount_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QVariant>("discount");
        QTest::addColumn<double>("amount");
        QTest::newRow("no discount") << 3.0 << 2.5 << QVariant() << 7.5;
        // A discount of 0 means no discount, not a price of zero.
        QTest::newRow("discount 0 is full price") << 3.0 << 2.5 << QVariant(0.0) << 7.5;
        // 3 × 9.99 = 29.97, and at 95 that is 28.4715, which rounds to 28.47.
        QTest::newRow("discount 95: to the cent") << 3.0 << 9.99 << QVariant(95.0) << 28.47;
        // 3 × 0.333 = 0.999, which is stored as 1.00.
        QTest::newRow("0.999 shows and counts as 1.00") << 3.0 << 0.333 << QVariant() << 1.0;
        // 7 × 1.115 = 7.805, which rounds half up to 7.81 even though the binary product may lie
        // just below.
        QTest::newRow("7.805 rounds up as written") << 7.0 << 1.115 << QVariant() << 7.81;
        QTest::newRow("exact cents") << 3.0 << 0.1 << QVariant() << 0.3;
        // 1.5 × 2.0 at a discount of 50 gives 1.5.
        QTest::newRow("quantity as entered") << 1.5 << 2.0 << QVariant(50.0) << 1.5;
        QTest::newRow("negative quantity") << -2.0 << 4.25 << QVariant() << -8.5;
    }
    void lineAmount() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QVariant, discount);
        Lines l;
        l.set(u"领取数量"_s, quantity);
        l.set(u"折扣"_s, discount);
        l.set(u"单价"_s, price);
        QTEST(l.number(u"金额"_s), "amount");
        QCOMPARE(l.number(u"单价"_s), price); // as typed, not worked back from the amount
    }

    void typedAmountSetsThePrice_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("price");
        // 100 / 4 = 25.
        QTest::newRow("quantity 4") << 4.0 << 0.0 << 100.0 << 25.0;
        // 16 / (2 × 0.80) = 10.
        QTest::newRow("discount 80") << 2.0 << 80.0 << 16.0 << 10.0;
        // With no quantity there is nothing to divide by, so the earlier price of 7 stays.
        QTest::newRow("quantity 0 keeps the price") << 0.0 << 0.0 << 100.0 << 7.0;
    }
    void typedAmountSetsThePrice() {
        QFETCH(double, quantity);
        QFETCH(double, discount);
        QFETCH(double, amount);
        Lines l;
        l.set(u"单价"_s, 7.0);
        l.set(u"折扣"_s, discount);
        l.set(u"领取数量"_s, quantity);
        l.set(u"金额"_s, amount);
        QTEST(l.number(u"单价"_s), "price");
        // The typed amount stands; it is not worked again from the derived price.
        QCOMPARE(l.number(u"金额"_s), amount);
        // The guard is held only while the typed amount is being handled and is cleared
        // afterwards.
        QVERIFY(!l.lines.amountEntryGuard);
    }

    void giftEmptiesPriceAndAmount() {
        Lines l;
        l.set(u"领取数量"_s, 2);
        l.set(u"单价"_s, 8.5);
        QCOMPARE(l.number(u"金额"_s), 17.0);
        // Marking a line as a gift empties the price and brings the amount to 0, and unmarking it
        // does not bring the price back.
        l.set(u"赠品"_s, true);
        QVERIFY(l.value(u"单价"_s).isNull());
        QCOMPARE(l.number(u"金额"_s), 0.0);
        l.set(u"赠品"_s, false);
        QVERIFY(l.value(u"单价"_s).isNull());
    }

    void grossProfitByBillType_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QVariant>("profit");
        // A sale's profit is (price − average cost) × quantity.
        QTest::newRow("sale") << u"销售单"_s << 0.0 << QVariant(4.0); // (12 - 10) × 2
        QTest::newRow("repair") << u"维修单"_s << 0.0 << QVariant(4.0);
        // A return's profit is (cost − price) × quantity: (10 − 12) × 2 = −4.
        QTest::newRow("return below cost") << u"销售退货单"_s << 0.0 << QVariant(-4.0);
        // With a unit factor of 4, shulian becomes 2 × 4 = 8, but the profit is still worked from
        // 领取数量 and stays 4.
        QTest::newRow("sale in a unit of 4") << u"销售单"_s << 4.0 << QVariant(4.0);
        // Purchase bills and sale orders leave 毛利 null.
        QTest::newRow("purchase") << u"进货单"_s << 0.0 << QVariant();
        QTest::newRow("order") << u"销售订单"_s << 0.0 << QVariant();
    }
    void grossProfitByBillType() {
        QFETCH(QString, caption);
        QFETCH(double, factor);
        QFETCH(QVariant, profit);
        Lines l(caption);
        l.set(u"附加数量"_s, factor);
        l.set(u"进货均价"_s, 10.0);
        l.set(u"领取数量"_s, 2.0);
        l.set(u"单价"_s, 12.0);
        QCOMPARE(l.value(u"毛利"_s), profit);
        // shulian is 领取数量 × 附加数量 when the factor is positive, and 领取数量 otherwise.
        QCOMPARE(l.number(u"shulian"_s), factor > 0 ? 2 * factor : 2.0);
        // dianweidianjie stays at the typed price of 12 in every row, including the row with a
        // factor of 4.
        QCOMPARE(l.number(u"dianweidianjie"_s), 12.0);
    }

    void returnBelowCostEarnsAndDiscountCounts() {
        const std::optional<double> profit =
            GrossProfit(ProfitKind::Return, {.quantity = 3, .price = 8, .discount = 0, .averageCost = 10});
        QCOMPARE(profit.value_or(0), 6.0);
        // 1 × 10 at a discount of 90 is 9, against a cost of 10, which gives −1.
        QCOMPARE(GrossProfit(ProfitKind::Sale, {.quantity = 1, .price = 10, .discount = 90, .averageCost = 0})
                     .value_or(0),
                 -1.0); // no cost counts as the price
    }

    void lineNumberOnlyForNamedLines() {
        Lines l;
        // A line gets no number until it has a name, and the first named line gets 1.
        QVERIFY(l.value(u"行号"_s).isNull());
        l.set(u"名称"_s, u"可乐"_s);
        QCOMPARE(l.value(u"行号"_s).toInt(), 1);
    }

    void reactionsCallTheirHooks() {
        Lines l;
        QStringList calls;
        l.lines.hooks.codeTyped = [&](const QString& code) { calls << u"code "_s + code; };
        l.lines.hooks.nameChanged = [&] { calls << u"name"_s; };
        l.lines.hooks.trackedPriceChanged = [&] { calls << u"track"_s; };
        l.lines.hooks.unitChanged = [&] { calls << u"unit"_s; };
        // Expected calls: code 101 fires codeTyped. Code 102 under the guard, the empty code, and
        // the unit set before any name fire nothing. The name fires, and the unit 箱 fires. The
        // unit set while filling fires nothing. The price 3 on an untracked line fires nothing.
        // Setting 追踪 fires track, and the price 4 on the now tracked line fires track again.
        l.set(u"编号"_s, u"101"_s);
        {
            const FlagScope guard(l.lines.codeChangeGuard, true);
            l.set(u"编号"_s, u"102"_s);
        }
        l.set(u"编号"_s, QString());
        l.set(u"单位"_s, u"瓶"_s); // no name yet
        l.set(u"名称"_s, u"可乐"_s);
        l.set(u"单位"_s, u"箱"_s);
        {
            const FlagScope filling(l.lines.lineFill, LineFill::Filling);
            l.set(u"单位"_s, u"瓶"_s);
        }
        l.set(u"单价"_s, 3.0); // not tracked
        l.set(u"追踪"_s, kTracked);
        l.set(u"单价"_s, 4.0); // tracked
        QCOMPARE(calls, (QStringList{u"code 101"_s, u"name"_s, u"unit"_s, u"track"_s, u"track"_s}));
        // Both scopes must have put their flags back once they ended.
        QVERIFY(!l.lines.codeChangeGuard);
        QCOMPARE(l.lines.lineFill, LineFill::Idle);
    }

    void flagScopeRestoresOnError() {
        bool flag = false;
        try {
            // FlagScope puts back the earlier value on scope exit, and that includes unwinding
            // from an exception.
            const FlagScope guard(flag, true);
            throw std::runtime_error("server gone");
        } catch (const std::exception&) {
        }
        QVERIFY(!flag);
    }

    void sizeOutsideRangeRevertsTheLine_data() {
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<bool>("accepted");
        // Sizes 34 to 44 inclusive are accepted, and an empty size is refused.
        QTest::newRow("33") << QVariant(33) << false;
        QTest::newRow("34") << QVariant(34) << true;
        QTest::newRow("44") << QVariant(44) << true;
        QTest::newRow("45") << QVariant(45) << false;
        QTest::newRow("empty") << QVariant() << false;
    }
    void sizeOutsideRangeRevertsTheLine() {
        QFETCH(QVariant, size);
        QFETCH(bool, accepted);
        Lines l;
        l.set(u"名称"_s, u"鞋"_s);
        // The named line is posted first, so a refusal has a posted state to fall back to.
        l.data.Post();
        int refused = 0;
        l.lines.hooks.sizeRefused = [&] { ++refused; };
        l.data.Edit();
        l.set(u"领取数量"_s, 2);
        l.set(u"码数"_s, size);
        QCOMPARE(refused, accepted ? 0 : 1);
        // A refused size cancels the edit, which leaves the dataset in Browse; an accepted size
        // keeps the line in edit.
        QCOMPARE(l.data.State() == Platform::DataSetState::Browse, !accepted);
        // After cancelling, the line is back to what was posted, with no quantity, so it reads
        // 0.0.
        QCOMPARE(l.number(u"领取数量"_s), accepted ? 2.0 : 0.0);
    }

    void stockTakingBookQuantityIsNotTyped() {
        Lines l(u"盘点单"_s);
        const Platform::Field* book = l.data.FieldByName(u"帐面数量"_s);
        QVERIFY(book->Visible);
        QVERIFY(book->ReadOnly);
        // The stock-taking bill shows the book quantity read-only and labels the typed quantity
        // 实际数量.
        QCOMPARE(l.data.FieldByName(u"领取数量"_s)->DisplayLabel, u"实际数量"_s);
        QVERIFY(!l.data.FieldByName(u"赠品"_s)->Visible);
    }

    void priceAdjustmentShowsThePrices() {
        Lines l(u"调价单"_s);
        for (const char* hidden : {"领取数量", "金额", "赠品", "追踪"})
            QVERIFY2(!l.data.FieldByName(QString::fromUtf8(hidden))->Visible, hidden);
        QStringList labels;
        for (const char* shown : {"开单价", "开单金额", "零售价", "批发价", "库存数量", "优惠金额", "单价"}) {
            const Platform::Field* field = l.data.FieldByName(QString::fromUtf8(shown));
            QVERIFY2(field->Visible, shown);
            labels << field->Label();
        }
        // The price-adjustment bill shows the price fields under the price labels, in this order.
        QCOMPARE(labels, (QStringList{u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s, u"会员价"_s, u"进价"_s,
                                      u"零售价"_s}));
        QCOMPARE(l.data.FieldByName(u"领取数量"_s)->DisplayLabel, u"报损数量"_s);
    }

    void totals_data() {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("quantityText");
        QTest::addColumn<QString>("discountText");
        QTest::addColumn<QString>("amountText");
        QTest::newRow("blank discount")
            << QList<double>{10.5, 0.25} << u"  "_s << u"2.00"_s << u"0.00"_s << u"10.75"_s;
        QTest::newRow("less discount")
            << QList<double>{10.5, 0.25} << u"1.5"_s << u"2.00"_s << u"1.50"_s << u"9.25"_s;
        QTest::newRow("cents add exactly")
            << QList<double>{0.1, 0.2} << u"0"_s << u"2.00"_s << u"0.00"_s << u"0.30"_s;
        QTest::newRow("a half cent rounds up")
            << QList<double>{1.005} << u""_s << u"1.00"_s << u"0.00"_s << u"1.01"_s;
    }
    void totals() {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, discount);
        Lines l;
        // Cancelling drops the line the constructor appended, so only the appended rows are
        // summed.
        l.data.Cancel();
        for (double amount : amounts) {
            l.data.Append();
            l.set(u"领取数量"_s, 1);
            l.set(u"金额"_s, amount);
            l.data.Post();
        }
        l.data.First();
        const std::optional<BillTotalsText> text = BillTotals(SumBillLines(l.data), discount);
        QVERIFY(text);
        QTEST(text->quantity, "quantityText");
        QTEST(text->discount, "discountText");
        QTEST(text->amount, "amountText");
        // Summing leaves the current record where First put it.
        QCOMPARE(l.data.RecNo(), 1);
    }

    // The footer adds the amounts the lines show, each to the cent, whether worked out or typed.
    void totalsAddTheLinesAsShown_data() {
        QTest::addColumn<QList<QList<double>>>("lines"); // quantity, price; or an amount typed alone
        QTest::addColumn<QString>("amountText");
        // Each line is rounded to the cent before adding, 1.00 + 7.81 = 8.81, whereas the
        // unrounded 0.999 + 7.805 would give 8.80.
        QTest::newRow("1.00 + 7.81") << QList<QList<double>>{{3, 0.333}, {7, 1.115}} << u"8.81"_s;
        QTest::newRow("three thirds")
            << QList<QList<double>>{{1, 0.333}, {1, 0.333}, {1, 0.333}} << u"0.99"_s;
        // A typed 1.006 shows as 1.01, and twice that is 2.02; the unrounded 2.012 would give
        // 2.01.
        QTest::newRow("typed amounts count as shown") << QList<QList<double>>{{1.006}, {1.006}} << u"2.02"_s;
    }
    void totalsAddTheLinesAsShown() {
        QFETCH(QList<QList<double>>, lines);
        Lines l;
        l.data.Cancel();
        for (const QList<double>& line : lines) {
            l.data.Append();
            // The quantity is set to 1 so that an amount typed alone stands; lines with a price
            // overwrite it below.
            l.set(u"领取数量"_s, 1);
            if (line.size() == 1) {
                l.set(u"金额"_s, line[0]);
            } else {
                l.set(u"领取数量"_s, line[0]);
                l.set(u"单价"_s, line[1]);
            }
            l.data.Post();
        }
        const std::optional<BillTotalsText> text = BillTotals(SumBillLines(l.data), u"0"_s);
        QVERIFY(text);
        QTEST(text->amount, "amountText");
    }

    void totalsRefuseADiscountThatIsNoNumber() {
        // A discount text that is not a number gives no totals at all.
        QVERIFY(!BillTotals({1, 2}, u"1.2.3"_s));
        QVERIFY(!BillTotals({1, 2}, u"-"_s));
    }

    // A discount may take the bill to 0.00, never below: the refusal names the discount, and the footer
    // keeps what it showed.
    void discountRefusedAboveTheAmount_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("above") << 4.67 << u"10"_s << u"优惠金额不能大于单据金额!"_s;
        // 4.68 exceeds 4.67 by a cent, and that is enough to refuse it.
        QTest::newRow("a cent above") << 4.67 << u"4.68"_s << u"优惠金额不能大于单据金额!"_s;
        QTest::newRow("the whole amount") << 4.67 << u"4.67"_s << QString();
        // 4.671 is 4.67 to the cent, so it is not above the amount.
        QTest::newRow("within the cent shown") << 4.67 << u"4.671"_s << QString();
        QTest::newRow("blank") << 4.67 << u""_s << QString();
        // On an empty bill any positive discount is above the amount.
        QTest::newRow("any discount on an empty bill") << 0.0 << u"0.01"_s << u"优惠金额不能大于单据金额!"_s;
        QTest::newRow("no number") << 4.67 << u"1.2.3"_s << u"优惠金额输入不正确，请重输。"_s;
        // A bill below zero takes a discount of 0 but refuses any discount above it.
        QTest::newRow("no discount on a bill below zero") << -17.5 << u"0"_s << QString();
        QTest::newRow("a discount on a bill below zero") << -17.5 << u"1"_s << u"优惠金额不能大于单据金额!"_s;
    }
    void discountRefusedAboveTheAmount() {
        QFETCH(double, amount);
        QFETCH(QString, discount);
        QFETCH(QString, refusal);
        const LineSums sums{1, amount};
        QCOMPARE(DiscountRefusal(sums, discount).value_or(QString()), refusal);
        // Totals come out exactly when the discount is not refused.
        QCOMPARE(BillTotals(sums, discount).has_value(), refusal.isEmpty());
    }

    // What 实收金额 shows after each recomputation: a step is "total old>new", "typed", "held" or "free".
    void paidAmountFollowsTheTotalUntilTyped_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("shown"); // after each total: the text written, "-" for none
        // Until the clerk types, each recomputation writes the new total, even an unchanged one.
        QTest::newRow("never typed: every total, also an unchanged one")
            << QStringList{u"total 0.00>53.00"_s, u"total 53.00>53.00"_s, u"total 53.00>63.60"_s}
            << QStringList{u"53.00"_s, u"53.00"_s, u"63.60"_s};
        // A typed amount survives the unchanged 53.00 (nothing written). The move to 63.60
        // overwrites it and ends the typed state, so the next unchanged total is written again.
        QTest::newRow("typed: stands while the total stays, gives way to a new one")
            << QStringList{u"total 0.00>53.00"_s, u"typed"_s, u"total 53.00>53.00"_s, u"total 53.00>63.60"_s,
                           u"total 63.60>63.60"_s}
            << QStringList{u"53.00"_s, u"-"_s, u"63.60"_s, u"63.60"_s};
        // While held, a typed amount is never overwritten.
        QTest::newRow("held by a click: a typed amount stands whatever the total")
            << QStringList{u"typed"_s, u"held"_s, u"total 53.00>63.60"_s} << QStringList{u"-"_s};
        QTest::newRow("held by a click: an untyped amount follows the total")
            << QStringList{u"held"_s, u"total 53.00>63.60"_s} << QStringList{u"63.60"_s};
        // The total that moved while held is proposed at the next recomputation, unchanged as it may be (the
        // save's, which then shows it to the clerk).
        QTest::newRow("held, then recomputed")
            << QStringList{u"typed"_s, u"held"_s, u"total 53.00>63.60"_s, u"free"_s, u"total 63.60>63.60"_s}
            << QStringList{u"-"_s, u"63.60"_s};
        // Typing after the hold ends cancels the total that was waiting to be proposed.
        QTest::newRow("held, typed again before the next recomputation")
            << QStringList{u"typed"_s, u"held"_s,  u"total 53.00>63.60"_s,
                           u"free"_s,  u"typed"_s, u"total 63.60>63.60"_s}
            << QStringList{u"-"_s, u"-"_s};
    }
    void paidAmountFollowsTheTotalUntilTyped() {
        QFETCH(QStringList, steps);
        PaidAmount paid;
        QStringList shown;
        for (const QString& step : steps) {
            if (step == u"typed"_s) {
                paid.Typed();
            } else if (step == u"held"_s || step == u"free"_s) {
                paid.held = step == u"held"_s;
            } else {
                // Splits "total 53.00>63.60" into the old total and the new one.
                const QStringList totals = step.section(u' ', 1).split(u'>');
                shown << paid.Recomputed(totals[0], totals[1]).value_or(u"-"_s);
            }
        }
        QTEST(shown, "shown");
        // Reset clears the typed state.
        paid.Reset();
        QVERIFY(!paid.IsTyped());
    }

    void paidAmountAsTheSaveReadsIt_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("amount"); // -1: refused
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("proposed"); // the text is the total the window proposed, not typed
        QTest::newRow("credit") << u"实收金额"_s << u"0"_s << 0.0 << QString() << false;
        // Blank text reads as 0 and is accepted.
        QTest::newRow("blank reads 0") << u"实收金额"_s << u"  "_s << 0.0 << QString() << false;
        QTest::newRow("part") << u"实付金额"_s << u" 60.5 "_s << 60.5 << QString() << false;
        // A paid amount above the total is accepted.
        QTest::newRow("more than the total") << u"实收金额"_s << u"100"_s << 100.0 << QString() << false;
        // The refusal messages are built from the label, so 实收 and 实付 bills get their own wording.
        QTest::newRow("negative") << u"实收金额"_s << u"-5"_s << -1.0 << u"实收金额不能为负数，请重输。"_s
                                  << false;
        QTest::newRow("a lone minus")
            << u"实付金额"_s << u"-"_s << -1.0 << u"实付金额输入不正确，请重输。"_s << false;
        QTest::newRow("two points") << u"实收金额"_s << u"1.2.3"_s << -1.0
                                    << u"实收金额输入不正确，请重输。"_s << false;
        QTest::newRow("minus inside")
            << u"实收金额"_s << u"1-2"_s << -1.0 << u"实收金额输入不正确，请重输。"_s << false;
        // Digits typed after a proposed total's cents make the text unreadable as an amount.
        QTest::newRow("typed behind the proposed total")
            << u"实付金额"_s << u"295.00100"_s << -1.0 << u"实付金额输入不正确，请重输。"_s << false;
        // A nonzero part of a cent is refused, while the zeros after the cents in 12.3000 are
        // accepted.
        QTest::newRow("a part of a cent")
            << u"实收金额"_s << u"0.005"_s << -1.0 << u"实收金额输入不正确，请重输。"_s << false;
        // A negative amount is accepted only when it is the total the window proposed.
        QTest::newRow("a negative total proposed: a return of less than nothing")
            << u"实付金额"_s << u"-12.00"_s << -12.0 << QString() << true;
        // Having been proposed does not excuse text that is not a number.
        QTest::newRow("no number is refused however it came")
            << u"实付金额"_s << u"1.2.3"_s << -1.0 << u"实付金额输入不正确，请重输。"_s << true;
        QTest::newRow("zeros after the cents") << u"实收金额"_s << u"12.3000"_s << 12.3 << QString() << false;
        QTest::newRow("a point without cents") << u"实付金额"_s << u"7."_s << 7.0 << QString() << false;
    }
    void paidAmountAsTheSaveReadsIt() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(double, amount);
        QFETCH(bool, proposed);
        const PaidAmountReading read = ReadPaidAmount(label, text, proposed);
        // -1 stands for a reading that gave no amount.
        QCOMPARE(read.amount.value_or(-1), amount);
        QTEST(read.refusal, "refusal");
    }

    void goodsSearchIsBoundAndLimited() {
        const Platform::BoundQuery byName = BillGoodsSearch(u"名称"_s, u" o'k "_s);
        QVERIFY(byName.sql.endsWith(u"limit 500"_s));
        QVERIFY(!byName.sql.contains(u"o'k"_s));
        // The text is trimmed, wrapped in % and bound twice, never spliced into the SQL, and the
        // result is limited to 500 rows.
        QCOMPARE(byName.values, (QVariantList{u"%o'k%"_s, u"%o'k%"_s}));
        // An unknown search field gives the same SQL as a search by 编号, whatever the text.
        QCOMPARE(BillGoodsSearch(u"没有的方式"_s, u"x"_s).sql, BillGoodsSearch(u"编号"_s, QString()).sql);
        QVERIFY(BillGoodsSearch(u"类别"_s, u"x"_s).sql.contains(u"'包'"_s));
    }

    void quantityBreakdown_data() {
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("remark");
        // 2 + 1.5 + 0 + 3 = 6.5. The remark lists only the nonzero parts, each with one decimal
        // and followed by the separator.
        QTest::newRow("2 1.5 0 3") << QList<double>{2, 1.5, 0, 3} << u"/"_s << u"6.5"_s << u"2.0/1.5/3.0/"_s;
        // The quantity is 0.3, with no binary drift from 0.1 + 0.2.
        QTest::newRow("0.1 0.2") << QList<double>{0.1, 0.2} << u"/"_s << u"0.3"_s << u"0.1/0.2/"_s;
        // When all the parts are zero, the quantity is 0 and there is no remark.
        QTest::newRow("all zero") << QList<double>{0, 0} << u"/"_s << u"0"_s << QString();
        // With no separator, the parts run together as 1.0 and 2.0.
        QTest::newRow("no separator") << QList<double>{1, 2} << QString() << u"3"_s << u"1.02.0"_s;
    }
    void quantityBreakdown() {
        QFETCH(QList<double>, parts);
        QFETCH(QString, separator);
        const QuantityBreakdown result = BreakDownQuantity(parts, separator);
        QTEST(result.quantity, "quantity");
        QTEST(result.parts, "remark");
    }
};

KV_TEST_CORE(TestBillLines)
#include "tst_billlines.moc"
