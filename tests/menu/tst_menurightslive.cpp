// ApplyMenuRights against a live server: the operator's rows in qian enable the governed items.

#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/menu/navigationwindow.h"
#include "backoffice/shell/menu/navpicture.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/startup.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagecapture.h"
#include "svr/schema/rightcaptions.h"
#include "tests/runner/windowtest.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

using namespace Kavrel;

namespace {
// The rows of an operator stored before 调拨单 and 调价单 were governed: up to 权限设置's.
constexpr qsizetype kRowsBeforeTransferAndPrices = 58;
} // namespace

class TestMenuRightsLive : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<TestSupport::LiveServer> server;
    std::unique_ptr<TForm1> form;
    MainMenu* menu = nullptr;

    // The operator's rows, one per caption up to that count; the flags given by row number (edit, chakan).
    void addRights(const QString& name, const QHash<int, QPair<bool, bool>>& flags,
                   qsizetype count = kGovernedItemCount) {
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
        addRights(u"张三"_qs, {{1, {false, true}}, {42, {true, false}}});
        addRights(u"O'Brien"_qs, {{5, {true, true}}});
        QHash<int, QPair<bool, bool>> everything;
        for (int i = 0; i < kGovernedItemCount; ++i)
            everything.insert(i, {true, true});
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
        QVERIFY(menu->IsItemEnabled(u"N2"_qs));  // row 1, 查看
        QVERIFY(menu->IsItemEnabled(u"N86"_qs)); // row 42, 修改
        for (const QString& denied :
             {u"N72"_qs, u"N3"_qs, u"N8"_qs, u"N25"_qs, u"N88"_qs, u"N106"_qs, u"N114"_qs, u"N109"_qs})
            QVERIFY2(!menu->IsItemEnabled(denied), qPrintable(denied));
        for (const QString& ungoverned : {u"N108"_qs, u"N26"_qs, u"N27"_qs, u"N12"_qs})
            QVERIFY2(menu->IsItemEnabled(ungoverned), qPrintable(ungoverned));
        QVERIFY(!menu->IsItemEnabled(u"N98"_qs)); // declared disabled stays so
    }

    void nameIsAValueNotSql() {
        form->SetCurrentOperator(u"O'Brien"_qs);
        menu->ApplyMenuRights();
        QVERIFY(menu->IsItemEnabled(u"N3"_qs));
        QVERIFY(!menu->IsItemEnabled(u"N2"_qs));
    }

    void operatorWithoutRowsOpensNothingGoverned() {
        form->SetCurrentOperator(u"李四"_qs);
        menu->ApplyMenuRights();
        for (const QString& component : GovernedComponents())
            QVERIFY2(!menu->IsItemEnabled(component), qPrintable(component));
        QVERIFY(menu->IsItemEnabled(u"N108"_qs));
    }

    // An operator stored before 调拨单 and 调价单 were governed has no rows for them, nor for 客户促销设置:
    // the menu and the navigation window's 调价单 open none, whatever his other rows give.
    void rowsStoredBeforeTransferAndPricesDenyThem() {
        form->SetCurrentOperator(u"老李"_qs);
        menu->ApplyMenuRights();
        QVERIFY(menu->IsItemEnabled(u"N25"_qs)); // 权限设置, the last of his rows
        QVERIFY(!menu->IsItemEnabled(u"N106"_qs));
        QVERIFY(!menu->IsItemEnabled(u"N114"_qs));
        QVERIFY(!menu->IsItemEnabled(u"N109"_qs));
        form->FormModeTag = 0;
        menu->N106Click();
        menu->N114Click();
        auto* navigation = qobject_cast<TForm2*>(CreateChild(*form, u"TForm2"_qs));
        QVERIFY(navigation);
        navigation->FormActivate();
        QVERIFY(!navigation->Picture(u"Image29"_qs)->isEnabled());
        QVERIFY(navigation->Picture(u"Image1"_qs)->isEnabled());
        navigation->PictureClick(u"Image29"_qs);
        QCOMPARE(form->FormModeTag, 0);
    }

    void administratorKeepsEverything() {
        form->SetCurrentOperator(u"李四"_qs);
        menu->ApplyMenuRights();
        form->SetCurrentOperator(kAdministratorName);
        menu->ApplyMenuRights();
        for (const QString& component : GovernedComponents())
            QVERIFY2(menu->IsItemEnabled(component), qPrintable(component));
    }

    void activationAppliesTheRights() {
        form->SetCurrentOperator(u"张三"_qs);
        emit form->FormActivate();
        QVERIFY(!menu->IsItemEnabled(u"N72"_qs));
        QVERIFY(menu->IsItemEnabled(u"N2"_qs));
    }

    void changePasswordForTheLoggedInOperator() {
        Platform::MessageCapture capture;
        QString shownName;
        capture.onDialog = [&](QDialog& dialog) {
            shownName = dialog.findChild<QLineEdit*>(u"Edit1"_qs)->text();
            QCOMPARE(dialog.parentWidget(), form.get());
        };
        form->SetCurrentOperator(u"张三"_qs);
        menu->N26Click();
        QCOMPARE(capture.dialogs, QStringList{u"Form19"_qs});
        QCOMPARE(shownName, u"张三"_qs);
        QVERIFY(capture.shown.isEmpty());
    }

    void unreadableRightsGrantNothing() {
        form->SetCurrentOperator(u"张三"_qs);
        form->SocketConnection1->Close();
        form->SocketConnection1->Port = 1; // nothing listens there
        menu->ApplyMenuRights();
        QVERIFY(!menu->IsItemEnabled(u"N2"_qs));
    }
};

KV_WINDOW_TEST(TestMenuRightsLive)
#include "tst_menurightslive.moc"
