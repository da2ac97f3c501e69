// The supplier list TForm3 and its box TForm4 against a live server: search modes and their limit,
// shading, title sorting, picks into the bill window, the box's checks, saves and the list's toolbar.

#include "backoffice/listwindows/pickmode.h"
#include "backoffice/masterdata/partners/gonyinshanshuri.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/billstandin.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/forwardingserver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::IdNo;
using Platform::IdYes;
using Platform::MessageCapture;

namespace Kavrel {

// The windows that borrow the supplier list, as far as a pick sees them: their line edits by name.
class PickAsker : public QWidget {
public:
    // Creates one empty QLineEdit child per given name; the object names are what a pick and the
    // checks in everySupplierCodeWritesItsWindow look up, so the list decides what to write purely
    // by control name.
    explicit PickAsker(const QStringList& edits) {
        for (const QString& name : edits)
            (new QLineEdit(this))->setObjectName(name);
    }
    // Looks the edit up by object name on each call, so it reads the current text rather than a
    // copy taken at construction.
    QString text(const QString& edit) const { return findChild<QLineEdit*>(edit)->text(); }
};

class TForm24 : public PickAsker { // receipt and payment bill
    Q_OBJECT
public:
    // Registering with WindowRegistry is what lets WindowRegistry::Current(u"TForm24") find this
    // window later; TForm24 is the only asker with three edits, because the row for code 13
    // expects the name, the balance and the half balance in separate controls.
    TForm24() : PickAsker({u"Edit1"_s, u"Edit4"_s, u"Edit6"_s}) { WindowRegistry::Track(this); }
};
class TForm25 : public PickAsker { // bill inquiry
    Q_OBJECT
public:
    // Like the other single-edit askers, it only needs Edit1, where a pick writes the supplier
    // name.
    TForm25() : PickAsker({u"Edit1"_s}) { WindowRegistry::Track(this); }
};
class TForm28 : public PickAsker { // counterpart inquiry
    Q_OBJECT
public:
    TForm28() : PickAsker({u"Edit1"_s}) { WindowRegistry::Track(this); }
};
class TForm32 : public PickAsker { // account detail
    Q_OBJECT
public:
    TForm32() : PickAsker({u"Edit1"_s}) { WindowRegistry::Track(this); }
};
class TForm54 : public PickAsker { // order inquiry
    Q_OBJECT
public:
    TForm54() : PickAsker({u"Edit1"_s}) { WindowRegistry::Track(this); }
};

} // namespace Kavrel

// The server as the list reaches it, refusing the next few change packets whole, as a constraint would.
class RefusingServer : public TestSupport::ForwardingServer {
public:
    using ForwardingServer::ForwardingServer;
    // How many apply calls are still to be refused; zero passes everything through, and each
    // refusal uses up one, so setting it to 1 refuses exactly the first packet.
    int refusals = 0;
    QList<Platform::ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                        const QList<Platform::FieldDef>& fields,
                                        const QList<Platform::Change>& changes) override {
        // With no refusals left, the packet goes to the real server unchanged.
        if (refusals == 0)
            return ForwardingServer::apply(provider, sql, maxErrors, fields, changes);
        // Counted down before the failures are built, so the next call after this one already
        // reaches the server.
        --refusals;
        QList<Platform::ApplyFailure> failed;
        // One failure per change, indexed by its position in the packet, so the whole packet
        // fails; for a packet of two changes this yields failures for indexes 0 and 1, each with
        // the same constraint text.
        for (int i = 0; i < changes.size(); ++i)
            failed.append({i, u"违反了约束"_s});
        return failed;
    }
};

// Each test gets three fresh suppliers and a newly opened TForm3 from init, and cleanup closes
// that window, so no test depends on rows or windows left by another; the sort state is the
// exception, as it outlives the window.
class TestSupplierList : public QObject {
    Q_OBJECT
    MasterFixture fx;
    // A QPointer, so it turns null once the list window is deleted; the pick tests rely on that
    // after flushing deferred deletes.
    QPointer<TForm3> list;

    // Writes half of balance into F4 and all of it into F5; for 1234.5 that is 617.25 and 1234.5,
    // which the printout and pick checks later see as 上欠数 617.25 and 1234.50.
    void addSupplier(const QString& code, const QString& name, const QString& pinyin, const QString& phone,
                     const QString& mobile, double balance = 0) {
        fx.sql(
            u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码, 电话号码, 手机, F4, F5) values (?, ?, ?, ?, ?, ?, ?)"_s,
            {code, name, pinyin, phone, mobile, balance / 2, balance});
    }
    // The mode and text must be set before Search, because Search reads the combo box and the edit
    // at the moment it runs.
    void search(const QString& mode, const QString& text) {
        list->ComboBox1->setCurrentText(mode);
        list->Edit1->setText(text);
        list->Search();
    }
    // Walks the whole client dataset from First to Eof and sorts the codes, so the result does not
    // depend on the active index; it leaves the cursor past the last row, so callers that need a
    // current row must Locate again afterwards.
    QStringList codes() {
        QStringList result;
        Platform::ClientDataSet& data = *list->ClientDataSet1;
        for (data.First(); !data.Eof(); data.Next())
            result << data.FieldByName(u"供应商编号"_s)->AsString();
        result.sort();
        return result;
    }
    // Delivers pending deleteLater events at once, so a window closed with deferred deletion is
    // really gone and any QPointer to it reads null immediately afterwards.
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Counts how often a code appears among the list's rows, so 0 means absent and 2 would mean a
    // duplicate row.
    int listed(const QString& code) { return int(codes().count(code)); }
    // Counts the rows in the table itself, independent of what the list's dataset holds.
    int stored(const QString& code) {
        return fx.value(u"select count(*) from gonyinshan where 供应商编号 = ?"_s, {code}).toInt();
    }
    // Runs the add box with a code and a name, saving once per name in turn; the saves' outcomes.
    QList<bool> addInTheBox(const QString& code, const QStringList& names) {
        // One entry per name, filled in the order the saves run inside the box.
        QList<bool> outcomes;
        // The lambda runs while the box is up, so every save and every step below happens before
        // SpeedButton1Click returns.
        capture->onDialog = [&](QDialog& dialog) {
            // The add button opens a TForm4, so the dialog is cast to it to reach its inputs.
            auto& box = static_cast<TForm4&>(dialog);
            for (const QString& name : names) {
                // A successful save empties the box, so the code is typed again only when the
                // input is empty; after a refused save the typed code is still there and is left
                // as it is.
                if (box.InputText(u"供应商编号"_s).isEmpty())
                    box.SetInputText(u"供应商编号"_s, code);
                box.SetInputText(u"供应商名称"_s, name);
                // Save returns false when a check or the server refuses, and true once the row is
                // stored.
                outcomes << box.Save();
                // Taken right after each save, so one entry shows both whether the inputs were
                // kept and whether a message, a pending change or a list row came out of that
                // save.
                steps << QStringList{box.InputText(u"供应商编号"_s), QString::number(capture->shown.size()),
                                     QString::number(list->ClientDataSet1->ChangeCount()),
                                     QString::number(listed(code))};
            }
            // Closes the box after the last name; without it SpeedButton1Click would not return.
            dialog.reject();
        };
        // Opens the add box; the lambda above runs inside this call.
        list->SpeedButton1Click();
        return outcomes;
    }
    // A member rather than a local, so that addInTheBox can use it; the tests that call
    // addInTheBox create it first and reset it at their end.
    std::unique_ptr<MessageCapture> capture;
    QList<QStringList> steps; // after each save: the code input, boxes shown, changes waiting, rows listed

private slots:
    // Skips every test when PostgreSQL is the configured kind but no cluster can be reached.
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.start(u"suppliers"_s));
    }
    void cleanupTestCase() { fx.stop(); }
    // Empties the table and inserts three suppliers before every test: G001 with a balance of
    // 1234.5, G002 whose name holds an apostrophe for quoting, and G003 with pinyin XM.
    void init() {
        fx.sql(u"delete from gonyinshan"_s);
        addSupplier(u"G001"_s, u"大华商贸"_s, u"DHSM"_s, u"0731-5550"_s, u"13800001111"_s, 1234.5);
        addSupplier(u"G002"_s, u"O'Brien供货"_s, u"OBRIENGH"_s, u"888"_s, u"13900002222"_s);
        addSupplier(u"G003"_s, u"小明"_s, u"XM"_s, u"555-2"_s, u"13811113333"_s);
        // A new list window per test, shown as a child of the main frame.
        list = new TForm3;
        fx.form->ShowChild(list);
    }
    // The list may already be gone, for instance after a pick closed it, hence the null check.
    void cleanup() {
        if (list) {
            // Pending changes are dropped first, because closing with changes waiting asks whether
            // to leave unsaved, as refusedRowsAreReportedAndStayPending shows, and would stop the
            // close.
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        processDeletes();
        // Resets the mode tag so a pick code set in one test does not steer double-clicks in the
        // next.
        fx.form->FormModeTag = 0;
    }

    void opensWithEveryModeAndTheFirstSelected() {
        QCOMPARE(list->windowTitle(), u"供应商资料"_s);
        QCOMPARE(list->ComboBox1->currentText(), u"编号名称"_s);
        // Five modes; the first, 编号名称, is the one a fresh window searches with.
        QCOMPARE(list->ComboBox1->count(), 5);
        QVERIFY(!list->SearchLabel->isVisibleTo(list)); // the selector says what the box searches
        QCOMPARE(codes(), QStringList({u"G001"_s, u"G002"_s, u"G003"_s}));
        // Form3() returns the window opened in init, the one the menu and the pickers reach.
        QCOMPARE(Form3(), list.data());
        // The pinyin column stays in the dataset for searching but is hidden from the grid.
        QVERIFY(!list->ClientDataSet1->FieldByName(u"拼音码"_s)->Visible);
        QCOMPARE(list->DBGrid1->columnOfField(u"供应商单号"_s), -1);
    }

    // Reads the tool buttons in layout order, skipping any other widget in the bar, and expects
    // exactly these eight captions.
    void toolbarKeepsThePatternsOrder() {
        QStringList captions;
        QLayout* bar = list->Panel1->layout();
        for (int i = 0; i < bar->count(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(bar->itemAt(i)->widget()))
                captions << button->text();
        QCOMPARE(captions, QStringList({u"新  增"_s, u"编  辑"_s, u"刷 新"_s, u"保 存"_s, u"删 除"_s,
                                        u"字段设置"_s, u"打 印"_s, u"关闭"_s}));
    }

    void aWindowMayArrangeItsToolbarOtherwise() {
        // The widgets named here move to the front of the bar in the given order; the rest keep
        // their usual order behind them.
        list->ArrangeToolbar({list->SpeedButton7, list->SearchLabel, list->Edit1, list->SpeedButton4});
        QList<QWidget*> shown;
        QLayout* bar = list->Panel1->layout();
        for (int i = 0; i < bar->count(); ++i)
            if (QWidget* widget = bar->itemAt(i)->widget(); widget && widget->objectName() != u"ComboBox1"_s)
                shown << widget;
        // The first four are the arranged ones and the next two are the add and edit buttons,
        // which carry on in the usual order; the combo box is left out of the count, so ten other
        // widgets remain.
        QCOMPARE(shown.mid(0, 6),
                 QList<QWidget*>({list->SpeedButton7, list->SearchLabel, list->Edit1, list->SpeedButton4,
                                  list->SpeedButton1, list->SpeedButton2}));
        QCOMPARE(shown.size(), 10);
    }

    void theMenuAndThePickersFindTheListByItsClass() {
        // With a list already open, this call raises the same window instead of making a new one
        // and stores 361 as the mode tag.
        QCOMPARE(OpenPickList(*fx.form, 361, u"供应商资料"_s, u"TForm3"_s), list.data()); // raised
        QCOMPARE(fx.form->FormModeTag, 361);
        // The final true asks for a new window even though one is open; Form3() then points to the
        // newest one.
        QPointer<QWidget> second = OpenPickList(*fx.form, 11, u"供应商资料"_s, u"TForm3"_s, true);
        QVERIFY(qobject_cast<TForm3*>(second.data()) && second != list);
        QCOMPARE(Form3(), second.data());
        second->close();
        processDeletes();
        QVERIFY(second.isNull());
        // After the second window is deleted, Form3() reads null even though the first list is
        // still open.
        QVERIFY(Form3() == nullptr);
    }

    void columnSettingsApplyAtCreationAndFromTheDialog() {
        // The display setting for 联系电话 controls the 电话号码 field, and the new window reads it while
        // it is being built.
        fx.sql(u"update xianshi set 显示 = 0 where 表名 = '供应商资料表' and 字段名 = '联系电话'"_s);
        QPointer<TForm3> second = new TForm3;
        QVERIFY(!second->ClientDataSet1->FieldByName(u"电话号码"_s)->Visible);
        // All columns are switched back on in the settings table before the dialog stores them, so
        // after the dialog the phone column is visible again.
        fx.sql(u"update xianshi set 显示 = 1 where 表名 = '供应商资料表'"_s);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            // The mode tag is checked while the settings dialog is up.
            QCOMPARE(fx.form->FormModeTag, 903);
            // The confirm slot is called by name, storing the settings and calling the list back
            // so it reapplies them.
            QMetaObject::invokeMethod(&dialog, "SpeedButton6Click"); // 确 定: stores and calls the list back
        };
        second->SpeedButton8Click();
        QCOMPARE(capture.dialogs.size(), 1);
        QVERIFY(second->ClientDataSet1->FieldByName(u"电话号码"_s)->Visible);
        // Deleted directly, since it was never shown as a child.
        delete second;
    }

    void everyModeFindsBySubstring_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("code-name by name") << u"编号名称"_s << u"华"_s << QStringList{u"G001"_s};
        // The surrounding blanks are dropped before matching, so " G00 " finds all three codes.
        QTest::newRow("code-name by code")
            << u"编号名称"_s << u" G00 "_s << QStringList{u"G001"_s, u"G002"_s, u"G003"_s};
        QTest::newRow("code") << u"编号"_s << u"002"_s << QStringList{u"G002"_s};
        // The code mode also matches the pinyin column, regardless of case, so xm finds XM.
        QTest::newRow("code by pinyin, any case") << u"编号"_s << u"xm"_s << QStringList{u"G003"_s};
        QTest::newRow("code ignores names") << u"编号"_s << u"华"_s << QStringList{};
        // The apostrophe in O'B must reach the server as text; G002 is found by it.
        QTest::newRow("name with a quote") << u"名称"_s << u"O'B"_s << QStringList{u"G002"_s};
        // A percent sign is matched literally, so it finds no name rather than every name.
        QTest::newRow("percent is no wildcard") << u"名称"_s << u"%"_s << QStringList{};
        QTest::newRow("phone") << u"电话"_s << u"555"_s << QStringList{u"G001"_s, u"G003"_s};
        QTest::newRow("mobile") << u"手机"_s << u"138"_s << QStringList{u"G001"_s, u"G003"_s};
        // A mode the combo does not list, typed in, gives no filter and lists every row.
        QTest::newRow("typed mode lists all")
            << u"随便"_s << u"不存在"_s << QStringList{u"G001"_s, u"G002"_s, u"G003"_s};
    }
    void everyModeFindsBySubstring() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        // The search replaces the list's rows, and codes() reads them back sorted.
        search(mode, text);
        QCOMPARE(codes(), found);
    }

    void searchStopsAtTwoHundredRows() {
        // 205 extra rows, P000 to P204, all named 批量 with a number, on top of the three from init.
        for (int i = 0; i < 205; ++i)
            addSupplier(u"P%1"_s.arg(i, 3, 10, QChar(u'0')), u"批量%1"_s.arg(i), {}, {}, {});
        // The code-name mode stops at 200 of the 205 matches.
        search(u"编号名称"_s, u"批量"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 200);
        // An unknown mode searches nothing and has no cap, so all 205 plus 3 come back: 208.
        search(u"其它"_s, u"批量"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 208);
    }

    void oddRowsAreShadedAlsoWhenSelected() {
        // A function the grid model calls with a row index; an invalid colour leaves the row in
        // the normal colour.
        const auto& rowColor = list->DBGrid1->dataModel()->rowColor;
        QVERIFY(rowColor);
        // Index 0 is the first record, so records 1 and 3 are shaded and record 2 is not.
        QCOMPARE(rowColor(0), QColor(226, 199, 156)); // record 1
        QVERIFY(!rowColor(1).isValid());              // record 2
        QCOMPARE(rowColor(2), QColor(226, 199, 156));
        // Shading also shows on selected rows.
        QVERIFY(list->DBGrid1->shadesSelected());
    }

    void sortAlternatesAcrossColumnsAndSurvivesASearch() {
        // The sort state outlives any window, so when a previous run left flag 1 one extra title
        // click turns it over first and the sequence below starts from the same turn every time.
        if (list->Sort().State().flag == 1) // the state lives as long as the program
            list->DBGrid1TitleClick(0, u"联系电话"_s);
        // The sort direction alternates with each click across all columns, not per column: this
        // click gives the plain index F1Index.
        list->DBGrid1TitleClick(2, u"进货金额"_s);
        QCOMPARE(list->ClientDataSet1->IndexName(), u"F1Index"_s);
        // The next click, on another column, gives the index ending in 1, which puts G003 first.
        list->DBGrid1TitleClick(0, u"编号"_s);
        QCOMPARE(list->ClientDataSet1->IndexName(), u"供应商编号Index1"_s);
        list->ClientDataSet1->First();
        QCOMPARE(list->ClientDataSet1->FieldByName(u"供应商编号"_s)->AsString(), u"G003"_s);
        // A third click, back to the plain index.
        list->DBGrid1TitleClick(0, u"编号"_s);
        QCOMPARE(list->ClientDataSet1->IndexName(), u"供应商编号Index"_s);
        // A fourth click; a search then drops the index and the state's indexName, but the turn
        // stays, so the click on the name column after it gives the plain index again.
        list->DBGrid1TitleClick(0, u"编号"_s);
        search(u"编号名称"_s, u"G"_s); // drops the index, keeps the turn
        QVERIFY(list->ClientDataSet1->IndexName().isEmpty());
        QVERIFY(list->Sort().State().indexName.isEmpty());
        list->DBGrid1TitleClick(1, u"供应商名称"_s);
        QCOMPARE(list->ClientDataSet1->IndexName(), u"供应商名称Index"_s);
    }

    void printoutHasTheVisibleColumnsOfTheRowsShown() {
        // The printout takes its columns from the dataset's visible fields when it is filled, not
        // when it is created.
        GridPrintout& printout = list->Printout();
        QCOMPARE(printout.Config().title, u"供应商资料表"_s);
        Platform::CrossTabData cells;
        // Fills one cell per visible field for each of the three rows.
        FillGridCrossTab(*list->ClientDataSet1, printout.Config(), cells);
        QCOMPARE(cells.rowCount(), 3);
        // 20 visible columns; the hidden fields such as the pinyin column do not appear.
        QCOMPARE(cells.columns().size(), 20);
        for (const QString& hidden : {u"供应商单号"_s, u"本店名"_s, u"拼音码"_s})
            QVERIFY(!cells.columns().contains(hidden));
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G001"_s));
        // RecNo counts from 1 while crosstab rows count from 0.
        const int row = list->ClientDataSet1->RecNo() - 1;
        // Amounts come out with two decimals: F5 1234.5 reads as 1234.50 and F4 617.25 stays
        // 617.25.
        QCOMPARE(cells.cell(row, u"累计结欠"_s), u"1234.50"_s);
        QCOMPARE(cells.cell(row, u"上欠数"_s), u"617.25"_s);
        QCOMPARE(cells.cell(row, u"进货金额"_s), u"0.00"_s);
        // Hiding one field and filling again drops exactly its column, 20 down to 19.
        list->ClientDataSet1->FieldByName(u"电话号码"_s)->Visible = false; // as the column settings do
        FillGridCrossTab(*list->ClientDataSet1, printout.Config(), cells);
        QCOMPARE(cells.columns().size(), 19);
        QVERIFY(!cells.columns().contains(u"联系电话"_s));
        list->ClientDataSet1->FieldByName(u"电话号码"_s)->Visible = true;
    }

    void pickWritesIntoTheBillWindowAndCloses() {
        // The bill window must exist before the pick, since the pick writes into an open TForm9.
        auto bill = std::make_unique<TForm9>();
        bill->Edit2->setText(u"旧名称"_s);
        search(u"编号名称"_s, u"大华"_s);
        // Code 11 is the mode under which the pick writes into the TForm9 window.
        fx.form->FormModeTag = 11;
        // Return in the search box picks the current row, the only one left after searching for
        // 大华.
        QTest::keyClick(list->Edit1, Qt::Key_Return);
        QCOMPARE(bill->Edit2->text(), u"大华商贸"_s);
        // The balance from F5, formatted with two decimals.
        QCOMPARE(bill->Edit5->text(), u"1234.50"_s);
        processDeletes();
        // After a pick the list closes itself; once deletes are flushed the pointer reads null.
        QVERIFY(list.isNull());
        // The mode tag is left as it was by the pick.
        QCOMPARE(fx.form->FormModeTag, 11);
    }

    // The asking window is the active one after the pick, not the child the frame would take next (the
    // navigation window, opened first).
    void pickLeavesTheAskingWindowActive() {
        // The frame is shown so subwindow activation happens as it would for a user.
        fx.form->show();
        auto* navigation = new QWidget;
        navigation->setWindowTitle(u"图形导航"_s);
        fx.form->ShowChild(navigation);
        auto* bill = new TForm9;
        bill->setWindowTitle(u"进货单"_s);
        fx.form->ShowChild(bill);
        // Opened with tag 11 and as a new window; it becomes the active subwindow.
        QPointer<QWidget> picker = OpenPickList(*fx.form, 11, u"供应商资料"_s, u"TForm3"_s, true);
        QVERIFY(picker);
        QCOMPARE(fx.form->MdiArea->activeSubWindow()->widget(), picker.data());
        auto* pickList = static_cast<TForm3*>(picker.data());
        // The pick list is unfiltered, so Return picks its first row, G001.
        QTest::keyClick(pickList->Edit1, Qt::Key_Return);
        processDeletes();
        QVERIFY(picker.isNull());
        QCOMPARE(bill->Edit2->text(), u"大华商贸"_s);
        QVERIFY(fx.form->MdiArea->activeSubWindow());
        // Focus returns to the bill window that asked, even though the navigation window was
        // opened first.
        QCOMPARE(fx.form->MdiArea->activeSubWindow()->widget(), bill);
        // The MDI subwindow frames are deleted, which also removes the widgets inside them.
        delete navigation->parentWidget();
        delete bill->parentWidget();
    }

    void everySupplierCodeWritesItsWindow_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("window");
        // Each entry pairs a control name with the text it must hold, split at the first equals
        // sign.
        QTest::addColumn<QStringList>("written"); // control=text
        QTest::newRow("10 bill window")
            << 10 << u"TForm9"_s << QStringList{u"Edit2=大华商贸"_s, u"Edit5=1234.50"_s};
        QTest::newRow("13 receipt and payment")
            << 13 << u"TForm24"_s << QStringList{u"Edit1=大华商贸"_s, u"Edit6=1234.50"_s, u"Edit4=617.25"_s};
        QTest::newRow("361 bill inquiry") << 361 << u"TForm25"_s << QStringList{u"Edit1=大华商贸"_s};
        QTest::newRow("461 counterpart inquiry") << 461 << u"TForm28"_s << QStringList{u"Edit1=大华商贸"_s};
        QTest::newRow("321 account detail") << 321 << u"TForm32"_s << QStringList{u"Edit1=大华商贸"_s};
        QTest::newRow("999 order inquiry") << 999 << u"TForm54"_s << QStringList{u"Edit1=大华商贸"_s};
    }
    void everySupplierCodeWritesItsWindow() {
        QFETCH(int, code);
        QFETCH(QString, window);
        QFETCH(QStringList, written);
        // Every asker window is open at once, so each code must reach its own window and not just
        // any open one.
        auto bill = std::make_unique<TForm9>();
        TForm24 receipt;
        TForm25 inquiry;
        TForm28 counterpart;
        TForm32 account;
        TForm54 orders;
        search(u"编号名称"_s, u"大华"_s);
        fx.form->FormModeTag = code;
        // A double-click in the grid picks the current row, the same as Return in the search box.
        list->DBGrid1DblClick();
        // Finds the open window of the named class among those registered with WindowRegistry.
        QWidget* asker = WindowRegistry::Current(window);
        QVERIFY(asker);
        for (const QString& pair : written) {
            const QString control = pair.section(u'=', 0, 0);
            // The control name is the part before the equals sign and the expected text is
            // everything after it.
            QCOMPARE(asker->findChild<QLineEdit*>(control)->text(), pair.section(u'=', 1));
        }
        processDeletes();
        QVERIFY(list.isNull());
    }

    void otherCodesEditTheRow() {
        search(u"编号名称"_s, u"大华"_s);
        // 21 is not a pick code, so the double-click opens the row in the box instead.
        fx.form->FormModeTag = 21;
        MessageCapture capture;
        int mode = 0;
        capture.onDialog = [&](QDialog& dialog) {
            mode = int(static_cast<TForm4&>(dialog).Mode());
            dialog.reject();
        };
        list->DBGrid1DblClick();
        // Only the box, and no message, is shown.
        QCOMPARE(capture.dialogs, QStringList{u"Form4"_s});
        // The box opened in mode 2, the mode an edit of the current row uses, and the list stays
        // open.
        QCOMPARE(mode, 2);
        QVERIFY(!list.isNull());
    }

    void pickIntoAGoneWindowOrFromAnEmptyListKeepsTheList() {
        fx.form->FormModeTag = 11;
        MessageCapture capture;
        // The bill window is not open yet, so nothing is written and the list stays.
        list->DBGrid1DblClick(); // no bill window open
        processDeletes();
        QVERIFY(!list.isNull());
        auto bill = std::make_unique<TForm9>();
        // A search that finds nothing leaves no row to pick from, so the bill window is left
        // empty.
        search(u"编号名称"_s, u"没有这个"_s);
        list->DBGrid1DblClick();
        processDeletes();
        QVERIFY(!list.isNull());
        QVERIFY(bill->Edit2->text().isEmpty());
        // Neither case shows a message.
        QVERIFY(capture.dialogs.isEmpty());
    }

    void boxRefusesANameThatExistsUpToTrailingBlanks() {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            box.SetInputText(u"供应商编号"_s, u"G9"_s);
            // Trailing blanks are ignored when looking for an existing name, so this equals G001's
            // name.
            box.SetInputText(u"供应商名称"_s, u"大华商贸   "_s);
            QVERIFY(!box.Save());
            // The refused input is left exactly as typed, blanks included.
            QCOMPARE(box.InputText(u"供应商名称"_s), u"大华商贸   "_s);
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"供应商名称已存在，请重输!"_s});
        QCOMPARE(capture.last().title, u"提示信息!"_s);
        // Still the three rows from init, so nothing reached the table.
        QCOMPARE(fx.value(u"select count(*) from gonyinshan"_s).toInt(), 3);
    }

    void boxNamesTheMissingField_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // A code of a single blank counts as empty.
        QTest::newRow("no code") << u" "_s << u"新供应商"_s << u"供应商编号不能为空!"_s;
        QTest::newRow("no name") << u"G10"_s << u"  "_s << u"供应商名称不能为空!"_s;
        // With both missing, the code is checked first and reported alone.
        QTest::newRow("neither") << QString() << QString() << u"供应商编号不能为空!"_s;
    }
    void boxNamesTheMissingField() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            box.SetInputText(u"供应商编号"_s, code);
            box.SetInputText(u"供应商名称"_s, name);
            QVERIFY(!box.Save());
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{message});
        QCOMPARE(capture.last().title, u"提示信息!"_s);
        // The refused save leaves no pending change in the list.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void addSavesAtOnceAndEmptiesTheBox() {
        // The status note text is what a new row stores in 本店名.
        fx.form->SetStatusNotePanel(u"总店"_s);
        MessageCapture capture;
        QStringList left;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            // Moving to another row makes no sense while adding, so both record buttons start
            // disabled.
            QVERIFY(!box.Button3->isEnabled() && !box.Button4->isEnabled());
            box.SetInputText(u"供应商编号"_s, u"G20"_s);
            box.SetInputText(u"供应商名称"_s, u"北京新"_s);
            // The pinyin is filled in from the name as it is set.
            QCOMPARE(box.InputText(u"拼音码"_s), u"BJX"_s);
            box.SetInputText(u"地址"_s, u"长街1号"_s);
            // The box must be shown and active for the key press below to reach it.
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            box.Input(u"备注"_s)->setFocus();
            // F6 in any input saves, the same as the confirm button labelled 确定[F6].
            QTest::keyClick(box.Input(u"备注"_s), Qt::Key_F6);
            // After a save every input should be empty; any input still holding text is collected
            // by field name.
            for (const BoxInput& input : box.Config().inputs)
                if (!box.InputText(input.field).isEmpty())
                    left << input.field;
            // The box stays open after a save so the next supplier can be typed in straight away.
            QCOMPARE(dialog.result(), int(QDialog::Rejected)); // still open for the next one
            dialog.reject();
        };
        list->SpeedButton1Click();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
        QVERIFY(capture.texts().isEmpty());
        QCOMPARE(fx.value(u"select 地址 from gonyinshan where 供应商编号 = 'G20'"_s).toString(),
                 u"长街1号"_s);
        QCOMPARE(fx.value(u"select 本店名 from gonyinshan where 供应商编号 = 'G20'"_s).toString(), u"总店"_s);
        QCOMPARE(fx.value(u"select 拼音码 from gonyinshan where 供应商编号 = 'G20'"_s).toString(), u"BJX"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G20"_s));
        // The new row is in the list and already on the server: nothing waits to be saved.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void boxPinyinFollowsTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pinyin");
        QTest::newRow("chinese") << u"北京"_s << u"BJ"_s;
        QTest::newRow("latin and digits stay") << u"A4纸"_s << u"A4Z"_s;
        // The pinyin stops at the first full-width bracket, so a name starting with one gives an
        // empty code.
        QTest::newRow("full-width bracket first") << u"（北京）"_s << QString();
        QTest::newRow("full-width bracket inside") << u"北京（东）"_s << u"BJ"_s;
    }
    void boxPinyinFollowsTheName() {
        QFETCH(QString, name);
        QFETCH(QString, pinyin);
        MessageCapture capture;
        QString shown;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            // An old code is set first, so an empty result shows it was really replaced.
            box.SetInputText(u"拼音码"_s, u"旧码"_s);
            // Each character is sent as its own key event with text, as an input method would
            // deliver it, so the pinyin is computed from typing and not from setting the text
            // directly.
            for (const QChar c : name) // typed, as an input method would deliver it
                QTest::sendKeyEvent(QTest::Click, box.Input(u"供应商名称"_s), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            shown = box.InputText(u"拼音码"_s);
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(shown, pinyin);
    }

    void enterWalksTheBoxInTheTableOrderAndEscCancels() {
        MessageCapture capture;
        QStringList walked;
        int result = -1;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // The box opens with the focus on the code input.
            QCOMPARE(dialog.focusWidget(), box.Input(u"供应商编号"_s));
            // Sixteen steps are enough for fifteen inputs and the confirm button; the cap keeps
            // the loop finite if the focus never reaches the button.
            for (int i = 0; i < 16; ++i) {
                QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
                QWidget* focus = dialog.focusWidget();
                // The walk ends on the confirm button, recorded by its caption.
                if (focus == box.Button1) {
                    walked << box.Button1->text();
                    break;
                }
                // The focused input is named by its label from the box's configuration.
                for (const BoxInput& input : box.Config().inputs)
                    if (box.Input(input.field) == focus)
                        walked << input.label;
            }
            // Esc cancels the box, which is why the result is Rejected and no row is added.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
            result = dialog.result();
        };
        list->SpeedButton1Click();
        QCOMPARE(walked, QStringList({u"名称"_s, u"职务"_s, u"电话"_s, u"手机"_s, u"拼音码"_s, u"地址"_s,
                                      u"店名"_s, u"邮编"_s, u"QQ"_s, u"Email"_s, u"开户行"_s, u"银行帐户"_s,
                                      u"税务登记号"_s, u"营业执照号"_s, u"备注"_s, u"确定[F6]"_s}));
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(fx.value(u"select count(*) from gonyinshan"_s).toInt(), 3);
    }

    void editSavesAndCloses() {
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G002"_s));
        MessageCapture capture;
        int result = -1;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            // G002's name, apostrophe included, is shown unchanged.
            QCOMPARE(box.InputText(u"供应商名称"_s), u"O'Brien供货"_s);
            QCOMPARE(box.InputText(u"拼音码"_s), u"OBRIENGH"_s); // the stored code, not the computed one
            box.SetInputText(u"职务"_s, u"经理"_s);
            // In edit mode a successful save closes the box, so the result is Accepted.
            box.Save();
            result = dialog.result();
        };
        list->SpeedButton2Click();
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(capture.texts().isEmpty());
        QCOMPARE(fx.value(u"select 职务 from gonyinshan where 供应商编号 = 'G002'"_s).toString(), u"经理"_s);
    }

    void boxOpensInTheMiddleOfTheScreen() {
        const QRect before = fx.form->geometry();
        // The frame is made small and put near a screen corner, so that a box centred on the frame
        // would miss the screen's middle.
        fx.form->setGeometry(20, 20, 420, 320);
        fx.form->show();
        MessageCapture capture;
        QPoint middle, screenMiddle;
        capture.onDialog = [&](QDialog& dialog) {
            dialog.show();
            middle = dialog.frameGeometry().center();
            screenMiddle = dialog.screen()->availableGeometry().center();
            QVERIFY(dialog.minimumSize() == dialog.maximumSize()); // fixed in size
            dialog.reject();
        };
        list->SpeedButton2Click();
        fx.form->hide();
        // The frame's geometry is restored before the check, so a failure does not leave it moved.
        fx.form->setGeometry(before);
        // The box's frame centre may be off the screen's centre by at most two pixels.
        QVERIFY2((middle - screenMiddle).manhattanLength() <= 2,
                 qPrintable(u"%1,%2"_s.arg(middle.x()).arg(middle.y())));
    }

    void editChecksTheNameOnlyWhenItChanged_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        QTest::newRow("unchanged") << u"新名"_s << u"新名"_s << QString() << u"新名"_s;
        QTest::newRow("blanks around") << u"新名"_s << u"  新名  "_s << QString() << u"新名"_s;
        // An older version's name with a blank is stored, on its next save, as the postings look it up.
        QTest::newRow("stored with a leading blank") << u" 新名"_s << u" 新名"_s << QString() << u"新名"_s;
        QTest::newRow("another's name")
            << u"新名"_s << u"小明"_s << u"供应商名称已存在，请重输!"_s << u"新名"_s;
        QTest::newRow("a new name") << u"新名"_s << u"更新名"_s << QString() << u"更新名"_s;
    }
    void editChecksTheNameOnlyWhenItChanged() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        // The stored name is set in the table before the search, so the list and the box read it
        // from there.
        fx.sql(u"update gonyinshan set 供应商名称 = ? where 供应商编号 = 'G001'"_s, {stored});
        // Searching for G001 by code leaves G001 as the current row, the one the edit box opens.
        search(u"编号"_s, u"G001"_s);
        MessageCapture capture;
        bool saved = false;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            box.SetInputText(u"供应商名称"_s, typed);
            saved = box.Save();
            dialog.reject();
        };
        list->SpeedButton2Click();
        // A message is expected only when the typed name is another supplier's.
        QCOMPARE(capture.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The save succeeds exactly when no message is expected.
        QCOMPARE(saved, message.isEmpty());
        // The name in the table afterwards, trimmed when stored.
        QCOMPARE(fx.value(u"select 供应商名称 from gonyinshan where 供应商编号 = 'G001'"_s).toString(), kept);
    }

    void navigationDisablesAtTheEnds() {
        // Starts the box on the first of the three rows.
        list->ClientDataSet1->First();
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            // Already on the first row, so previous disables itself.
            box.Button3Click();
            QVERIFY(!box.Button3->isEnabled());
            // Two steps forward reach G003, the last row; next is still enabled there.
            box.Button4Click();
            box.Button4Click();
            QVERIFY(box.Button4->isEnabled()); // on the last row, not yet past it
            // Only a further step, off the end, disables next.
            box.Button4Click();
            QVERIFY(!box.Button4->isEnabled());
            QCOMPARE(box.InputText(u"供应商编号"_s),
                     list->ClientDataSet1->FieldByName(u"供应商编号"_s)->AsString());
            dialog.reject();
        };
        list->SpeedButton2Click();
    }

    // 上一记录 / 下一记录 store what was typed first, through the checks of 确定 but without closing the box;
    // a refused store keeps the box on the supplier with the text as typed and the message shown.
    void navigationStoresWhatWasTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // how the message starts; empty: stored
        QTest::addColumn<QString>("kept");    // the column in the database afterwards
        QTest::newRow("a title") << u"职务"_s << u"经理"_s << QString() << u"经理"_s;
        QTest::newRow("a new name") << u"供应商名称"_s << u"华联"_s << QString() << u"华联"_s;
        QTest::newRow("another's name")
            << u"供应商名称"_s << u"小明"_s << u"供应商名称已存在，请重输!"_s << u"O'Brien供货"_s;
        QTest::newRow("the name emptied")
            << u"供应商名称"_s << QString() << u"供应商名称不能为空!"_s << u"O'Brien供货"_s;
        QTest::newRow("a name too long")
            << u"供应商名称"_s << u"长"_s.repeated(40) << u"字段“供应商名称”的内容过长"_s << u"O'Brien供货"_s;
    }
    void navigationStoresWhatWasTyped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        // The box starts on G002, the middle row, so both directions lie open.
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G002"_s));
        MessageCapture capture;
        QString movedTo, shown;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            box.SetInputText(field, typed);
            // Next first stores what was typed; a refused store keeps the box on G002.
            box.Button4Click();
            movedTo = box.InputText(u"供应商编号"_s);
            QCOMPARE(dialog.result(), int(QDialog::Rejected)); // not closed as 确定 closes it
            if (message.isEmpty())
                box.Button3Click();
            shown = box.InputText(field);
            QCOMPARE(box.InputText(u"供应商编号"_s), u"G002"_s);
            dialog.reject();
        };
        list->SpeedButton2Click();
        // A stored move reaches G003, a refused one stays on G002.
        QCOMPARE(movedTo, message.isEmpty() ? u"G003"_s : u"G002"_s);
        QCOMPARE(shown, typed);
        // At most one message: none when stored, one when refused.
        QCOMPARE(capture.shown.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QVERIFY2(capture.last().text.startsWith(message), qPrintable(capture.last().text));
        // The column named by the data row is read back from the table.
        QCOMPARE(fx.value(u"select "_s + field + u" from gonyinshan where 供应商编号 = 'G002'"_s).toString(),
                 kept);
        // Whether stored or refused, nothing is left pending in the list.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void refusedRowsAreReportedAndStayPending() {
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G003"_s));
        // The row is deleted in the table while the list still shows it, so saving the change to
        // it fails.
        fx.sql(u"delete from gonyinshan where 供应商编号 = 'G003'"_s); // gone under the list's feet
        list->ClientDataSet1->Edit();
        list->ClientDataSet1->FieldByName(u"职务"_s)->SetAsString(u"采购"_s);
        // The change is posted locally and waits to be sent.
        list->ClientDataSet1->Post();
        MessageCapture capture;
        list->SpeedButton3Click();
        QCOMPARE(capture.shown.size(), 1);
        // The message gives the count of rows that could not be saved: one here.
        QVERIFY(capture.last().text.startsWith(u"有1条记录未能保存"_s));
        // The refused change stays pending rather than being dropped.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 1);
        // Refresh refuses while a change is pending.
        list->SpeedButton4Click();
        QCOMPARE(capture.last().text, u"数据已修改，请保存后再刷新。"_s);
        // The next question is answered No.
        capture.answers << IdNo;
        list->SpeedButton7Click();
        QCOMPARE(capture.last().text, u"数据已修改未保存退出吗?"_s);
        // The close question carries these flags.
        QCOMPARE(capture.last().flags, 36);
        processDeletes();
        // With No, the list stays open with its pending change.
        QVERIFY(!list.isNull());
    }

    void refusedRowIsTintedWithTheServersReasonUntilStored() {
        // Resized so the grid has room to show the rows.
        fx.form->resize(1000, 500);
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G003"_s));
        const int row = list->ClientDataSet1->RecNo() - 1;
        fx.sql(u"delete from gonyinshan where 供应商编号 = 'G003'"_s);
        list->ClientDataSet1->Edit();
        list->ClientDataSet1->FieldByName(u"职务"_s)->SetAsString(u"采购"_s);
        list->ClientDataSet1->Post();
        MessageCapture capture;
        list->SpeedButton3Click();
        // The server's reason is everything after the first line of the message.
        const QString reason = capture.last().text.section(u'\n', 1);
        QVERIFY(!reason.isEmpty());
        QAbstractItemModel* grid = list->DBGrid1->model();
        const auto cell = [&](int r, Qt::ItemDataRole role) { return grid->index(r, 1).data(role); };
        // The refused row shows the reason as its tooltip and has a background colour of its own.
        QCOMPARE(cell(row, Qt::ToolTipRole).toString(), reason);
        const QColor tint = cell(row, Qt::BackgroundRole).value<QColor>();
        QVERIFY(tint.isValid());
        // Every other row has no tooltip and a different background.
        for (int other = 0; other < grid->rowCount(); ++other) {
            if (other == row)
                continue;
            QVERIFY(!cell(other, Qt::ToolTipRole).isValid());
            QVERIFY(cell(other, Qt::BackgroundRole).value<QColor>() != tint);
        }
        list->grab().save(QCoreApplication::applicationDirPath() + u"/supplierrefused.png"_s);

        // G003 is inserted again with its original values, so the next save of the pending change
        // succeeds.
        addSupplier(u"G003"_s, u"小明"_s, u"XM"_s, u"555-2"_s, u"13811113333"_s); // back on the server
        list->SpeedButton3Click();
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        // Once stored, the tooltip and the tint are gone from the row.
        QVERIFY(!cell(row, Qt::ToolTipRole).isValid());
        QVERIFY(cell(row, Qt::BackgroundRole).value<QColor>() != tint);
    }

    // A name its column cannot hold is refused before anything is written; the shortened one is stored
    // once, and nothing earlier is shown again.
    void boxChecksDeclaredWidthsBeforeWriting() {
        // The member capture is needed because addInTheBox records message counts from it.
        capture = std::make_unique<MessageCapture>();
        steps.clear();
        const QString tooLong = u"长"_s.repeated(40);
        // Forty characters are refused before anything is sent; the first ten of them are then
        // stored.
        QCOMPARE(addInTheBox(u"G40"_s, {tooLong, tooLong.left(10)}), (QList<bool>{false, true}));
        QCOMPARE(capture->shown.size(), 1);
        QVERIFY2(capture->shown[0].text.startsWith(u"字段“供应商名称”的内容过长"_s),
                 qPrintable(capture->shown[0].text));
        // After the refusal: code kept, one message, no pending change, no row listed.
        QCOMPARE(steps[0], (QStringList{u"G40"_s, u"1"_s, u"0"_s, u"0"_s}));  // inputs kept, nothing written
        // After the stored save: code input empty, still just one message, nothing pending, the
        // row listed once.
        QCOMPARE(steps[1], (QStringList{QString(), u"1"_s, u"0"_s, u"1"_s})); // stored, box empty again
        QCOMPARE(stored(u"G40"_s), 1);
        // Released so later tests do not see this capture.
        capture.reset();
    }

    // A row the server refuses leaves the list again: no phantom row, and the corrected save is stored
    // once with no second report.
    void refusedBoxRowLeavesNoPhantom() {
        // Passes everything to the frame's connection except the next refused packets.
        RefusingServer refusing(*fx.form->SocketConnection1);
        refusing.refusals = 1;
        // The refusing server is a local object, so the dataset is pointed back at the real
        // connection right after the box closes, before the checks.
        list->ClientDataSet1->SetRemoteServer(&refusing);
        capture = std::make_unique<MessageCapture>();
        steps.clear();
        const QList<bool> outcomes = addInTheBox(u"G41"_s, {u"新供应商"_s, u"新供应商"_s});
        list->ClientDataSet1->SetRemoteServer(fx.form->SocketConnection1);
        // The first save is refused by the server and the second, with the same name, is stored.
        QCOMPARE(outcomes, (QList<bool>{false, true}));
        QCOMPARE(capture->shown.size(), 1);
        QVERIFY(capture->shown[0].text.contains(u"违反了约束"_s));
        // After the refused save the row is gone from the list again and nothing is left pending.
        QCOMPARE(steps[0], (QStringList{u"G41"_s, u"1"_s, u"0"_s, u"0"_s}));
        // The second save stores the row and lists it exactly once.
        QCOMPARE(steps[1], (QStringList{QString(), u"1"_s, u"0"_s, u"1"_s}));
        QCOMPARE(stored(u"G41"_s), 1);
        capture.reset();
    }

    // A change the list's 保 存 could not store, and reported, is not reported again by the box's save.
    void anEarlierRefusalIsNotCountedAgainByTheBox() {
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G003"_s));
        // As in refusedRowsAreReportedAndStayPending, a change to a deleted row is set up so that
        // 保 存 fails.
        fx.sql(u"delete from gonyinshan where 供应商编号 = 'G003'"_s);
        list->ClientDataSet1->Edit();
        list->ClientDataSet1->FieldByName(u"职务"_s)->SetAsString(u"采购"_s);
        list->ClientDataSet1->Post();
        capture = std::make_unique<MessageCapture>();
        list->SpeedButton3Click();
        QCOMPARE(capture->shown.size(), 1);
        // The earlier message is cleared so only messages from the box's save are counted.
        capture->clear();
        steps.clear();
        // The box's save stores G42 without showing the earlier refusal again.
        QCOMPARE(addInTheBox(u"G42"_s, {u"第二家"_s}), QList<bool>{true});
        QCOMPARE(capture->shown.size(), 0);
        // G003's change is still pending after the box saved its own row.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 1); // the earlier change still waits
        QCOMPARE(stored(u"G42"_s), 1);
        capture.reset();
    }

    void refreshReloadsTheLastSearchWhateverTheControlsHold() {
        // The last search is code-name with G00, which also matches G004 added after it.
        search(u"编号名称"_s, u"G00"_s);
        addSupplier(u"G004"_s, u"后来的"_s, u"HLD"_s, {}, {});
        // With the mobile mode, G00 would find nothing, so all four codes show that refresh
        // repeats the last search and ignores the combo box.
        list->ComboBox1->setCurrentText(u"手机"_s); // read by the next search, not by 刷 新
        list->SpeedButton4Click();
        QCOMPARE(codes(), QStringList({u"G001"_s, u"G002"_s, u"G003"_s, u"G004"_s}));
    }

    void searchBoxTakesTheFocusOnEveryActivation() {
        QPointer<QWidget> other = new QWidget;
        other->setWindowTitle(u"别的窗口"_s);
        // A second child gives the frame another window to raise in between.
        fx.form->ShowChild(other);
        fx.form->show();
        QApplication::setActiveWindow(fx.form.get());
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        for (QMdiSubWindow* sub : fx.form->MdiArea->subWindowList())
            sub->showNormal(); // side by side, as after 层叠 or 平铺
        QList<QWidget*> focused;
        for (int round = 0; round < 2; ++round) { // the grid had the focus when the user left the list
            fx.form->RaiseChild(list);
            QCoreApplication::processEvents();
            // The grid has the focus when the user moves to the other window.
            list->DBGrid1->setFocus();
            fx.form->RaiseChild(other);
            QCoreApplication::processEvents();
            fx.form->RaiseChild(list);
            QCoreApplication::processEvents();
            // Raising the list again gives the search box the focus, in both rounds.
            focused << QApplication::focusWidget();
        }
        // Closes the subwindow frame, which deletes the extra window with it.
        other->parentWidget()->close();
        fx.form->hide();
        QCOMPARE(focused, QList<QWidget*>({list->Edit1, list->Edit1}));
    }

    void deleteAsksAndGoesOutWithTheNextSave() {
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G003"_s));
        MessageCapture capture;
        // Yes for the delete question.
        capture.answers << IdYes;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            box.SetInputText(u"供应商编号"_s, u"G30"_s);
            box.SetInputText(u"供应商名称"_s, u"新来的"_s);
            QVERIFY(box.Save());
            dialog.reject();
        };
        // The delete is only marked; it is sent with the next save.
        list->SpeedButton5Click();
        QCOMPARE(capture.last().text, u"确实要删除此记录吗?"_s);
        // The add box's save sends the pending deletion of G003 together with the new G30.
        list->SpeedButton1Click();
        QCOMPARE(fx.value(u"select count(*) from gonyinshan where 供应商编号 = 'G003'"_s).toInt(), 0);
        QCOMPARE(fx.value(u"select count(*) from gonyinshan where 供应商编号 = 'G30'"_s).toInt(), 1);
    }

    void deleteOfASupplierOwedNamesTheBalanceAndNoKeepsIt() {
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"G001"_s));
        MessageCapture capture;
        // No for the delete question.
        capture.answers << IdNo;
        list->SpeedButton5Click();
        QCOMPARE(
            capture.texts(),
            QStringList{u"供应商“大华商贸”尚有欠款 1234.50 元，删除后欠款记录也将删除。确实要删除吗?"_s});
        QCOMPARE(capture.last().buttons(), int(Platform::MbYesNo));
        // After No nothing is pending.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        list->SpeedButton3Click();
        // A save after the refusal leaves G001 in the table.
        QCOMPARE(stored(u"G001"_s), 1);
    }

    void screenshots() {
        // A fixed size so that every run produces the same image.
        list->resize(1100, 420);
        const QString dir = QCoreApplication::applicationDirPath();
        QVERIFY(list->grab().save(dir + u"/supplierlist.png"_s));
        // The box opens on the first row so the image shows a fixed supplier.
        list->ClientDataSet1->First();
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            // The box is sized to its contents before the grab.
            dialog.adjustSize();
            QVERIFY(dialog.grab().save(dir + u"/supplierbox.png"_s));
            dialog.reject();
        };
        list->SpeedButton2Click();
    }
};

KV_WINDOW_TEST(TestSupplierList)
#include "tst_supplierlist.moc"
