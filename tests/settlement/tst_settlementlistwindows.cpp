// The settlement lists opened from the main menu on a live server: the partner account detail (TForm32)
// with its name look-up and partner picks, the overdue customers (TForm52) with their search and column
// settings, the receipt and payment and the income and expense details (TForm49, TForm50), their grids,
// printouts (build/tests/settlement-*.pdf) and screenshots (build/tests/settlement-*.png).

#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/settlement/core/settlementsave.h"
#include "backoffice/settlement/qiankuanzui.h"
#include "backoffice/settlement/shoufuminxi.h"
#include "backoffice/settlement/shouzhiminxi.h"
#include "backoffice/settlement/wanlaiminxi.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/gridtexts.h"
#include "tests/support/testfiles.h"

#include <QDateTimeEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;
using TestSupport::gridTitles;
using TestSupport::pdfText;

namespace {

// The texts the grid shows in the column of that title, row by row.
QStringList gridColumn(const Platform::DBGrid& grid, const QString& title) {
    // gridTitles gives -1 for a title the grid lacks, and the loop guard below then turns that
    // into an empty list instead of reading column -1; tests compare these lists, so a misspelt
    // title shows up as a mismatch rather than a crash.
    const int column = gridTitles(grid).indexOf(title);
    QStringList texts;
    // Reads the texts through the model's display data, so the comparison is with what the grid
    // formats (for example "900.5" in the supplier grid) rather than the stored values.
    for (int r = 0; column >= 0 && r < grid.model()->rowCount(); ++r)
        texts << grid.model()->index(r, column).data().toString();
    return texts;
}

// Types into the box one character after the other, each one a change of its text.
void typeInto(QLineEdit* box, const QString& text) {
    // Each insert is a separate change of the text, so a window that looks up on every change runs
    // the look-up as the name grows; a single setText would give it only one change, for the whole
    // name.
    for (const QChar c : text)
        box->insert(QString(c));
}

// Builds "<application dir>/settlement-<name>", or "<application dir>/settlement-pg-<name>" under
// PostgreSQL; for example "ledger.pdf" becomes settlement-ledger.pdf or settlement-pg-ledger.pdf.
QString outputPath(const QString& name) {
    // The PostgreSQL run may go alongside the SQLite one: each writes its own files.
    const bool postgres = masterDataKind() == Sedran::DbSettings::Kind::Postgres;
    return QCoreApplication::applicationDirPath() + (postgres ? u"/settlement-pg-"_s : u"/settlement-"_s) +
           name;
}

} // namespace

// One fixture serves the whole case: initTestCase seeds the rows once and every test reads them. A
// test that adds rows or changes settings undoes that itself, so the counts the other tests expect
// stay as seeded.
class TestSettlementListWindows : public QObject {
    Q_OBJECT
    MasterFixture fixture;
    // Both dates are fixed when the object is built, as yyyy-MM-dd texts. The same strings go into
    // the seeded shoukuan and shouri rows and set the range the cash-detail tests pick.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);

    // Opens the window through the main menu's dispatch and casts the widget of the active
    // sub-window, so it relies on the menu item leaving its window active; a window of another
    // class comes back as null.
    template <class T> T* open(const QString& component) {
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        return qobject_cast<T*>(fixture.form->MdiArea->activeSubWindow()->widget());
    }
    // A failing QVERIFY here returns only from this helper after recording the failure, so the
    // calling test still runs its pdfText checks on whatever file is there.
    void exportPdf(GridPrintout& printout, const QString& name) {
        QVERIFY(printout.Prepare());
        QVERIFY(printout.Report().ExportToPdf(outputPath(name)));
    }

private slots:
    // The PostgreSQL run is skipped when no cluster can be reached; the SQLite run always
    // continues to the seeding.
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fixture.start(u"settlement-lists"_s));
        fixture.form->show();
        // The shared insert gives every ledger row 客户单号 '3', 此单实收 20, F4 0, 销售金额 120.5, 销退金额 0 and
        // 实收金额 20. Only the name, number, date, 此单金额, F5 and type differ from row to row.
        const QString ledgerRow =
            u"insert into kehumin (客户名称, 单据编号, 客户单号, 日期, 此单金额, 此单实收, F4, F5, 单据类型, "
            "销售金额, 销退金额, 实收金额) values (?, ?, '3', ?, ?, 20, 0, ?, ?, 120.5, 0, 20)"_s;
        // 张三's two rows are dated 2024-05-07 and 2024-05-09, with 李四's row on 2024-05-08 between
        // them. The name look-up must therefore set the range from 张三's own first and last days.
        fixture.sql(ledgerRow, {u"张三"_s, u"XS01"_s, u"2024-05-07 10:00:00"_s, 120.5, 100.5, u"销售单"_s});
        fixture.sql(ledgerRow, {u"李四"_s, u"XS03"_s, u"2024-05-08 09:00:00"_s, 8, 8, u"销售单"_s});
        fixture.sql(ledgerRow, {u"张三"_s, u"SK02"_s, u"2024-05-09"_s, 0, 60.5, u"收款单"_s});
        fixture.sql(u"insert into gonyinshanmin (供应商名称, 单据编号, 日期, 此单金额, 进货金额, 进退金额) "
                    "values ('甲供应商', 'JH04', '2024-04-01 08:00:00', 900, 900.5, 0)"_s);
        // 张三 and 李四 are past their deadline and owe something, 王五 owes but is not due until 2099,
        // and 赵六 is past due but owes 0. The overdue list should therefore show exactly two rows,
        // 张三 and 李四.
        fixture.sql(u"insert into neibuzenyuan (编号, 姓名, huankuanriqi, F1, F2, F5, 电话) values "
                    "('K01', '张三', '2024-05-01 00:00:00', 120.5, 3, 60.5, '0731-1234'), "
                    "('K02', '李四', '2024-05-01 00:00:00', 8, 0, 8, null), "
                    "('K03', '王五', '2099-01-01 00:00:00', 50, 0, 50, null), "
                    "('K04', '赵六', '2024-05-01 00:00:00', 0, 0, 0, null)"_s);
        fixture.sql(u"insert into gonyinshan (供应商名称, F5) values ('甲供应商', 900)"_s);
        // Two lines are dated today, one of them with a 09:30 time, and one is dated yesterday. So
        // the cash list shows 2 rows from today and 3 from yesterday, and the printout must drop
        // the time.
        const QString line = u"insert into shoukuan (日期, 单号, 客户单号, 收款项目, 客户名, 单据类型, 金额, "
                             "客户类型) values (?, ?, '1', ?, ?, ?, ?, ?)"_s;
        fixture.sql(line, {today, u"SK001"_s, u"货款"_s, u"张三"_s, u"收款单"_s, 12.5, u"客户"_s});
        fixture.sql(line, {today + u" 09:30:00"_s, u"HK001"_s, u"运费"_s, u"甲供应商"_s, u"付款单"_s, 30,
                           u"供应商"_s});
        fixture.sql(line, {yesterday, u"SK000"_s, u"货款"_s, u"李四"_s, u"收款单"_s, 7, u"客户"_s});
        // Both income and expense rows are dated today, the second with an 18:00 time, so 收支明细
        // opens with 2 rows.
        fixture.sql(
            u"insert into shouri (日期, 单号, 收入项目, 客户名, 单据类型, 金额) values "
            "(?, 'SR001', '房租', '房租收入', '收入单', 800), (?, 'HY001', '电费', '水电费', '费用单', 45.5)"_s,
            {today, today + u" 18:00:00"_s});
    }
    // The children are closed before closeAllSubWindows so that a bill left unsaved goes without a
    // question. FormModeTag is reset because picks and settings dialogs leave their code in it.
    void cleanup() {
        fixture.form->FormCloseChildren(); // the bills a test left unsaved go without asking
        fixture.form->MdiArea->closeAllSubWindows();
        fixture.form->FormModeTag = 0;
    }
    void cleanupTestCase() { fixture.stop(); }

    // The row counts are those right after opening. The two ledgers stay empty until a partner is
    // named, the overdue list holds its 2 customers, and each cash list holds today's 2 rows.
    void opensAsTheMenuSays_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<int>("rows");
        QTest::newRow("客户明细") << "N46"
                                  << "客户明细" << QStringList{"客户名称", "单据编号", "客户单号", "日期",
                                                               "此单金额", "此单实收", "上欠数",   "累计结欠",
                                                               "单据类型", "销售金额", "销退金额", "实收金额"}
                                  << 0;
        QTest::newRow("供应商明细") << "N47"
                                    << "供应商明细"
                                    << QStringList{"供应商名称", "单据编号", "供应商单号", "日期",
                                                   "此单金额",   "此单实付", "上欠数",     "累计结欠",
                                                   "单据类型",   "进货金额", "进退金额",   "实付金额"}
                                    << 0;
        QTest::newRow("欠款追缴") << "N70"
                                  << "客户欠款追缴"
                                  << QStringList{"收款期限",   "编号",       "客户名称", "销售金额",
                                                 "销退金额",   "实收金额",   "上欠数",   "累计结欠",
                                                 "职务",       "电话",       "手机",     "地址",
                                                 "店名",       "QQ",         "Email",    "邮编",
                                                 "销价类型",   "传真",       "开户行",   "银行帐户",
                                                 "税务登记号", "营业执照号", "备注"}
                                  << 2;
        QTest::newRow("收付款明细") << "N23"
                                    << "收付款明细"
                                    << QStringList{"日期",     "单据编号", "客户单号", "项目", "金额",
                                                   "往来单位", "单据类型", "客户类型", "备注"}
                                    << 2;
        QTest::newRow("收支明细") << "N18"
                                  << "收支明细" << QStringList{"日期", "单号",     "收支类型", "项目",
                                                               "金额", "单据类型", "备注"}
                                  << 2;
    }
    void opensAsTheMenuSays() {
        QFETCH(QString, component);
        QFETCH(QString, caption);
        QFETCH(QStringList, titles);
        QFETCH(int, rows);
        QWidget* window = open<QWidget>(component);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        auto* grid = window->findChild<Platform::DBGrid*>(u"DBGrid1"_s);
        QVERIFY(grid);
        QCOMPARE(gridTitles(*grid), titles);
        QCOMPARE(grid->model()->rowCount(), rows);
        QVERIFY(grid->isReadOnly());
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        // Choosing the same menu item again must bring back the open window, not a second one, so
        // the MDI area still holds one sub-window.
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        QCOMPARE(fixture.form->MdiArea->subWindowList().size(), 1);
        QVERIFY(fixture.form->grab().save(outputPath(component + u".png"_s)));
    }

    // Typing 张三 sets the pickers to the first and last days of that customer's rows, 5-07 and
    // 5-09. Moving the start to 5-08 and pressing 查询 drops XS01 and leaves only SK02.
    void ledgerNameLookupSpansTheDays() {
        auto* ledger = open<TForm32>(u"N46"_s);
        QVERIFY(ledger);
        QCOMPARE(ledger->SpeedButton1->text(), u"客户名称"_s);
        QCOMPARE(Form32(), ledger);
        typeInto(ledger->Edit1, u"张三"_s);
        QCOMPARE(ledger->DateTimePicker1->date(), QDate(2024, 5, 7));
        QCOMPARE(ledger->DateTimePicker2->date(), QDate(2024, 5, 9));
        ledger->SpeedButton4->click();
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"单据编号"_s), (QStringList{u"XS01"_s, u"SK02"_s}));
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"此单金额"_s), (QStringList{u"120.50"_s, u"0.00"_s}));
        ledger->DateTimePicker1->setDate(QDate(2024, 5, 8));
        ledger->SpeedButton4->click();
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"单据编号"_s), QStringList{u"SK02"_s});

        // Return in the bill-number box looks up by number across customers: XS03 brings 李四's row.
        typeInto(ledger->Edit2, u"XS03"_s);
        QTest::keyClick(ledger->Edit2, Qt::Key_Return);
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"客户名称"_s), QStringList{u"李四"_s});
        // Clearing the name is no look-up, so the grid keeps the one row until 查询 runs with both
        // boxes empty and lists nothing.
        ledger->Edit1->clear(); // no look-up: the grid keeps its rows
        QCOMPARE(ledger->DBGrid1->model()->rowCount(), 1);
        ledger->Edit2->clear();
        ledger->SpeedButton4->click();
        QCOMPARE(ledger->DBGrid1->model()->rowCount(), 0);
    }

    // A sale entered a day late with its own date is posted after the next day's receipt: the look-up's
    // range still runs from the earliest day to the latest, and 查询 lists both rows.
    void ledgerLookupSpansABillDatedBack() {
        const QString row = u"insert into kehumin (客户名称, 单据编号, 日期, 此单金额, 单据类型) "
                            "values ('补录', ?, ?, ?, ?)"_s;
        // The receipt is inserted before the sale dated a day earlier. The grid lists them in that
        // order, SK05 then XS04, while the range still runs from 5-08 to 5-09.
        fixture.sql(row, {u"SK05"_s, u"2024-05-09 09:00:00"_s, 30, u"收款单"_s});
        fixture.sql(row, {u"XS04"_s, u"2024-05-08 17:00:00"_s, 80, u"销售单"_s});
        auto* ledger = open<TForm32>(u"N46"_s);
        typeInto(ledger->Edit1, u"补录"_s);
        ledger->SpeedButton4->click();
        // The rows go as soon as the grid has loaded them, so the other tests see only the seeded
        // ledger.
        fixture.sql(u"delete from kehumin where 客户名称 = '补录'"_s);
        QCOMPARE(ledger->DateTimePicker1->date(), QDate(2024, 5, 8));
        QCOMPARE(ledger->DateTimePicker2->date(), QDate(2024, 5, 9));
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"单据编号"_s), (QStringList{u"SK05"_s, u"XS04"_s}));
    }

    void ledgerLookupStopsAtABadDate() {
        // The date column holds the text '昨天', which is no date.
        fixture.sql(u"insert into kehumin (客户名称, 单据编号, 日期) values ('坏日期', 'X9', '昨天')"_s);
        auto* ledger = open<TForm32>(u"N46"_s);
        const QDate before = ledger->DateTimePicker1->date();
        Platform::MessageCapture capture;
        // runGuarded returns false when the look-up raised. The one message must quote the bad
        // text, and the start picker must keep the date it had before.
        QVERIFY(!Platform::runGuarded([&] { ledger->Edit1->setText(u"坏日期"_s); }));
        fixture.sql(u"delete from kehumin where 客户名称 = '坏日期'"_s);
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY2(capture.last().text.contains(u"昨天"_s), qPrintable(capture.last().text));
        QCOMPARE(ledger->DateTimePicker1->date(), before);
    }

    // The two menu items open two different ledger windows. The pick made from the asking one must
    // fill only that one, with first being the picked partner's earliest day.
    void partnerPickFillsTheAskingWindow_data() {
        QTest::addColumn<QString>("asking");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("first");
        QTest::newRow("customer") << "N46"
                                  << "N47"
                                  << "张三" << QDate(2024, 5, 7);
        QTest::newRow("supplier") << "N47"
                                  << "N46"
                                  << "甲供应商" << QDate(2024, 4, 1);
    }
    void partnerPickFillsTheAskingWindow() {
        QFETCH(QString, asking);
        QFETCH(QString, other);
        QFETCH(QString, name);
        QFETCH(QDate, first);
        auto* ledger = open<TForm32>(asking);
        auto* newer = open<TForm32>(other);
        QVERIFY(ledger && newer && ledger != newer);
        // The pick button leaves the ledger's pickCode in FormModeTag. That code sends the
        // double-clicked name back to this window, which opened Form5 (customers) for N46 or Form3
        // (suppliers) otherwise.
        ledger->SpeedButton1Click();
        QCOMPARE(fixture.form->FormModeTag, ledger->Ledger().pickCode);
        MasterListWindow* list = asking == u"N46"_s ? static_cast<MasterListWindow*>(Form5())
                                                    : static_cast<MasterListWindow*>(Form3());
        QVERIFY(list);
        QVERIFY(list->ClientDataSet1->Locate(
            ledger->Ledger().kind == PartnerLedger::Customer ? u"姓名"_s : u"供应商名称"_s, name));
        list->DBGrid1DblClick();
        QCOMPARE(ledger->Edit1->text(), name);
        QVERIFY(newer->Edit1->text().isEmpty());
        QCOMPARE(ledger->DateTimePicker1->date(), first);
        QVERIFY(ledger->DataSource1()->RecordCount() > 0);
        // QTRY because the partner list closes after the pick returns, not within the
        // double-click.
        QTRY_VERIFY(!fixture.form->findChild<MasterListWindow*>());
    }

    void ledgerPrintout() {
        auto* ledger = open<TForm32>(u"N46"_s);
        ledger->Edit1->setText(u"张三"_s);
        // The cross-tab filled from the window's data and printout settings must have the same
        // columns as the grid. Dates lose their time, and row 1 carries SK02's F5 of 60.50 as
        // 累计结欠.
        Platform::CrossTabData cells;
        FillGridCrossTab(*ledger->ClientDataSet1, ledger->Printout().Config(), cells);
        QCOMPARE(cells.columns(), gridTitles(*ledger->DBGrid1));
        QCOMPARE(cells.cell(0, u"日期"_s), u"2024-05-07"_s);
        QCOMPARE(cells.cell(0, u"实收金额"_s), u"20.00"_s);
        QCOMPARE(cells.cell(1, u"累计结欠"_s), u"60.50"_s);
        exportPdf(ledger->Printout(), u"ledger.pdf"_s);
        const QString text = pdfText(outputPath(u"ledger.pdf"_s));
        QVERIFY2(text.contains(u"客户明细表"_s), qPrintable(text));
        QVERIFY(text.contains(u"XS01"_s) && text.contains(u"120.50"_s) && text.contains(u"第1页，共1页"_s));
        QVERIFY(!text.contains(u"10:00:00"_s));
    }

    // The supplier ledger's grid shows the raw 900.5, while its printout, filled from
    // ClientDataSet2, formats two decimals: 900.50 and 0.00.
    void supplierPrintoutFormatsWhatTheGridDoesNot() {
        auto* ledger = open<TForm32>(u"N47"_s);
        ledger->Edit1->setText(u"甲供应商"_s);
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"进货金额"_s), QStringList{u"900.5"_s});
        Platform::CrossTabData cells;
        FillGridCrossTab(*ledger->ClientDataSet2, ledger->Printout().Config(), cells);
        QCOMPARE(cells.cell(0, u"进货金额"_s), u"900.50"_s);
        QCOMPARE(cells.cell(0, u"进退金额"_s), u"0.00"_s);
        QCOMPARE(ledger->Printout().Config().title, u"供应商明细表"_s);
    }

    void overdueSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by name") << "李" << QStringList{u"李四"_s};
        QTest::newRow("by code") << "K01" << QStringList{u"张三"_s};
        QTest::newRow("not yet due") << "王" << QStringList{};
        QTest::newRow("nothing owed") << "赵" << QStringList{};
        QTest::newRow("cleared") << "" << QStringList{u"张三"_s, u"李四"_s};
    }
    void overdueSearch() {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        auto* overdue = open<TForm52>(u"N70"_s);
        QVERIFY(overdue);
        QCOMPARE(overdue->Label1->text(), u"编号名称查询："_s);
        for (QToolButton* hidden : {overdue->SpeedButton1, overdue->SpeedButton2, overdue->SpeedButton3,
                                    overdue->SpeedButton4, overdue->SpeedButton5})
            QVERIFY(hidden->isHidden());
        // "x" matches no one, so the grid empties first; each row's search then starts from an
        // empty box. The empty row's search lists both overdue debtors again.
        typeInto(overdue->Edit1, u"x"_s);
        QCOMPARE(overdue->DBGrid1->model()->rowCount(), 0);
        overdue->Edit1->clear();
        typeInto(overdue->Edit1, typed);
        QStringList shown = gridColumn(*overdue->DBGrid1, u"客户名称"_s);
        shown.sort();
        names.sort();
        QCOMPARE(shown, names);
    }

    void overdueColumnSettings() {
        auto* overdue = open<TForm52>(u"N70"_s);
        QCOMPARE(gridColumn(*overdue->DBGrid1, u"收款期限"_s).value(0), u"2024-05-01"_s);
        // Hides the fields 销售退货 and 客户名称. The first of them is shown under the title 销退金额, which
        // is why that title is the one checked below.
        fixture.sql(
            u"update xianshi set 显示 = ? where 表名 = '客户欠款追缴表' and 字段名 in ('销售退货', '客户名称')"_s,
            {false});
        Platform::MessageCapture capture;
        // The settings dialog is run modally through the capture; clicking its SpeedButton6 stores
        // the rows and returns to the window, which is expected to rebuild its columns.
        capture.onDialog = [](QDialog& dialog) { // 确 定: stores the rows and calls the window back
            dialog.findChild<QToolButton*>(u"SpeedButton6"_s)->click();
        };
        overdue->SpeedButton8->click();
        // The settings are restored right after the click, so later tests find every column of the
        // table shown again.
        fixture.sql(u"update xianshi set 显示 = ? where 表名 = '客户欠款追缴表'"_s, {true});
        QCOMPARE(fixture.form->FormModeTag, 910);
        QCOMPARE(capture.dialogs.size(), 1);
        const QStringList titles = gridTitles(*overdue->DBGrid1);
        QVERIFY(!titles.contains(u"销退金额"_s));
        QVERIFY(!titles.contains(u"客户名称"_s));
        QVERIFY(titles.contains(u"销售金额"_s));
        Platform::CrossTabData cells;
        FillGridCrossTab(*overdue->ClientDataSet1, overdue->Printout().Config(), cells);
        QCOMPARE(cells.columns(), titles);
        exportPdf(overdue->Printout(), u"overdue.pdf"_s);
        const QString text = pdfText(outputPath(u"overdue.pdf"_s));
        QVERIFY2(text.contains(u"客户欠款追缴表"_s), qPrintable(text));
        QVERIFY(text.contains(u"120.50"_s) && !text.contains(u"销退金额"_s));
    }

    void cashDetailSearch_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("counterpart");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("numbers");
        // daysBack moves the start picker back by that many days. "供应" matches only 甲供应商, "货"
        // matches the 货款 lines, and "电" matches the 电费 expense.
        QTest::newRow("today") << "N23" << 0 << ""
                               << "" << QStringList{u"SK001"_s, u"HK001"_s};
        QTest::newRow("from yesterday") << "N23" << 1 << ""
                                        << "" << QStringList{u"SK001"_s, u"HK001"_s, u"SK000"_s};
        QTest::newRow("counterpart") << "N23" << 1 << "供应"
                                     << "" << QStringList{u"HK001"_s};
        QTest::newRow("item") << "N23" << 1 << ""
                              << "货" << QStringList{u"SK001"_s, u"SK000"_s};
        QTest::newRow("both") << "N23" << 1 << "李"
                              << "货" << QStringList{u"SK000"_s};
        QTest::newRow("income item") << "N18" << 0 << ""
                                     << "电" << QStringList{u"HY001"_s};
    }
    void cashDetailSearch() {
        QFETCH(QString, component);
        QFETCH(int, daysBack);
        QFETCH(QString, counterpart);
        QFETCH(QString, item);
        QFETCH(QStringList, numbers);
        // Both cash lists share this base class, but TForm49 has a counterpart box and an item box
        // while TForm50 has only an item box; the cast picks which boxes are filled.
        RangeListWindow* list = open<RangeListWindow>(component);
        QVERIFY(list);
        list->DateTimePicker1->setDate(QDate::currentDate().addDays(-daysBack));
        QLineEdit* itemBox;
        QLineEdit* enterBox; // Enter in the box typed into last runs 查询
        if (auto* receipts = qobject_cast<TForm49*>(list)) {
            typeInto(receipts->Edit1, counterpart);
            itemBox = receipts->Edit2;
            // Return goes to the counterpart box only when it alone received text; otherwise it
            // goes to the item box, which was typed into last.
            enterBox = item.isEmpty() && !counterpart.isEmpty() ? receipts->Edit1 : itemBox;
        } else {
            itemBox = enterBox = qobject_cast<TForm50*>(list)->Edit1;
        }
        typeInto(itemBox, item);
        QTest::keyClick(enterBox, Qt::Key_Return);
        QStringList shown = gridColumn(*list->DBGrid1, component == u"N23"_s ? u"单据编号"_s : u"单号"_s);
        shown.sort();
        numbers.sort();
        QCOMPARE(shown, numbers);
        // Every date shown is exactly ten characters, yyyy-MM-dd, including the rows stored with
        // 09:30 and 18:00 times.
        for (const QString& day : gridColumn(*list->DBGrid1, u"日期"_s))
            QCOMPARE(day.size(), 10);
    }

    void receiptPrintoutFormatsTheAmount() {
        auto* receipts = open<TForm49>(u"N23"_s);
        // The receipt grid shows 12.5 and 30 unformatted while the PDF must show 12.50 and 30.00
        // without the time. The income grid already shows two decimals.
        QCOMPARE(gridColumn(*receipts->DBGrid1, u"金额"_s), (QStringList{u"12.5"_s, u"30"_s}));
        exportPdf(receipts->Printout(), u"shoufuminxi.pdf"_s);
        const QString text = pdfText(outputPath(u"shoufuminxi.pdf"_s));
        QVERIFY2(text.contains(u"收付款明细表"_s), qPrintable(text));
        QVERIFY(text.contains(u"12.50"_s) && text.contains(u"30.00"_s) && text.contains(u"往来单位"_s));
        QVERIFY(!text.contains(u"09:30"_s));
        auto* income = open<TForm50>(u"N18"_s);
        QCOMPARE(gridColumn(*income->DBGrid1, u"金额"_s), (QStringList{u"800.00"_s, u"45.50"_s}));
        QCOMPARE(income->Printout().Config().title, u"收支明细表"_s);
    }

    // A receipt saved as its window saves it shows in the customer's ledger and among the day's lines.
    void savedReceiptShowsInTheLists() {
        SettlementBill bill;
        bill.type = settlementTypeByCaption(u"收款单"_s);
        bill.partnerKind = kCustomerKind;
        bill.partner = u"李四"_s;
        bill.billDate = QDateTime(QDate::currentDate(), QTime(9, 15, 0));
        bill.lines = {{u"尾款"_s, 8, QString()}};
        // Saves through the same routine as the receipt window; saving fills bill.billNumber,
        // which the checks below read back.
        const SettlementOutcome outcome = saveSettlement(*fixture.form->SocketConnection1, bill, true);
        QVERIFY2(outcome.status == SettlementStatus::Saved, qPrintable(outcome.message));

        auto* ledger = open<TForm32>(u"N46"_s);
        ledger->Edit1->setText(u"李四"_s);
        QCOMPARE(ledger->DateTimePicker2->date(), QDate::currentDate());
        ledger->SpeedButton4->click();
        // 李四 owed 8, so the receipt of 8 is listed after XS03 with 8.00 received and a balance of
        // 0.00.
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"单据编号"_s), (QStringList{u"XS03"_s, bill.billNumber}));
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"此单实收"_s).value(1), u"8.00"_s);
        QCOMPARE(gridColumn(*ledger->DBGrid1, u"累计结欠"_s).value(1), u"0.00"_s);

        auto* receipts = open<TForm49>(u"N23"_s);
        typeInto(receipts->Edit1, u"李四"_s);
        receipts->SpeedButton4->click();
        QCOMPARE(gridColumn(*receipts->DBGrid1, u"单据编号"_s), QStringList{bill.billNumber});
        QCOMPARE(gridColumn(*receipts->DBGrid1, u"项目"_s), QStringList{u"尾款"_s});
        // Removes the saved receipt from both tables and puts 李四's balance back to 8, as seeded,
        // for the overdue and ledger tests.
        fixture.sql(u"delete from shoukuan where 单号 = ?"_s, {bill.billNumber});
        fixture.sql(u"delete from kehumin where 单据编号 = ?"_s, {bill.billNumber});
        fixture.sql(u"update neibuzenyuan set F5 = 8 where 姓名 = '李四'"_s);
    }

    // The action names are the object names of the receipt window's menu actions, and the codes
    // are the FormModeTag values each one is expected to leave.
    void counterpartMenuOpensTheListsWithoutAPick_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("listCaption");
        QTest::newRow("供应商") << "N2" << 561 << "供应商资料";
        QTest::newRow("客户") << "N1" << 562 << "客户资料";
    }
    void counterpartMenuOpensTheListsWithoutAPick() {
        QFETCH(QString, action);
        QFETCH(int, code);
        QFETCH(QString, listCaption);
        auto* receipts = open<TForm49>(u"N23"_s);
        receipts->findChild<QAction*>(action)->trigger();
        QCOMPARE(fixture.form->FormModeTag, code);
        auto* list = qobject_cast<MasterListWindow*>(fixture.form->MdiArea->activeSubWindow()->widget());
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), listCaption);
        // Opened this way, with no pick pending, the double-click edits the record: the edit box
        // counts as one dialog, the capture rejects it, and the receipt window's partner box stays
        // empty.
        Platform::MessageCapture capture; // the list edits the record instead: its box is rejected
        list->DBGrid1DblClick();
        QCOMPARE(capture.dialogs.size(), 1);
        QVERIFY(receipts->Edit1->text().isEmpty());
    }
};

KV_WINDOW_TEST(TestSettlementListWindows)
#include "tst_settlementlistwindows.moc"
