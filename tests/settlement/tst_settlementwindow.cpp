// The receipt and payment bill (TForm24) and the income and expense bill (TForm23) on a live server,
// opened from the main menu: captions and labels per menu item, the kind box, partners and types picked
// from their lists, lines and total, the save and the lock that follows it, and screenshots.

#include "backoffice/masterdata/lists/shouzhileixin.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/settlement/core/settlementsave.h"
#include "backoffice/settlement/shoukuan.h"
#include "backoffice/settlement/shouri.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/commitbreaker.h"
#include "tests/support/gridtexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace Kavrel;
using namespace Qt::StringLiterals;
using TestSupport::gridTitles;

namespace {

// Inserted with 客户单号 4, F4 250 and F5 300; picking it shows Edit3 5, Edit4 250.00 and Edit6
// 300.00.
const QString kWindowCustomer = u"张三"_s;
// Inserted with F5 80 and 客户单号 0; receiptOf25 and the lost-save tests bill this customer.
const QString kOtherCustomer = u"李四"_s;
// Inserted with F5 900 and 供应商单号 9; picking it shows Edit6 900.00 and Edit3 10.
const QString kWindowSupplier = u"甲供应商"_s;

// Unlike the print tests' helper, sets no remark.
void addLine(Platform::ClientDataSet& lines, const QString& itemField, const QString& item, double amount) {
    lines.Append();
    lines.FieldByName(itemField)->SetValue(item);
    lines.FieldByName(u"金额"_s)->SetValue(amount);
    lines.Post();
}

} // namespace

// Exercises the receipt and income windows through the fixture's main form, shown so that focus
// and keyboard tests work. Cleanup closes windows but empties no table, so each test that saves
// deletes its own rows.
class TestSettlementWindow : public QObject {
    Q_OBJECT
    MasterFixture fixture;

    // The window of a menu item, as the menu opens it.
    template <class T> T* open(const QString& component) {
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        auto* window = qobject_cast<T*>(fixture.form->MdiArea->activeSubWindow()->widget());
        // Reads KV_SOURCE_DIR on each call; initTestCase here does not check that it names a
        // source tree.
        if (window)
            window->SetReportDirectory(qEnvironmentVariable("KV_SOURCE_DIR"));
        return window;
    }
    // Picks the row of that name in the list the window's partner button opened.
    template <class List> void pick(List* list, const QString& field, const QString& name) {
        // A failed check returns from this helper only, with the failure recorded; the caller
        // carries on.
        QVERIFY(list);
        QVERIFY(list->ClientDataSet1->Locate(field, name));
        // The double click hands the located row's name to the bill, and the list then closes, as
        // partnerPickStartsABill waits for.
        list->DBGrid1DblClick();
    }
    void pickCustomer(TForm24& bill, const QString& name) {
        // On a 客户 bill the partner button opens Form5, the customer list.
        bill.SpeedButton9Click();
        pick(Form5(), u"姓名"_s, name);
    }
    // SpeedButton1 is the button the tests expect to go disabled once a save succeeds.
    void save(SettlementWindow& bill) { bill.SpeedButton1Click(); }
    // A 收款单 of 25.00 from kOtherCustomer, not saved.
    TForm24* receiptOf25() {
        auto* bill = open<TForm24>(u"N28"_s);
        pickCustomer(*bill, kOtherCustomer);
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"货款"_s, 25);
        return bill;
    }
    // Types as a person does into the focused control, which must be the open cell of that field.
    void typeIntoLine(SettlementWindow& bill, const QString& text) {
        const QString field = u"收款项目"_s; // both kinds store their item there
        // Focus can arrive through queued events, so the check retries until the grid or one of
        // its children holds it.
        QTRY_VERIFY(bill.DBGrid1->isAncestorOf(QApplication::focusWidget()) || bill.DBGrid1->hasFocus());
        for (const QChar key : text) // the first opens the cell's editor, which takes the others
            QTest::keyClicks(QApplication::focusWidget(), key);
        // The key must have landed in the item column's editor with exactly the typed text.
        QVERIFY(bill.DBGrid1->selectedField());
        QCOMPARE(bill.DBGrid1->selectedField()->FieldName(), field);
        auto* editor = qobject_cast<QLineEdit*>(bill.DBGrid1->currentEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), text);
    }

private slots:
    void initTestCase() {
        // Skips the whole case when the settings ask for PostgreSQL and no cluster is reachable.
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fixture.start(u"settlement-window"_s));
        fixture.form->SetCurrentOperator(u"管理员"_s);
        // Shown so that window activation and keyboard focus behave as for a user.
        fixture.form->show();
        fixture.sql(
            u"insert into neibuzenyuan (姓名, F3, F4, F5, 客户单号, 电话) values (?, 500, 250, 300, 4, ?)"_s,
            {kWindowCustomer, u"0731-1234"_s});
        fixture.sql(u"insert into neibuzenyuan (姓名, F3, F4, F5, 客户单号) values (?, 0, 0, 80, 0)"_s,
                    {kOtherCustomer});
        fixture.sql(u"insert into gonyinshan (供应商名称, F3, F4, F5, 供应商单号) values (?, 0, 0, 900, 9)"_s,
                    {kWindowSupplier});
        // Three staff rows, which the operator box lists in sorted order.
        for (const QString& staff : {u"王五"_s, u"赵六"_s, u"钱七"_s})
            fixture.sql(u"insert into yuangon (姓名) values (?)"_s, {staff});
        // The income and expense types that Form30 lists, picked by incomeBillPicksItsType.
        fixture.sql(
            u"insert into shouzhileixin (项目编号, 项目名称) values ('01', '房租'), ('02', '水电费')"_s);
    }
    void cleanup() {
        // Bills stay closed between tests but their stored rows do not go; tests that save delete
        // their own.
        fixture.form->FormCloseChildren(); // the bills a test left unsaved go without asking
        fixture.form->MdiArea->closeAllSubWindows();
    }
    void cleanupTestCase() { fixture.stop(); }

    void opensAsTheMenuSays_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QStringList>("titles");
        // Receipt and payment bills show the kind box and a partner-number label; income and
        // expense bills have an empty kind and the label 单据号：.
        QTest::newRow("收款单") << "N28"
                                << "收款单"
                                << "客户"
                                << "客户单号" << QStringList{"行号", "收款项目", "金额", "备注"};
        QTest::newRow("付款单") << "N29"
                                << "付款单"
                                << "供应商"
                                << "供应商单号" << QStringList{"行号", "付款项目", "金额", "备注"};
        QTest::newRow("收入单") << "N40"
                                << "收入单"
                                << ""
                                << "单据号：" << QStringList{"行号", "收入项目", "金额", "备注"};
        QTest::newRow("费用单") << "N41"
                                << "费用单"
                                << ""
                                << "单据号：" << QStringList{"行号", "费用项目", "金额", "备注"};
    }
    void opensAsTheMenuSays() {
        QFETCH(QString, component);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QString, numberLabel);
        QFETCH(QStringList, titles);
        auto* bill = open<SettlementWindow>(component);
        QVERIFY(bill);
        QCOMPARE(bill->windowTitle(), caption);
        QCOMPARE(gridTitles(*bill->DBGrid1), titles);
        QCOMPARE(bill->ComboBox6->currentText(), u"管理员"_s);
        QStringList staff;
        for (int i = 0; i < bill->ComboBox6->count(); ++i)
            staff << bill->ComboBox6->itemText(i);
        QStringList sorted = staff;
        sorted.sort();
        QCOMPARE(staff.size(), 3);
        QCOMPARE(staff, sorted);
        // The date picker starts at the current time, within a minute.
        QVERIFY(bill->DateTimePicker1->dateTime().secsTo(QDateTime::currentDateTime()) < 60);
        QCOMPARE(bill->Edit5->text(), u"0.00"_s);
        // Receipt windows are checked on the kind box and Label2, the others on Label1; each must
        // also be the window Form24() or Form23() returns.
        if (auto* receipt = qobject_cast<TForm24*>(bill)) {
            QCOMPARE(receipt->ComboBox1->currentText(), kind);
            QCOMPARE(receipt->Label2->text(), numberLabel);
            QCOMPARE(Form24(), receipt);
        } else {
            QCOMPARE(bill->Label1->text(), numberLabel);
            QCOMPARE(Form23(), bill);
        }
        // The menu item raises the open window instead of opening another.
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        QCOMPARE(fixture.form->MdiArea->subWindowList().size(), 1);
    }

    void kindChangesLabels_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("itemTitle");
        // The item title follows the kind only when it is a supplier, so a payment to a customer
        // keeps 付款项目 and a kind typed as 往来 changes neither label nor title.
        QTest::newRow("payment to a customer keeps its title") << "N29"
                                                               << "客户"
                                                               << "客户单号"
                                                               << "付款项目";
        QTest::newRow("receipt from a supplier") << "N28"
                                                 << "供应商"
                                                 << "供应商单号"
                                                 << "付款项目";
        QTest::newRow("typed text changes nothing") << "N28"
                                                    << "往来"
                                                    << "客户单号"
                                                    << "收款项目";
    }
    void kindChangesLabels() {
        QFETCH(QString, component);
        QFETCH(QString, kind);
        QFETCH(QString, numberLabel);
        QFETCH(QString, itemTitle);
        auto* bill = open<TForm24>(component);
        bill->ComboBox1->setCurrentText(kind);
        QCOMPARE(bill->Label2->text(), numberLabel);
        QCOMPARE(gridTitles(*bill->DBGrid1).value(1), itemTitle);
    }

    void partnerPickStartsABill() {
        auto* bill = open<TForm24>(u"N28"_s);
        // A line typed before any partner, which the pick must drop.
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"先打的行"_s, 9);
        pickCustomer(*bill, kWindowCustomer);
        QCOMPARE(bill->Edit1->text(), kWindowCustomer);
        QCOMPARE(bill->Edit6->text(), u"300.00"_s);
        QCOMPARE(bill->Edit4->text(), u"250.00"_s);
        // The partner's number 4 plus 1.
        QCOMPARE(bill->Edit3->text(), u"5"_s);
        // The number is the bill date as yyyyMMdd, then SK and a five-digit counter, 00001 for the
        // first of the day.
        QCOMPARE(bill->Edit2->text(), bill->DateTimePicker1->date().toString(u"yyyyMMdd"_s) + u"SK00001"_s);
        QVERIFY(bill->ClientDataSet1->IsEmpty()); // lines typed before the partner are dropped
        QCOMPARE(bill->Edit5->text(), u"0.00"_s);
        QTRY_VERIFY(!Form5()); // the list closed
        QVERIFY(bill->SpeedButton1->isEnabled());
    }

    void partnerButtonFollowsTheKind() {
        auto* bill = open<TForm24>(u"N29"_s);
        // On an N29 bill the kind is 供应商, so the partner button opens Form3, the supplier list.
        bill->SpeedButton9Click();
        QVERIFY(Form3());
        pick(Form3(), u"供应商名称"_s, kWindowSupplier);
        QCOMPARE(bill->Edit1->text(), kWindowSupplier);
        QCOMPARE(bill->Edit6->text(), u"900.00"_s);
        // The supplier's number 9 plus 1.
        QCOMPARE(bill->Edit3->text(), u"10"_s);
        const int windows = fixture.form->MdiArea->subWindowList().size();
        bill->ComboBox1->setCurrentText(u"往来"_s);
        bill->SpeedButton9Click();
        QCOMPARE(fixture.form->MdiArea->subWindowList().size(),
                 windows); // no list for a text that is no kind
    }

    // A bill with an amount typed and not saved asks before it closes, as the goods bills do; no keeps it
    // open. An empty bill and a saved one close without a word.
    void closingAnUnsavedBillAsks() {
        auto* bill = open<TForm23>(u"N40"_s);
        QVERIFY(bill);
        const QPointer<QWidget> window = bill;
        Platform::MessageCapture capture;
        addLine(*bill->ClientDataSet1, u"收入项目"_s, u"房租"_s, 99);
        // The queued 否 answers the close question, so the window and its line must stay.
        capture.answers << Platform::IdNo;
        bill->SpeedButton4Click();
        QCOMPARE(capture.texts(), QStringList{u"单据未保存退出吗?"_s});
        QVERIFY(window && window->isVisible());
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        capture.clear();
        capture.answers << Platform::IdYes;
        bill->SpeedButton4Click();
        QCOMPARE(capture.texts(), QStringList{u"单据未保存退出吗?"_s});
        QTRY_VERIFY(!window || !window->isVisible());

        // A bill with no line closes without a question.
        auto* empty = open<TForm23>(u"N40"_s);
        capture.clear();
        empty->SpeedButton4Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    void saveLocksTheBill() {
        auto* bill = open<TForm24>(u"N28"_s);
        pickCustomer(*bill, kWindowCustomer);
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"货款"_s, 60);
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"运费"_s, 40);
        // 60 + 40 = 100, and the current line is the second, so 行号 reads 2.
        QCOMPARE(bill->Edit5->text(), u"100.00"_s);
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"行号"_s)->AsInteger(), 2);
        const QString number = bill->Edit2->text();
        save(*bill);

        QVERIFY(!bill->SpeedButton1->isEnabled());
        QVERIFY(!bill->DBGrid1->isEnabled());
        QVERIFY(!bill->ComboBox1->isEnabled());
        QVERIFY(bill->SpeedButton3->isEnabled() && bill->SpeedButton9->isEnabled());
        QCOMPARE(bill->Edit2->text(), number);
        // After the save Edit4 shows the customer's old 300.00 and Edit6 and F5 the new 300 − 100
        // = 200.
        QCOMPARE(bill->Edit4->text(), u"300.00"_s);
        QCOMPARE(bill->Edit6->text(), u"200.00"_s);
        // Button4 shows the saved total in words.
        QCOMPARE(bill->Button4->text(), u"壹佰零拾零元零角零分"_s);
        QCOMPARE(fixture.value(u"select F5 from neibuzenyuan where 姓名 = ?"_s, {kWindowCustomer}).toDouble(),
                 200.0);
        QCOMPARE(fixture.value(u"select count(*) from shoukuan where 单号 = ?"_s, {number}).toInt(), 2);
        bill->ClientDataSet1->First();
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"单号"_s)->AsString(), number);
        // The saved lines carry the bill number and leave no pending change.
        QCOMPARE(bill->ClientDataSet1->ChangeCount(), 0);

        // The same partner again leaves the saved bill locked; another one starts a new bill.
        bill->Edit1->setText(kWindowCustomer);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 2);
        pickCustomer(*bill, kOtherCustomer);
        QVERIFY(bill->SpeedButton1->isEnabled() && bill->DBGrid1->isEnabled() &&
                bill->ComboBox1->isEnabled());
        QVERIFY(bill->ClientDataSet1->IsEmpty());
        // The second receipt of the day takes counter 00002.
        QVERIFY(bill->Edit2->text().endsWith(u"SK00002"_s));
        fixture.sql(u"delete from shoukuan"_s);
    }

    void linesTypedIntoTheGrid() {
        auto* bill = open<TForm24>(u"N28"_s);
        QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
        pickCustomer(*bill, kWindowCustomer);
        QTRY_VERIFY(bill->DBGrid1->hasFocus() || bill->DBGrid1->isAncestorOf(QApplication::focusWidget()));
        // As a person types: the first key opens the cell's editor, Tab moves on, Down starts a new line.
        QTest::keyClicks(bill->DBGrid1, u"g"_s);
        const auto focused = [] { return QApplication::focusWidget(); };
        QTest::keyClicks(focused(), u"oods"_s);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), u"12.5"_s);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), u"cash"_s);
        QTest::keyClick(focused(), Qt::Key_Down);
        // After Down the item column is selected again, since Tab had moved to 备注.
        bill->DBGrid1->setSelectedField(u"收款项目"_s);
        QTest::keyClicks(focused(), u"freight"_s);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QTest::keyClicks(focused(), u"0.25"_s);
        QTest::mouseClick(bill->Edit5, Qt::LeftButton); // leaving the grid posts the line; the click totals
        QCOMPARE(bill->ClientDataSet1->State(), Platform::DataSetState::Browse);
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 2);
        // 12.5 + 0.25 = 12.75.
        QCOMPARE(bill->Edit5->text(), u"12.75"_s);
        bill->ClientDataSet1->First();
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"收款项目"_s)->AsString(), u"goods"_s);
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"备注"_s)->AsString(), u"cash"_s);
        save(*bill);
        QCOMPARE(fixture.value(u"select sum(金额) from shoukuan"_s).toDouble(), 12.75);
        fixture.sql(u"delete from shoukuan"_s);
    }

    void refusalsShowOneMessage_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("message");
        QTest::newRow("receipt") << "N28"
                                 << "请选择往来单位";
        QTest::newRow("expense") << "N41"
                                 << "请选择收支类型";
    }
    void refusalsShowOneMessage() {
        QFETCH(QString, component);
        QFETCH(QString, message);
        auto* bill = open<SettlementWindow>(component);
        Platform::MessageCapture capture;
        save(*bill);
        // Exactly one message with the shown text, title and flags; a refused save must not also
        // raise a second dialog.
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().text, message);
        QCOMPARE(capture.last().title, u"提示信息"_s);
        QCOMPARE(capture.last().flags, 64);
    }

    // A bill that comes to 0.00 is refused with a word: lines typed before the partner was chosen went with
    // the choice, and a silent 保存 left the clerk believing the payment stored. A kind box holding no kind
    // takes the focus, nothing said.
    void nothingToStoreIsSaid() {
        auto* bill = open<TForm24>(u"N28"_s);
        pickCustomer(*bill, kWindowCustomer);
        Platform::MessageCapture capture;
        // Leaving an empty grid adds one blank line; a total of 0.00 is not saved.
        bill->DBGrid1Exit();
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        QVERIFY(bill->ClientDataSet1->FieldByName(u"行号"_s)->IsNull());
        save(*bill);
        QCOMPARE(capture.texts(), QStringList{kNoAmountMessage});
        // Lines of 5 and −5 also total 0.00 and are refused in the same words.
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"加"_s, 5);
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"减"_s, -5);
        save(*bill);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(capture.texts(), (QStringList{kNoAmountMessage, kNoAmountMessage}));
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"货款"_s, 10);
        // A kind box holding 往来 refuses the save without a message, so the count stays at two.
        bill->ComboBox1->setCurrentText(u"往来"_s);
        save(*bill);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(fixture.value(u"select count(*) from shoukuan"_s).toInt(), 0);
    }

    // A customer picked, then the kind switched to 供应商: the bill has no partner until one is picked from
    // the supplier list, also when a supplier of the same name would have taken the receipt.
    void kindSwitchedAfterThePickIsRefused_data() {
        QTest::addColumn<bool>("supplierOfTheName");
        QTest::newRow("no supplier of the name") << false;
        QTest::newRow("a supplier of the same name") << true;
    }
    void kindSwitchedAfterThePickIsRefused() {
        QFETCH(bool, supplierOfTheName);
        // In the second row a supplier shares the customer's name, so a stale name alone could
        // still have matched a partner.
        if (supplierOfTheName)
            fixture.sql(
                u"insert into gonyinshan (供应商名称, F3, F4, F5, 供应商单号) values (?, 0, 0, 70, 0)"_s,
                {kWindowCustomer});
        auto* bill = open<TForm24>(u"N28"_s);
        pickCustomer(*bill, kWindowCustomer);
        QVERIFY(bill->Edit6->text() != u"0.00"_s); // the customer's balance
        addLine(*bill->ClientDataSet1, u"收款项目"_s, u"货款"_s, 10);
        bill->ComboBox1->setCurrentText(u"供应商"_s);
        // Switching the kind empties the partner name and both balance boxes.
        QCOMPARE(bill->Edit1->text(), QString());
        QCOMPARE(bill->Edit4->text(), u"0.00"_s);
        QCOMPARE(bill->Edit6->text(), u"0.00"_s);
        Platform::MessageCapture capture;
        save(*bill);
        // Deleted before the checks, since a failing QCOMPARE would return and leave the extra
        // supplier to the next row.
        fixture.sql(u"delete from gonyinshan where 供应商名称 = ?"_s, {kWindowCustomer});
        QCOMPARE(capture.last().text, u"请选择往来单位"_s);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(fixture.value(u"select count(*) from gonyinshan"_s).toInt(), 1);
        QCOMPARE(fixture.value(u"select count(*) from shoukuan"_s).toInt(), 0);
        // Nothing may be stored in the receipts or in gonyinshanmin.
        QCOMPARE(fixture.value(u"select count(*) from gonyinshanmin"_s).toInt(), 0);
    }

    // The connection breaks at the commit of a 收款单: before the server has it, or with its answer lost.
    // The next 保存 asks first: a receipt stored already is shown saved under its number and not stored
    // again, the customer's balance moved once; one not stored is stored, once, also when the window stored
    // a receipt of the same customer and amount before, whose lines carry the same moment.
    void saveWhoseConnectionWentIsStoredOnce_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("storedOneBefore");
        QTest::newRow("stored, its answer lost") << int(TestSupport::Cut::AnswerLost) << false;
        QTest::newRow("not stored") << int(TestSupport::Cut::BeforeCommit) << false;
        QTest::newRow("not stored, the same stored before") << int(TestSupport::Cut::BeforeCommit) << true;
    }
    void saveWhoseConnectionWentIsStoredOnce() {
        QFETCH(int, cut);
        QFETCH(bool, storedOneBefore);
        const bool answerLost = TestSupport::Cut(cut) == TestSupport::Cut::AnswerLost;
        // Both tables start empty, so each count below covers this row's bills only.
        for (const QString& table : {u"shoukuan"_s, u"kehumin"_s})
            fixture.sql(u"delete from "_s + table);
        const auto balance = [this] {
            return fixture.value(u"select F5 from neibuzenyuan where 姓名 = ?"_s, {kOtherCustomer})
                .toDouble();
        };
        const double before = balance();
        auto* bill = receiptOf25();
        const int earlier = storedOneBefore ? 1 : 0;
        // One receipt of 25 is saved first; picking another customer and back starts a fresh bill
        // for the same customer, and the added line gives it the same 25.
        if (storedOneBefore) {
            save(*bill);
            pickCustomer(*bill, kWindowCustomer);
            pickCustomer(*bill, kOtherCustomer);
            addLine(*bill->ClientDataSet1, u"收款项目"_s, u"货款"_s, 25);
        }
        // From here the save's commit meets the cut the row names, either before the server
        // commits or with the answer lost after it.
        TestSupport::CommitBreakerRoute route(*fixture.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        route.through();

        Platform::MessageCapture capture;
        save(*bill);
        // The broken save shows one error and leaves the bill open; the server holds the receipt
        // only when the answer was lost.
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, Platform::MessageKind::Error);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(fixture.value(u"select count(*) from shoukuan"_s).toInt(), earlier + (answerLost ? 1 : 0));

        capture.clear();
        // The second save asks the server first, so in every row the receipts count ends one above
        // the earlier ones.
        save(*bill);
        QCOMPARE(fixture.value(u"select count(*) from shoukuan"_s).toInt(), earlier + 1);
        QCOMPARE(
            fixture.value(u"select count(*) from kehumin where 客户名称 = ?"_s, {kOtherCustomer}).toInt(),
            earlier + 1);
        // Balance moves by 25 per stored receipt: with one stored before, before − 50.
        QCOMPARE(balance(), before - 25 * (earlier + 1));
        const QString number = fixture.value(u"select max(单号) from shoukuan"_s).toString();
        // The note with the bill number appears only when the first save had in fact been stored.
        QCOMPARE(capture.texts(),
                 answerLost ? QStringList{Rules::kLostSaveStoredNote.arg(number)} : QStringList());
        QCOMPARE(bill->Edit2->text(), number);
        QCOMPARE(bill->Edit6->text(), amountText(before - 25 * (earlier + 1)));
        QVERIFY(!bill->SpeedButton1->isEnabled());
    }

    // A 收款单 whose save lost its answer, then another customer picked or the window closed: the server is
    // asked first. Stored: said with its number, and the other customer's bill comes (or the window goes);
    // not stored: said with the usual question and, kept on 否 with its customer, stored once. The
    // customer's balance moves once either way.
    void lostSaveSettledBeforeAnotherBill_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("closing");
        for (const bool closing : {false, true}) {
            const char* how = closing ? "closing" : "another customer";
            QTest::addRow("%s, stored", how) << int(TestSupport::Cut::AnswerLost) << closing;
            QTest::addRow("%s, not stored", how) << int(TestSupport::Cut::BeforeCommit) << closing;
        }
    }
    void lostSaveSettledBeforeAnotherBill() {
        QFETCH(int, cut);
        QFETCH(bool, closing);
        // True for the cut that loses the answer after the commit.
        const bool answerLost = TestSupport::committed(TestSupport::Cut(cut));
        for (const QString& table : {u"shoukuan"_s, u"kehumin"_s})
            fixture.sql(u"delete from "_s + table);
        const auto balance = [this] {
            return fixture.value(u"select F5 from neibuzenyuan where 姓名 = ?"_s, {kOtherCustomer})
                .toDouble();
        };
        const auto receipts = [this] { return fixture.value(u"select count(*) from shoukuan"_s).toInt(); };
        const double before = balance();
        QPointer<TForm24> bill = receiptOf25();
        TestSupport::CommitBreakerRoute route(*fixture.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        route.through();
        Platform::MessageCapture capture;
        save(*bill);
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        QCOMPARE(receipts(), answerLost ? 1 : 0);

        capture.clear();
        // 否 is queued for the question asked when the first save turns out not stored.
        capture.answers << Platform::IdNo;
        const auto leave = [&] {
            if (closing)
                bill->SpeedButton4Click();
            else
                pickCustomer(*bill, kWindowCustomer);
        };
        leave();
        // Stored case: the note with its number replaces the question, and the window closes or
        // starts the new customer's bill with a fresh number.
        if (answerLost) {
            const QString number = fixture.value(u"select 单号 from shoukuan"_s).toString();
            QCOMPARE(capture.texts(), QStringList{Rules::kLostSaveStoredNote.arg(number)});
            if (closing) {
                QTRY_VERIFY(!bill);
            } else {
                QCOMPARE(bill->Edit1->text(), kWindowCustomer);
                QVERIFY(bill->SpeedButton1->isEnabled());
                QVERIFY(bill->Edit2->text() != number);
            }
            QCOMPARE(receipts(), 1);
            QCOMPARE(balance(), before - 25);
            return;
        }
        // Not stored case: the usual close or new-bill question, as built by questionAfterLostSave
        // with no number, is asked, and 否 keeps the bill with its customer and line.
        const QString question = closing ? u"单据未保存退出吗?"_s : u"单据未保存开新单吗?"_s;
        QCOMPARE(capture.texts(), QStringList{Rules::questionAfterLostSave({}, question)});
        QVERIFY(bill);
        QCOMPARE(bill->Edit1->text(), kOtherCustomer);
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        capture.clear();
        // Saving the kept bill stores it once, without any message.
        save(*bill);
        QCOMPARE(capture.texts(), QStringList());
        QCOMPARE(receipts(), 1);
        QCOMPARE(balance(), before - 25);
        QVERIFY(!bill->SpeedButton1->isEnabled());
    }

    void incomeBillPicksItsType() {
        auto* bill = open<TForm23>(u"N40"_s);
        bill->SpeedButton9Click();
        // The type list Form30 hands the chosen type to Edit1.
        pick(Form30(), u"项目名称"_s, u"房租"_s);
        QCOMPARE(bill->Edit1->text(), u"房租"_s);
        // Income bills number with SR instead of SK.
        QVERIFY(bill->Edit2->text().endsWith(u"SR00001"_s));
        addLine(*bill->ClientDataSet1, u"收入项目"_s, u"三月房租"_s, 1500);
        save(*bill);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        // The save writes the amount to kehuchaxin under the type and marks the bill in shouri as
        // 收入单.
        QCOMPARE(fixture.value(u"select 收入 from kehuchaxin where 收支类型 = ?"_s, {u"房租"_s}).toDouble(),
                 1500.0);
        QCOMPARE(fixture.value(u"select 单据类型 from shouri"_s).toString(), u"收入单"_s);
        // Cleanup empties no table, so this test removes its own rows.
        fixture.sql(u"delete from shouri"_s);
        fixture.sql(u"delete from kehuchaxin"_s);
    }

    // After a pick and on every return to the window the clerk types into the line's item, also after Esc
    // dropped what was typed into a line.
    void typingAfterEscGoesIntoTheLine_data() {
        QTest::addColumn<QString>("component");
        QTest::newRow("收款单") << u"N28"_s;
        QTest::newRow("付款单") << u"N29"_s;
    }
    void typingAfterEscGoesIntoTheLine() {
        QFETCH(QString, component);
        auto* bill = open<TForm24>(component);
        QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
        const auto pickPartner = [&] {
            bill->SpeedButton9Click();
            if (component == u"N28"_s)
                pick(Form5(), u"姓名"_s, kWindowCustomer);
            else
                pick(Form3(), u"供应商名称"_s, kWindowSupplier);
        };
        // Esc must drop what was typed into the item cell; a failure here returns only from the
        // lambda.
        const auto escape = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(bill->ClientDataSet1->FieldByName(u"收款项目"_s)->AsString().isEmpty());
        };
        pickPartner();
        typeIntoLine(*bill, u"abc"_s);
        // A failed typeIntoLine returns only from that helper, so the test stops here instead of
        // pressing keys into the wrong widget.
        if (QTest::currentTestFailed())
            return;
        escape();
        pickPartner();
        typeIntoLine(*bill, u"xyz"_s);
        if (QTest::currentTestFailed())
            return;
        escape();
        // Opening another bill moves activation away, and making this bill active again must put
        // the focus back into its line.
        auto* other = open<TForm23>(u"N40"_s);
        QVERIFY(other);
        fixture.form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(bill->parentWidget()));
        typeIntoLine(*bill, u"qq"_s);
    }

    void partnerListsCloseWithTheBill() {
        auto* bill = open<TForm24>(u"N28"_s);
        bill->SpeedButton9Click();
        bill->SpeedButton9Click(); // every click another list
        // The bill plus the two lists opened by the two clicks.
        QCOMPARE(fixture.form->MdiArea->subWindowList().size(), 3);
        bill->SpeedButton4Click();
        // Closing the bill also closes both lists it opened.
        QTRY_COMPARE(fixture.form->MdiArea->subWindowList().size(), 0);
        QTRY_VERIFY(!Form24());
    }

    void screenshots_data() {
        QTest::addColumn<QString>("component");
        QTest::newRow("receipt") << "N28";
        QTest::newRow("expense") << "N41";
    }
    void screenshots() {
        QFETCH(QString, component);
        auto* bill = open<SettlementWindow>(component);
        // The partner or type is typed into Edit1 instead of picked, since the picture needs only
        // the filled window.
        bill->Edit1->setText(component == u"N28"_s ? kWindowCustomer : u"水电费"_s);
        const QString item = component == u"N28"_s ? u"收款项目"_s : u"收入项目"_s;
        addLine(*bill->ClientDataSet1, item, u"三月货款"_s, 1234.5);
        addLine(*bill->ClientDataSet1, item, u"运费"_s, 66);
        // A fixed size keeps the screenshots of different runs comparable.
        fixture.form->resize(1100, 600);
        // The window title names the file, as in settlement-收款单.png.
        QVERIFY(fixture.form->grab().save(QCoreApplication::applicationDirPath() +
                                          u"/settlement-%1.png"_s.arg(bill->windowTitle())));
    }
};

KV_WINDOW_TEST(TestSettlementWindow)
#include "tst_settlementwindow.moc"
