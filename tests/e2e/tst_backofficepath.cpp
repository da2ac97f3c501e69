// The back office over the real programs: a database made by sedran-setup, sedran registered and started
// on demand by sockserver, the main window in this process, the login, the menu, a list window and an
// input box that saves through the whole path; the server ends when its last client leaves.

#include "backoffice/masterdata/partners/gonyinshanshuri.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/menuitems.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/runner/windowtest.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using namespace Platform;

namespace {

const QString kPassword = u"e2e-Pass-7731"_s;

// Fills the login as the person would and presses 登录.
void answerLogin(QDialog& dialog, const QString& password) {
    auto& login = static_cast<TForm15&>(dialog);
    QCOMPARE(login.ComboBox1->currentText(), u"管理员"_s); // offered from the server's operator list
    login.Edit1->setText(password);
    QTest::mouseClick(login.BitBtn1, Qt::LeftButton);
}

} // namespace

class TestBackOfficePath : public QObject {
    Q_OBJECT
    std::unique_ptr<E2e::Installation> installation;
    QString previousDir;
    qint64 serverPid = 0;

    StartupSettings settings() const {
        StartupSettings s;
        s.host = u"127.0.0.1"_s;
        s.port = installation->port();
        return s; // no dispatcher program: the test runs its own
    }

    // Waits for the server that the window's connection made the dispatcher start.
    void noteServer() {
        serverPid = installation->runningServer();
        QVERIFY2(serverPid != 0, "no sedran runs for the connected window");
    }

    void expectServerEnds() {
        QVERIFY(serverPid != 0);
        QVERIFY2(E2e::processEnds(serverPid, 5000),
                 "sedran /Automation still runs after its last client left");
        serverPid = 0;
    }

private slots:
    void initTestCase() {
        installation = std::make_unique<E2e::Installation>();
        QProcessEnvironment setupEnv = installation->environment();
        setupEnv.insert(u"KV_ADMIN_PASSWORD"_s, kPassword);
        QVERIFY(installation->run(u"sedran-setup"_s, {u"--sqlite"_s, u"."_s}, setupEnv));
        QVERIFY(QFileInfo::exists(installation->filePath(u"vkrjxc06.db"_s)));
        QVERIFY(installation->registerServer());
        QVERIFY(installation->startDispatcher());

        // The windows read Server.ini and their settings files from the working directory.
        previousDir = QDir::currentPath();
        QDir::setCurrent(installation->path());
    }

    void cleanupTestCase() {
        QDir::setCurrent(previousDir);
        installation.reset();
    }

    void wrongPasswordEndsTheStartUp() {
        {
            TForm1 form(settings());
            MessageCapture capture;
            capture.onDialog = [&](QDialog& dialog) {
                answerLogin(dialog, u"wrong"_s);
                QVERIFY(dialog.isVisible()); // the login stays for another try
                noteServer();
                dialog.reject(); // 退出
            };
            QVERIFY(!form.FormCreate());
            QCOMPARE(capture.dialogs, QStringList{u"Form15"_s});
            QCOMPARE(capture.texts(), QStringList{u"密码输入有误！请确认。"_s});
            QVERIFY(!form.isVisible());
            QVERIFY(form.CurrentOperator().isEmpty());
        }
        expectServerEnds();
    }

    void administratorWorksThroughTheWholePath() {
        QElapsedTimer started;
        started.start();
        auto form = std::make_unique<TForm1>(settings());
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) { answerLogin(dialog, u"  "_s + kPassword); };
        QVERIFY(form->FormCreate());
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        noteServer();
        qInfo("start-up and login: %lld ms", started.elapsed());

        form->resize(1024, 700);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->CurrentOperator(), u"管理员"_s);

        // The connection test left the report row open over the live connection.
        QVERIFY(form->SocketConnection1->Connected());
        QVERIFY(form->ClientDataSet2->Active());
        QCOMPARE(form->ClientDataSet2->RecordCount(), 1);

        // The activation applied the administrator's rights: every governed item is enabled.
        MainMenu* menu = MainMenu::Of(*form);
        QVERIFY(menu);
        QStringList denied;
        for (const QString& component : GovernedComponents())
            if (!menu->IsItemEnabled(component))
                denied << component;
        QVERIFY2(denied.isEmpty(), qPrintable(denied.join(u',')));

        // 基本资料 / 供应商资料 opens the supplier list as a child with its grid over the server's rows.
        menu->Item(u"N7"_s)->trigger();
        auto* list = qobject_cast<TForm3*>(form->FindChildByCaption(u"供应商资料"_s));
        QVERIFY(list);
        QVERIFY(form->ChildWindows().contains(list));
        QVERIFY(list->DBGrid1->isVisible());
        QVERIFY(list->ClientDataSet1->Active());
        const int before = list->ClientDataSet1->RecordCount();

        // 新增: the supplier box saves its row through the dispatcher into the server's database.
        bool saved = false;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm4&>(dialog);
            box.SetInputText(u"供应商编号"_s, u"E2E01"_s);
            box.SetInputText(u"供应商名称"_s, u"端到端商贸"_s);
            saved = box.Save();
            dialog.reject();
        };
        list->SpeedButton1Click();
        QVERIFY2(saved, qPrintable(capture.texts().join(u'|')));
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(list->ClientDataSet1->Locate(u"供应商编号"_s, u"E2E01"_s));
        QCOMPARE(list->ClientDataSet1->FieldByName(u"供应商名称"_s)->AsString(), u"端到端商贸"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), before + 1);

        // A fresh fetch over the same path finds the saved row in the database.
        ClientDataSet check;
        check.SetRemoteServer(form->SocketConnection1);
        check.ProviderName = Rules::Providers::kCounters;
        check.CommandText = u"select 供应商名称 from gonyinshan where 供应商编号 = 'E2E01'"_s;
        check.Open();
        QCOMPARE(check.RecordCount(), 1);
        QCOMPARE(check.FieldByName(u"供应商名称"_s)->AsString(), u"端到端商贸"_s);
        check.Close();

        QCoreApplication::processEvents();
        const QString shots = QStringLiteral(KV_SCREENSHOT_DIR);
        QVERIFY(QDir().mkpath(shots));
        QVERIFY(form->grab().save(shots + u"/e2e-backoffice.png"_s));

        // 退出: the frame asks, the answer is yes, the window goes and with it the last client.
        capture.clear();
        capture.answers << IdYes;
        QVERIFY(form->close());
        QCOMPARE(capture.texts(), QStringList{u"确实要退出系统吗?"_s});
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        expectServerEnds();
    }
};

KV_WINDOW_TEST(TestBackOfficePath)
#include "tst_backofficepath.moc"
