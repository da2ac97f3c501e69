// The back office over the real programs: a database made by sedran-setup, sedran registered and started
// on demand by sockserver, the main window in this process, the login, the menu, a list window and an
// input box that saves through the whole path; the server ends when its last client leaves.

#include "backoffice/masterdata/partners/gonyinshanshuri.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/menuitems.h"
#include "platform/comreg/classobject.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "platform/ui/testmain.h"
#include "svr/comtestclass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using namespace Platform;

namespace {

const QString kPassword = u"e2e-Pass-7731"_s;

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The programs of this build, also when the test is run by hand without KV_BIN_DIR.
QString program(const QString& name) {
    return QDir(qEnvironmentVariable("KV_BIN_DIR", QStringLiteral(KV_BUILD_BIN_DIR))).filePath(name);
}

// A process that has exited but is not reaped yet (its parent is whoever adopted the detached server)
// counts as ended.
bool processRuns(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName < 0 || line.mid(afterName + 2, 1) != "Z";
}

// The data server of this test's installation while it runs (its single-instance lock names it), else 0.
qint64 runningServer() {
    const QString lockPath = QDir::tempPath() + QLatin1Char('/') + classObjectName(Sedran::kComtestClsid) +
                             QStringLiteral(".lock");
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return 0;
    return processRuns(pid) ? pid : 0;
}

bool serverEnds(qint64 pid, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (processRuns(pid)) {
        if (timer.hasExpired(ms))
            return false;
        QTest::qWait(50);
    }
    return true;
}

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
    QTemporaryDir dir;
    QString previousDir;
    QProcess dispatcher;
    quint16 port = 0;
    qint64 serverPid = 0;

    StartupSettings settings() const {
        StartupSettings s;
        s.host = u"127.0.0.1"_s;
        s.port = port;
        return s; // no dispatcher program: the test runs its own
    }

    bool run(const QString& name, const QStringList& arguments, const QProcessEnvironment& env) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(env);
        process.start(program(name), arguments);
        if (!process.waitForFinished(15000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            qWarning("%s: %s%s", qPrintable(name), process.readAllStandardOutput().constData(),
                     process.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // Waits for the server that the window's connection made the dispatcher start.
    void noteServer() {
        serverPid = runningServer();
        QVERIFY2(serverPid != 0, "no sedran runs for the connected window");
    }

    void expectServerEnds() {
        QVERIFY(serverPid != 0);
        QVERIFY2(serverEnds(serverPid, 5000), "sedran /Automation still runs after its last client left");
        serverPid = 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        qunsetenv("KV_PORT");
        qputenv("KV_CLASS_REGISTRY", dir.filePath(u"classes.json"_s).toUtf8());
        qputenv("KV_LOCAL_NAME_SUFFIX",
                QByteArray("tst-e2e-") + QByteArray::number(QCoreApplication::applicationPid()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"KV_SOCKET_SECRET"_s);

        QProcessEnvironment setupEnv = env;
        setupEnv.insert(u"KV_ADMIN_PASSWORD"_s, kPassword);
        QVERIFY(run(u"sedran-setup"_s, {u"--sqlite"_s, u"."_s}, setupEnv));
        QVERIFY(QFileInfo::exists(dir.filePath(u"vkrjxc06.db"_s)));
        QVERIFY(run(u"sedran"_s, {u"-regserver"_s}, env));
        QVERIFY(QFileInfo::exists(dir.filePath(u"classes.json"_s)));

        port = freePort();
        env.insert(u"KV_PORT"_s, QString::number(port));
        dispatcher.setWorkingDirectory(dir.path());
        dispatcher.setProcessEnvironment(env);
        dispatcher.start(program(u"sockserver"_s), {});
        QVERIFY(dispatcher.waitForStarted(5000));
        QByteArray said;
        QElapsedTimer timer;
        timer.start();
        while (!said.contains("listening") && !timer.hasExpired(5000)) {
            dispatcher.waitForReadyRead(200);
            said += dispatcher.readAllStandardOutput();
            QVERIFY2(dispatcher.state() == QProcess::Running, dispatcher.readAllStandardError().constData());
        }
        QVERIFY2(said.contains("listening"), said.constData());

        // The windows read Server.ini and their settings files from the working directory.
        previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }

    void cleanupTestCase() {
        QDir::setCurrent(previousDir);
        if (serverPid != 0 && runningServer() == serverPid)
            ::kill(pid_t(serverPid), SIGTERM);
        if (dispatcher.state() != QProcess::NotRunning) {
            dispatcher.terminate();
            if (!dispatcher.waitForFinished(3000))
                dispatcher.kill();
            dispatcher.waitForFinished(3000);
        }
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
        check.ProviderName = u"DataSetProvider12"_s;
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

KV_GUI_TEST_MAIN(TestBackOfficePath)
#include "tst_backofficepath.moc"
