// The membership windows against a live server, opened as the main menu and the bill window open them:
// the card batch and its level list, registration (an open card refused, a card registered, another
// holder's card never overwritten, the holder changed from the card list, one whose connection went at the
// commit settled by its attempt), the card list's search, delete and refresh, the card picked into the bill
// window, the recharge dialog (one whose connection went at the commit stored once), and screenshots.

#include "backoffice/bills/linwupin.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/membership/chonzhi.h"
#include "backoffice/membership/huiyuandenji.h"
#include "backoffice/membership/huiyuanguanli.h"
#include "backoffice/membership/zhicard.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/report/crosstab.h"
#include "platform/ui/application.h"
#include "platform/ui/datebox.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "rules/providers/catalogue.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/membership/memberwindows.h"
#include "tests/runner/windowtest.h"
#include "tests/support/commitbreaker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>

using namespace Kavrel;
using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::MessageCapture;
using namespace MemberTest;

// Each private slot is a QtTest case, and init and cleanup run around every case and every data
// row. The fixture member is started once in initTestCase and stopped in cleanupTestCase, so all
// cases share one server and its tables. init resets the membership tables, which keeps the cases
// independent of their order.
class TestMembershipWindows : public QObject {
    Q_OBJECT
    MasterFixture fx;

    // Opens a window through the main form's menu by its component name (N43 batch, N44
    // registration, N56 card list). The caller verifies that the pointer is not null before using
    // it.
    template <class T> T* openMenu(const QString& component) { return OpenMenu<T>(*fx.form, component); }
    // Inserts one card row with level 金卡, expiry 2030-01-31, the stored-value flag 1 and a balance
    // of 100.1. The recharge checks build on that balance: 100.1 + 0.2 = 100.3, 100.1 + 50 =
    // 150.1, and 100.1 + 50 + 30 = 180.1.
    void addCard(const QString& number, const QString& state, const QVariant& holder = {},
                 const QVariant& name = {}, const QVariant& phone = {}) {
        // Holder, name and phone default to empty QVariants, so the cards that do not pass them
        // store nulls there. The list search relies on this to leave 8002 out when searching by
        // name.
        fx.sql(
            u"insert into vipcard (卡号, 卡状态, 卡等级, 持有人, 名称, 电话, 失效日期, 是否储值, 当前余额) "
            "values (?, ?, '金卡', ?, ?, ?, '2030-01-31 00:00:00', 1, 100.1)"_s,
            {number, state, holder, name, phone});
    }
    // Reads one column of one card straight from the database, bypassing any window's dataset, so
    // the checks see what the server actually stored. The column name is spliced into the SQL
    // text, so only the literal column names used here are passed.
    QVariant card(const QString& column, const QString& number) {
        return fx.value(u"select %1 from vipcard where 卡号 = ?"_s.arg(column), {number});
    }
    // Called wherever a window closes or hands a value back, before the checks that depend on
    // that.
    void settle() { Settle(); }
    // Types the number and presses Enter, as the person does in the registration window.
    void enterCard(TForm36& window, const QString& number) {
        window.Edit11->setText(number);
        // The Return key, not setText alone, is what the registration checks count on to make the
        // window look the card up.
        QTest::keyClick(window.Edit11, Qt::Key_Return);
    }
    // Picks a customer by name through the picker window that the button next to the customer box
    // opens. The two customers come from the rows that initTestCase inserts. A failing QVERIFY
    // here returns only from this helper, so the calling case carries on after the failure has
    // been recorded.
    void pickCustomer(TForm36& window, const QString& name) {
        window.SpeedButton1Click();
        QVERIFY(Form5());
        QVERIFY(Form5()->ClientDataSet1->Locate(u"姓名"_s, name));
        Form5()->DBGrid1DblClick();
        settle();
    }

    // 50.00 onto card 8001 in the dialog, its 确定 sent through the route, whose cut the save meets.
    static void rechargeWithItsAnswerLost(TForm39& dialog, TestSupport::CommitBreakerRoute& route) {
        dialog.Edit1->setText(u"8001"_s);
        // setText raises no focus-out, so the exit handler is called directly to load the card's
        // holder and balance before the amount is given.
        dialog.Edit1Exit();
        dialog.Edit7->setText(u"50"_s);
        dialog.Edit7Exit();
        // The route takes over only now, after the card lookup, so that only the 确定 request meets
        // the cut.
        route.through();
        // The click is expected to fail, and runGuarded returns that outcome instead of letting it
        // escape the case.
        QVERIFY(!Platform::runGuarded([&] { dialog.BitBtn4Click(); }));
    }

private slots:
    // Skips the whole class when PostgreSQL is the selected kind but no cluster is available. The
    // operator 管理员 is what the batch stamps into 操作员. The form is shown so that focus checks and
    // qWaitForWindowActive work. K1 and K2 are the customers that pickCustomer locates by 姓名.
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.start(u"membership-windows"_s));
        fx.form->SetCurrentOperator(u"管理员"_s);
        fx.form->show();
        fx.sql(u"insert into neibuzenyuan (编号, 姓名) values ('K1', '张三'), ('K2', '李四')"_s);
    }
    // Restores exactly two levels, 金卡 (95) and 银卡 (98), which the batch window's level list
    // counts. It also empties cards, recharge history and baocun. FormModeTag goes back to 0
    // because the bill-window case sets it to 1, and the list sets it to 128 when a card is
    // picked.
    void init() {
        fx.sql(u"delete from vipdenji"_s);
        fx.sql(u"insert into vipdenji (等级名称, 折扣率) values ('金卡', 95), ('银卡', 98)"_s);
        fx.sql(u"delete from vipcard"_s);
        fx.sql(u"delete from vipminxi"_s);
        fx.sql(u"delete from baocun"_s);
        fx.form->FormModeTag = 0;
    }
    // Drops any change still pending in the card list's dataset, then closes every MDI sub-window
    // and settles. This way the next case opens its windows afresh.
    void cleanup() {
        if (TForm37* list = Form37())
            list->ClientDataSet1->CancelUpdates();
        fx.form->MdiArea->closeAllSubWindows();
        settle();
    }
    void cleanupTestCase() { fx.stop(); }

    // Makes 1001 to 1003 with the default step. It checks that the expiry box starts one year
    // after the issue box and that every card comes out 未开通 with the chosen level 银卡, the typed
    // name and the operator.
    void batchOfThreeCardsShown() {
        auto* batch = openMenu<TForm33>(u"N43"_s);
        QVERIFY(batch);
        QCOMPARE(batch->windowTitle(), u"制卡"_s);
        QCOMPARE(batch->ComboBox1->count(), 2);
        QCOMPARE(batch->ComboBox1->currentText(), u"金卡"_s);
        QCOMPARE(batch->DateTimePicker2->dateTime(), batch->DateTimePicker1->dateTime().addYears(1));
        batch->Edit1->setText(u"1001"_s);
        batch->Edit2->setText(u"1003"_s);
        batch->Edit5->setText(u"会员卡"_s);
        batch->ComboBox1->setCurrentText(u"银卡"_s);
        batch->ComboBox1DropDown(); // the list opened and closed again: the cards are still 银卡
        batch->SpeedButton2Click();
        QCOMPARE(ColumnValues(*batch->ClientDataSet2, u"卡号"_s),
                 (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
        QCOMPARE(batch->DBGrid1->model()->rowCount(), 3);
        QCOMPARE(GridTitles(*batch->DBGrid1),
                 (QStringList{u"卡号"_s, u"名称"_s, u"制卡日期"_s, u"生效日期"_s, u"失效日期"_s, u"卡状态"_s,
                              u"卡等级"_s, u"折扣率"_s, u"发卡金额"_s, u"是否储值"_s, u"是否积分"_s,
                              u"操作员"_s}));
        batch->ClientDataSet2->First();
        QCOMPARE(batch->ClientDataSet2->FieldByName(u"卡状态"_s)->AsString(), u"未开通"_s);
        QCOMPARE(batch->ClientDataSet2->FieldByName(u"卡等级"_s)->AsString(), u"银卡"_s);
        QCOMPARE(batch->ClientDataSet2->FieldByName(u"名称"_s)->AsString(), u"会员卡"_s);
        QCOMPARE(batch->ClientDataSet2->FieldByName(u"操作员"_s)->AsString(), u"管理员"_s);
        // The batch is stored on the server as it is made, not only shown in the grid.
        QCOMPARE(fx.value(u"select count(*) from vipcard where 卡状态 = '未开通'"_s).toInt(), 3);
        // The menu raises the open batch window.
        QCOMPARE(openMenu<TForm33>(u"N43"_s), batch);
    }

    // Every row starts at 2001. With no last number, only 2001 is made and the last box is filled
    // with 2001. Step 0 is sent as 1, giving 2001 and 2002. Step 2 up to 2005 gives 2001, 2003 and
    // 2005. The step box shows the step actually used.
    void batchBoxes_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<QString>("lastShown");
        QTest::addColumn<QString>("stepShown");
        QTest::newRow("no last number: one card") << ""
                                                  << "1" << QStringList{u"2001"_s} << "2001"
                                                  << "1";
        QTest::newRow("step 0 sent as 1") << "2002"
                                          << "0" << QStringList{u"2001"_s, u"2002"_s} << "2002"
                                          << "1";
        QTest::newRow("step 2") << "2005"
                                << "2" << QStringList{u"2001"_s, u"2003"_s, u"2005"_s} << "2005"
                                << "2";
    }
    // cleanup closes the window after each row, so each row opens a fresh batch window and fills
    // its boxes again.
    void batchBoxes() {
        QFETCH(QString, last);
        QFETCH(QString, step);
        auto* batch = openMenu<TForm33>(u"N43"_s);
        batch->Edit1->setText(u"2001"_s);
        batch->Edit2->setText(last);
        batch->Edit3->setText(step);
        batch->SpeedButton2Click();
        QTEST(ColumnValues(*batch->ClientDataSet2, u"卡号"_s), "cards");
        QTEST(batch->Edit2->text(), "lastShown");
        QTEST(batch->Edit3->text(), "stepShown");
    }

    // The existing card 3002 lies inside the range 3001–3003, so the whole batch is refused with
    // an error. The grid stays empty and the table still holds only 3002.
    void batchOfAnExistingNumberMakesNone() {
        MessageCapture capture;
        addCard(u"3002"_s, u"已开通"_s);
        auto* batch = openMenu<TForm33>(u"N43"_s);
        batch->Edit1->setText(u"3001"_s);
        batch->Edit2->setText(u"3003"_s);
        QVERIFY(!Platform::runGuarded([&] { batch->SpeedButton2Click(); }));
        QCOMPARE(capture.last().kind, Platform::MessageKind::Error);
        QVERIFY(batch->ClientDataSet2->IsEmpty());
        QCOMPARE(fx.value(u"select count(*) from vipcard"_s).toInt(), 1);
        // The session reads what is stored after the refusal, a card added since included.
        addCard(u"3100"_s, u"未开通"_s);
        // A fresh dataset on the same socket connection, through the cards provider, counts two
        // rows: 3002 and 3100.
        ClientDataSet cards;
        cards.SetRemoteServer(fx.form->SocketConnection1);
        cards.ProviderName = Rules::Providers::kCards;
        Platform::OpenQuery(cards, {u"select * from vipcard"_s, {}});
        QCOMPARE(cards.RecordCount(), 2);
    }

    // A card without a stored level would earn no points: 生成 makes none, says why and puts the focus on
    // the level.
    void batchWithoutAStoredLevelMakesNone_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("message");
        // A removed value of "%" empties the levels before the window opens, so its list is empty.
        // Any other non-empty value deletes that level only after the window has read its list.
        QTest::newRow("left empty") << QString() << QString() << u"卡等级不能为空，请选择卡等级。"_s;
        QTest::newRow("typed, not stored")
            << u"钻石卡"_s << QString() << u"卡等级“钻石卡”不存在，请从列表中选择卡等级。"_s;
        QTest::newRow("deleted since the list was read")
            << u"银卡"_s << u"银卡"_s << u"卡等级“银卡”不存在，请从列表中选择卡等级。"_s;
        QTest::newRow("a shop without levels")
            << QString() << u"%"_s << u"还没有会员等级，请先在“会员等级设置”中设置会员等级，再制卡。"_s;
    }
    void batchWithoutAStoredLevelMakesNone() {
        QFETCH(QString, level);
        QFETCH(QString, removed);
        QFETCH(QString, message);
        MessageCapture capture;
        if (removed == u"%"_s)
            fx.sql(u"delete from vipdenji"_s);
        auto* batch = openMenu<TForm33>(u"N43"_s);
        // Deleting after the window is open leaves 银卡 in the level list while the server no longer
        // has it. The check therefore has to be made against the stored levels, not against the
        // list.
        if (!removed.isEmpty())
            fx.sql(u"delete from vipdenji where 等级名称 like ?"_s, {removed});
        batch->Edit1->setText(u"5001"_s);
        batch->Edit2->setText(u"5003"_s);
        batch->ComboBox1->setCurrentText(level);
        // The focus starts on the first-number box, so the check that follows shows that 生成 moved
        // it to the level box.
        batch->Edit1->setFocus();
        // Here runGuarded is expected to return true: the refusal is shown as a message with the
        // exact text, and the typed level stays in the box.
        QVERIFY(Platform::runGuarded([&] { batch->SpeedButton2Click(); }));
        QCOMPARE(capture.texts(), QStringList{message});
        QVERIFY(batch->ComboBox1->hasFocus());
        QCOMPARE(batch->ComboBox1->currentText(), level);
        QVERIFY(batch->ClientDataSet2->IsEmpty());
        QCOMPARE(fx.value(u"select count(*) from vipcard"_s).toInt(), 0);
    }

    // The number box drops the letter but keeps the dot, so 12a.3 becomes 12.3. Enter moves on to
    // the last-number box.
    void batchKeys() {
        auto* batch = openMenu<TForm33>(u"N43"_s);
        batch->Edit1->setFocus();
        QTest::keyClicks(batch->Edit1, u"12a.3"_s);
        QCOMPARE(batch->Edit1->text(), u"12.3"_s);
        QTest::keyClick(batch->Edit1, Qt::Key_Return);
        QVERIFY(batch->Edit2->hasFocus());
        // The step box already holds a step of 1, so the typed 1.5 loses its dot and ends up as
        // 115.
        QTest::keyClicks(batch->Edit3, u"1.5"_s);
        QCOMPARE(batch->Edit3->text(), u"115"_s); // the step takes digits only
    }

    // Entering 8001 fills the level, the state, the expiry and the stored-value box from the row
    // that addCard wrote. The holder, phone, height, sex, birthday and customer are then stored.
    // The sex 女 is stored as 0.
    void registerAnOpenedCard() {
        MessageCapture capture;
        addCard(u"8001"_s, u"未开通"_s);
        auto* window = openMenu<TForm36>(u"N44"_s);
        QVERIFY(window);
        QCOMPARE(window->SpeedButton2->text(), u"登记"_s);
        enterCard(*window, u"8001"_s);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(window->Edit12->text(), u"金卡"_s);
        QCOMPARE(window->Edit16->text(), u"未开通"_s);
        QCOMPARE(window->DateTimePicker2->date(), QDate(2030, 1, 31));
        QVERIFY(!window->Edit18->text().isEmpty());
        QVERIFY(window->CheckBox4->isChecked());
        window->Edit1->setText(u"王五"_s);
        window->Edit2->setText(u"0731-5555"_s);
        window->Edit21->setText(u"170"_s);
        window->ComboBox1->setCurrentText(u"女"_s);
        window->DateTimePicker1->setDate(QDate(1990, 5, 6));
        pickCustomer(*window, u"张三"_s);
        QCOMPARE(window->Edit31->text(), u"张三"_s);
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, u"会员卡登记成功。"_s);
        QCOMPARE(card(u"卡状态"_s, u"8001"_s).toString(), u"已开通"_s);
        QCOMPARE(card(u"持有人"_s, u"8001"_s).toString(), u"王五"_s);
        QCOMPARE(card(u"对应客户"_s, u"8001"_s).toString(), u"张三"_s);
        QCOMPARE(card(u"电话"_s, u"8001"_s).toString(), u"0731-5555"_s);
        QCOMPARE(card(u"身高"_s, u"8001"_s).toInt(), 170);
        // 性别 0 is 女, the sex chosen above. The card-list case shows 0 back as 女 in the same way.
        QCOMPARE(card(u"性别"_s, u"8001"_s).toInt(), 0);
        QVERIFY(card(u"生日"_s, u"8001"_s).toString().startsWith(u"1990-05-06"_s));
        QVERIFY(!card(u"发卡日期"_s, u"8001"_s).isNull());
        // Ready for the next card: the boxes empty, the sex kept.
        QVERIFY(window->Edit11->text().isEmpty());
        QVERIFY(window->Edit1->text().isEmpty());
        QVERIFY(window->Edit31->text().isEmpty());
        QCOMPARE(window->ComboBox1->currentText(), u"女"_s);
    }

    // A birthday left on the box's first day is none: the member's row keeps no birthday he does not have.
    void registerWithoutABirthday() {
        MessageCapture capture;
        addCard(u"8002"_s, u"未开通"_s);
        auto* window = openMenu<TForm36>(u"N44"_s);
        QVERIFY(window);
        enterCard(*window, u"8002"_s);
        window->Edit1->setText(u"赵六"_s);
        pickCustomer(*window, u"张三"_s);
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, u"会员卡登记成功。"_s);
        // The birthday box was never touched, so its first-day value is written as null rather
        // than as a date.
        QVERIFY(card(u"生日"_s, u"8002"_s).isNull());
    }

    void registrationRefusesCardsNotOpenable_data() {
        QTest::addColumn<QString>("state"); // "": no such card
        QTest::addColumn<QString>("message");
        QTest::newRow("open") << "已开通"
                              << "会员卡号已登记。";
        QTest::newRow("void") << "作废"
                              << "该卡已作废，不能使用。";
        QTest::newRow("expired") << "过期"
                                 << "该卡已过期，不能使用。";
        QTest::newRow("no card") << ""
                                 << "会员卡号不存在。";
    }
    void registrationRefusesCardsNotOpenable() {
        QFETCH(QString, state);
        QFETCH(QString, message);
        MessageCapture capture;
        // An existing card gets the holder 原持有人. The final checks show that neither the state nor
        // the holder was changed by the refused registration.
        if (!state.isEmpty())
            addCard(u"8001"_s, state, u"原持有人"_s);
        auto* window = openMenu<TForm36>(u"N44"_s);
        enterCard(*window, u"8001"_s);
        QCOMPARE(capture.last().text, message);
        QVERIFY(window->Edit16->text().isEmpty()); // nothing shown
        // 登记 pressed all the same refuses the card too.
        window->Edit1->setText(u"王五"_s);
        pickCustomer(*window, u"张三"_s);
        // Pressing 登记 checks the card again and repeats the same message as the Enter lookup did.
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, message);
        if (!state.isEmpty()) {
            QCOMPARE(card(u"卡状态"_s, u"8001"_s).toString(), state);
            QCOMPARE(card(u"持有人"_s, u"8001"_s).toString(), u"原持有人"_s);
        }
    }

    // The holder is checked before the customer. With both empty the first press names the holder;
    // once the holder is filled, the customer is named. The card stays 未开通 throughout.
    void registrationNeedsHolderAndCustomer() {
        MessageCapture capture;
        addCard(u"8001"_s, u"未开通"_s);
        auto* window = openMenu<TForm36>(u"N44"_s);
        enterCard(*window, u"8001"_s);
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, u"持有人不能为空。"_s);
        window->Edit1->setText(u"王五"_s);
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, u"对应客户名称不能为空。"_s);
        QCOMPARE(card(u"卡状态"_s, u"8001"_s).toString(), u"未开通"_s);
    }

    void anotherHoldersCardIsNeverOverwritten() {
        MessageCapture capture;
        addCard(u"8001"_s, u"未开通"_s);
        auto* window = openMenu<TForm36>(u"N44"_s);
        enterCard(*window, u"8001"_s);
        // Another office registers the card meanwhile.
        fx.sql(u"update vipcard set 卡状态 = '已开通', 持有人 = '李四' where 卡号 = '8001'"_s);
        window->Edit1->setText(u"王五"_s);
        pickCustomer(*window, u"张三"_s);
        window->SpeedButton2Click();
        QVERIFY(capture.last().text.startsWith(u"会员卡登记失败。"_s));
        QCOMPARE(card(u"持有人"_s, u"8001"_s).toString(), u"李四"_s);
        QCOMPARE(window->Edit1->text(), u"王五"_s); // nothing typed is lost
    }

    // The list is opened from the menu, so FormModeTag is 0 and a double-click edits instead of
    // picking. The window comes up in 修改 mode with the number box locked and every stored value
    // loaded, including the issue date 2024-01-02.
    void holderChangedFromTheCardList() {
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s, u"金会员"_s, u"0731-1"_s);
        fx.sql(u"update vipcard set 对应客户 = '张三', 性别 = 0, 生日 = '1990-05-06 00:00:00', "
               "发卡日期 = '2024-01-02 09:00:00' where 卡号 = '8001'"_s);
        addCard(u"8002"_s, u"未开通"_s);
        auto* list = openMenu<TForm37>(u"N56"_s);
        QVERIFY(list);
        QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
        list->DBGrid1DblClick(); // not a pick: edits
        auto* window = Form36();
        QVERIFY(window);
        QCOMPARE(window->SpeedButton2->text(), u"修改"_s);
        QVERIFY(!window->Edit11->isEnabled());
        QCOMPARE(window->Edit11->text(), u"8001"_s);
        QCOMPARE(window->Edit1->text(), u"王五"_s);
        QCOMPARE(window->Edit31->text(), u"张三"_s);
        QCOMPARE(window->ComboBox1->currentText(), u"女"_s);
        QCOMPARE(window->DateTimePicker1->date(), QDate(1990, 5, 6));
        QVERIFY(window->Edit18->text().startsWith(u"2024-01-02"_s));
        window->Edit2->setText(u"0731-2"_s);
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, u"会员卡修改成功。"_s);
        QCOMPARE(card(u"电话"_s, u"8001"_s).toString(), u"0731-2"_s);
        QCOMPARE(card(u"卡状态"_s, u"8001"_s).toString(), u"已开通"_s);
        // Changing the holder keeps the original issue date. Registration stamps a new one, as the
        // earlier case shows with a non-null 发卡日期.
        QVERIFY(card(u"发卡日期"_s, u"8001"_s).toString().startsWith(u"2024-01-02"_s));
        settle();
        QVERIFY(!Form36());
        // After the edit window closes, the list is read again yet stays on 8001 and shows the new
        // phone.
        QCOMPARE(list->CurrentCardNumber(), u"8001"_s);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"电话"_s)->AsString(), u"0731-2"_s);

        // A card not yet open is registered from the list as well.
        QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8002"_s));
        // The same button on a 未开通 card opens the registration window in 登记 mode instead of 修改.
        list->SpeedButton2Click();
        QCOMPARE(Form36()->SpeedButton2->text(), u"登记"_s);
    }

    // 登记 loses its answer with the connection, the commit stored or never reached the server, the card
    // list open beside; the clerk corrects a box, then presses 登记 again, closes the window, types another
    // card or, registering the list's card, edits another one from the list. The card and the list are read
    // again at once. The server is asked by the attempt: stored, it is said and taken as stored (the window
    // takes the next card or closes); not stored, the clerk is asked before the card leaves (no: it stays)
    // and it is stored once. Either way the card is then refused for 登记 as registered.
    void lostRegistrationSettled_data() {
        // Eight rows in all: each of the four ways of going on, once with the commit stored and
        // its answer lost, and once with the cut made before the commit.
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("how");
        for (const QString& how : {u"登记"_s, u"关闭"_s, u"换卡"_s, u"编辑"_s}) {
            QTest::addRow("stored, %s", qPrintable(how)) << int(TestSupport::Cut::AnswerLost) << how;
            QTest::addRow("not stored, %s", qPrintable(how)) << int(TestSupport::Cut::BeforeCommit) << how;
        }
    }
    void lostRegistrationSettled() {
        QFETCH(int, cut);
        QFETCH(QString, how);
        // AnswerLost counts as stored and BeforeCommit as not stored. The expected card state
        // below, 已开通 or 未开通, follows from this flag.
        const bool stored = TestSupport::committed(TestSupport::Cut(cut));
        MessageCapture capture;
        addCard(u"8001"_s, u"未开通"_s);
        addCard(u"8002"_s, u"未开通"_s);
        auto* list = openMenu<TForm37>(u"N56"_s);
        QVERIFY(list);
        TForm36* window = nullptr;
        if (how == u"编辑"_s) {
            QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
            list->SpeedButton2Click();
            window = Form36();
        } else {
            window = openMenu<TForm36>(u"N44"_s);
            QVERIFY(window);
            enterCard(*window, u"8001"_s);
        }
        QVERIFY(window);
        QCOMPARE(window->SpeedButton2->text(), u"登记"_s);
        // The route is set up only after the card lookup, and through() is called only just before
        // 登记. Reading the card and picking the customer therefore still run on the normal
        // connection.
        TestSupport::CommitBreakerRoute route(*fx.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        window->Edit1->setText(u"王五"_s);
        window->Edit2->setText(u"0731-1"_s);
        pickCustomer(*window, u"张三"_s);
        route.through();
        window->SpeedButton2Click();
        // The lost answer is reported by one error message alone. The card's state, in the table
        // and in the list read again, shows whether the commit reached the server.
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        QCOMPARE(capture.last().kind, Platform::MessageKind::Error);
        const QString state = stored ? u"已开通"_s : u"未开通"_s;
        QCOMPARE(card(u"卡状态"_s, u"8001"_s).toString(), state);
        QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"卡状态"_s)->AsString(), state); // read again
        QCOMPARE(window->Edit1->text(), u"王五"_s);                                  // nothing typed lost

        capture.clear();
        window->Edit2->setText(u"0731-2"_s);
        // Changing the card or editing another card from the list abandons this card, so those two
        // ways ask the abandon question. Closing asks the quit question. Pressing 登记 again asks
        // nothing.
        const bool anotherCard = how == u"换卡"_s || how == u"编辑"_s;
        const QString question = anotherCard ? u"确实要放弃本卡的登记吗?"_s : u"确实要退出吗?"_s;
        // A No answer is queued only where a question will come: when nothing was stored and the
        // way is not 登记. The answer No keeps the card in the window.
        if (!stored && how != u"登记"_s)
            capture.answers << Platform::IdNo; // the clerk keeps it
        if (how == u"登记"_s)
            window->SpeedButton2Click();
        else if (how == u"关闭"_s)
            window->SpeedButton3Click();
        else if (how == u"换卡"_s)
            window->Edit11->setText(u"8002"_s);
        else {
            // The list is made the active sub-window first, as the clerk's click on it would do,
            // before its button opens the other card.
            fx.form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(list->parentWidget()));
            QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8002"_s));
            list->SpeedButton2Click();
            QCoreApplication::processEvents(); // settled once the activation is over
        }
        settle();
        // When the commit was stored, only the note naming 8001 is shown. The window stays open
        // except after 关闭. After 换卡 or 编辑 it holds 8002, and otherwise it is empty, ready for the
        // next card.
        if (stored) {
            QCOMPARE(capture.texts(), QStringList{Rules::kLostRegistrationStoredNote.arg(u"8001"_s)});
            QCOMPARE(Form36() != nullptr, how != u"关闭"_s);
            if (Form36()) {
                QCOMPARE(window->Edit11->text(), anotherCard ? u"8002"_s : QString());
                QVERIFY(window->Edit1->text().isEmpty()); // ready for the next card
            }
        } else {
            QStringList expected{u"会员卡登记成功。"_s};
            if (how != u"登记"_s) {
                // The expected question is built with the same rule function and the
                // registration's not-stored note, so the text is compared in full.
                Rules::LostSaveWindow registration;
                registration.notStoredNote = Rules::kLostRegistrationNotStoredNote;
                expected = QStringList{Rules::questionAfterLostSave(registration, question)};
                QCOMPARE(capture.texts(), expected);
                QCOMPARE(Form36(), window);
                QCOMPARE(window->Edit11->text(), u"8001"_s);
                // After No the window still holds 8001, so this 登记 stores the registration that
                // never reached the server.
                window->SpeedButton2Click();
                expected << u"会员卡登记成功。"_s;
            }
            QCOMPARE(capture.texts(), expected);
        }
        QCOMPARE(card(u"卡状态"_s, u"8001"_s).toString(), u"已开通"_s);
        QCOMPARE(card(u"持有人"_s, u"8001"_s).toString(), u"王五"_s);
        // The phone shows which attempt was stored. When the first commit was stored, the later
        // correction 0731-2 is not written. When it was not stored, the corrected value is what
        // gets stored.
        QCOMPARE(card(u"电话"_s, u"8001"_s).toString(), stored ? u"0731-1"_s : u"0731-2"_s);
        // Whichever way the case went, baocun ends with exactly one row.
        QCOMPARE(fx.value(u"select count(*) from baocun"_s).toInt(), 1);
        QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"卡状态"_s)->AsString(), u"已开通"_s);

        // Registered: 登记 is not offered for it again.
        if (Form36())
            Form36()->SpeedButton3Click();
        settle();
        // A fresh registration window refuses 8001 as already registered, whichever path stored
        // it.
        auto* again = openMenu<TForm36>(u"N44"_s);
        capture.clear();
        enterCard(*again, u"8001"_s);
        QCOMPARE(capture.texts(), QStringList{u"会员卡号已登记。"_s});
    }

    // The two dates of a holder being changed show what the card holds, none as an empty box, and store
    // what the boxes show: a box passed through writes nothing, a typed date is stored, an emptied one none.
    void holderDatesShowAndStoreWhatTheCardHolds_data() {
        QTest::addColumn<QString>("stored");   // 生日 and 失效日期 before; "": none
        QTest::addColumn<QString>("typed");    // typed into both boxes; "": nothing
        QTest::addColumn<bool>("emptied");     // both boxes emptied with Delete first
        QTest::addColumn<QString>("expected"); // both columns after 修改; "": none
        QTest::newRow("none, passed through") << ""
                                              << "" << false << "";
        QTest::newRow("none, typed") << ""
                                     << "20300131" << false << "2030-01-31";
        QTest::newRow("given, passed through") << "2030-01-31"
                                               << "" << false << "2030-01-31";
        QTest::newRow("given, emptied") << "2030-01-31"
                                        << "" << true << "";
    }
    void holderDatesShowAndStoreWhatTheCardHolds() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, emptied);
        QFETCH(QString, expected);
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s, u"金会员"_s);
        // A stored date is written as that day at midnight. Otherwise null is written into both
        // the birthday and the expiry.
        const QVariant date = stored.isEmpty() ? QVariant() : QVariant(stored + u" 00:00:00"_s);
        fx.sql(u"update vipcard set 对应客户 = '张三', 生日 = ?, 失效日期 = ? where 卡号 = '8001'"_s,
               {date, date});
        auto* list = openMenu<TForm37>(u"N56"_s);
        QVERIFY(list && list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
        list->DBGrid1DblClick();
        auto* window = Form36();
        QVERIFY(window);
        // The window must be active before the date boxes can take the focus and keystrokes.
        QVERIFY(QTest::qWaitForWindowActive(window->window()));
        // For each box: the value and the text must both match what is stored, with null shown as
        // an empty box. The box is emptied with Delete if the row asks for it, then the typed
        // digits go in. Moving the focus to the holder box afterwards makes the date box give up
        // its focus.
        for (Platform::DateBox* box : {window->DateTimePicker1, window->DateTimePicker2}) {
            QCOMPARE(box->value(), QDate::fromString(stored, Qt::ISODate));
            QCOMPARE(box->text().trimmed(), stored);
            box->setFocus();
            QVERIFY(box->hasFocus());
            if (emptied) {
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
            }
            QTest::keyClicks(box, typed);
            window->Edit1->setFocus();
        }
        // The screenshot is named after whether a date is expected to be stored, which is the
        // outcome these rows vary.
        const QString shot = expected.isEmpty() ? u"none"_s : u"given"_s;
        QVERIFY(window->grab().save(QCoreApplication::applicationDirPath() +
                                    u"/membership-registration-dates-%1.png"_s.arg(shot)));
        window->SpeedButton2Click();
        QCOMPARE(capture.last().text, u"会员卡修改成功。"_s);
        for (const QString& column : {u"生日"_s, u"失效日期"_s})
            QCOMPARE(card(column, u"8001"_s).toString().left(10), expected);
    }

    void cardListSearch_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cards");
        // Three cards are searched: 8001 has a name, a phone and a holder, 8002 has none, and 9001
        // has only a name. Searching by name with empty text leaves out 8002. The holder column
        // searches the card number, so 90 finds 9001. A quote is searched as plain text, finds
        // nothing and raises no error.
        QTest::newRow("number part") << "卡号"
                                     << "80" << QStringList{u"8001"_s, u"8002"_s};
        QTest::newRow("empty text lists every card") << "卡号"
                                                     << "" << QStringList{u"8001"_s, u"8002"_s, u"9001"_s};
        QTest::newRow("name leaves out cards without one") << "名称"
                                                           << "" << QStringList{u"8001"_s, u"9001"_s};
        QTest::newRow("telephone") << "电话"
                                   << "0731" << QStringList{u"8001"_s};
        QTest::newRow("another column searches the number") << "持有人"
                                                            << "90" << QStringList{u"9001"_s};
        QTest::newRow("a quote is just text") << "名称"
                                              << "金'" << QStringList();
    }
    void cardListSearch() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s, u"金会员"_s, u"0731-1"_s);
        addCard(u"8002"_s, u"未开通"_s);
        addCard(u"9001"_s, u"未开通"_s, {}, u"银会员"_s);
        auto* list = openMenu<TForm37>(u"N56"_s);
        list->ComboBox1->setCurrentText(column); // the column alone does not search
        list->Edit1->setText(text);
        list->SpeedButton1Click();
        const QStringList found = ColumnValues(*list->ClientDataSet1, u"卡号"_s, true);
        QTEST(found, "cards");
    }

    // The stored-value flag 1 is displayed as 是, and the balance 100.1 is displayed with two
    // decimals as 100.10.
    void cardListShowsItsColumns() {
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        auto* list = openMenu<TForm37>(u"N56"_s);
        const QStringList titles = GridTitles(*list->DBGrid1);
        QVERIFY(titles.contains(u"卡号"_s));
        QCOMPARE(list->SpeedButton1->text(), u"查询"_s);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"是否储值"_s)->DisplayText(), u"是"_s);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"当前余额"_s)->DisplayText(), u"100.10"_s);
    }

    // The printout's cross-tab has one row. The issue amount 12.5 prints as 12.50, the make date
    // prints with its seconds, and the expiry prints as a date only.
    void cardListPrintout() {
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        fx.sql(u"update vipcard set 发卡金额 = 12.5, 制卡日期 = '2024-03-05 10:15:20'"_s);
        auto* list = openMenu<TForm37>(u"N56"_s);
        Platform::CrossTabData cells;
        FillGridCrossTab(*list->ClientDataSet1, list->Printout().Config(), cells);
        QCOMPARE(list->Printout().Config().title, u"会员卡管理"_s);
        QCOMPARE(cells.rowCount(), 1);
        QCOMPARE(cells.cell(0, u"发卡金额"_s), u"12.50"_s);
        QCOMPARE(cells.cell(0, u"制卡日期"_s), u"2024-03-05 10:15:20"_s);
        QCOMPARE(cells.cell(0, u"失效日期"_s), u"2030-01-31"_s);
    }

    void cardListDeleteWaitsForSave() {
        MessageCapture capture;
        addCard(u"8001"_s, u"未开通"_s);
        addCard(u"8002"_s, u"未开通"_s);
        fx.sql(u"update vipcard set 当前余额 = 0 where 卡号 = '8001'"_s); // nothing for the question to name
        auto* list = openMenu<TForm37>(u"N56"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
        // Yes answers the question, so 8001 is removed from the list's dataset. The server keeps
        // both cards until the save.
        capture.answers << Platform::IdYes;
        list->SpeedButton5Click();
        QCOMPARE(capture.last().text, u"确实要删除此记录吗?"_s);
        // Refreshing is refused while the delete is unsaved. The save button then removes the card
        // on the server, and the refresh that follows shows only 8002.
        list->SpeedButton4Click();
        QCOMPARE(capture.last().text, u"请先保存数据后再刷新。"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(fx.value(u"select count(*) from vipcard"_s).toInt(), 2);
        list->SpeedButton3Click();
        QCOMPARE(fx.value(u"select count(*) from vipcard"_s).toInt(), 1);
        list->SpeedButton4Click();
        QCOMPARE(ColumnValues(*list->ClientDataSet1, u"卡号"_s), QStringList{u"8002"_s});
    }

    // A card that holds stored value or points takes what the shop owes its member along: 删 除 names it,
    // and 否, the default, keeps the card. It asked the generic question over a balance of 100.10.
    void cardListDeleteNamesTheStoredValue() {
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        // No card filter is used here because 8001 is the only card, so it gets 35 points. The
        // question names both the balance of 100.10 and the 35 points.
        fx.sql(u"update vipcard set 当前积分 = 35"_s);
        auto* list = openMenu<TForm37>(u"N56"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8001"_s));
        // No keeps the card. There is no pending change left for a later save to apply.
        capture.answers << Platform::IdNo;
        list->SpeedButton5Click();
        QCOMPARE(capture.last().text,
                 u"会员卡“8001”尚有余额 100.10 元、积分 35，删除后余额和积分也将删除。确实要删除吗?"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void cardPickedIntoTheBillWindow_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter in the search box") << true;
    }
    void cardPickedIntoTheBillWindow() {
        QFETCH(bool, byEnter);
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        addCard(u"8002"_s, u"已开通"_s, u"赵六"_s);
        // The main form's mode tag is 1 when the bill window opens the card list. The list then
        // runs with tag 128 and picks instead of editing: pressing Enter on a typed number or
        // double-clicking a row closes the list and puts the card into the bill.
        fx.form->FormModeTag = 1;
        auto* bill = qobject_cast<TForm9*>(CreateChild(*fx.form, u"TForm9"_s));
        QVERIFY(bill);
        bill->SpeedButton13Click();
        TForm37* list = Form37();
        QVERIFY(list);
        QCOMPARE(fx.form->FormModeTag, 128);
        if (byEnter) {
            list->Edit1->setText(u"8002"_s);
            QTest::keyClick(list->Edit1, Qt::Key_Return);
        } else {
            QVERIFY(list->ClientDataSet1->Locate(u"卡号"_s, u"8002"_s));
            list->DBGrid1DblClick();
        }
        settle();
        QVERIFY(!Form37());
        QCOMPARE(bill->Edit11->text(), u"8002"_s);
        QCOMPARE(bill->ClientDataSet4->FieldByName(u"持有人"_s)->AsString(), u"赵六"_s);
        bill->FormClose();
    }

    void rechargeDialog() {
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        // The dialog lives on the stack with the main form as its parent, and Form39() returns
        // this very instance.
        TForm39 dialog(fx.form.get());
        QCOMPARE(Form39(), &dialog);
        dialog.Edit1->setText(u"8001"_s);
        dialog.Edit1Exit();
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(dialog.Edit2->text(), u"王五"_s);
        QCOMPARE(dialog.Edit6->text(), u"100.1"_s);
        dialog.Edit7->setText(u"0.2"_s);
        dialog.Edit7Exit();
        // The new balance is 100.1 + 0.2, shown with two decimals as 100.30. The balance read from
        // the card is shown as stored, as 100.1.
        QCOMPARE(dialog.Edit8->text(), u"100.30"_s);
        dialog.Edit9->setText(u"现金"_s);
        dialog.BitBtn4Click();
        QCOMPARE(capture.last().text, u"会员卡充值成功。"_s);
        // QCOMPARE on doubles compares fuzzily, so 100.1 + 0.2 matches 100.3.
        QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), 100.3);
        QCOMPARE(
            fx.value(u"select 充值金额 from vipminxi where 单据类型 = '充值' and 卡号 = '8001'"_s).toDouble(),
            0.2);
        // After a recharge every box of the dialog is cleared, ready for the next card.
        for (QLineEdit* box :
             {dialog.Edit1, dialog.Edit2, dialog.Edit6, dialog.Edit7, dialog.Edit8, dialog.Edit9})
            QVERIFY(box->text().isEmpty());
        // 确定 without an amount does nothing.
        dialog.Edit1->setText(u"8001"_s);
        // A card number with no amount stores nothing, so the history still has the single
        // recharge.
        dialog.BitBtn4Click();
        QCOMPARE(fx.value(u"select count(*) from vipminxi"_s).toInt(), 1);
    }

    // The keyboard's way through the dialog: Enter after the card, the amount and the remark, and Enter on
    // 确定 stores the recharge. That last Enter did nothing: the recharge typed waited for a click.
    void rechargeByKeyboard() {
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        TForm39 dialog(fx.form.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edit1->setFocus();
        QTest::keyClicks(dialog.Edit1, u"8001"_s);
        QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        // Enter moves the focus from the card box to the amount box, then to the remark box, then
        // to 确定. Enter on 确定 stores the recharge (100.1 + 50 = 150.1) and brings the focus back to
        // the card box.
        QCOMPARE(QApplication::focusWidget(), dialog.Edit7);
        QTest::keyClicks(dialog.Edit7, u"50"_s);
        QTest::keyClick(dialog.Edit7, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.Edit9);
        QTest::keyClick(dialog.Edit9, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.BitBtn4);
        QVERIFY(capture.shown.isEmpty());
        QTest::keyClick(dialog.BitBtn4, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{u"会员卡充值成功。"_s});
        QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), 150.1);
        QCOMPARE(QApplication::focusWidget(), dialog.Edit1);
    }

    // Two offices show the card's balance before either stores: each stores its own amount on top of what
    // the other stored.
    void twoRechargeDialogsAtOnceAreBothCounted() {
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        TForm39 first(fx.form.get());
        TForm39 second(fx.form.get());
        // Both dialogs read 100.1 before either one stores. The second one shows 100.1 + 30 =
        // 130.10.
        for (auto [dialog, amount] : {std::pair{&first, u"50"_s}, std::pair{&second, u"30"_s}}) {
            dialog->Edit1->setText(u"8001"_s);
            dialog->Edit1Exit();
            dialog->Edit7->setText(amount);
            dialog->Edit7Exit();
        }
        QCOMPARE(second.Edit8->text(), u"130.10"_s);
        first.BitBtn4Click();
        second.BitBtn4Click();
        QCOMPARE(capture.texts(), (QStringList{u"会员卡充值成功。"_s, u"会员卡充值成功。"_s}));
        // The final balance is 100.1 + 50 + 30 = 180.1. A store based only on each dialog's own
        // reading would leave 130.1 instead.
        QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), 180.1);
        QCOMPARE(fx.value(u"select count(*) from vipminxi where 单据类型 = '充值'"_s).toInt(), 2);
    }

    // The connection breaks at the recharge's commit: the next 确定 asks the server first. A recharge
    // stored already is said and not stored again (the card took the 50 twice); one not stored is stored.
    void rechargeWhoseConnectionWentIsStoredOnce_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("said");
        // When the commit was stored, the second 确定 names the card, the 50.00 and the resulting
        // 150.10, and stores nothing more. When it was not stored, the second 确定 simply succeeds.
        QTest::newRow("stored, its answer lost")
            << int(TestSupport::Cut::AnswerLost)
            << u"上次充值时连接断开，但会员卡 8001 已充值 50.00 元（充值后金额 150.10），没有再次充值。"_s;
        QTest::newRow("not stored") << int(TestSupport::Cut::BeforeCommit) << u"会员卡充值成功。"_s;
    }
    void rechargeWhoseConnectionWentIsStoredOnce() {
        QFETCH(int, cut);
        QFETCH(QString, said);
        const bool answerLost = TestSupport::Cut(cut) == TestSupport::Cut::AnswerLost;
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        TestSupport::CommitBreakerRoute route(*fx.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        TForm39 dialog(fx.form.get());
        rechargeWithItsAnswerLost(dialog, route);
        QCOMPARE(capture.last().kind, Platform::MessageKind::Error);
        // Right after the cut, the balance shows whether the commit was made. The amount is kept
        // in the dialog so that it can be sent again.
        QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), answerLost ? 150.1 : 100.1);
        QCOMPARE(dialog.Edit7->text(), u"50"_s);

        capture.clear();
        // Either way the second 确定 leaves the balance at 150.1 with exactly one recharge in the
        // history, and the dialog is cleared.
        dialog.BitBtn4Click();
        QCOMPARE(capture.texts(), QStringList{said});
        QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), 150.1);
        QCOMPARE(fx.value(u"select count(*) from vipminxi where 单据类型 = '充值'"_s).toInt(), 1);
        QVERIFY(dialog.Edit1->text().isEmpty());
    }

    // The dialog closed (取消) after a recharge whose answer was lost: the server is asked first. Stored:
    // said, and the dialog closes; not stored: said with the question, and kept on 否, the recharge stored
    // once.
    void lostRechargeSettledWhenTheDialogCloses_data() {
        QTest::addColumn<int>("cut");
        QTest::newRow("stored, its answer lost") << int(TestSupport::Cut::AnswerLost);
        QTest::newRow("not stored") << int(TestSupport::Cut::BeforeCommit);
    }
    void lostRechargeSettledWhenTheDialogCloses() {
        QFETCH(int, cut);
        const bool answerLost = TestSupport::committed(TestSupport::Cut(cut));
        MessageCapture capture;
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s);
        TestSupport::CommitBreakerRoute route(*fx.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        TForm39 dialog(fx.form.get());
        // The dialog is shown so that the close can be seen as its visibility changing.
        dialog.show();
        rechargeWithItsAnswerLost(dialog, route);

        capture.clear();
        // The No is used only in the not-stored case, where the close asks whether to quit. In the
        // stored case only the note is shown and the dialog closes.
        capture.answers << Platform::IdNo;
        dialog.BitBtn3Click();
        if (answerLost) {
            QCOMPARE(
                capture.texts(),
                QStringList{
                    u"上次充值时连接断开，但会员卡 8001 已充值 50.00 元（充值后金额 150.10），没有再次充值。"_s});
            QVERIFY(!dialog.isVisible());
        } else {
            QCOMPARE(capture.texts(), QStringList{u"上次充值时连接断开，经查询没有充值。\n确实要退出吗?"_s});
            QVERIFY(dialog.isVisible());
            capture.clear();
            // With the dialog kept open, 确定 stores the recharge that never reached the server,
            // once.
            dialog.BitBtn4Click();
            QCOMPARE(capture.texts(), QStringList{u"会员卡充值成功。"_s});
        }
        QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), 150.1);
        QCOMPARE(fx.value(u"select count(*) from vipminxi where 单据类型 = '充值'"_s).toInt(), 1);
    }

    void rechargeRefusals_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("storedValue");
        QTest::addColumn<QString>("message");
        // A card that is not opened and a card without stored value are refused by name, and a
        // missing card is refused as not existing. In each case the holder box stays empty, and a
        // 确定 with 10 afterwards changes neither the balance nor the history.
        QTest::newRow("not opened") << "未开通" << true << "会员卡号未开通。";
        QTest::newRow("no stored value") << "已开通" << false << "不是储值卡。";
        QTest::newRow("no card") << "" << true << "会员卡号不存在。";
    }
    void rechargeRefusals() {
        QFETCH(QString, state);
        QFETCH(bool, storedValue);
        MessageCapture capture;
        if (!state.isEmpty()) {
            addCard(u"8001"_s, state);
            // The update has no card filter, which suffices because 8001 is the only card.
            fx.sql(u"update vipcard set 是否储值 = ?"_s, {storedValue ? 1 : 0});
        }
        TForm39 dialog(fx.form.get());
        dialog.Edit1->setText(u"8001"_s);
        QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        QTEST(capture.last().text, "message");
        QVERIFY(dialog.Edit2->text().isEmpty());
        dialog.Edit7->setText(u"10"_s);
        dialog.BitBtn4Click();
        if (!state.isEmpty())
            QCOMPARE(card(u"当前余额"_s, u"8001"_s).toDouble(), 100.1);
        QCOMPARE(fx.value(u"select count(*) from vipminxi"_s).toInt(), 0);
    }

    void rechargeOpensModallyFromTheMenu() {
        MessageCapture capture;
        QString title;
        // The dialog's title is recorded as the menu's modal dialog opens. The capture lists the
        // dialog's object name, Form39.
        capture.onDialog = [&](QDialog& dialog) { title = dialog.windowTitle(); };
        OpenMenuItem(*fx.form, *FindMenuItem(u"N59"_s));
        QCOMPARE(capture.dialogs, QStringList{u"Form39"_s});
        QCOMPARE(title, u"会员卡充值"_s);
    }

    // Saves one picture of each window next to the executable. The registration picture shows
    // 1001, made just before by the batch.
    void screenshots() {
        addCard(u"8001"_s, u"已开通"_s, u"王五"_s, u"金会员"_s, u"0731-1"_s);
        const QString dir = QCoreApplication::applicationDirPath();
        auto* batch = openMenu<TForm33>(u"N43"_s);
        batch->Edit1->setText(u"1001"_s);
        batch->Edit2->setText(u"1003"_s);
        batch->SpeedButton2Click();
        QVERIFY(fx.form->grab().save(dir + u"/membership-batch.png"_s));
        auto* window = openMenu<TForm36>(u"N44"_s);
        enterCard(*window, u"1001"_s);
        QVERIFY(window->grab().save(dir + u"/membership-registration.png"_s));
        openMenu<TForm37>(u"N56"_s);
        QVERIFY(fx.form->grab().save(dir + u"/membership-cards.png"_s));
        TForm39 dialog(fx.form.get());
        dialog.Edit1->setText(u"8001"_s);
        dialog.Edit1Exit();
        QVERIFY(dialog.grab().save(dir + u"/membership-recharge.png"_s));
    }
};

KV_WINDOW_TEST(TestMembershipWindows)
#include "tst_membershipwindows.moc"
