// ApplyMenuRights against a live server: the operator's rows in qian enable the governed items.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/menu/navigationwindow.h"
#include "backoffice/shell/menu/navpicture.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/serverdataset.h"
#include "backoffice/shell/startup.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "svr/schema/rightcaptions.h"
#include "tests/runner/windowtest.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSqlError>
#include <QSqlQuery>

namespace Kavrel {

// The warehouse list (仓库资料, governed by row 15), here a window whose one dataset stores a warehouse.
class TForm21 : public QWidget {
    Q_OBJECT
public:
    // The window is tracked in WindowRegistry when it is built and is titled 仓库资料, the caption
    // FindChildByCaption finds it by; its dataset, ClientDataSet1, uses the warehouse provider.
    TForm21() {
        WindowRegistry::Track(this);
        setWindowTitle(u"仓库资料"_qs);
        rows = NewServerDataSet(this, u"ClientDataSet1"_qs, Rules::Providers::kWarehouses);
    }
    // Stores a warehouse as the window's save does; false with the refusal's message.
    bool store(const QString& name, QString* refusal) {
        // The insert goes to the server through the dataset's remote connection, as a save would,
        // with the name bound as both 仓库编号 and 仓库名称. A server refusal arrives as a DataError, and
        // its message is handed back.
        try {
            rows->RemoteServer()->execute(Rules::Providers::kWarehouses,
                                          u"insert into chancu (仓库编号, 仓库名称) values (?, ?)"_qs,
                                          {Platform::Param{QString(), Platform::FieldType::Text, name},
                                           Platform::Param{QString(), Platform::FieldType::Text, name}});
            return true;
        } catch (const Platform::DataError& error) {
            *refusal = error.message();
            return false;
        }
    }
    Platform::ClientDataSet* rows = nullptr;
};

} // namespace Kavrel

using namespace Kavrel;

namespace {
// A static WindowRegistration of TForm21, so opening 仓库资料 from the menu builds this window.
const WindowRegistration<TForm21> warehouseListStandIn;

// The rows of an operator stored before 调拨单 and 调价单 were governed: up to 权限设置's.
constexpr qsizetype kRowsBeforeTransferAndPrices = 58;
} // namespace

class TestMenuRightsLive : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<TestSupport::LiveServer> server;
    std::unique_ptr<TForm1> form;
    // The main form's menu, looked up again for each new form in init.
    MainMenu* menu = nullptr;

    // The operator's rows, one per caption up to that count; the flags given by row number (edit, chakan).
    void addRights(const QString& name, const QHash<int, QPair<bool, bool>>& flags,
                   qsizetype count = kGovernedItemCount) {
        // Rows go straight into qian through the test's own connection, not through the server.
        // There is one row per caption, in order, up to count, each with Pianhao 0009 and Yinxi 0.
        // A row number absent from flags gets a default pair, false for both edit and chakan.
        QSqlDatabase db = QSqlDatabase::database(u"menurights"_qs);
        QSqlQuery query(db);
        QVERIFY(query.prepare(u"insert into qian (Xinming, Pianhao, Qianxian, edit, chakan, Yinxi) "
                              "values (?, ?, ?, ?, ?, 0)"_qs));
        const QStringList captions = Sedran::operatorRightCaptions().first(count);
        for (int i = 0; i < captions.size(); ++i) {
            const QPair<bool, bool> set = flags.value(i);
            query.addBindValue(name);
            query.addBindValue(u"0009"_qs);
            query.addBindValue(captions[i]);
            query.addBindValue(set.first ? 1 : 0);
            query.addBindValue(set.second ? 1 : 0);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
    }

private slots:
    void initTestCase() {
        database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        server = std::make_unique<TestSupport::LiveServer>(database->settings());
        database->connect(u"menurights"_qs);
        // 张三 has chakan only on row 1, edit only on row 42, and neither on every other row.
        addRights(u"张三"_qs, {{1, {false, true}}, {42, {true, false}}});
        // The apostrophe in O'Brien checks that the name is matched as a bound value.
        addRights(u"O'Brien"_qs, {{5, {true, true}}});
        QHash<int, QPair<bool, bool>> everything;
        for (int i = 0; i < kGovernedItemCount; ++i)
            everything.insert(i, {true, true});
        // 老李 has every flag set, but only on the first 58 rows.
        addRights(u"老李"_qs, everything, kRowsBeforeTransferAndPrices);
    }
    void cleanupTestCase() {
        form.reset();
        server.reset();
        QSqlDatabase::removeDatabase(u"menurights"_qs);
    }
    void init() {
        StartupSettings settings;
        settings.port = server->port();
        form = std::make_unique<TForm1>(settings);
        // Each test gets a new main form, connected to the local server on its port, and that
        // form's menu.
        QVERIFY(ConnectAndTest(*form->SocketConnection1, *form->ClientDataSet2, u"127.0.0.1"_qs));
        menu = MainMenu::Of(*form);
        QVERIFY(menu);
    }
    void cleanup() {
        form->FormModeTag = 1;
        form.reset();
    }

    void operatorRowsEnableTheirItems() {
        form->SetCurrentOperator(u"张三"_qs);
        menu->ApplyMenuRights();
        // Row 1 with only 查看 and row 42 with only 修改 both enable their items.
        QVERIFY(menu->IsItemEnabled(u"N2"_qs));  // row 1, 查看
        QVERIFY(menu->IsItemEnabled(u"N86"_qs)); // row 42, 修改
        for (const QString& denied :
             {u"N72"_qs, u"N3"_qs, u"N8"_qs, u"N25"_qs, u"N88"_qs, u"N106"_qs, u"N114"_qs, u"N109"_qs})
            QVERIFY2(!menu->IsItemEnabled(denied), qPrintable(denied));
        // Ungoverned items stay enabled for any operator.
        for (const QString& ungoverned : {u"N108"_qs, u"N26"_qs, u"N27"_qs, u"N12"_qs})
            QVERIFY2(menu->IsItemEnabled(ungoverned), qPrintable(ungoverned));
        QVERIFY(!menu->IsItemEnabled(u"N98"_qs)); // declared disabled stays so
    }

    void nameIsAValueNotSql() {
        form->SetCurrentOperator(u"O'Brien"_qs);
        menu->ApplyMenuRights();
        // Row 5, with both flags, enables N3, while N2 on row 1 stays off, so only that operator's
        // own rows were applied.
        QVERIFY(menu->IsItemEnabled(u"N3"_qs));
        QVERIFY(!menu->IsItemEnabled(u"N2"_qs));
    }

    void operatorWithoutRowsOpensNothingGoverned() {
        // 李四 has no rows in qian.
        form->SetCurrentOperator(u"李四"_qs);
        menu->ApplyMenuRights();
        for (const QString& component : GovernedComponents())
            QVERIFY2(!menu->IsItemEnabled(component), qPrintable(component));
        // N108 is ungoverned and stays enabled.
        QVERIFY(menu->IsItemEnabled(u"N108"_qs));
    }

    // An operator stored before 调拨单 and 调价单 were governed has no rows for them, nor for 客户促销设置:
    // the menu and the navigation window's 调价单 open none, whatever his other rows give.
    void rowsStoredBeforeTransferAndPricesDenyThem() {
        form->SetCurrentOperator(u"老李"_qs);
        menu->ApplyMenuRights();
        // Row 57, the last one stored for him, still counts.
        QVERIFY(menu->IsItemEnabled(u"N25"_qs)); // 权限设置, the last of his rows
        QVERIFY(!menu->IsItemEnabled(u"N106"_qs));
        QVERIFY(!menu->IsItemEnabled(u"N114"_qs));
        QVERIFY(!menu->IsItemEnabled(u"N109"_qs));
        form->FormModeTag = 0;
        // Clicking the disabled items must open nothing and write no code.
        menu->N106Click();
        menu->N114Click();
        // The navigation window is created by class name and then activated, so that it applies
        // the same rights to its pictures.
        auto* navigation = qobject_cast<TForm2*>(CreateChild(*form, u"TForm2"_qs));
        QVERIFY(navigation);
        navigation->FormActivate();
        // Image29 is disabled along with 调价单 while Image1 stays enabled, and the click on Image29
        // below writes no code.
        QVERIFY(!navigation->Picture(u"Image29"_qs)->isEnabled());
        QVERIFY(navigation->Picture(u"Image1"_qs)->isEnabled());
        navigation->PictureClick(u"Image29"_qs);
        QCOMPARE(form->FormModeTag, 0);
    }

    void administratorKeepsEverything() {
        form->SetCurrentOperator(u"李四"_qs);
        menu->ApplyMenuRights();
        // Applying rights for the administrator right after an operator with no rows re-enables
        // every governed item, so nothing from the earlier call lingers.
        form->SetCurrentOperator(kAdministratorName);
        menu->ApplyMenuRights();
        for (const QString& component : GovernedComponents())
            QVERIFY2(menu->IsItemEnabled(component), qPrintable(component));
    }

    void activationAppliesTheRights() {
        form->SetCurrentOperator(u"张三"_qs);
        // Activating the main window runs the rights without an explicit ApplyMenuRights call.
        emit form->FormActivate();
        QVERIFY(!menu->IsItemEnabled(u"N72"_qs));
        QVERIFY(menu->IsItemEnabled(u"N2"_qs));
    }

    void changePasswordForTheLoggedInOperator() {
        Platform::MessageCapture capture;
        QString shownName;
        capture.onDialog = [&](QDialog& dialog) {
            // The password dialog's Edit1 is read while the dialog runs; it must hold the
            // logged-in operator's name, and the dialog must be parented to the main form.
            shownName = dialog.findChild<QLineEdit*>(u"Edit1"_qs)->text();
            QCOMPARE(dialog.parentWidget(), form.get());
        };
        form->SetCurrentOperator(u"张三"_qs);
        // N26 shows exactly one Form19 dialog and no message.
        menu->N26Click();
        QCOMPARE(capture.dialogs, QStringList{u"Form19"_qs});
        QCOMPARE(shownName, u"张三"_qs);
        QVERIFY(capture.shown.isEmpty());
    }

    // The owner changes a clerk's right to 仓库资料 in another office while the clerk is logged in with
    // the warehouse list open, and without the main window being activated again: his next save in the
    // open window and his next click on the item follow the rights as they are now.
    void rightChangedWhileLoggedIn_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("view");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<bool>("stores");
        QTest::addColumn<bool>("opens");
        QTest::newRow("kept") << true << true << false << true << true;
        QTest::newRow("narrowed to 查看") << false << true << false << false << true;
        QTest::newRow("taken away") << false << false << false << false << false;
        QTest::newRow("operator deleted") << false << false << true << false << false;
    }
    void rightChangedWhileLoggedIn() {
        QFETCH(bool, edit);
        QFETCH(bool, view);
        QFETCH(bool, deleted);
        QFETCH(bool, stores);
        QFETCH(bool, opens);
        // The data tag makes each row's clerk name distinct, because rows added to qian stay for
        // the whole test case.
        const QString clerk = u"库管"_qs + QString::fromUtf8(QTest::currentDataTag());
        // Row 15, 仓库资料, starts with both flags set.
        addRights(clerk, {{15, {true, true}}});
        form->SetCurrentOperator(clerk);
        menu->ApplyMenuRights();
        // The list is opened before the change and stays open while the rights change underneath
        // it.
        menu->N4Click();
        auto* list = qobject_cast<TForm21*>(form->FindChildByCaption(u"仓库资料"_qs));
        QVERIFY(list);

        // The owner's change goes to the database directly, bypassing both the server and the main
        // window, which is not activated again.
        QSqlQuery owner(QSqlDatabase::database(u"menurights"_qs));
        if (deleted) {
            QVERIFY(owner.prepare(u"delete from qian where xinming = ?"_qs));
        } else {
            QVERIFY(
                owner.prepare(u"update qian set edit = ?, chakan = ? where xinming = ? and Qianxian = ?"_qs));
            owner.addBindValue(edit ? 1 : 0);
            owner.addBindValue(view ? 1 : 0);
        }
        owner.addBindValue(clerk);
        // Bind order follows the placeholders: edit, chakan, the name, then the caption for an
        // update. A delete removes every row of the clerk.
        if (!deleted)
            owner.addBindValue(u"仓库资料"_qs);
        QVERIFY2(owner.exec(), qPrintable(owner.lastError().text()));

        Platform::MessageCapture capture;
        form->FormModeTag = 0;
        menu->N4Click(); // the list is open: raised, or refused with a word
        // The code 25 is written only when the current rights still allow the item; otherwise the
        // one refusal text is shown and the item becomes disabled.
        QCOMPARE(form->FormModeTag, opens ? 25 : 0);
        QCOMPARE(capture.texts(), opens ? QStringList() : QStringList{u"没有使用此功能的权限!"_qs});
        QCOMPARE(menu->IsItemEnabled(u"N4"_qs), opens);

        QString refusal;
        // A save in the window opened under the old rights follows the new ones: it is refused
        // with kViewOnlyMessage unless edit is still set.
        QCOMPARE(list->store(clerk, &refusal), stores);
        QCOMPARE(refusal, stores ? QString() : Platform::kViewOnlyMessage);
        QVERIFY(owner.prepare(u"select count(*) from chancu where 仓库名称 = ?"_qs));
        owner.addBindValue(clerk);
        QVERIFY(owner.exec() && owner.next());
        // The count shows whether the warehouse row was actually stored.
        QCOMPARE(owner.value(0).toInt(), stores ? 1 : 0);

        // Deleting the sub-window frame closes the list, so the next N4Click has to create a new
        // one.
        delete list->parentWidget();
        menu->N4Click();
        QWidget* reopened = form->FindChildByCaption(u"仓库资料"_qs);
        QCOMPARE(reopened != nullptr, opens);
        if (reopened) {
            // A reopened list is view-only exactly when edit was cleared, as in the row narrowed
            // to 查看.
            QCOMPARE(Platform::IsViewOnly(reopened), !edit);
            delete reopened->parentWidget();
        }
    }

    void unreadableRightsGrantNothing() {
        form->SetCurrentOperator(u"张三"_qs);
        // With the connection closed and pointed at port 1, the rights cannot be read.
        form->SocketConnection1->Close();
        form->SocketConnection1->Port = 1; // nothing listens there
        menu->ApplyMenuRights();
        // Unreadable rows leave 张三's row-1 item, N2, disabled, as though he had no rows at all.
        QVERIFY(!menu->IsItemEnabled(u"N2"_qs));
    }
};

KV_WINDOW_TEST(TestMenuRightsLive)
#include "tst_menurightslive.moc"
