// The goods ranking TForm29 against a live server: one row per goods name of the range's stored lines,
// the amounts by bill type, the totals, the title-click sort and the printout; a bill's 优惠 taken off its
// lines.

#include "backoffice/inquiries/shanpaihang.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "tests/inquiries/inquiryfixture.h"
#include "tests/runner/windowtest.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;

// Exercises the goods ranking window through one InquiryFixture that is opened once and closed at
// the end, while cleanup closes every child window so each slot opens a fresh ranking.
// initTestCase seeds six lines dated today for two goods: sales, POS sale, POS return, purchase,
// purchase return and stocktake. The first slot reads the default range and checks the grid rows,
// the five status panels, the title sort, the printout and an empty range. The second slot adds
// two bills dated yesterday, so they stay out of the first slot's range, and checks how each
// bill's 优惠 is spread over its lines.
class TestGoodsRanking : public QObject {
    Q_OBJECT
    InquiryFixture fx;
    // Date part only; addLine appends the time when it stores a line.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    // Every line goes under bill B1 dated today at 10:00, with code 101 for 可乐 and 102 for any
    // other name; 金额 and 优惠金额 are left unset.
    void addLine(const QString& type, const QString& name, double quantity, double price, double discount,
                 double profit) {
        fx.sql(u"insert into shanchaxin (单据号, 日期, 单据类型, 名称, 编号, 数量, 单价, 折扣, 毛利) "
               "values ('B1', ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {today + u" 10:00:00"_s, type, name, name == u"可乐"_s ? u"101"_s : u"102"_s, quantity, price,
                discount, profit});
    }
    // Label texts in findChildren order, which the comparisons take as the panel order.
    static QStringList panels(TForm29* ranking) {
        QStringList texts;
        for (QLabel* label : ranking->StatusBar1->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    // Leaves the cursor at Eof, so callers call First again before they read a field.
    static QStringList names(ClientDataSet& rows) {
        QStringList found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(u"商品名称"_s)->AsString();
        return found;
    }

private slots:
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.open(u"goodsranking"_s));
        // These lines give 可乐 a 销售金额 of 19.50, that is 2×5 plus 1×10 at 折扣 95 (10 + 9.50), and a
        // 销退金额 of 1×5.
        addLine(u"销售单"_s, u"可乐"_s, 2, 5, 0, 3);
        addLine(u"Pos销售"_s, u"可乐"_s, 1, 10, 95, 1);
        addLine(u"Pos退货"_s, u"可乐"_s, 1, 5, 0, -1);
        // 雪碧's 30.00 purchase (10×3) and 6.00 purchase return (2×3) show only in the panels, and
        // the 毛利 total is 3 + 1 − 1 − 2 = 1.00, so the stocktake line's −2 is counted too.
        addLine(u"进货单"_s, u"雪碧"_s, 10, 3, 0, 0);
        addLine(u"进货退货单"_s, u"雪碧"_s, 2, 3, 0, 0);
        addLine(u"盘点单"_s, u"雪碧"_s, 100, 3, 0, -2);
    }
    void cleanupTestCase() { fx.close(); }
    void cleanup() { fx.closeChildren(); }

    void rankingOfTodaysLines() {
        // 38 is the menu entry; qobject_cast gives null if the window shown is not a TForm29.
        auto* ranking =
            qobject_cast<TForm29*>(ShowChildByCaption(*fx.form, 38, u"商品排行版"_s, u"TForm29"_s));
        QVERIFY(ranking);
        ClientDataSet& rows = *ranking->ClientDataSet2;
        QCOMPARE(names(rows), (QStringList{u"可乐"_s, u"雪碧"_s}));
        rows.First();
        QCOMPARE(rows.FieldByName(u"编码"_s)->AsString(), u"101"_s);
        QCOMPARE(rows.FieldByName(u"销售金额"_s)->DisplayText(), u"19.50"_s);
        QCOMPARE(rows.FieldByName(u"销退金额"_s)->DisplayText(), u"5.00"_s);
        QCOMPARE(rows.FieldByName(u"进货金额"_s)->DisplayText(), u"0.00"_s);
        QCOMPARE(panels(ranking), (QStringList{u"销售金额：19.50"_s, u"销退金额：5.00"_s,
                                               u"进货金额：30.00"_s, u"进退金额：6.00"_s, u"毛利：1.00"_s}));
        // Sorted by a title: ascending, then descending.
        ranking->DBGrid1TitleClick(5, u"进货金额"_s);
        // With 可乐 at 0.00 and 雪碧 at 30.00 for 进货金额, the first click sorts ascending and leaves the
        // order unchanged, and a second click on the same title reverses it.
        QCOMPARE(names(rows), (QStringList{u"可乐"_s, u"雪碧"_s}));
        ranking->DBGrid1TitleClick(5, u"进货金额"_s);
        QCOMPARE(names(rows), (QStringList{u"雪碧"_s, u"可乐"_s}));
        // Prepare must succeed before the report can be exported.
        QVERIFY(ranking->Printout().Prepare());
        QVERIFY(ranking->Printout().Report().ExportToPdf(u"/tmp/inq_ranking.pdf"_s));
        ranking->grab().save(u"/tmp/inq_ranking.png"_s);
        // A range without lines: an empty ranking and zero totals; the build drops the sort.
        ranking->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
        ranking->DateTimePicker2->setDate(QDate::currentDate().addDays(1));
        ranking->SpeedButton2->click();
        QVERIFY(rows.IsEmpty());
        QCOMPARE(panels(ranking).last(), u"毛利：0.00"_s);
    }

    // A sale of 100.00 less 10.00 优惠 and a return of 30.00 less 3.00, stored as the save stores them (the
    // 优惠 on each bill's last row), are counted as the money that changed hands.
    void rankingTakesOffTheBillsDiscount() {
        // Yesterday at 09:00, outside the range the first slot reads.
        const QString day = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s) + u" 09:00:00"_s;
        // 折扣 is fixed at 100 and 金额 is given directly, so only 优惠金额 changes the amounts.
        const QString insert =
            u"insert into shanchaxin (单据号, 日期, 单据类型, 名称, 编号, 数量, 单价, 折扣, "
            "金额, 毛利, 优惠金额) values (?, ?, ?, ?, ?, ?, ?, 100, ?, ?, ?)"_s;
        // A null 优惠金额 on the bill's first row; XS1 totals 60 + 40 = 100 with 10 off on its last
        // row.
        fx.sql(insert, {u"XS1"_s, day, u"销售单"_s, u"芬达"_s, u"103"_s, 2, 30, 60, 20, QVariant()});
        fx.sql(insert, {u"XS1"_s, day, u"销售单"_s, u"橙汁"_s, u"104"_s, 4, 10, 40, 10, 10});
        fx.sql(insert, {u"XT1"_s, day, u"销售退货单"_s, u"芬达"_s, u"103"_s, 1, 30, 30, -10, 3});
        auto* ranking =
            qobject_cast<TForm29*>(ShowChildByCaption(*fx.form, 38, u"商品排行版"_s, u"TForm29"_s));
        QVERIFY(ranking);
        ranking->DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
        ranking->DateTimePicker2->setDate(QDate::currentDate().addDays(-1));
        ranking->SpeedButton2->click();
        ClientDataSet& rows = *ranking->ClientDataSet2;
        QCOMPARE(names(rows), (QStringList{u"芬达"_s, u"橙汁"_s}));
        rows.First();
        // The expected amounts spread 10 over 60 and 40 by their share: 芬达 60 − 6 = 54 and 橙汁 40 −
        // 4 = 36, which gives the 90.00 panel, while the return is 30 − 3 = 27.
        QCOMPARE(rows.FieldByName(u"销售金额"_s)->DisplayText(), u"54.00"_s);
        QCOMPARE(rows.FieldByName(u"销退金额"_s)->DisplayText(), u"27.00"_s);
        // 芬达's 毛利 is 20 − 6 on the sale plus −10 + 3 on the return, which is 7, and 橙汁's 10 − 4 =
        // 6 makes the 13.00 total.
        QCOMPARE(rows.FieldByName(u"毛利"_s)->DisplayText(), u"7.00"_s);
        QCOMPARE(panels(ranking), (QStringList{u"销售金额：90.00"_s, u"销退金额：27.00"_s,
                                               u"进货金额：0.00"_s, u"进退金额：0.00"_s, u"毛利：13.00"_s}));
        // The files go next to the test executable.
        const QDir build(QCoreApplication::applicationDirPath());
        QVERIFY(ranking->Printout().Prepare());
        QVERIFY(ranking->Printout().Report().ExportToPdf(build.filePath(u"ranking-discount.pdf"_s)));
        // The whole top-level window is grabbed, and unlike the /tmp image in the first slot, the
        // save is checked.
        QVERIFY(ranking->window()->grab().save(build.filePath(u"ranking-discount.png"_s)));
    }
};

KV_WINDOW_TEST(TestGoodsRanking)
#include "tst_goodsranking.moc"
