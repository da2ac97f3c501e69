// The rights editor TForm16 against a live server: operators added by staff pick, their positional
// rights rows (and the rows an operator stored before the last governed items lacks), the toggles,
// deletion, the till rights, and the menu that the rights then give.

#include "adminfixture.h"

#include "backoffice/shell/admin/operators.h"
#include "backoffice/shell/admin/qianxian.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/dbedits.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QGroupBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;

namespace {
// The rows of an operator stored before 调拨单 and 调价单 were governed: up to 权限设置's.
constexpr int kRowsBeforeTransferAndPrices = 58;
} // namespace

// Each case opens the rights editor through the menu in init(); cases that rebuild the fixture
// reopen the editor too, since the old one belonged to the old form.
class TestRightsEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<AdminTest::Fixture> fixture;
    TForm16* editor = nullptr;

    // Menu item "N25" opens the editor; the registry then hands back the current TForm16, null if
    // none opened.
    TForm16* openEditor() {
        fixture->menu().Run(u"N25"_s);
        return WindowRegistry::Current<TForm16>();
    }
    // Adds an operator as the staff list does and selects it in the editor.
    void addAndSelect(const QString& name, int pickCode) {
        // FormModeTag carries the pick code that decides the operator's kind; the click on the
        // name cell then loads the rights as a user's click would.
        fixture->form().FormModeTag = pickCode;
        QVERIFY(editor->StaffPick(name, u"0100"_s));
        QVERIFY(editor->ClientDataSet1->Locate(u"姓名"_s, name));
        clickCell(editor->DBGrid1, editor->DBGrid1->columnOfField(u"姓名"_s));
    }
    static void clickCell(Platform::DBGrid* grid, int column) {
        // RecNo is 1-based and model rows 0-based, hence the minus one; scrolling first keeps the
        // cell's rectangle inside the viewport for the click.
        const QModelIndex index = grid->model()->index(grid->dataSet()->RecNo() - 1, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    // Clicks a column of the rights row at that position (0-based).
    void toggle(int row, const QString& field) {
        // SetRecNo is 1-based, so position 0 is record 1.
        editor->ClientDataSet2->SetRecNo(row + 1);
        clickCell(editor->DBGrid2, editor->DBGrid2->columnOfField(field));
    }
    // A back-office operator as stored before 调拨单 and 调价单 were governed, with 销售单 (row 1) given.
    void storeOperatorOfOldRows(const QString& name) {
        // The code '0200' given here is what the test of old rows later finds on the rows appended
        // to him.
        fixture->sql(u"insert into chaozhuoyuan (编号, 姓名, 属性) values ('0200', ?, ?)"_s,
                     {name, kBackOfficeOperator});
        // Writes the captions of the first 58 governed components in governed order; only position
        // 1 gets edit and chakan set, every other row 0.
        for (int i = 0; i < kRowsBeforeTransferAndPrices; ++i)
            fixture->sql(u"insert into qian (Xinming, Pianhao, Qianxian, edit, chakan, Yinxi) "
                         "values (?, '0200', ?, ?, ?, 0)"_s,
                         {name, FindMenuItem(GovernedComponents().at(i))->caption, int(i == 1), int(i == 1)});
        // Reloads the operator list so the editor sees the operator inserted behind its back.
        OpenOperators(*editor->ClientDataSet1);
    }
    void select(const QString& name) {
        QVERIFY(editor->ClientDataSet1->Locate(u"姓名"_s, name));
        clickCell(editor->DBGrid1, editor->DBGrid1->columnOfField(u"姓名"_s));
    }
    QVariantList storedRights(const QString& name, const QString& column) {
        // Ordering by writeOrder() makes list position equal write position: at(59) is the
        // sixtieth row written for that operator.
        return fixture->column(
            u"select %1 from qian where Xinming = ? order by %2"_s.arg(column, fixture->writeOrder()),
            {name});
    }

private slots:
    void init() {
        fixture = std::make_unique<AdminTest::Fixture>();
        editor = openEditor();
        QVERIFY(editor);
    }
    void cleanup() { fixture.reset(); }

    // The detail set opens on the first operator with one row per governed item in governed order;
    // spot checks at 0, 42, 57, 59 and the last pin that order, and the edit column is headed 修改.
    void opensOnTheFirstOperatorsRightsInOrder() {
        QCOMPARE(editor->windowTitle(), u"权限设置"_s);
        QCOMPARE(editor->ClientDataSet2->RecordCount(), kGovernedItemCount);
        QStringList captions;
        for (editor->ClientDataSet2->First(); !editor->ClientDataSet2->Eof(); editor->ClientDataSet2->Next())
            captions << editor->ClientDataSet2->FieldByName(u"Qianxian"_s)->AsString();
        QCOMPARE(captions.first(), u"销售订单"_s);
        QCOMPARE(captions.at(42), u"客户销售汇总"_s);
        QCOMPARE(captions.at(57), u"权限设置"_s);
        QCOMPARE(captions.at(59), u"调价单"_s);
        QCOMPARE(captions.last(), u"客户促销设置"_s);
        QCOMPARE(editor->PageControl1->currentIndex(), 0);
        QCOMPARE(editor->DBGrid2->model()
                     ->headerData(editor->DBGrid2->columnOfField(u"edit"_s), Qt::Horizontal)
                     .toString(),
                 u"修改"_s);
        AdminTest::Fixture::screenshot(*editor, u"TForm16"_s);
    }

    void staffPickAppendsAnOperatorWithoutRights() {
        fixture->form().FormModeTag = kPickBackOfficeOperator;
        // The free StaffPick is used here, with the editor open from init().
        QVERIFY(StaffPick(u"张三"_s, u"0101"_s));
        fixture->form().FormModeTag = kPickTillOperator;
        QVERIFY(StaffPick(u"李四"_s, u"0102"_s));
        QCOMPARE(fixture->column(u"select 属性 from chaozhuoyuan where 姓名 = ?"_s, {u"张三"_s}),
                 QVariantList{u"后台操作员"_s});
        QCOMPARE(fixture->column(u"select 属性 from chaozhuoyuan where 姓名 = ?"_s, {u"李四"_s}),
                 QVariantList{u"前台操作员"_s});
        // The back-office operator's rows are made as he is shown, unticked; the cashier gets none.
        QCOMPARE(storedRights(u"张三"_s, u"edit"_s).size(), kGovernedItemCount);
        for (const QString& flag : {u"edit"_s, u"chakan"_s})
            QVERIFY(!storedRights(u"张三"_s, flag).contains(true));
        QVERIFY(storedRights(u"李四"_s, u"edit"_s).isEmpty());
        // A picked operator gets no password: Pass stays null.
        QVERIFY(
            fixture->column(u"select Pass from chaozhuoyuan where 姓名 = ?"_s, {u"张三"_s}).first().isNull());
    }

    // The operator just added is the one whose rights are shown and toggled, not the one shown before.
    void staffPickShowsTheNewOperatorsRights_data() {
        QTest::addColumn<int>("pickCode");
        QTest::addColumn<int>("page");
        QTest::newRow("back office") << kPickBackOfficeOperator << 0;
        QTest::newRow("till") << kPickTillOperator << 1;
    }
    void staffPickShowsTheNewOperatorsRights() {
        QFETCH(int, pickCode);
        QFETCH(int, page);
        // Kept to show that showing and toggling the new operator's rows leaves the
        // administrator's rows as they were.
        const QVariantList administratorEdit = storedRights(kAdministratorName, u"edit"_s);
        const QVariantList administratorView = storedRights(kAdministratorName, u"chakan"_s);
        fixture->form().FormModeTag = pickCode;
        QVERIFY(StaffPick(u"店员"_s, u"0104"_s));
        QCOMPARE(editor->ClientDataSet1->FieldByName(u"姓名"_s)->AsString(), u"店员"_s);
        QCOMPARE(editor->PageControl1->currentIndex(), page);
        QCOMPARE(editor->ClientDataSet2->RecordCount(), kGovernedItemCount);
        for (editor->ClientDataSet2->First(); !editor->ClientDataSet2->Eof();
             editor->ClientDataSet2->Next()) {
            QCOMPARE(editor->ClientDataSet2->FieldByName(u"Xinming"_s)->AsString(), u"店员"_s);
            QVERIFY(!editor->ClientDataSet2->FieldByName(u"chakan"_s)->AsBoolean());
        }
        // Ticking 修改 at position 58 ticks 查看 with it, and 59 gets 查看 alone: one edit right and two
        // view rights in all, the second view right at 59.
        if (pickCode == kPickBackOfficeOperator) {
            toggle(58, u"edit"_s);   // 调拨单, 修改
            toggle(59, u"chakan"_s); // 调价单, 查看
            QCOMPARE(storedRights(u"店员"_s, u"edit"_s).count(true), 1);
            QCOMPARE(storedRights(u"店员"_s, u"chakan"_s).count(true), 2);
            QVERIFY(storedRights(u"店员"_s, u"chakan"_s).at(59).toBool());
        }
        QCOMPARE(storedRights(kAdministratorName, u"edit"_s), administratorEdit);
        QCOMPARE(storedRights(kAdministratorName, u"chakan"_s), administratorView);
        AdminTest::Fixture::screenshot(*editor, u"TForm16-staffpick-%1"_s.arg(pickCode));
    }

    // Moving in the operator list with the keys shows each operator's rights, as a click does.
    void theListsKeysShowEachOperatorsRights() {
        fixture->form().FormModeTag = kPickBackOfficeOperator;
        QVERIFY(StaffPick(u"张三"_s, u"0101"_s));
        editor->ClientDataSet1->First();
        QCOMPARE(editor->ClientDataSet2->FieldByName(u"Xinming"_s)->AsString(), kAdministratorName);
        editor->DBGrid1->setFocus();
        // Down moves the operator set from the administrator to 张三, and the rights set follows
        // without a click.
        QTest::keyClick(editor->DBGrid1, Qt::Key_Down);
        QCOMPARE(editor->ClientDataSet1->FieldByName(u"姓名"_s)->AsString(), u"张三"_s);
        QCOMPARE(editor->ClientDataSet2->FieldByName(u"Xinming"_s)->AsString(), u"张三"_s);
    }

    void staffPickRefusesAnExistingOperator_data() {
        QTest::addColumn<QString>("name");
        // A name added earlier and the administrator are both refused with one message naming
        // them, and no second row is stored.
        QTest::newRow("added before") << u"张三"_s;
        QTest::newRow("administrator") << u"管理员"_s;
    }
    void staffPickRefusesAnExistingOperator() {
        QFETCH(QString, name);
        fixture->form().FormModeTag = kPickBackOfficeOperator;
        // Its result is not checked; this call only stores the first 张三.
        StaffPick(u"张三"_s, u"0101"_s);
        Platform::MessageCapture capture;
        QVERIFY(!StaffPick(name, u"0101"_s));
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY(capture.last().text.contains(name));
        QCOMPARE(
            fixture->column(u"select count(*) from chaozhuoyuan where 姓名 = ?"_s, {name}).first().toInt(),
            1);
    }

    void staffPickWithoutTheEditorDoesNothing() {
        fixture->form().FormModeTag = kPickBackOfficeOperator;
        // SpeedButton4 closes the editor; QTRY waits until the registry has none, after which
        // StaffPick refuses and stores nothing.
        editor->SpeedButton4->click();
        QTRY_VERIFY(!WindowRegistry::Current<TForm16>());
        QVERIFY(!StaffPick(u"王五"_s, u"0103"_s));
        QVERIFY(fixture->column(u"select 姓名 from chaozhuoyuan where 姓名 = ?"_s, {u"王五"_s}).isEmpty());
    }

    void selectingABackOfficeOperatorCreatesItsRowsInOrder_data() { AdminTest::Fixture::addDatabaseColumn(); }
    void selectingABackOfficeOperatorCreatesItsRowsInOrder() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        fixture.reset(); // one fixture at a time: they share the connection name
        fixture = std::make_unique<AdminTest::Fixture>(kind);
        editor = openEditor();
        addAndSelect(u"张三"_s, kPickBackOfficeOperator);
        QVariantList expected;
        for (const QString& component : GovernedComponents())
            expected << FindMenuItem(component)->caption;
        // The stored captions match the governed components' captions in order, on either database
        // kind.
        QCOMPARE(storedRights(u"张三"_s, u"Qianxian"_s), expected);
        QCOMPARE(editor->ClientDataSet2->FieldByName(u"Xinming"_s)->AsString(), u"张三"_s);
        // A back-office operator's rights grid is usable and the till rights box is not; a till
        // operator gets the reverse below.
        QVERIFY(editor->DBGrid2->isEnabled());
        QVERIFY(!editor->GroupBox1->isEnabled());
    }

    void selectingATillOperatorShowsItsTillRights() {
        addAndSelect(u"李四"_s, kPickTillOperator);
        QCOMPARE(editor->PageControl1->currentIndex(), 1);
        QVERIFY(!editor->DBGrid2->isEnabled());
        QVERIFY(editor->GroupBox1->isEnabled());
        QVERIFY(storedRights(u"李四"_s, u"edit"_s).isEmpty());
        // The tick is held in the editor only: the stored value stays false until SpeedButton6
        // stores it.
        editor->CheckBox3->click();
        QCOMPARE(
            fixture->column(u"select A3 from chaozhuoyuan where 姓名 = ?"_s, {u"李四"_s}).first().toBool(),
            false);
        editor->SpeedButton6->click();
        QCOMPARE(
            fixture->column(u"select A3 from chaozhuoyuan where 姓名 = ?"_s, {u"李四"_s}).first().toBool(),
            true);
    }

    // 关闭, the frame's close button and the program's closing ask over till rights ticked and not stored,
    // as the lists do: 是 closes and drops them, 否 keeps the editor and the ticks; the program's closing
    // asks once. With nothing changed the editor closes without a word.
    void tillRightsNotStoredAreAskedAboutAtClosing_data() {
        QTest::addColumn<QString>("closing"); // 关闭, frame or program
        QTest::addColumn<int>("answer");      // 0: nothing ticked
        QTest::newRow("关闭, 否") << u"关闭"_s << int(Platform::IdNo);
        QTest::newRow("关闭, 是") << u"关闭"_s << int(Platform::IdYes);
        QTest::newRow("frame, 否") << u"frame"_s << int(Platform::IdNo);
        QTest::newRow("frame, 是") << u"frame"_s << int(Platform::IdYes);
        QTest::newRow("program, 否") << u"program"_s << int(Platform::IdNo);
        QTest::newRow("program, 是") << u"program"_s << int(Platform::IdYes);
        QTest::newRow("关闭, nothing ticked") << u"关闭"_s << 0;
        QTest::newRow("frame, nothing ticked") << u"frame"_s << 0;
    }
    // With answer 0 nothing is ticked and nothing asked; otherwise CheckBox3 is ticked and the
    // answer queued for the question that follows.
    void tillRightsNotStoredAreAskedAboutAtClosing() {
        QFETCH(QString, closing);
        QFETCH(int, answer);
        addAndSelect(u"李四"_s, kPickTillOperator);
        Platform::MessageCapture capture;
        const QPointer<TForm16> open = editor;
        QStringList asked;
        if (answer != 0) {
            editor->CheckBox3->click();
            capture.answers << answer;
            asked << u"数据已修改未保存退出吗?"_s;
        }
        if (closing == u"关闭"_s) {
            editor->SpeedButton4->click();
        } else if (closing == u"frame"_s) {
            qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close();
        } else {
            // The exit question's yes is queued after the first answer; with 否 the first question
            // stops the closing, so the exit question never shows and this yes stays unused.
            capture.answers << Platform::IdYes; // 确实要退出系统吗?
            if (answer != Platform::IdNo)
                asked << u"确实要退出系统吗?"_s;
            fixture->form().close();
        }
        // Runs pending events before the checks, so a close that was deferred has taken place.
        QCoreApplication::processEvents();
        QCOMPARE(capture.texts(), asked);
        // The question is a yes/no one with the question icon.
        if (answer != 0)
            QCOMPARE(capture.shown.first().flags, Platform::MbYesNo | Platform::MbIconQuestion);
        const auto storedA3 = [&] {
            return fixture->column(u"select A3 from chaozhuoyuan where 姓名 = ?"_s, {u"李四"_s})
                .first()
                .toBool();
        };
        // After 否 the editor is still open and the tick survives, which storing with SpeedButton6
        // shows; after 是, or with nothing ticked, the editor is gone or hidden and nothing was
        // stored.
        if (answer == Platform::IdNo) {
            QVERIFY(editor->isVisible());
            editor->SpeedButton6->click();
            QVERIFY(storedA3());
        } else {
            // The QPointer becomes null if the editor was deleted, so deletion and hiding both
            // count as closed.
            QTRY_VERIFY(!open || !open->isVisible());
            QVERIFY(!storedA3());
        }
    }

    void togglesCycleAndAreStoredAtOnce() {
        addAndSelect(u"张三"_s, kPickBackOfficeOperator);
        const auto flags = [&] {
            return QPair(storedRights(u"张三"_s, u"edit"_s).at(3).toBool(),
                         storedRights(u"张三"_s, u"chakan"_s).at(3).toBool());
        };
        // The cycle at position 3: 修改 on sets both flags, 修改 off keeps 查看, 查看 off clears it, 查看 on
        // sets it alone, and a click on the caption column changes nothing. Each step is read back
        // from the table, so a toggle is stored at once.
        toggle(3, u"edit"_s);
        QCOMPARE(flags(), QPair(true, true));
        toggle(3, u"edit"_s);
        QCOMPARE(flags(), QPair(false, true)); // clearing 修改 keeps 查看
        toggle(3, u"chakan"_s);
        QCOMPARE(flags(), QPair(false, false));
        toggle(3, u"chakan"_s);
        QCOMPARE(flags(), QPair(false, true));
        toggle(3, u"Qianxian"_s);
        QCOMPARE(flags(), QPair(false, true));
        // No other row was touched: only one row has 查看.
        QCOMPARE(storedRights(u"张三"_s, u"chakan"_s).count(true), 1);
    }

    void onlyRowOneEnablesOnlyTheSalesBill_data() { AdminTest::Fixture::addDatabaseColumn(); }
    void onlyRowOneEnablesOnlyTheSalesBill() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        fixture.reset(); // one fixture at a time: they share the connection name
        fixture = std::make_unique<AdminTest::Fixture>(kind);
        editor = openEditor();
        addAndSelect(u"张三"_s, kPickBackOfficeOperator);
        // Only 查看 at position 1 is given; after applying 张三's rights only governed index 1 is
        // enabled, and the three ungoverned items stay enabled whatever the rights.
        toggle(1, u"chakan"_s);
        fixture->form().SetCurrentOperator(u"张三"_s);
        fixture->menu().ApplyMenuRights();
        const QStringList& governed = GovernedComponents();
        for (int i = 0; i < governed.size(); ++i)
            QVERIFY2(fixture->menu().IsItemEnabled(governed[i]) == (i == 1), qPrintable(governed[i]));
        QCOMPARE(governed.at(1), u"N2"_s); // 销售单
        for (const QString& ungoverned : {u"N108"_s, u"N26"_s, u"N68"_s})
            QVERIFY2(fixture->menu().IsItemEnabled(ungoverned), qPrintable(ungoverned));
    }

    // An operator with 查看 alone on 权限设置 sees the rights but gives himself none: the editor's storing
    // buttons are off, and a click on a right is refused and leaves it as stored.
    void viewOnlyEditorChangesNoRight() {
        addAndSelect(u"张三"_s, kPickBackOfficeOperator);
        // Gives 张三 查看 alone on position 57, then closes the editor so it can be reopened as 张三.
        toggle(57, u"chakan"_s); // 权限设置, 查看
        editor->SpeedButton4Click();
        QTRY_VERIFY(!WindowRegistry::Current<TForm16>());
        fixture->form().SetCurrentOperator(u"张三"_s);
        fixture->menu().ApplyMenuRights();
        editor = openEditor();
        QVERIFY(editor);
        // All five storing buttons must be off in the reopened editor.
        for (const QToolButton* storing : {editor->SpeedButton1, editor->SpeedButton2, editor->SpeedButton3,
                                           editor->SpeedButton5, editor->SpeedButton6})
            QVERIFY2(!storing->isEnabled(), qPrintable(storing->text()));
        QVERIFY(editor->ClientDataSet1->Locate(u"姓名"_s, u"张三"_s));
        clickCell(editor->DBGrid1, editor->DBGrid1->columnOfField(u"姓名"_s));
        Platform::MessageCapture capture;
        // The click is refused with kViewOnlyMessage; nothing is stored and no change is pending
        // in the rights set.
        toggle(1, u"edit"_s);
        QCOMPARE(capture.last().text, Platform::kViewOnlyMessage);
        QCOMPARE(storedRights(u"张三"_s, u"edit"_s).count(true), 0);
        QVERIFY(!editor->ClientDataSet2->FieldByName(u"edit"_s)->AsBoolean());
        QCOMPARE(editor->ClientDataSet2->ChangeCount(), 0);
    }

    // An operator stored before 调拨单 and 调价单 were governed may open neither; opened in the editor, he
    // gets their rows, unticked, and once they are ticked the menu opens them.
    void anOperatorOfOldRowsGetsTheNewOnes_data() { AdminTest::Fixture::addDatabaseColumn(); }
    void anOperatorOfOldRowsGetsTheNewOnes() {
        QFETCH(Sedran::DbSettings::Kind, kind);
        fixture.reset(); // one fixture at a time: they share the connection name
        fixture = std::make_unique<AdminTest::Fixture>(kind);
        editor = openEditor();
        storeOperatorOfOldRows(u"老李"_s);
        const auto logInAsOldOperator = [&] {
            fixture->form().SetCurrentOperator(u"老李"_s);
            fixture->menu().ApplyMenuRights();
        };
        // Before the editor sees him, the old operator has the one right he was stored with, while
        // the two later rows and the item governed later still stay closed.
        logInAsOldOperator();
        QVERIFY(fixture->menu().IsItemEnabled(u"N2"_s));
        QVERIFY(!fixture->menu().IsItemEnabled(u"N106"_s));
        QVERIFY(!fixture->menu().IsItemEnabled(u"N114"_s));
        QVERIFY(!fixture->menu().IsItemEnabled(u"N109"_s)); // 客户促销设置, governed later still

        // Selecting him appends the missing rows: the whole caption list in governed order, the
        // last row carrying his code '0200', and only row 1's edit set as before.
        select(u"老李"_s);
        QCOMPARE(editor->ClientDataSet2->RecordCount(), kGovernedItemCount);
        QVariantList captions;
        for (const QString& component : GovernedComponents())
            captions << FindMenuItem(component)->caption;
        QCOMPARE(storedRights(u"老李"_s, u"Qianxian"_s), captions);
        QCOMPARE(storedRights(u"老李"_s, u"Pianhao"_s).last(), u"0200"_s);
        // 销售单 as before, the new rows unticked.
        QCOMPARE(storedRights(u"老李"_s, u"edit"_s).count(true), 1);
        QVERIFY(!storedRights(u"老李"_s, u"chakan"_s).last().toBool());

        // Once ticked, the menu gives 修改 on one new item and 查看 on the other, and his old right on
        // governed index 1 stays.
        toggle(58, u"edit"_s);   // 调拨单, 修改
        toggle(59, u"chakan"_s); // 调价单, 查看
        AdminTest::Fixture::screenshot(*editor, u"TForm16-oldoperator"_s);
        logInAsOldOperator();
        QCOMPARE(fixture->menu().Right(u"N106"_s), ItemRight::Edit);
        QCOMPARE(fixture->menu().Right(u"N114"_s), ItemRight::View);
        QCOMPARE(fixture->menu().Right(u"N2"_s), ItemRight::Edit);
        fixture->menu().Run(u"N114"_s);
        QCOMPARE(fixture->form().FormModeTag, 77);
    }

    // An editor that may only look shows an older operator's missing rows, denied, and stores none.
    void aViewOnlyEditorStoresNoMissingRow() {
        // 张三 gets view-only on the editor's own item and 老李 is stored with old rows; the editor
        // reopened as 张三 is then view-only.
        addAndSelect(u"张三"_s, kPickBackOfficeOperator);
        toggle(57, u"chakan"_s); // 权限设置, 查看
        storeOperatorOfOldRows(u"老李"_s);
        editor->SpeedButton4Click();
        QTRY_VERIFY(!WindowRegistry::Current<TForm16>());
        fixture->form().SetCurrentOperator(u"张三"_s);
        fixture->menu().ApplyMenuRights();
        editor = openEditor();
        QVERIFY(Platform::IsViewOnly(editor));
        Platform::MessageCapture capture;
        // Selecting 老李 shows no message and fills the missing rows in the dataset without a
        // pending change; the table keeps its 58 rows, since a view-only editor stores nothing.
        select(u"老李"_s);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'\n')));
        QCOMPARE(editor->ClientDataSet2->RecordCount(), kGovernedItemCount);
        QCOMPARE(editor->ClientDataSet2->ChangeCount(), 0);
        editor->ClientDataSet2->Last();
        QCOMPARE(editor->ClientDataSet2->FieldByName(u"Qianxian"_s)->AsString(), u"客户促销设置"_s);
        QVERIFY(!editor->ClientDataSet2->FieldByName(u"edit"_s)->AsBoolean());
        QCOMPARE(storedRights(u"老李"_s, u"edit"_s).size(), kRowsBeforeTransferAndPrices);
    }

    void anOperatorWithoutRowsGetsNoGovernedItem() {
        // A till operator has no qian rows, so every governed item is closed to him.
        fixture->form().FormModeTag = kPickTillOperator;
        QVERIFY(editor->StaffPick(u"李四"_s, u"0102"_s));
        fixture->form().SetCurrentOperator(u"李四"_s);
        fixture->menu().ApplyMenuRights();
        for (const QString& component : GovernedComponents())
            QVERIFY2(!fixture->menu().IsItemEnabled(component), qPrintable(component));
    }

    void theAdministratorSeesEverything() {
        // With every right cleared, 张三's pass closes the governed items and the administrator's
        // pass must open them all again, so his rights do not come from his rows.
        fixture->sql(u"update qian set edit = 0, chakan = 0"_s);
        fixture->form().SetCurrentOperator(u"张三"_s);
        fixture->menu().ApplyMenuRights();
        fixture->form().SetCurrentOperator(kAdministratorName);
        fixture->menu().ApplyMenuRights();
        for (const QString& component : GovernedComponents())
            QVERIFY2(fixture->menu().IsItemEnabled(component), qPrintable(component));
    }

    void deletingTheAdministratorDoesNothing() {
        QVERIFY(editor->ClientDataSet1->Locate(u"姓名"_s, kAdministratorName));
        Platform::MessageCapture capture;
        capture.answers << Platform::IdYes;
        // With the administrator current, SpeedButton2 asks nothing and deletes nothing, leaving
        // one operator and his full set of rows.
        editor->SpeedButton2->click();
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(fixture->column(u"select count(*) from chaozhuoyuan"_s).first().toInt(), 1);
        QCOMPARE(storedRights(kAdministratorName, u"edit"_s).size(), kGovernedItemCount);
    }

    void deletingAnOperatorTakesItsRightsRows_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << int(Platform::IdYes) << true;
        QTest::newRow("no") << int(Platform::IdNo) << false;
    }
    void deletingAnOperatorTakesItsRightsRows() {
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        addAndSelect(u"张三"_s, kPickBackOfficeOperator);
        Platform::MessageCapture capture;
        capture.answers << answer;
        // The question is always shown; yes removes the operator and his qian rows, no keeps both,
        // and the administrator's rows stay whole either way.
        editor->SpeedButton2->click();
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此操作员吗?"_s});
        QCOMPARE(fixture->column(u"select 姓名 from chaozhuoyuan where 姓名 = ?"_s, {u"张三"_s}).isEmpty(),
                 deleted);
        QCOMPARE(storedRights(u"张三"_s, u"edit"_s).isEmpty(), deleted);
        QCOMPARE(storedRights(kAdministratorName, u"edit"_s).size(), kGovernedItemCount);
        // After a deletion the rights set moves to the administrator.
        if (deleted)
            QCOMPARE(editor->ClientDataSet2->FieldByName(u"Xinming"_s)->AsString(), kAdministratorName);
    }

    void deletingATillOperatorLeavesNoRightsRows() {
        addAndSelect(u"李四"_s, kPickTillOperator);
        Platform::MessageCapture capture;
        capture.answers << Platform::IdYes;
        editor->SpeedButton2->click();
        QVERIFY(storedRights(u"李四"_s, u"edit"_s).isEmpty());
        // With 李四 gone, qian holds only the administrator's rows.
        QCOMPARE(fixture->column(u"select count(*) from qian"_s).first().toInt(), kGovernedItemCount);
    }

    void passwordAndPurgeDialogsOpen() {
        Platform::MessageCapture capture;
        // SpeedButton3 and SpeedButton5 open the two dialogs, which the capture records by name in
        // order.
        editor->SpeedButton3->click();
        editor->SpeedButton5->click();
        QCOMPARE(capture.dialogs, QStringList({u"Form17"_s, u"Form18"_s}));
    }
};

KV_WINDOW_TEST(TestRightsEditor)
#include "tst_rightseditor.moc"
