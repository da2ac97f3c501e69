// The rules of the stock lists and the summaries without a server: the packing note, a stock row's value
// and the totals, which rows are tinted, and the parameters each summary call sends.

#include "backoffice/inquiries/core/goodssummary.h"
#include "backoffice/inquiries/core/packingnote.h"
#include "backoffice/inquiries/core/periodsummary.h"
#include "backoffice/inquiries/core/stockfields.h"
#include "backoffice/inquiries/core/stockfigures.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;

namespace {

// Reads a parameter's current value by name, to check what each Set call left on the dataset.
QVariant paramValue(ClientDataSet& call, const QString& name) {
    return call.ParamByName(name).value;
}

} // namespace

class SummaryRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The note splits the rounded quantity into whole packs and a rest: 41 / 12 gives 3 boxes and
    // 5, and 41.6 rounds to 42, giving 3 and 6. Negative quantities truncate toward zero and the
    // rest keeps the sign, so −29 gives −2 boxes and −5. A pack size of 0 or less gives no note.
    void packingNote_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("perPack");
        QTest::addColumn<QString>("note");
        QTest::newRow("three boxes and five") << 41.0 << 12.0 << u"1箱=12瓶,共3箱5瓶"_s;
        QTest::newRow("whole boxes") << 36.0 << 12.0 << u"1箱=12瓶,共3箱0瓶"_s;
        QTest::newRow("less than a box") << 5.0 << 12.0 << u"1箱=12瓶,共0箱5瓶"_s;
        QTest::newRow("negative keeps a negative rest") << -5.0 << 12.0 << u"1箱=12瓶,共0箱-5瓶"_s;
        QTest::newRow("negative boxes") << -29.0 << 12.0 << u"1箱=12瓶,共-2箱-5瓶"_s;
        QTest::newRow("fraction rounded") << 41.6 << 12.0 << u"1箱=12瓶,共3箱6瓶"_s;
        QTest::newRow("no pack size") << 41.0 << 0.0 << QString();
        QTest::newRow("negative pack size") << 41.0 << -12.0 << QString();
    }
    void packingNote() {
        QFETCH(double, quantity);
        QFETCH(double, perPack);
        QTEST(PackingNote({quantity, perPack, u"瓶"_s, u"箱"_s}), "note");
    }

    // Two stock rows: their values, notes and the status bar's totals.
    void stockRowsAndTotals() {
        ClientDataSet rows;
        Platform::DeclareFields(rows, stockStatusFields());
        // StockCalcFields fills the calculated fields on each post, so it is set before the
        // dataset is created.
        rows.OnCalcFields = StockCalcFields;
        rows.CreateDataSet();
        const struct {
            const char16_t* name;
            double quantity, price;
            QVariant perPack;
            const char16_t *unit, *packUnit;
        } stock[] = {{u"可乐", 41, 2.5, 12.0, u"瓶", u"箱"}, {u"散糖", 3.5, 1.1, QVariant(), u"斤", u""}};
        for (const auto& s : stock) {
            rows.Append();
            rows.FieldByName(u"名称"_s)->SetValue(QString::fromUtf16(s.name));
            rows.FieldByName(u"库存数量"_s)->SetValue(s.quantity);
            rows.FieldByName(u"进货均价"_s)->SetValue(s.price);
            rows.FieldByName(u"辅助数量"_s)->SetValue(s.perPack);
            rows.FieldByName(u"单位"_s)->SetValue(QString::fromUtf16(s.unit));
            rows.FieldByName(u"辅助单位"_s)->SetValue(QString::fromUtf16(s.packUnit));
            rows.Post();
        }
        // The cursor is moved off the first row to show that stockTotals leaves it on the first
        // row afterwards.
        rows.SetRecNo(2);
        const StockTotals totals = stockTotals(rows);
        QCOMPARE(rows.RecNo(), 1);
        QCOMPARE(rows.FieldByName(u"数量备注"_s)->AsString(), u"1箱=12瓶,共3箱5瓶"_s);
        QCOMPARE(rows.FieldByName(u"库存金额"_s)->DisplayText(), u"102.50"_s);
        rows.Next();
        QCOMPARE(rows.FieldByName(u"数量备注"_s)->AsString(), QString());
        QCOMPARE(rows.FieldByName(u"库存金额"_s)->DisplayText(), u"3.85"_s);
        // The quantity total 41 + 3.5 = 44.5 shows as 45, and the value total is 102.50 + 3.85 =
        // 106.35.
        QCOMPARE(stockTotalsPanels(totals), (QStringList{u"库存数量：45"_s, u"库存金额：106.35"_s}));
    }

    // A grown shop's stock: each row's value to the cent, and totals that are the sum of what the rows show.
    void stockTotalsToTheCent_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("rowValue");
        QTest::addColumn<QStringList>("panels");
        // Each row's value is rounded to the cent and the total sums those rounded values: 3 ×
        // 3358.62 = 10075.86, which over 10000 rows gives 100758600.00. Likewise 2 × 16.79 = 33.58
        // over 30000 rows gives 1007400.00.
        QTest::newRow("ten thousand goods") << 10000 << 3.0 << 3358.62 << u"10075.86"_s
                                            << QStringList{u"库存数量：30000"_s, u"库存金额：100758600.00"_s};
        QTest::newRow("thirty thousand rows") << 30000 << 2.0 << 16.79 << u"33.58"_s
                                              << QStringList{u"库存数量：60000"_s, u"库存金额：1007400.00"_s};
        QTest::newRow("one large row") << 1 << 1234567.0 << 81.61 << u"100753012.87"_s
                                       << QStringList{u"库存数量：1234567"_s, u"库存金额：100753012.87"_s};
        // 0.5 × 0.01 = 0.005 shows as 0.01, and three such rows total 0.03, the sum of what the
        // rows show rather than 0.015. The quantity total 1.5 shows as 2.
        QTest::newRow("a value of half a cent")
            << 3 << 0.5 << 0.01 << u"0.01"_s << QStringList{u"库存数量：2"_s, u"库存金额：0.03"_s};
    }
    void stockTotalsToTheCent() {
        QFETCH(int, count);
        QFETCH(double, quantity);
        QFETCH(double, price);
        ClientDataSet rows;
        Platform::DeclareFields(rows, stockStatusFields());
        rows.OnCalcFields = StockCalcFields;
        rows.CreateDataSet();
        for (int i = 0; i < count; ++i) {
            rows.Append();
            rows.FieldByName(u"库存数量"_s)->SetValue(quantity);
            rows.FieldByName(u"进货均价"_s)->SetValue(price);
            rows.Post();
        }
        const StockTotals totals = stockTotals(rows);
        // All rows are alike, so whichever row the cursor is on shows the expected value.
        QTEST(rows.FieldByName(u"库存金额"_s)->DisplayText(), "rowValue");
        QTEST(stockTotalsPanels(totals), "panels");
    }

    // The note holds 20 bytes: longer ones are cut, never inside a character.
    void longNoteCut() {
        ClientDataSet rows;
        Platform::DeclareFields(rows, stockStatusFields());
        rows.OnCalcFields = StockCalcFields;
        rows.CreateDataSet();
        rows.Append();
        rows.FieldByName(u"库存数量"_s)->SetValue(41);
        rows.FieldByName(u"辅助数量"_s)->SetValue(12);
        rows.FieldByName(u"单位"_s)->SetValue(u"小瓶子"_s);
        rows.FieldByName(u"辅助单位"_s)->SetValue(u"大箱子"_s);
        rows.Post();
        // The kept text adds up to 20 when each Chinese character counts two bytes and every other
        // character one: 1 + 6 + 1 + 2 + 6 + 1 + 2 + 1.
        QCOMPARE(rows.FieldByName(u"数量备注"_s)->AsString(), u"1大箱子=12小瓶子,共3"_s);
    }

    // The cases behave as if a null limit and a null stock were both 0, tinting a row whose stock
    // is at or under its limit. So against a null limit, 0 and −1 are tinted and 5 is not, and 3
    // against 3 is tinted while 3.5 is not.
    void tints_data() {
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QVariant>("lower");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("nothing in stock, no limit") << QVariant(0.0) << QVariant() << true;
        QTest::newRow("stock above a null limit") << QVariant(5.0) << QVariant() << false;
        QTest::newRow("no stock figure, no limit") << QVariant() << QVariant() << true;
        QTest::newRow("at the limit") << QVariant(3.0) << QVariant(3.0) << true;
        QTest::newRow("just above") << QVariant(3.5) << QVariant(3.0) << false;
        QTest::newRow("below a null limit") << QVariant(-1.0) << QVariant() << true;
    }
    void tints() {
        QFETCH(QVariant, quantity);
        QFETCH(QVariant, lower);
        QTEST(lowStockTinted(quantity, lower), "tinted");
    }

    // A row with a path text is tinted; an empty text or a null is not.
    void subPathTint() {
        QVERIFY(stockRowTinted(u"食品\\饮料\\"_s));
        QVERIFY(!stockRowTinted(QString()));
        QVERIFY(!stockRowTinted(QVariant()));
    }

    // Each mode sends its word; a mode without one never gives @liexin a value.
    void periodSummaryParams_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QVariant>("word");
        const QVariant none;
        QTest::newRow("80") << 80 << u"日销售汇总"_s << Rules::Providers::kDaySummary << none;
        QTest::newRow("81") << 81 << u"月销售汇总"_s << Rules::Providers::kMonthSummary << none;
        QTest::newRow("82") << 82 << u"日进货汇总"_s << Rules::Providers::kDaySummary << QVariant(u"rijin"_s);
        QTest::newRow("83") << 83 << u"月进货汇总"_s << Rules::Providers::kMonthSummary
                            << QVariant(u"monjin"_s);
        QTest::newRow("87") << 87 << u"供应商进货汇总"_s << Rules::Providers::kCustomerSummary
                            << QVariant(u"gonhui"_s);
        QTest::newRow("88") << 88 << u"业务员销售汇总"_s << Rules::Providers::kSalesmanSummary << none;
        QTest::newRow("89") << 89 << u"业务员进货汇总"_s << Rules::Providers::kSalesmanSummary
                            << QVariant(u"yehui"_s);
        QTest::newRow("92") << 92 << u"品牌汇总"_s << Rules::Providers::kCategorySummary
                            << QVariant(u"pinhui"_s);
        QTest::newRow("93") << 93 << u"类别汇总"_s << Rules::Providers::kCategorySummary
                            << QVariant(u"liehui"_s);
        QTest::newRow("94") << 94 << u"商品销售数量汇总"_s << Rules::Providers::kDaySummary
                            << QVariant(u"shanpinhui"_s);
        // An unknown code falls back to the 日销售汇总 mode's caption and provider, and sends no word.
        QTest::newRow("unknown code") << 7 << u"日销售汇总"_s << Rules::Providers::kDaySummary << none;
    }
    void periodSummaryParams() {
        QFETCH(int, code);
        QFETCH(QVariant, word);
        const PeriodSummaryMode& mode = periodSummaryMode(code);
        QTEST(mode.caption, "caption");
        ClientDataSet call;
        DeclareProcedureParams(call, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
        // Setting the parameters twice shows that a repeated call gives the same values. The range
        // is not reordered: 03-01 becomes the start of its day and 02-28 the last second of its
        // day, even though it is earlier.
        for (int i = 0; i < 2; ++i)
            SetPeriodSummaryParams(call, mode, QDate(2024, 3, 1), QDate(2024, 2, 28));
        QTEST(call.ProviderName, "provider");
        QCOMPARE(paramValue(call, u"@ri1"_s), QVariant(u"2024-03-01 00:00:00"_s));
        QCOMPARE(paramValue(call, u"@ri2"_s), QVariant(u"2024-02-28 23:59:59"_s));
        QCOMPARE(paramValue(call, u"@liexin"_s), word);
        // @RETURN_VALUE holds 0 once the call is set up.
        QCOMPARE(paramValue(call, u"@RETURN_VALUE"_s), QVariant(0));
    }

    // What each call of the goods summaries sends, after a first call with a name and a goods text and
    // a second one with both boxes empty.
    void goodsSummaryParams_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("summary");
        QTest::addColumn<QVariant>("yewu");
        QTest::addColumn<QVariant>("pinmin");
        QTest::addColumn<QVariant>("liexin");
        // An empty salesman box goes as 19 blanks and an empty goods box as 40, except in the
        // customer summary, which sends 46. Mode 107's lines send 21 blanks after the row's name
        // (empty here), and its summary sends no names at all.
        const QString blanks19(19, u' ');
        const QString blanks40(40, u' ');
        QTest::newRow("salesman lines")
            << 106 << false << QVariant(blanks19) << QVariant(blanks40) << QVariant(u"minxiyewu"_s);
        // The salesman summary's word comes from the first call, the one with a name; the second,
        // empty call leaves it in place.
        QTest::newRow("salesman summary keeps its word")
            << 106 << true << QVariant(blanks19) << QVariant(blanks40) << QVariant(u"yewu"_s);
        QTest::newRow("customer lines")
            << 105 << false << QVariant(blanks19) << QVariant(blanks40) << QVariant(u"minxikehu"_s);
        QTest::newRow("customer summary: 46 blanks")
            << 105 << true << QVariant(blanks19) << QVariant(QString(46, u' ')) << QVariant(u"kehu"_s);
        QTest::newRow("customers' lines: the row's name and 21 blanks")
            << 107 << false << QVariant(QString(21, u' ')) << QVariant(blanks40)
            << QVariant(u"minxikehuhuizh"_s);
        QTest::newRow("customers' summary carries no names")
            << 107 << true << QVariant() << QVariant() << QVariant(u"kehuhuizh"_s);
    }
    void goodsSummaryParams() {
        QFETCH(int, code);
        QFETCH(bool, summary);
        const GoodsSummaryMode& mode = goodsSummaryMode(code);
        ClientDataSet call;
        DeclareGoodsSummaryParams(call);
        // Both setters share one signature, so one pointer serves the detail and the summary rows.
        const auto set = summary ? SetGoodsSummaryParams : SetGoodsDetailParams;
        set(call, mode, {QDate(2024, 3, 1), QDate(2024, 3, 2), u"张三"_s, u"可乐"_s});
        set(call, mode, {QDate(2024, 3, 1), QDate(2024, 3, 2), QString(), QString()});
        QTEST(paramValue(call, u"@yewu"_s), "yewu");
        QTEST(paramValue(call, u"@pinmin"_s), "pinmin");
        QTEST(paramValue(call, u"@liexin"_s), "liexin");
        // @riqi1 takes the start of the first day, and @danhao stays null in every row.
        QCOMPARE(paramValue(call, u"@riqi1"_s), QVariant(u"2024-03-01 00:00:00"_s));
        QCOMPARE(paramValue(call, u"@danhao"_s), QVariant());
    }

    void goodsSummaryFirstCallWithoutName() {
        ClientDataSet call;
        DeclareGoodsSummaryParams(call);
        // With no name on its only call, the salesman summary leaves @liexin null but still pads
        // @yewu to 19 blanks.
        SetGoodsSummaryParams(call, goodsSummaryMode(106), {QDate(2024, 3, 1), QDate(2024, 3, 1), {}, {}});
        QCOMPARE(paramValue(call, u"@liexin"_s), QVariant());
        QCOMPARE(paramValue(call, u"@yewu"_s), QVariant(QString(19, u' ')));
    }

    // The totals call leaves range and names as the dataset's previous call left them.
    void goodsTotals() {
        ClientDataSet call;
        DeclareGoodsSummaryParams(call);
        // On a fresh dataset the totals call sets only @liexin, so the range and names stay null.
        SetGoodsTotalsParams(call);
        QCOMPARE(paramValue(call, u"@liexin"_s), QVariant(u"heji"_s));
        QCOMPARE(paramValue(call, u"@riqi1"_s), QVariant());
        QCOMPARE(paramValue(call, u"@yewu"_s), QVariant());

        ClientDataSet totals;
        // goodsTotalsPanels reads the four columns by position into 实计数量, 实计金额, 赠品数量 and 毛利, and
        // the null fourth one shows as 0.00.
        totals.LoadPacket({{{u"Column1"_s, Platform::FieldType::Float},
                            {u"Column2"_s, Platform::FieldType::Float},
                            {u"Column3"_s, Platform::FieldType::Float},
                            {u"Column4"_s, Platform::FieldType::Float}},
                           {{41.0, 102.5, 2.0, QVariant()}}});
        QCOMPARE(goodsTotalsPanels(totals), (QStringList{u"实计数量：41.00"_s, u"实计金额：102.50"_s,
                                                         u"赠品数量：2.00"_s, u"毛利：0.00"_s}));
    }

    // The goods summaries' figures of a year: amounts beyond what single precision holds to the cent.
    void goodsFiguresToTheCent_data() {
        QTest::addColumn<double>("sold");
        QTest::addColumn<double>("returned");
        QTest::addColumn<QString>("net");
        // 实计 is sold less returned: 2345678.91 − 1234.56 = 2344444.35, and 361.1 − 0.3 = 360.80.
        QTest::newRow("a year's sales") << 1645062.8 << 0.0 << u"1645062.80"_s;
        QTest::newRow("less returns") << 2345678.91 << 1234.56 << u"2344444.35"_s;
        QTest::newRow("small amounts") << 361.1 << 0.3 << u"360.80"_s;
    }
    void goodsFiguresToTheCent() {
        QFETCH(double, sold);
        QFETCH(double, returned);
        QFETCH(QString, net);
        ClientDataSet rows;
        Platform::DeclareFields(rows, goodsSummaryFields());
        rows.OnCalcFields = GoodsSummaryCalcFields;
        rows.CreateDataSet();
        rows.Append();
        for (const char* field : {"销售数量", "销售金额"})
            rows.FieldByName(QString::fromUtf8(field))->SetValue(sold);
        for (const char* field : {"退货数量", "退货金额"})
            rows.FieldByName(QString::fromUtf8(field))->SetValue(returned);
        rows.Post();
        QCOMPARE(rows.FieldByName(u"实计数量"_s)->DisplayText(), net);
        QCOMPARE(rows.FieldByName(u"实计金额"_s)->DisplayText(), net);

        // The same differences, fed to the totals panels, must show the same texts as the row's
        // fields.
        ClientDataSet totals;
        totals.LoadPacket({{{u"Column1"_s, Platform::FieldType::Float},
                            {u"Column2"_s, Platform::FieldType::Float},
                            {u"Column3"_s, Platform::FieldType::Float},
                            {u"Column4"_s, Platform::FieldType::Float}},
                           {{sold - returned, sold - returned, returned, sold}}});
        QCOMPARE(goodsTotalsPanels(totals),
                 (QStringList{u"实计数量："_s + net, u"实计金额："_s + net,
                              u"赠品数量："_s + Platform::formatFloat(u"0.00"_s, returned),
                              u"毛利："_s + Platform::formatFloat(u"0.00"_s, sold)}));
    }

    void goodsSummaryRow() {
        ClientDataSet rows;
        Platform::DeclareFields(rows, goodsSummaryFields());
        rows.OnCalcFields = GoodsSummaryCalcFields;
        rows.CreateDataSet();
        rows.Append();
        rows.FieldByName(u"单位"_s)->SetValue(u"个"_s);
        rows.FieldByName(u"辅助单位"_s)->SetValue(u"箱"_s);
        rows.FieldByName(u"辅助数量"_s)->SetValue(12);
        rows.FieldByName(u"销售数量"_s)->SetValue(45);
        rows.FieldByName(u"退货数量"_s)->SetValue(4);
        rows.FieldByName(u"销售金额"_s)->SetValue(90.5);
        rows.FieldByName(u"退货金额"_s)->SetValue(8);
        rows.Post();
        // 实计数量 is 45 − 4 = 41 and 实计金额 is 90.5 − 8 = 82.50. The note is built from the net 41,
        // giving 3 boxes and 5, not from the 45 sold.
        QCOMPARE(rows.FieldByName(u"实计数量"_s)->AsFloat(), 41.0);
        QCOMPARE(rows.FieldByName(u"实计金额"_s)->DisplayText(), u"82.50"_s);
        QCOMPARE(rows.FieldByName(u"数量备注"_s)->AsString(), u"1箱=12个,共3箱5个"_s);
        // Editing the pack size to 0 and posting again recalculates the row, and the note comes
        // out empty.
        rows.Edit();
        rows.FieldByName(u"辅助数量"_s)->SetValue(0);
        rows.Post();
        QCOMPARE(rows.FieldByName(u"数量备注"_s)->AsString(), QString());
    }
};

KV_TEST_CORE(SummaryRulesTest)
#include "tst_summaryrules.moc"
