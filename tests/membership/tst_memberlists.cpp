// The member journal, the level dialog, the gift window and the birthday reminder against a live server,
// opened from the main menu: the journal's filters and columns, a level renamed with its cards, a gift
// appended by the goods pick and sent, and the birthdays of the default range and over the year's end.

#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/masterdata/goods/wupin.h"
#include "backoffice/membership/lipinsezhi.h"
#include "backoffice/membership/shenri.h"
#include "backoffice/membership/vipdenji.h"
#include "backoffice/membership/vipminxi.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/ui/dbedits.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/membership/memberwindows.h"
#include "tests/runner/windowtest.h"
#include "tests/support/gridtexts.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolButton>

using namespace Kavrel;
using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::MessageCapture;
using namespace MemberTest;

// Drives the membership windows of a running main form against the database that the fixture
// starts, opening each window as a user does and then reading the stored rows back through
// fx.value. init empties the five tables the tests fill, so each test inserts only the rows it
// reads. cleanup drops the gift window's pending changes, closes every MDI child and delivers the
// deferred deletes, so no window, question or leftover change reaches the next test.
// MessageCapture objects record the messages and dialogs shown, and answers queued in them before
// a click are what the questions raised by that click receive.
class TestMemberLists : public QObject {
    Q_OBJECT
    MasterFixture fx;

    // Null when no MDI child is active or the active child's widget is not a T, which is why every
    // caller checks the result with QVERIFY.
    template <class T> T* openMenu(const QString& component) { return OpenMenu<T>(*fx.form, component); }
    void settle() { Settle(); }
    // Types into the grid's current cell as a clerk does: the first key opens the cell, the rest go into
    // it, which stays open. False when no cell opened.
    static bool typeIntoCell(Platform::DBGrid& grid, const QString& text) {
        // The grid takes focus first so that the first key reaches it. That key alone opens the
        // editor, and the rest go to the editor directly, so the value stays uncommitted in an
        // open cell; the closing tests depend on exactly that state.
        grid.setFocus();
        QTest::keyClicks(&grid, text.left(1));
        if (!grid.currentEditor())
            return false;
        QTest::keyClicks(grid.currentEditor(), text.mid(1));
        return true;
    }

private slots:
    void initTestCase() {
        // Only the PostgreSQL kind needs a running cluster, so the whole case is skipped there
        // when none is available.
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.start(u"membership-lists"_s));
        // This operator is the 操作员 value that the gift pick later writes into a new row.
        fx.form->SetCurrentOperator(u"管理员"_s);
        fx.form->show();
    }
    void init() {
        // These are all the tables the tests write to, so one test's rows can never appear in
        // another test's lists or counts.
        for (const char* table : {"vipcard", "vipminxi", "vipdenji", "liping", "kuchun"})
            fx.sql(u"delete from "_s + QString::fromLatin1(table));
    }
    void cleanup() {
        // The gift window asks about unsent changes when it closes, so they are cancelled first so
        // that closeAllSubWindows is not stopped by a question.
        if (TForm35* gifts = Form35())
            gifts->ClientDataSet1->CancelUpdates();
        fx.form->MdiArea->closeAllSubWindows();
        // Closing only schedules the deletion, so settling makes Form35() and Form7() find no
        // window in the next test.
        settle();
    }
    void cleanupTestCase() { fx.stop(); }

    void journalListsTodayThenFilters() {
        // T1 is dated now, while M1 to M3 fall in March 2024, so the journal as opened lists only
        // T1.
        const QString now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        fx.sql(
            u"insert into vipminxi (单据号, 日期, 卡号, 持有人, 单据类型, 操作员, Pos销售, 登录金额) values "
            "('T1', ?, '8001', '王五', '充值', '管理员', null, null), "
            "('M1', '2024-03-05 09:00:00', '8001', '王五', 'Pos销售', '管理员', 12.5, null), "
            "('M2', '2024-03-06 09:00:00', '8002', '赵六', 'Pos销售', '张三', 8, null), "
            "('M3', '2024-03-07 09:00:00', '8001', '王五', '销售单', '管理员', 20, null)"_s,
            {now});
        auto* journal = openMenu<TForm38>(u"N57"_s);
        QVERIFY(journal);
        QCOMPARE(journal->windowTitle(), u"会员明细"_s);
        QCOMPARE(ColumnValues(*journal->ClientDataSet1, u"单据号"_s, true), QStringList{u"T1"_s});
        const QStringList titles = GridTitles(*journal->DBGrid1);
        QVERIFY(titles.contains(u"持卡人"_s));
        QVERIFY(titles.contains(u"Pos销售金额"_s));
        QVERIFY(!titles.contains(u"登录金额"_s));
        QVERIFY(journal->findChild<ClientDataSet*>(u"ClientDataSet3"_s));

        journal->DateTimePicker1->setDate(QDate(2024, 3, 1));
        journal->DateTimePicker2->setDate(QDate(2024, 3, 31));
        journal->Edit2->setText(u"8001"_s);
        QCOMPARE(ColumnValues(*journal->ClientDataSet1, u"单据号"_s, true),
                 QStringList{u"T1"_s}); // only 查询 queries
        // March 2024 together with card 8001 leaves M1 and M3; M2 belongs to card 8002, and T1
        // lies outside the range.
        journal->SpeedButton4Click();
        QCOMPARE(ColumnValues(*journal->ClientDataSet1, u"单据号"_s, true), (QStringList{u"M1"_s, u"M3"_s}));
        // The type filter removes M3, whose type is 销售单, and keeps M1.
        journal->ComboBox2->setCurrentText(u"Pos销售"_s);
        journal->SpeedButton4Click();
        QCOMPARE(ColumnValues(*journal->ClientDataSet1, u"单据号"_s, true), QStringList{u"M1"_s});

        Platform::CrossTabData cells;
        // The printout's cells are built from the filtered dataset, so row 0 is M1, and its 12.5
        // comes out with two decimals as 12.50.
        FillGridCrossTab(*journal->ClientDataSet1, journal->Printout().Config(), cells);
        QCOMPARE(cells.cell(0, u"Pos销售金额"_s), u"12.50"_s);
        QCOMPARE(cells.cell(0, u"日期"_s), u"2024-03-05 09:00:00"_s);
        QCOMPARE(journal->Printout().Config().title, u"会员明细表"_s);
    }

    // The journal shows a till's bill number whole: cut to "20261216SX000..." a shop could not tell one
    // bill of the day from another.
    void journalShowsWholeBillNumbers() {
        const QString now = QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        fx.sql(u"insert into vipminxi (单据号, 日期, 卡号, 单据类型, 操作员) values "
               "('20261216SX00001', ?, '8001', 'Pos销售', '收银员'), "
               "('20261216ST00012', ?, '8001', 'Pos退货', '收银员')"_s,
               {now, now});
        auto* journal = openMenu<TForm38>(u"N57"_s);
        QVERIFY(journal);
        const Platform::DBGrid& grid = *journal->DBGrid1;
        // The column is looked up by its title, so the check does not depend on where the journal
        // puts it.
        const int column = GridTitles(grid).indexOf(u"单据号"_s);
        QVERIFY(column >= 0);
        // Each row's bill number must fit its cell, and a failure prints the number that did not
        // fit.
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            QVERIFY2(TestSupport::cellShownWhole(grid, row, column),
                     qPrintable(grid.model()->index(row, column).data().toString()));
    }

    void levelRenamedTakesItsCards() {
        // The capture is created before the dialog, so every message the dialog shows is recorded.
        MessageCapture capture;
        fx.sql(u"insert into vipdenji (等级名称, 折扣率) values ('金卡', 95), ('银卡', 98)"_s);
        fx.sql(
            u"insert into vipcard (卡号, 卡等级) values ('8001', '金卡'), ('8002', '金卡'), ('8003', '银卡')"_s);
        // Two cards, 8001 and 8002, hold 金卡 and one card, 8003, holds 银卡.
        TForm34 dialog(fx.form.get());
        ClientDataSet& levels = *dialog.ClientDataSet1;
        QCOMPARE(GridTitles(*dialog.DBGrid1), QStringList{u"等级名称"_s});
        QVERIFY(levels.Locate(u"等级名称"_s, u"金卡"_s));
        QCOMPARE(dialog.DBEdit3->text(), u"95"_s);
        // The rename and the append are two pending changes sent by a single save. The cards
        // follow the rename, 8003 keeps 银卡, and the level count goes from two to three.
        levels.Edit();
        levels.FieldByName(u"等级名称"_s)->SetValue(u"钻石卡"_s);
        levels.Post();
        levels.Append();
        levels.FieldByName(u"等级名称"_s)->SetValue(u"普通卡"_s);
        levels.Post();
        dialog.SpeedButton2Click();
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(fx.value(u"select count(*) from vipcard where 卡等级 = '钻石卡'"_s).toInt(), 2);
        QCOMPARE(fx.value(u"select 卡等级 from vipcard where 卡号 = '8003'"_s).toString(), u"银卡"_s);
        QCOMPARE(fx.value(u"select count(*) from vipdenji"_s).toInt(), 3);

        // A name taken by another level sends nothing.
        QVERIFY(levels.Locate(u"等级名称"_s, u"钻石卡"_s));
        // 银卡 already belongs to another level, so the save shows the duplicate message and sends
        // nothing, and the two cards stay on 钻石卡.
        levels.Edit();
        levels.FieldByName(u"等级名称"_s)->SetValue(u"银卡"_s);
        levels.Post();
        dialog.SpeedButton2Click();
        QCOMPARE(capture.last().text, u"等级名称“银卡”重复，未保存。"_s);
        QCOMPARE(fx.value(u"select count(*) from vipcard where 卡等级 = '钻石卡'"_s).toInt(), 2);
        // A name the server refuses (too long) leaves the cards with the stored name.
        levels.Edit();
        // This name is twenty characters long; the server refuses it, which produces the second
        // message counted below.
        levels.FieldByName(u"等级名称"_s)->SetValue(u"一二三四五六七八九十一二三四五六七八九十"_s);
        levels.Post();
        dialog.SpeedButton2Click();
        QCOMPARE(capture.shown.size(), 2);
        // The refused change stays in the change log, and neither the level nor its cards move off
        // 钻石卡.
        QCOMPARE(levels.ChangeCount(), 1);
        QCOMPARE(fx.value(u"select count(*) from vipcard where 卡等级 = '钻石卡'"_s).toInt(), 2);
        QCOMPARE(fx.value(u"select count(*) from vipdenji where 等级名称 = '钻石卡'"_s).toInt(), 1);
    }

    // 保存 is a tool button: the cursor stays in the box or cell being typed, whose value is stored.
    void levelValueBeingTypedIsSaved_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // Each row names the box to type into and the column it stores; DBEdit4 stores 消费.
        QTest::newRow("折扣率") << u"DBEdit3"_s << u"折扣率"_s << u"95"_s;
        QTest::newRow("等级名称") << u"DBEdit2"_s << u"等级名称"_s << u"GOLD"_s;
        QTest::newRow("每消费") << u"DBEdit4"_s << u"消费"_s << u"20"_s;
        QTest::newRow("等级名称 cell") << u"DBGrid1"_s << u"等级名称"_s << u"GOLD"_s;
    }
    void levelValueBeingTypedIsSaved() {
        QFETCH(QString, control);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        MessageCapture capture;
        // 折扣率 starts at 0, so the typed 95 can only come from the box.
        fx.sql(u"insert into vipdenji (等级名称, 折扣率, 消费, 积分) values ('金卡', 0, 10, 1)"_s);
        TForm34 dialog(fx.form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        if (control == u"DBGrid1"_s) {
            QVERIFY(typeIntoCell(*dialog.DBGrid1, typed));
        } else {
            auto* box = dialog.findChild<QLineEdit*>(control);
            box->setFocus();
            // Selecting everything makes typing replace the stored value: without it the 0 would
            // become 095.
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        // A real click is used, and the next line checks that the button did not take focus. The
        // box or cell is therefore still being typed when the save runs, and the save itself has
        // to commit the value.
        QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
        QVERIFY(!dialog.SpeedButton2->hasFocus());
        QCOMPARE(capture.texts(), QStringList{});
        // The column is read back as text, so 95 compares as "95".
        QCOMPARE(fx.value(u"select "_s + field + u" from vipdenji"_s).toString(), typed);
    }

    // 关闭 is a tool button too: a gift's cell being typed is a change it asks about.
    void giftBeingTypedIsAskedAboutAtClosing() {
        MessageCapture capture;
        fx.sql(u"insert into liping (商品编号, 商品名称, 数量) values ('G01', '保温杯', 1)"_s);
        auto* gifts = openMenu<TForm35>(u"N45"_s);
        QVERIFY(gifts);
        Platform::DBGrid& grid = *gifts->DBGrid1;
        // The current cell is set to 备注 in the first row, so typing lands in that column.
        grid.setCurrentIndex(grid.model()->index(0, grid.columnOfField(u"备注"_s)));
        QVERIFY(typeIntoCell(grid, u"VIP2"_s));
        // 否 is queued before the click that asks the question.
        capture.answers << Platform::IdNo;
        QTest::mouseClick(gifts->SpeedButton7, Qt::LeftButton);
        settle();
        QCOMPARE(capture.texts(), QStringList{u"数据已修改未保存退出吗?"_s});
        // Answering 否 keeps the window and its typed cell, and 保存 then stores VIP2.
        QCOMPARE(Form35(), gifts);
        QTest::mouseClick(gifts->SpeedButton3, Qt::LeftButton);
        QCOMPARE(fx.value(u"select 备注 from liping"_s).toString(), u"VIP2"_s);
    }

    // 关闭, the frame's close button and Esc ask over levels changed and not sent, as the lists do: 是 closes
    // and drops the changes, 否 keeps the dialog and them; a level's cell being typed is such a change.
    void levelsNotSentAreAskedAboutAtClosing_data() {
        QTest::addColumn<QString>("closing"); // 关闭, frame or Esc
        QTest::addColumn<bool>("typing");     // the new name still being typed in its cell
        QTest::addColumn<int>("answer");      // 0: nothing changed
        QTest::newRow("关闭, cell being typed, 否") << u"关闭"_s << true << int(Platform::IdNo);
        QTest::newRow("关闭, cell being typed, 是") << u"关闭"_s << true << int(Platform::IdYes);
        QTest::newRow("关闭, renamed, 否") << u"关闭"_s << false << int(Platform::IdNo);
        QTest::newRow("frame, renamed, 否") << u"frame"_s << false << int(Platform::IdNo);
        QTest::newRow("frame, renamed, 是") << u"frame"_s << false << int(Platform::IdYes);
        QTest::newRow("Esc, renamed, 否") << u"Esc"_s << false << int(Platform::IdNo);
        QTest::newRow("关闭, nothing changed") << u"关闭"_s << false << 0;
        QTest::newRow("frame, nothing changed") << u"frame"_s << false << 0;
    }
    void levelsNotSentAreAskedAboutAtClosing() {
        QFETCH(QString, closing);
        QFETCH(bool, typing);
        QFETCH(int, answer);
        MessageCapture capture;
        fx.sql(u"insert into vipdenji (等级名称, 折扣率) values ('金卡', 95)"_s);
        TForm34 dialog(fx.form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Three states are tested: the rename still open in its cell, the rename posted to the
        // dataset, or, when answer is 0, nothing changed at all.
        if (typing) {
            QVERIFY(typeIntoCell(*dialog.DBGrid1, u"VIP"_s));
        } else if (answer != 0) {
            dialog.ClientDataSet1->Edit();
            dialog.ClientDataSet1->FieldByName(u"等级名称"_s)->SetValue(u"VIP"_s);
            dialog.ClientDataSet1->Post();
        }
        // Nothing is queued when nothing changed, and the check below requires that no question
        // was asked.
        if (answer != 0)
            capture.answers << answer;
        if (closing == u"关闭"_s)
            QTest::mouseClick(dialog.SpeedButton3, Qt::LeftButton);
        else if (closing == u"frame"_s)
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        settle();
        QCOMPARE(capture.texts(), answer != 0 ? QStringList{u"数据已修改未保存退出吗?"_s} : QStringList{});
        if (answer != 0)
            QCOMPARE(capture.last().flags, Platform::MbYesNo | Platform::MbIconQuestion);
        // Only the 否 answer leaves the dialog shown.
        QCOMPARE(dialog.isVisible(), answer == Platform::IdNo);
        if (answer == Platform::IdNo) {
            // After 否 the kept change can still be saved as VIP; after 是 or with no change, the
            // stored name remains 金卡, so 是 dropped the change.
            QTest::mouseClick(dialog.SpeedButton2, Qt::LeftButton);
            QCOMPARE(fx.value(u"select 等级名称 from vipdenji"_s).toString(), u"VIP"_s);
        } else {
            QCOMPARE(fx.value(u"select 等级名称 from vipdenji"_s).toString(), u"金卡"_s);
        }
    }

    void levelsOpenModallyFromTheMenu() {
        MessageCapture capture;
        // The test passes when the one dialog recorded by the capture is Form34.
        OpenMenuItem(*fx.form, *FindMenuItem(u"N55"_s));
        QCOMPARE(capture.dialogs, QStringList{u"Form34"_s});
    }

    void giftAppendedByPickAndSaved() {
        fx.sql(u"insert into kuchun (编号, 名称, 单位) values ('G01', '保温杯', '个')"_s);
        auto* gifts = openMenu<TForm35>(u"N45"_s);
        QVERIFY(gifts);
        // The pick opens the goods window; the test also checks that the frame's FormModeTag is 66
        // while the pick is open.
        gifts->SpeedButton1Click();
        QCOMPARE(fx.form->FormModeTag, 66);
        TForm7* goods = Form7();
        QVERIFY(goods);
        QVERIFY(goods->ClientDataSet1->Locate(u"编号"_s, u"G01"_s));
        // Double-clicking G01 closes the goods window and appends one gift row with quantity 1,
        // the operator, and an end date 30 days after the start.
        goods->DBGrid1DblClick();
        settle();
        QVERIFY(!Form7());
        ClientDataSet& rows = *gifts->ClientDataSet1;
        QCOMPARE(rows.ChangeCount(), 1);
        QCOMPARE(rows.FieldByName(u"商品名称"_s)->AsString(), u"保温杯"_s);
        QCOMPARE(rows.FieldByName(u"数量"_s)->AsFloat(), 1.0);
        QCOMPARE(rows.FieldByName(u"操作员"_s)->AsString(), u"管理员"_s);
        QCOMPARE(rows.FieldByName(u"开始日期"_s)
                     ->AsDateTime()
                     .daysTo(rows.FieldByName(u"结束日期"_s)->AsDateTime()),
                 30);
        gifts->SpeedButton2Click(); // 编 辑: the row in editing, completed in the grid
        rows.FieldByName(u"开始积分"_s)->SetValue(100);
        rows.FieldByName(u"结束积分"_s)->SetValue(500);
        rows.FieldByName(u"每次赠送量"_s)->SetValue(1);
        rows.FieldByName(u"增减积分"_s)->SetValue(-100);
        rows.Post();
        gifts->SpeedButton4Click(); // 刷 新 with changes sends them
        QCOMPARE(rows.ChangeCount(), 0);
        QCOMPARE(fx.value(u"select 结束积分 from liping where 商品名称 = '保温杯'"_s).toInt(), 500);
        QCOMPARE(fx.value(u"select 增减积分 from liping where 商品名称 = '保温杯'"_s).toInt(), -100);
        QVERIFY(GridTitles(*gifts->DBGrid1).contains(u"每次赠送数量"_s));
        QVERIFY(gifts->findChild<ClientDataSet*>(u"ClientDataSet3"_s));
    }

    void birthdaysOfTheDefaultRangeAndOverTheYearsEnd() {
        // A has its birthday today, B in three days and C in four. The default range ends at today
        // plus three, so C is left out. D on 30 December and E on 2 January lie in the range from
        // 25 December to 5 January, which crosses the year's end, and F has no birthday.
        const QDate today = QDate::currentDate();
        fx.sql(
            u"insert into vipcard (卡号, 持有人, 生日) values ('A', '今天', ?), ('B', '第三天', ?), "
            "('C', '第四天', ?), ('D', '年末', '1980-12-30 00:00:00'), ('E', '年初', '1981-01-02 00:00:00'), "
            "('F', '未登记', null)"_s,
            {QDateTime(today.addYears(-30), QTime(0, 0)),
             QDateTime(today.addDays(3).addYears(-20), QTime(0, 0)),
             QDateTime(today.addDays(4).addYears(-20), QTime(0, 0))});
        auto* reminder = openMenu<TForm43>(u"N65"_s);
        QVERIFY(reminder);
        QCOMPARE(reminder->DateTimePicker2->date(), today.addDays(3));
        const QStringList atOpening = ColumnValues(*reminder->ClientDataSet1, u"卡号"_s, true);
        QVERIFY(atOpening.contains(u"A"_s));
        QVERIFY(atOpening.contains(u"B"_s));
        QVERIFY(!atOpening.contains(u"C"_s));
        QCOMPARE(GridTitles(*reminder->DBGrid1).mid(0, 3), (QStringList{u"卡号"_s, u"生日"_s, u"持卡人"_s}));
        reminder->DateTimePicker1->setDate(QDate(2024, 12, 25));
        reminder->DateTimePicker2->setDate(QDate(2025, 1, 5));
        reminder->SpeedButton4Click();
        QCOMPARE(ColumnValues(*reminder->ClientDataSet1, u"卡号"_s, true), (QStringList{u"D"_s, u"E"_s}));
        reminder->ClientDataSet1->First();
        // The birthday is shown as a date without a time, ten characters long.
        QCOMPARE(reminder->ClientDataSet1->FieldByName(u"生日"_s)->DisplayText().size(), 10);
    }

    // 关闭 takes the window's frame with it; the bar keeps its buttons in their order.
    void closeButtonClosesTheFrame_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("closeButton");
        QTest::addColumn<QStringList>("buttons"); // none: not checked
        QTest::newRow("card batch") << u"N43"_s << u"SpeedButton3"_s << QStringList{u"生成"_s, u"关闭"_s};
        QTest::newRow("registration") << u"N44"_s << u"SpeedButton3"_s << QStringList{};
        QTest::newRow("journal") << u"N57"_s << u"SpeedButton5"_s
                                 << QStringList{u"查询"_s, u"打印"_s, u"字段设置"_s, u"关闭"_s};
        QTest::newRow("birthdays") << u"N65"_s << u"SpeedButton5"_s
                                   << QStringList{u"查询"_s, u"打印"_s, u"字段设置"_s, u"关闭"_s};
    }
    void closeButtonClosesTheFrame() {
        QFETCH(QString, menu);
        QFETCH(QString, closeButton);
        QFETCH(QStringList, buttons);
        // The window is opened as a plain QWidget because only its tool buttons are inspected.
        QWidget* window = openMenu<QWidget>(menu);
        QVERIFY(window);
        // The QPointer turns null once the sub-window is deleted, which proves that the frame went
        // with the window.
        QPointer<QMdiSubWindow> frame = fx.form->MdiArea->activeSubWindow();
        auto* close = window->findChild<QToolButton*>(closeButton);
        QVERIFY(close);
        QCOMPARE(close->text(), u"关闭"_s);
        if (!buttons.isEmpty()) {
            QStringList captions;
            // Only direct children are read, in their creation order, and compared with the
            // expected order of captions.
            for (auto* button : window->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                captions << button->text();
            QCOMPARE(captions, buttons);
        }
        close->click();
        settle();
        QVERIFY(frame.isNull());
        QVERIFY(fx.form->MdiArea->subWindowList().isEmpty());
    }

    // Three images are saved next to the test binary; the levels dialog is grabbed without being
    // shown.
    void screenshots() {
        const QString dir = QCoreApplication::applicationDirPath();
        openMenu<TForm38>(u"N57"_s);
        QVERIFY(fx.form->grab().save(dir + u"/membership-journal.png"_s));
        openMenu<TForm35>(u"N45"_s);
        QVERIFY(fx.form->grab().save(dir + u"/membership-gifts.png"_s));
        fx.sql(u"insert into vipdenji (等级名称, 折扣率, 消费, 积分) values ('金卡', 95, 10, 1)"_s);
        TForm34 levels(fx.form.get());
        QVERIFY(levels.grab().save(dir + u"/membership-levels.png"_s));
    }
};

KV_WINDOW_TEST(TestMemberLists)
#include "tst_memberlists.moc"
