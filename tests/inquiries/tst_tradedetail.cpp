// The four trade detail lists against a live server: each lists today's lines of its own bill type,
// narrowed by the key it knows, with the line amounts calculated, goods that are not consumables tinted
// and the column settings of its own title.

#include "backoffice/bills/linwupin.h"
#include "backoffice/inquiries/chukuminxi.h"
#include "backoffice/inquiries/gonchaxing.h"
#include "backoffice/inquiries/guiminxi.h"
#include "backoffice/inquiries/tuiminxi.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "tests/inquiries/inquiryfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/gridtexts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;

class TestTradeDetail : public QObject {
    Q_OBJECT
    InquiryFixture fx;
    // Formatted like the date part of the stored 日期, so the seeded lines fall on the lists'
    // default day.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    // 编号 is 101 for 可乐 and 102 otherwise; 类别, 操作员 and songhuoren are fixed, and the default time
    // 09:30 can be moved to test the end of the day.
    void addLine(const QString& number, const QString& type, const QString& partner, const QString& name,
                 double quantity, double price, double discount, double factor, bool consumable,
                 const QString& time = u"09:30:00"_s) {
        fx.sql(
            u"insert into shanchaxin (单据号, 日期, 单据类型, 往来单位, 名称, 编号, 类别, 数量, 单价, 折扣, "
            "fujiashulian, 是否消耗品, 操作员, songhuoren) values (?, ?, ?, ?, ?, ?, '饮料', ?, ?, ?, ?, ?, "
            "'管理员', '老刘')"_s,
            {number, today + u" "_s + time, type, partner, name, name == u"可乐"_s ? u"101"_s : u"102"_s,
             quantity, price, discount, factor, consumable});
    }
    // Maps each window class to its menu code and caption; an unknown class gets code 0 and an
    // empty caption from QMap::value's default pair.
    TradeDetailWindow* open(const QString& windowClass) {
        static const QMap<QString, std::pair<int, QString>> menu{{u"TForm10"_s, {31, u"进货明细表"_s}},
                                                                 {u"TForm11"_s, {32, u"销售明细表"_s}},
                                                                 {u"TForm12"_s, {33, u"销售退货明细表"_s}},
                                                                 {u"TForm13"_s, {34, u"进货退货明细表"_s}}};
        const auto [code, caption] = menu.value(windowClass);
        return qobject_cast<TradeDetailWindow*>(ShowChildByCaption(*fx.form, code, caption, windowClass));
    }
    // Walks the dataset from First to Eof and leaves the cursor past the last row.
    static QStringList numbers(ClientDataSet& rows) {
        QStringList found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(u"单据号"_s)->AsString();
        return found;
    }

private slots:
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.open(u"tradedetail"_s));
        // Two purchases, two sales, one sales return and one purchase return; JH2, at 23:59:59
        // with discount 90, factor 2 and no consumable, tests the end of the day, the amount and
        // the tint.
        addLine(u"JH1"_s, u"进货单"_s, u"可口公司"_s, u"可乐"_s, 3, 10, 0, 0, true);
        addLine(u"JH2"_s, u"进货单"_s, u"百事公司"_s, u"雪碧"_s, 3, 10, 90, 2, false, u"23:59:59"_s);
        addLine(u"XS1"_s, u"销售单"_s, u"张三"_s, u"可乐"_s, 1, 5, 0, 0, true);
        addLine(u"XS2"_s, u"销售单"_s, u"李四"_s, u"雪碧"_s, 2, 5, 0, 0, false);
        addLine(u"XT1"_s, u"销售退货单"_s, u"张三"_s, u"可乐"_s, 1, 5, 0, 0, true);
        addLine(u"JT1"_s, u"进货退货单"_s, u"可口公司"_s, u"可乐"_s, 1, 10, 0, 0, false);
        // JH0 of yesterday at 23:59:59 must stay out of today's range; it fills only the columns
        // the range and type need.
        fx.sql(u"insert into shanchaxin (单据号, 日期, 单据类型, 名称) values ('JH0', ?, '进货单', '可乐')"_s,
               {QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s});
    }
    void cleanupTestCase() { fx.close(); }
    void cleanup() { fx.closeChildren(); }

    void listsTheLinesOfItsKey_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("bills");
        // Each row gives the window class, the key chosen in ComboBox1, the search text and the
        // bill numbers expected in order.
        QTest::newRow("purchases") << u"TForm10"_s << u"全部"_s << QString()
                                   << QStringList{u"JH1"_s, u"JH2"_s};
        QTest::newRow("sales") << u"TForm11"_s << u"全部"_s << QString() << QStringList{u"XS1"_s, u"XS2"_s};
        QTest::newRow("sales returns") << u"TForm12"_s << u"全部"_s << QString() << QStringList{u"XT1"_s};
        QTest::newRow("purchase returns") << u"TForm13"_s << u"全部"_s << QString() << QStringList{u"JT1"_s};
        QTest::newRow("supplier") << u"TForm10"_s << u"供应商"_s << u"百事公司"_s << QStringList{u"JH2"_s};
        // The sales window does not narrow by 供应商, so 张三 still lists both sales.
        QTest::newRow("supplier no key in sales")
            << u"TForm11"_s << u"供应商"_s << u"张三"_s << QStringList{u"XS1"_s, u"XS2"_s};
        QTest::newRow("customer") << u"TForm11"_s << u"客户名称"_s << u"李四"_s << QStringList{u"XS2"_s};
        QTest::newRow("name") << u"TForm10"_s << u"名称"_s << u"可乐"_s << QStringList{u"JH1"_s};
        // A lone space lists everything, while a quote inside a name matches nothing without
        // failing the query.
        QTest::newRow("blank text lists all")
            << u"TForm10"_s << u"名称"_s << u" "_s << QStringList{u"JH1"_s, u"JH2"_s};
        QTest::newRow("a quote finds nothing") << u"TForm10"_s << u"名称"_s << u"可'乐"_s << QStringList{};
        // The consumable keys ignore the text: 是消耗品 keeps XS1 and 非消耗品 keeps JH2.
        QTest::newRow("consumables") << u"TForm11"_s << u"是消耗品"_s << u"x"_s << QStringList{u"XS1"_s};
        QTest::newRow("not consumables") << u"TForm10"_s << u"非消耗品"_s << u"x"_s << QStringList{u"JH2"_s};
        QTest::newRow("bill number") << u"TForm13"_s << u"单据号"_s << u"JT1"_s << QStringList{u"JT1"_s};
    }
    void listsTheLinesOfItsKey() {
        QFETCH(QString, window);
        TradeDetailWindow* list = open(window);
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), list->Config().caption);
        QFETCH(QString, key);
        QFETCH(QString, text);
        list->ComboBox1->setEditText(key);
        list->Edit1->setText(text);
        // Return in Edit1 runs the query with the key and text set just before.
        QTest::keyClick(list->Edit1, Qt::Key_Return);
        QTEST(numbers(*list->ClientDataSet1), "bills");
    }

    // A bill number of today's form stands whole: cut at 14 ("20261216XS000...") one bill of the day looked
    // like the next.
    void showsWholeBillNumbers_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("type");
        QTest::newRow("purchases") << u"TForm10"_s << u"进货单"_s;
        QTest::newRow("sales") << u"TForm11"_s << u"销售单"_s;
        QTest::newRow("sales returns") << u"TForm12"_s << u"销售退货单"_s;
        QTest::newRow("purchase returns") << u"TForm13"_s << u"进货退货单"_s;
    }
    void showsWholeBillNumbers() {
        QFETCH(QString, window);
        QFETCH(QString, type);
        // yyyyMMdd followed by XS00018 is 15 characters, one more than the width the comment above
        // describes.
        const QString number = QDate::currentDate().toString(u"yyyyMMdd"_s) + u"XS00018"_s;
        addLine(number, type, u"张三"_s, u"可乐"_s, 1, 5, 0, 0, true);
        // The guard deletes the extra line whenever the function returns, also after a failing
        // QVERIFY, so later rows see only the seeded lines.
        const auto remove =
            qScopeGuard([&] { fx.sql(u"delete from shanchaxin where 单据号 = ?"_s, {number}); });
        TradeDetailWindow* list = open(window);
        QVERIFY(list);
        const Platform::DBGrid& grid = *list->DBGrid1;
        // The column is looked up by field name, so the check does not depend on column order.
        const int column = grid.columnOfField(u"单据号"_s);
        QVERIFY(column >= 0);
        const int row = numbers(*list->ClientDataSet1).indexOf(number);
        QVERIFY(row >= 0);
        QCOMPARE(grid.model()->index(row, column).data().toString(), number);
        // Both the cell's text and its fit within the column are checked.
        QVERIFY(TestSupport::cellShownWhole(grid, row, column));
    }

    void amountsTintsAndColumns() {
        TradeDetailWindow* list = open(u"TForm10"_s);
        ClientDataSet& rows = *list->ClientDataSet1;
        QCOMPARE(numbers(rows), (QStringList{u"JH1"_s, u"JH2"_s}));
        rows.First();
        // JH1 is 3 × 10 without discount, giving 30.00.
        QCOMPARE(rows.FieldByName(u"金额"_s)->DisplayText(), u"30.00"_s);
        rows.Next();
        // 3 packs (2 to the pack) at the pack's price of 10, 90 %: what the bill stored, not twice it.
        QCOMPARE(rows.FieldByName(u"金额"_s)->DisplayText(), u"27.00"_s);
        // A row counts as tinted when its first cell has any background value at all.
        const auto tinted = [&](int row) {
            return list->DBGrid1->model()
                ->data(list->DBGrid1->model()->index(row, 0), Qt::BackgroundRole)
                .isValid();
        };
        QVERIFY(!tinted(0)); // a consumable
        QVERIFY(tinted(1));
        QVERIFY(rows.FieldByName(u"songhuoren"_s)->Visible);
        // Switching off 送货人 for 进货明细表 hides songhuoren once Button2Click rereads the settings; the
        // setting is restored before the check, since the field keeps what it read at the click,
        // and the other tests get the default back.
        fx.sql(u"update xianshi set 显示 = ? where 表名 = '进货明细表' and 字段名 = '送货人'"_s, {false});
        list->Button2Click();
        fx.sql(u"update xianshi set 显示 = ? where 表名 = '进货明细表' and 字段名 = '送货人'"_s, {true});
        QVERIFY(!rows.FieldByName(u"songhuoren"_s)->Visible);
        QCOMPARE(list->ClientDataSet2->objectName(), u"ClientDataSet2"_s);
        QVERIFY(list->Printout().Prepare());
        QVERIFY(list->Printout().Report().ExportToPdf(u"/tmp/inq_tradedetail.pdf"_s));
        list->grab().save(u"/tmp/inq_tradedetail.png"_s);
    }

    void theLinesBillShownInTheBillWindow() {
        // A stored bill of one line, which carries the bill's total.
        const QString number = QDate::currentDate().toString(u"yyyyMMdd"_s) + u"JT00002"_s;
        addLine(number, u"进货退货单"_s, u"可口公司"_s, u"雪碧"_s, 2, 3, 0, 0, false);
        // 合计金额 6 is the line's 2 × 3, set by hand together with the unit 瓶.
        fx.sql(u"update shanchaxin set 合计金额 = 6, 单位 = '瓶' where 单据号 = ?"_s, {number});
        TradeDetailWindow* list = open(u"TForm13"_s);
        // Locate puts the cursor on this line, whose bill SpeedButton1 then opens.
        QVERIFY(list->ClientDataSet1->Locate(u"单据号"_s, number));
        list->SpeedButton1->click();
        // The line is deleted right after the click, so the checks that follow pass only if the
        // bill window read the bill while opening.
        fx.sql(u"delete from shanchaxin where 单据号 = ?"_s, {number});
        TForm9* bill = Form9();
        QVERIFY(bill);
        QCOMPARE(bill->Edit1->text(), number);
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(bill->Edit2->text(), u"可口公司"_s);
        QVERIFY(bill->Type() && bill->Type()->caption == u"进货退货单"_s);
        // An empty list opens nothing.
        fx.closeChildren();
        list = open(u"TForm12"_s);
        // Starting tomorrow leaves the sales-return list empty; SpeedButton1 then opens nothing,
        // so the list is the only child window.
        list->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
        list->SpeedButton4->click();
        list->SpeedButton1->click();
        QCOMPARE(fx.form->ChildWindows().size(), 1);
    }

    void aFirstDayAfterTheLastListsNothing() {
        TradeDetailWindow* list = open(u"TForm11"_s);
        // A start after today lists nothing; starting yesterday lists just XS1 and XS2, since JH0
        // is a purchase and not a sale.
        list->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
        list->SpeedButton4->click();
        QVERIFY(list->ClientDataSet1->IsEmpty());
        list->DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
        list->SpeedButton4->click();
        QCOMPARE(numbers(*list->ClientDataSet1).size(), 2);
    }
};

KV_WINDOW_TEST(TestTradeDetail)
#include "tst_tradedetail.moc"
