// The bill inquiry TForm25 and the header edit TForm64 against a live server: the query at every
// activation and by Enter, the sums, the tinted bills, 显示单条 and 显示明细, the column settings, the
// partner pick, the printout, the import into a new bill and the view of a stored bill in the bill
// window, and the header edit that rewrites every line of a bill.

#include "backoffice/bills/linwupin.h"
#include "backoffice/inquiries/shanchaxin.h"
#include "backoffice/inquiries/xiugaidanji.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "tests/inquiries/inquiryfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/commitbreaker.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QStatusBar>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::MessageCapture;

// Runs the bill inquiry and its header edit dialog inside the fixture's main window, opened once
// for the whole class and seeded with one customer, one supplier and two staff members. Before
// each test, init rewrites the stored bill lines to the same four, and cleanup closes every child
// window and restores the administrator and the menu rights, so no test sees another's windows or
// login. The helpers open the inquiry or a bill window and read back its rows, status bar panels
// and row tints. The main form's FormModeTag is shared state: bill windows read it when created,
// and the inquiry and dialogs write it.
class TestBillInquiry : public QObject {
    Q_OBJECT
    InquiryFixture fx;
    // Dash-separated date that addLine uses as the default date prefix and that the header edit
    // test expects the rewritten dates to start with.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // Compact date that prefixes every bill number stored by init and the tests.
    const QString todayDigits = QDate::currentDate().toString(u"yyyyMMdd"_s);

    // One stored line; the last line of a bill carries the bill's total.
    void addLine(const QString& number, const QString& type, const QString& partner, int partnerNumber,
                 const QString& name, double quantity, double amount, const QVariant& total,
                 const QString& date = {}) {
        // The unit price is amount divided by quantity and the gross profit a tenth of the amount,
        // so 可乐 2 for 7 stores 3.5 and 0.7. 编号 is 101 for 可乐 and 102 otherwise; salesman 李四 and
        // operator 管理员 are fixed, and the date defaults to today at 09:30.
        fx.sql(
            u"insert into shanchaxin (单据号, 日期, 单据类型, 往来单位, 单号, 名称, 编号, 单位, 数量, 单价, "
            "金额, 毛利, 合计金额, 业务员, 备注, 操作员, 客户类型) "
            "values (?, ?, ?, ?, ?, ?, ?, '瓶', ?, ?, ?, ?, ?, '李四', '', '管理员', '客户')"_s,
            {number, date.isEmpty() ? today + u" 09:30:00"_s : date, type, partner, partnerNumber, name,
             name == u"可乐"_s ? u"101"_s : u"102"_s, quantity, amount / quantity, amount, amount / 10,
             total});
    }
    TForm25* openFromMenu() {
        // The cast yields nullptr when the window shown under that caption is not a TForm25, which
        // is why the first test verifies the pointer.
        return qobject_cast<TForm25*>(ShowChildByCaption(*fx.form, 36, u"单据查询"_s, u"TForm25"_s));
    }
    // The inquiry from the menu, queried for 张三's line of 雪碧, one line of a two-line bill.
    TForm25* openOnOneLineOfABill() {
        TForm25* inquiry = openFromMenu();
        inquiry->Edit2->setText(u"雪碧"_s);
        inquiry->Edit1->setText(u"张三"_s);
        // Typing into the boxes does not query; the button runs the query with both filters.
        inquiry->SpeedButton4Click();
        return inquiry;
    }
    TForm9* openBill(int code) {
        // The tag is written before CreateChild so the new bill window reads it while being built;
        // with code 1, as every test here uses it, the window comes up as a 销售单.
        fx.form->FormModeTag = code;
        return qobject_cast<TForm9*>(CreateChild(*fx.form, u"TForm9"_s));
    }
    static QStringList numbers(TForm25* inquiry) {
        QStringList found;
        ClientDataSet& rows = *inquiry->ClientDataSet1;
        // Walks the cursor to Eof and leaves it there, so any check of the current record has to
        // come before this call.
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(u"单据号"_s)->AsString();
        return found;
    }
    static QStringList panels(TForm25* inquiry) {
        QStringList texts;
        // Labels come back in the order findChildren finds them, which the tests compare against a
        // six-entry list that includes empty panels.
        for (QLabel* label : inquiry->StatusBar1->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    static bool tinted(TForm25* inquiry, int row) {
        const QModelIndex index = inquiry->DBGrid1->model()->index(row, 0);
        // A row without a tint has no background value, so an invalid QVariant means untinted.
        return inquiry->DBGrid1->model()->data(index, Qt::BackgroundRole).isValid();
    }

private slots:
    void initTestCase() {
        // With PostgreSQL chosen but no cluster running, the whole class is skipped rather than
        // failed.
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.open(u"billinquiry"_s));
        fx.sql(
            u"insert into neibuzenyuan (编号, 姓名, 拼音码, 客户单号, F5) values ('K1', '张三', 'zs', 4, 0)"_s);
        fx.sql(
            u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码, 供应商单号) values ('G1', '可口公司', "
            "'kk', 0)"_s);
        // Exactly two staff members, which the header edit test relies on when it counts the
        // salesman choices.
        fx.sql(u"insert into yuangon (编号, 姓名) values ('Y1', '李四'), ('Y2', '王五')"_s);
    }
    void cleanupTestCase() { fx.close(); }
    void init() {
        fx.sql(u"delete from shanchaxin"_s);
        // The first line of XS00001 carries no total; the second carries the bill's 10 = 7 + 3.
        addLine(todayDigits + u"XS00001"_s, u"销售单"_s, u"张三"_s, 1, u"可乐"_s, 2, 7, {});
        addLine(todayDigits + u"XS00001"_s, u"销售单"_s, u"张三"_s, 1, u"雪碧"_s, 1, 3, 10.0);
        // The same partner's second bill, under running number 2, is the only wholesale sale and
        // the only line with quantity 10.
        addLine(todayDigits + u"XS00002"_s, u"批发销售单"_s, u"张三"_s, 2, u"可乐"_s, 10, 30, 30.0);
        addLine(todayDigits + u"JH00001"_s, u"进货单"_s, u"可口公司"_s, 1, u"雪碧"_s, 5, 10, 10.0);
        // Resets the mode tag so a tag left by the previous test does not change how the next
        // window opens.
        fx.form->FormModeTag = 0;
    }
    void cleanup() {
        fx.closeChildren();
        // Undoes logInWithRights from the view-only test and reapplies the rights so later tests
        // see every menu entry again.
        fx.form->SetCurrentOperator(u"管理员"_s);
        MainMenu::Of(*fx.form)->ApplyMenuRights();
    }

    void opensWithTodaysBillsAndTheirSums() {
        TForm25* inquiry = openFromMenu();
        QVERIFY(inquiry);
        QCOMPARE(inquiry->windowTitle(), u"单据查询"_s);
        // Opened from the menu rather than from a bill window, the inquiry is in status mode, not
        // an import mode.
        QCOMPARE(inquiry->ImportModeFlag(), u"单据状态"_s);
        QCOMPARE(inquiry->ClientDataSet1->RecNo(), 1);
        // The sums over init's four lines: quantity 2 + 1 + 10 + 5 = 18, amount 7 + 3 + 30 + 10 =
        // 50.00, gross profit 0.7 + 0.3 + 3 + 1 = 5.00.
        QCOMPARE(panels(inquiry), (QStringList{u"合计数量：18"_s, u"合计金额：50.00"_s, u"合计毛利：5.00"_s,
                                               QString(), QString(), u"REC：4"_s}));
        // Button1's text holds the SQL of the last query.
        QVERIFY(inquiry->Button1->text().startsWith(u"select * from shanchaxin where "_s));
        // By bill number (JH00001, XS00001's two lines, XS00002), the lines of one bill sharing a tint: the
        // partner's running number 1 is odd, 2 even.
        QCOMPARE(numbers(inquiry), (QStringList{todayDigits + u"JH00001"_s, todayDigits + u"XS00001"_s,
                                                todayDigits + u"XS00001"_s, todayDigits + u"XS00002"_s}));
        QVERIFY(tinted(inquiry, 1) && tinted(inquiry, 2));
        QVERIFY(!tinted(inquiry, 3));
        // The column settings of 商品查询表 apply: the deliverer shown under its own title, the barcode not.
        QVERIFY(inquiry->ClientDataSet1->FieldByName(u"songhuoren"_s)->Visible);
        QVERIFY(!inquiry->ClientDataSet1->FieldByName(u"条码"_s)->Visible);
        QCOMPARE(inquiry->ClientDataSet2->objectName(), u"ClientDataSet2"_s);
        // Saves a screenshot for inspection by eye; nothing is compared against it.
        inquiry->grab().save(u"/tmp/inq_billinquiry.png"_s);
    }

    void enterQueriesWithTheFilters_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("rows");
        // 张三 has both XS00001 lines and XS00002.
        QTest::newRow("partner") << u"张三"_s << QString() << u"全部单据"_s << 3;
        // 可乐 narrows 张三's rows to the first line of XS00001 and the line of XS00002.
        QTest::newRow("partner and goods") << u"张三"_s << u"可乐"_s << u"全部单据"_s << 2;
        QTest::newRow("goods and type") << QString() << u"雪碧"_s << u"进货单"_s << 1;
        // Both 销售单 and 批发销售单 contain 销售, yet no row matches, so the type box selects by the whole
        // type name.
        QTest::newRow("a type typed that is none") << QString() << QString() << u"销售"_s << 0;
    }
    void enterQueriesWithTheFilters() {
        QFETCH(QString, partner);
        QFETCH(QString, goods);
        QFETCH(QString, type);
        TForm25* inquiry = openFromMenu();
        inquiry->Edit1->setText(partner);
        inquiry->Edit2->setText(goods);
        inquiry->ComboBox2->setCurrentText(type);
        // Enter in the goods box runs the same query as the button.
        QTest::keyClick(inquiry->Edit2, Qt::Key_Return);
        QTEST(inquiry->ClientDataSet1->RecordCount(), "rows");
    }

    void everyActivationQueriesAgain() {
        TForm25* inquiry = openFromMenu();
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 4);
        TForm9* bill = openBill(1);
        fx.form->ShowChild(bill);
        // Stored while the bill window is in front, so the inquiry cannot know about it until it
        // queries again.
        addLine(todayDigits + u"XS00003"_s, u"销售单"_s, u"张三"_s, 3, u"可乐"_s, 1, 3.5, 3.5);
        fx.form->RaiseChild(inquiry);
        // Raising the inquiry activates it, and activation queried again: four rows became five.
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 5);
    }

    void singleRowsAndDetailsReplaceOnlyTheRows() {
        TForm25* inquiry = openFromMenu();
        const QStringList sums = panels(inquiry);
        // One row per bill number: XS00001's two lines collapse into one, leaving three.
        inquiry->MenuItem1Click();
        QStringList single = numbers(inquiry);
        // Sorted because only the set of numbers is asserted, not their order.
        single.sort();
        QCOMPARE(single, (QStringList{todayDigits + u"JH00001"_s, todayDigits + u"XS00001"_s,
                                      todayDigits + u"XS00002"_s}));
        // The status bar still holds the sums of all four lines; only the rows were replaced.
        QCOMPARE(panels(inquiry), sums);
        // Back to one row per line.
        inquiry->MenuItem3Click();
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 4);
    }

    void partnerTypedTintsByTheBillCounter() {
        TForm25* inquiry = openFromMenu();
        inquiry->Edit1->setText(u"张三"_s);
        inquiry->SpeedButton4Click();
        // XS00001 odd, XS00002 even: the running numbers no longer decide.
        QVERIFY(tinted(inquiry, 0) && tinted(inquiry, 1));
        QVERIFY(!tinted(inquiry, 2));
        // Every line now has the same running number, yet the first row stays tinted, so with a
        // partner typed the tint does not follow the stored number.
        fx.sql(u"update shanchaxin set 单号 = 2"_s);
        inquiry->SpeedButton4Click();
        QVERIFY(tinted(inquiry, 0));
    }

    void partnerPickedIntoThePartnerBox_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        // The expected value is the PickCode that the fixture reads before the list opens, and 3
        // is 张三's count of lines.
        QTest::newRow("customer") << true << u"张三"_s << 362 << 3;
        QTest::newRow("supplier") << false << u"可口公司"_s << 361 << 1;
    }
    void partnerPickedIntoThePartnerBox() {
        QFETCH(bool, customer);
        QFETCH(QString, name);
        TForm25* inquiry = openFromMenu();
        QTEST(fx.pickPartner(*inquiry, customer, name), "code");
        QCOMPARE(inquiry->Edit1->text(), name);
        // Raising the inquiry queries again, now filtered by the picked name.
        fx.form->RaiseChild(inquiry);
        QTEST(inquiry->ClientDataSet1->RecordCount(), "rows");
    }

    void printoutListsTheShownColumns() {
        TForm25* inquiry = openFromMenu();
        GridPrintout& printout = inquiry->Printout();
        // The printout takes the same title as the column settings that decide which fields are
        // shown.
        QCOMPARE(printout.Config().title, u"商品查询表"_s);
        QVERIFY(printout.Prepare());
        QVERIFY(printout.Report().ExportToPdf(u"/tmp/inq_billinquiry.pdf"_s));
        MessageCapture capture;
        inquiry->SpeedButton3Click();
        // The print button shows exactly one dialog, which the capture takes instead of
        // displaying.
        QCOMPARE(capture.dialogs.size(), 1);
    }

    void doubleClickThatImportsNothing_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("billWindow");
        QTest::addColumn<QString>("partner"); // one with no bills empties the list
        QTest::newRow("opened from the menu") << u"单据状态"_s << true << QString();
        QTest::newRow("a mode of the bill window's own") << u"原始凭证"_s << true << QString();
        QTest::newRow("no bill window") << u"引入查看单据"_s << false << QString();
        // 王五 has no bills, so the list is empty and the double-click has no row to import.
        QTest::newRow("no rows") << u"新单引入单据"_s << true << u"王五"_s;
    }
    void doubleClickThatImportsNothing() {
        QFETCH(QString, mode);
        QFETCH(bool, billWindow);
        QFETCH(QString, partner);
        TForm9* bill = billWindow ? openBill(1) : nullptr;
        if (bill)
            fx.form->ShowChild(bill);
        TForm25* inquiry = openFromMenu();
        inquiry->Button3->setText(mode);
        inquiry->Edit1->setText(partner);
        inquiry->SpeedButton4Click();
        inquiry->DBGrid1DblClick();
        // Lets queued events run, so a delayed import or close would show up in the checks below.
        QTest::qWait(10);
        // The inquiry stays open in every case.
        QCOMPARE(Form25(), inquiry);
        if (bill) {
            QCOMPARE(bill->windowTitle(), u"销售单"_s);
            // The bill window keeps its type and gets no lines.
            QCOMPARE(bill->ClientDataSet1->RecordCount(), 0);
        }
    }

    void columnSettingsDialogCallsTheWindowBack() {
        TForm25* inquiry = openFromMenu();
        QVERIFY(inquiry->DBGrid1->columnOfField(u"名称"_s) >= 0);
        // 900 is the code the fixture reads before the 字段设置 dialog ran; 0 would mean no dialog.
        QCOMPARE(fx.hideThroughColumnSettings(*inquiry, u"商品查询表"_s, u"名称"_s), 900);
        // After the dialog the window rebuilds its grid without the hidden column, even though the
        // fixture shows the field again in the settings afterwards.
        QCOMPARE(inquiry->DBGrid1->columnOfField(u"名称"_s), -1);
    }

    // A bill whose save lost its answer is replaced by another from the inquiry (viewed, which retypes the
    // bill window, or imported into a new bill): the bill window asks the server first. Stored: said with
    // its number, and the other bill comes; not stored: said with the usual question, and kept on 否 (the
    // inquiry stays open), stored once.
    void lostSaveSettledBeforeTheInquiryReplacesTheBill_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("question");
        for (const QString& mode : {u"引入查看单据"_s, u"新单引入单据"_s}) {
            const QString question =
                mode == u"引入查看单据"_s ? u"单据未保存查看其他单据吗?"_s : u"单据未保存开新单吗?"_s;
            QTest::addRow("%s, stored", qPrintable(mode))
                << int(TestSupport::Cut::AnswerLost) << mode << question;
            QTest::addRow("%s, not stored", qPrintable(mode))
                << int(TestSupport::Cut::BeforeCommit) << mode << question;
        }
    }
    void lostSaveSettledBeforeTheInquiryReplacesTheBill() {
        QFETCH(int, cut);
        QFETCH(QString, mode);
        QFETCH(QString, question);
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 拼音码, 最近销价, 单价) values ('101', '可乐', '瓶', 'kl', 3.5, 3.5)"_s);
        const QVariant counter = fx.value(u"select i1 from baobiao"_s);
        fx.sql(u"update baobiao set i1 = 100"_s); // past the numbers the inquiry's bills were given by hand
        // Runs on every way out of the test, a failed QCOMPARE included, deleting the goods and
        // the partner tables' rows and restoring the counter.
        const auto restore = qScopeGuard([&] {
            fx.sql(u"delete from kuchun"_s);
            fx.sql(u"delete from kehumin"_s);
            fx.sql(u"delete from kehuchaxin"_s);
            fx.sql(u"update baobiao set i1 = ?"_s, {counter});
        });
        TForm9* bill = openBill(1);
        fx.form->ShowChild(bill);
        bill->Edit2->setText(u"张三"_s);
        bill->Edit3->setText(u"可乐"_s);
        QVERIFY(bill->ClientDataSet2->Locate(u"名称"_s, u"可乐"_s));
        // Double-clicking the located goods adds one line, quantity 1, to the bill.
        bill->DBGrid2DblClick();
        // Every later call on the connection goes through the breaker, which cuts it at the chosen
        // point.
        TestSupport::CommitBreakerRoute route(*fx.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        route.through();
        MessageCapture capture;
        // The save fails on the client in both cases with the same disconnection message.
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        const auto stored = [this] {
            // The counter was set to 100, so the bill being saved gets number XS00101.
            return fx.value(u"select count(*) from shanchaxin where 单据号 like '%XS00101'"_s).toInt();
        };
        const bool answerLost = TestSupport::committed(TestSupport::Cut(cut));
        QCOMPARE(stored(), answerLost ? 1 : 0);

        capture.clear();
        // The one queued answer is 否, taken by the question asked in the not-stored case.
        capture.answers << Platform::IdNo;
        fx.form->OpenImportQuery(mode);
        TForm25* inquiry = Form25();
        QVERIFY(inquiry->ClientDataSet1->Locate(u"单据号"_s, todayDigits + u"XS00002"_s));
        inquiry->DBGrid1DblClick();
        if (answerLost) {
            QCOMPARE(capture.texts(),
                     QStringList{Rules::kLostSaveStoredNote.arg(todayDigits + u"XS00101"_s)});
            // Viewing takes the stored bill's own type, wholesale here; importing into a new bill
            // keeps the window's 销售单.
            QCOMPARE(bill->windowTitle(), mode == u"引入查看单据"_s ? u"批发销售单"_s : u"销售单"_s);
            QCOMPARE(bill->ClientDataSet1->RecordCount(), 1); // the other bill's line
            QCOMPARE(bill->ClientDataSet1->FieldByName(u"领取数量"_s)->AsFloat(), 10.0);
            // Once the import succeeds the inquiry closes, though not necessarily at once, hence
            // the retry.
            QTRY_VERIFY(!Form25());
            // Settling the lost save does not store the bill a second time.
            QCOMPARE(stored(), 1);
            return;
        }
        QCOMPARE(capture.texts(), QStringList{Rules::questionAfterLostSave({}, question)});
        QCOMPARE(bill->windowTitle(), u"销售单"_s);
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        // On 否 the bill keeps its own line of 1 bottle rather than XS00002's 10.
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"领取数量"_s)->AsFloat(), 1.0);
        QVERIFY(Form25());
        capture.clear();
        bill->SpeedButton1Click();
        // The second save goes through without any message.
        QCOMPARE(capture.texts(), QStringList());
        // Saving again after the failure stores the bill exactly once.
        QCOMPARE(stored(), 1);
    }

    void viewOfAWholesaleBillRetypesTheBillWindow() {
        TForm9* bill = openBill(1);
        fx.form->ShowChild(bill);
        fx.form->OpenImportQuery(u"引入查看单据"_s);
        TForm25* inquiry = Form25();
        QVERIFY(inquiry);
        QCOMPARE(inquiry->ImportModeFlag(), u"引入查看单据"_s);
        QVERIFY(inquiry->ClientDataSet1->Locate(u"单据号"_s, todayDigits + u"XS00002"_s));
        inquiry->DBGrid1DblClick();
        QCOMPARE(bill->windowTitle(), u"批发销售单"_s);
        // The retyped window carries a bill type whose codes include 73.
        QVERIFY(bill->Type() && bill->Type()->codes.contains(73));
        QCOMPARE(bill->Edit1->text(), todayDigits + u"XS00002"_s);
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(bill->Edit2->text(), u"张三"_s);
        QCOMPARE(bill->Button14->text(), u"无订单号"_s);
        // Viewing switches the main form to view-only mode, which also disables the partner box
        // below.
        QCOMPARE(fx.form->FormModeTag, kViewOnlyBillMode);
        QVERIFY(!bill->Edit2->isEnabled());
        QTRY_VERIFY(!Form25());
    }

    void viewOfATillSaleLeavesTheCode() {
        // A till sale with partner number 0, whose type the bill window has no type entry for.
        addLine(todayDigits + u"SX00001"_s, u"Pos销售"_s, u"零售客户"_s, 0, u"可乐"_s, 1, 3.5, 3.5);
        TForm9* bill = openBill(1);
        fx.form->ShowChild(bill);
        fx.form->OpenImportQuery(u"引入查看单据"_s);
        TForm25* inquiry = Form25();
        QVERIFY(inquiry->ClientDataSet1->Locate(u"单据类型"_s, u"Pos销售"_s));
        // The tag is written just before the double-click, and the view then leaves the bill
        // window without a type, titled as the stored line.
        fx.form->FormModeTag = 5;
        inquiry->DBGrid1DblClick();
        QCOMPARE(bill->windowTitle(), u"Pos销售"_s);
        QVERIFY(!bill->Type());
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
    }

    void newBillTakesTheLinesOfAStoredBill() {
        MessageCapture capture;
        TForm9* bill = openBill(1);
        fx.form->ShowChild(bill);
        bill->Edit2->setText(u"张三"_s);
        // The number the window gave the new bill before the import.
        const QString fresh = bill->Edit1->text();
        fx.form->OpenImportQuery(u"新单引入单据"_s);
        TForm25* inquiry = Form25();
        QVERIFY(inquiry->ClientDataSet1->Locate(u"单据号"_s, todayDigits + u"XS00001"_s));
        inquiry->DBGrid1DblClick();
        QCOMPARE(bill->windowTitle(), u"销售单"_s);
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(bill->Edit1->text(), fresh); // numbered anew
        // Importing leaves the window in new-bill mode with saving enabled, unlike the view.
        QCOMPARE(fx.form->FormModeTag, kNewBillMode);
        QCOMPARE(bill->Button14->text(), u"无订单号"_s);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QTRY_VERIFY(!Form25());
    }

    void headerEditRewritesEveryLineOfTheBill_data() {
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<QString>("note");
        QTest::newRow("a staff member and a note") << u"王五"_s << u"改过"_s;
        // A name that is not in the staff table is still stored as typed.
        QTest::newRow("a name that is no staff member") << u"赵六"_s << u"代开"_s;
        // Both fields emptied are stored as empty strings.
        QTest::newRow("both emptied") << QString() << QString();
    }
    void headerEditRewritesEveryLineOfTheBill() {
        QFETCH(QString, salesman);
        QFETCH(QString, note);
        // Every line gets the same note so that the unchanged bills can be counted afterwards.
        fx.sql(u"update shanchaxin set 备注 = '原来'"_s);
        // Only one line of the bill is shown; the other changes as well.
        TForm25* inquiry = openOnOneLineOfABill();
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 1);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto* edit = qobject_cast<TForm64*>(&dialog);
            QVERIFY(edit);
            QCOMPARE(edit->Edit4->text(), u"张三"_s);
            QCOMPARE(edit->ComboBox1->currentText(), u"李四"_s);
            // Two choices, one for each staff member seeded in initTestCase.
            QCOMPARE(edit->ComboBox1->count(), 2);
            QCOMPARE(edit->Edit3->text(), u"原来"_s);
            QCOMPARE(edit->DateTimePicker1->date(), QDate::currentDate());
            edit->ComboBox1->setCurrentText(salesman);
            edit->Edit3->setText(note);
            edit->grab().save(u"/tmp/inq_headeredit.png"_s);
            edit->Edit3->setFocus();
            // F6 in the note box confirms the dialog; Escape, as the cancel test shows, rejects
            // it.
            QTest::keyClick(edit->Edit3, Qt::Key_F6);
        };
        // One second earlier, since the stored time has whole seconds and the rewrite stamps the
        // current time.
        const QTime before = QTime::currentTime().addSecs(-1);
        inquiry->N4Click();
        QCOMPARE(capture.dialogs, QStringList{u"Form64"_s});
        const QString number = todayDigits + u"XS00001"_s;
        QSqlQuery rows =
            fx.sql(u"select 日期, 往来单位, 业务员, 备注 from shanchaxin where 单据号 = ?"_s, {number});
        int changed = 0;
        while (rows.next()) {
            const QString date = rows.value(0).toString();
            QVERIFY2(date.startsWith(today + u' '), qPrintable(date));
            // mid(11) skips the ten date characters and the space to reach the time.
            QVERIFY(QTime::fromString(date.mid(11), u"HH:mm:ss"_s) >= before);
            QCOMPARE(rows.value(1).toString(), u"张三"_s);
            QCOMPARE(rows.value(2).toString(), salesman);
            QCOMPARE(rows.value(3).toString(), note);
            ++changed;
        }
        // Both lines of XS00001 were rewritten, not only the one shown.
        QCOMPARE(changed, 2);
        // Other bills keep their header; the inquiry shows the rewritten line.
        QCOMPARE(fx.value(u"select count(*) from shanchaxin where 备注 = '原来'"_s).toInt(), 2);
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(inquiry->ClientDataSet1->FieldByName(u"备注"_s)->AsString(), note);
    }

    // A bill moved out of the inquiry's days leaves its rows and the sums beneath them at once.
    void headerEditMovesTheSums() {
        TForm25* inquiry = openOnOneLineOfABill();
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 1);
        const QStringList before = panels(inquiry);
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto* edit = qobject_cast<TForm64*>(&dialog);
            // Yesterday is outside the inquiry's days, so the edited bill drops out of the shown
            // rows.
            edit->DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
            edit->Edit3->setFocus();
            QTest::keyClick(edit->Edit3, Qt::Key_F6);
        };
        inquiry->N4Click();
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 0);
        const QStringList after = panels(inquiry);
        // The sums changed straight after the edit, without a new query.
        QVERIFY(after != before);
        inquiry->SpeedButton4Click();
        // A fresh query gives the same sums, so those shown right after the edit were already
        // correct.
        QCOMPARE(panels(inquiry), after);
    }

    void headerEditCancelledWritesNothing() {
        TForm25* inquiry = openFromMenu();
        MessageCapture capture;
        // 王五 has no bills, so there is no row for the header edit to open on.
        inquiry->Edit1->setText(u"王五"_s); // no bills: 修改单据 opens nothing
        inquiry->SpeedButton4Click();
        inquiry->N4Click();
        QVERIFY(capture.dialogs.isEmpty());
        inquiry->Edit1->clear();
        inquiry->SpeedButton4Click();
        capture.onDialog = [](QDialog& dialog) {
            auto* edit = qobject_cast<TForm64*>(&dialog);
            edit->Edit3->setText(u"改过"_s);
            edit->Edit3->setFocus();
            // Escape closes the dialog rejected, so the typed note is never stored.
            QTest::keyClick(edit->Edit3, Qt::Key_Escape);
            QCOMPARE(edit->result(), int(QDialog::Rejected));
        };
        inquiry->N4Click();
        QCOMPARE(fx.value(u"select count(*) from shanchaxin where 备注 = '改过'"_s).toInt(), 0);
    }

    // With 查看 alone on 单据查询 the clerk queries as before, but the header edit it opens stores nothing.
    void viewOnlyInquiryQueriesButEditsNoBill() {
        // 王五 logged in with view-only rights on the inquiry; cleanup restores the administrator.
        fx.logInWithRights(u"王五"_s, 27, false, true);
        TForm25* inquiry = openOnOneLineOfABill();
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 1);
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto* edit = qobject_cast<TForm64*>(&dialog);
            edit->Edit3->setText(u"改过"_s);
            edit->Edit3->setFocus();
            QTest::keyClick(edit->Edit3, Qt::Key_F6);
        };
        inquiry->N4Click();
        QCOMPARE(capture.shown.size(), 1);
        // Confirming the edit shows only the view-only message, and no line takes the new note.
        QCOMPARE(capture.last().text, Platform::kViewOnlyMessage);
        QCOMPARE(fx.value(u"select count(*) from shanchaxin where 备注 = '改过'"_s).toInt(), 0);
    }
};

KV_WINDOW_TEST(TestBillInquiry)
#include "tst_billinquiry.moc"
