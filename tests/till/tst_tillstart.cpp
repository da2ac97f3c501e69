// The till's main window: the connection test, the start with its login, the close question by
// FormModeTag, the fixed size, the login after a hand-over, the password change and the hover effect.

#include "forms/xiugaimima.h"
#include "platform/security/passwordhash.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/ports.h"
#include "tests/support/strangelistener.h"
#include "tests/support/testfiles.h"
#include "tests/till/tillserver.h"
#include "till/denlu.h"
#include "till/menupicture.h"
#include "till/pos.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace Tolvin;
using namespace Platform;

namespace {

// Answers a login dialog as a cashier would; any other dialog is left to close.
std::function<void(QDialog&)> logInAs(const QString& name, const QString& password) {
    return [name, password](QDialog& dialog) {
        auto* login = qobject_cast<TForm15*>(&dialog);
        if (!login)
            return;
        login->ComboBox1->setCurrentText(name);
        login->Edit1->setText(password);
        login->BitBtn1Click();
    };
}

} // namespace

class TestTillStart : public QObject {
    Q_OBJECT
    std::unique_ptr<TillTest::TillServer> m_server;

private slots:
    void initTestCase() { m_server = std::make_unique<TillTest::TillServer>(); }
    void cleanupTestCase() { m_server.reset(); }

    // No dispatcher listens, and the till cannot start one: one box that says why and what to do, and no
    // login.
    void noDispatcherShowsWhyAndNoLogin_data() {
        QTest::addColumn<QString>("program"); // the dispatcher the till would start
        QTest::addColumn<QString>("said");
        QTest::newRow("none to start")
            << QString()
            << u" 上没有套接字服务器 sockserver 应答：请先启动它（后台启动时会启动它）；"
               "端口由 Server.ini [socket] 的 port（或环境变量 KV_PORT）设定"_qs;
        QTest::newRow("its program missing") << u"/nonexistent/sockserver"_qs
                                             << u" 上没有套接字服务器应答，本程序的文件夹中也没有套接字服务器"
                                                u"程序 /nonexistent/sockserver：请把 "
                                                "sockserver 与本程序放在一起，或先启动它"_qs;
        // A stand-in that says in its log why it cannot listen, as sockserver does, and ends.
        QTest::newRow("it cannot listen")
            << u"#!/bin/sh\necho '套接字服务器无法监听 127.0.0.1: 该端口已被占用.' >> \"$3\"\n"_qs
            << u"：套接字服务器无法监听 127.0.0.1: 该端口已被占用；端口由 Server.ini [socket] 的 "
               u"port（或环境变量 "
               "KV_PORT）设定"_qs;
    }
    void noDispatcherShowsWhyAndNoLogin() {
        QFETCH(QString, program);
        QFETCH(QString, said);
        QTemporaryDir dir;
        TillConnectionSettings settings;
        settings.port = TestSupport::deadPort();
        if (program.startsWith(u"#!"_qs)) {
            const QString script = dir.filePath(u"sockserver"_qs);
            TestSupport::writeFile(script, program.toUtf8());
            QFile(script).setPermissions(QFile::permissions(script) | QFileDevice::ExeOwner);
            settings.dispatcher = DispatcherStart::besideProgram(dir.path(), dir.path(), settings.port);
            settings.dispatcher.waitMs = 1000; // it never listens: the whole wait passes
        } else {
            settings.dispatcher.program = program;
        }
        TForm1 form(settings);
        MessageCapture capture;
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY2(capture.last().text.startsWith(u"连接数据库失败!\n\n"_qs) &&
                     capture.last().text.contains(said),
                 qPrintable(capture.last().text));
        QCOMPARE(capture.last().title, u"提示信息"_qs);
        QCOMPARE(capture.last().icon(), int(MbIconWarning));
        QVERIFY(capture.dialogs.isEmpty());
        QVERIFY(!form.isVisible());
    }

    // Another program holds the port that the till's settings name: the one box says so and which setting
    // to change, in the settings file the till read, and no login follows.
    void portHeldByAnotherProgramIsSaid_data() { TestSupport::addStrangeListenerRows(); }
    void portHeldByAnotherProgramIsSaid() {
        QFETCH(int, manner);
        TestSupport::StrangeListener stranger{TestSupport::StrangeListener::Manner(manner)};
        QVERIFY(stranger.isListening());
        QTemporaryDir dir;
        const QString ini = stranger.writeSettings(dir.path());
        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        qunsetenv("KV_PORT");
        const TillConnectionSettings settings = TillConnectionSettings::fromSocketSettings();
        QVERIFY(QDir::setCurrent(start));
        TForm1 form(settings);
        MessageCapture capture;
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.shown.size(), 1);
        const QString said = capture.last().text;
        QVERIFY2(
            said.startsWith(u"连接数据库失败!\n\n端口 %1 已被另一个程序占用"_qs.arg(stranger.serverPort())) &&
                said.contains(QFileInfo(ini).canonicalFilePath() +
                              u" 中 [socket] 的 port 改为一个空闲的端口"_qs),
            qPrintable(said));
        QVERIFY(capture.dialogs.isEmpty());
        QVERIFY(!form.isVisible());
    }

    void connectionSettingsAreTheDispatchers() {
        QTemporaryDir dir;
        const QString start = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        TestSupport::writeFile(dir.filePath(u"Server.ini"_qs),
                               "[socket]\nport=23456\naddress=10.0.0.5\nsecret=s3\nanswer_timeout=12\n"
                               "[config]\nscr=1\n");
        qunsetenv("KV_PORT");
        const TillConnectionSettings fromFile = TillConnectionSettings::fromSocketSettings();
        qputenv("KV_PORT", "24680");
        const TillConnectionSettings fromEnvironment = TillConnectionSettings::fromSocketSettings();
        qunsetenv("KV_PORT");
        QFile::remove(dir.filePath(u"Server.ini"_qs));
        const TillConnectionSettings defaults = TillConnectionSettings::fromSocketSettings();
        QVERIFY(QDir::setCurrent(start));
        QCOMPARE(fromFile.port, 23456);
        QCOMPARE(fromFile.secret, u"s3"_qs);
        QCOMPARE(fromFile.host, u"127.0.0.1"_qs); // always the local address, whatever the dispatcher binds
        QCOMPARE(fromEnvironment.port, 24680);
        QCOMPARE(fromFile.answerTimeoutMs, 12000);
        QCOMPARE(TForm1(fromFile).SocketConnection1->Timeout, 12000); // the till's connection waits so
        QCOMPARE(defaults.answerTimeoutMs, 45000); // beyond the server's 30 s wait for another save
    }

    void startLogsTheCashierIn() {
        TForm1 form(m_server->settings());
        QCOMPARE(form.windowTitle(), u"Venkor进销存管理系统(前台)"_qs);
        QCOMPARE(form.Tag, int(NoMode));
        MessageCapture capture;
        capture.onDialog = logInAs(u"收银员"_qs, TillTest::kCashierPassword);
        QVERIFY(form.FormCreate());
        QCOMPARE(capture.dialogs.first(), u"Form15"_qs);
        QCOMPARE(form.CurrentOperator(), u"收银员"_qs);
        QVERIFY(capture.shown.isEmpty());
    }

    void loginClosedAtStartEndsTheProgram() {
        TForm1 form(m_server->settings());
        MessageCapture capture; // the login is closed without a login
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.dialogs, QStringList{u"Form15"_qs});
        QVERIFY(form.CurrentOperator().isEmpty());
    }

    void closeQuestionFollowsTag_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("asks");
        QTest::newRow("at start") << int(NoMode) << true;
        QTest::newRow("after the sale window") << int(SaleMode) << false;
        QTest::newRow("after the return window") << int(ReturnMode) << true;
        QTest::newRow("after a hand-over") << int(HandoverPending) << true;
    }
    void closeQuestionFollowsTag() {
        QFETCH(int, tag);
        QFETCH(bool, asks);
        auto form = m_server->connectedMainWindow();
        form->show();
        form->Tag = tag;
        MessageCapture capture;
        capture.answers << IdNo;
        QTest::mouseClick(form->Image12, Qt::LeftButton);
        QCOMPARE(form->isVisible(), asks);
        if (!asks) {
            QVERIFY(capture.shown.isEmpty());
            return;
        }
        QCOMPARE(capture.texts(), QStringList{u"确实要退出系统吗?"_qs});
        QCOMPARE(capture.last().flags, 36);
        capture.answers << IdYes;
        form->close();
        QVERIFY(!form->isVisible());
    }

    void sizeIsFixed() {
        auto form = m_server->connectedMainWindow();
        form->show();
        QCOMPARE(form->size(), QSize(649, 480));
        form->resize(900, 700);
        QCOMPARE(form->size(), QSize(649, 480));
    }

    void saleAndReturnPicturesSetTheMode_data() {
        QTest::addColumn<bool>("returnPicture");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::newRow("sale") << false << int(SaleMode) << u"Pos销售"_qs;
        QTest::newRow("return") << true << int(ReturnMode) << u"Pos退货"_qs;
    }
    void saleAndReturnPicturesSetTheMode() {
        QFETCH(bool, returnPicture);
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QTemporaryDir dir; // the sale window keeps its settings in the working directory
        const QString start = QDir::currentPath();
        QDir::setCurrent(dir.path());
        auto form = m_server->connectedMainWindow();
        MessageCapture capture;
        QString shownCaption;
        capture.onDialog = [&](QDialog& dialog) { shownCaption = dialog.windowTitle(); };
        QTest::mouseClick(returnPicture ? form->Image2 : form->Image1, Qt::LeftButton);
        QDir::setCurrent(start);
        QCOMPARE(capture.dialogs, QStringList{u"Form9"_qs});
        QCOMPARE(shownCaption, caption);
        QCOMPARE(form->Tag, tag);
        QVERIFY(form->findChildren<QDialog*>().isEmpty()); // destroyed when it closed
    }

    void handoverLeadsToTheNextLogin() {
        auto form = m_server->connectedMainWindow();
        form->SetCurrentOperator(u"收银员"_qs);
        MessageCapture capture;
        // A hand-over window closed without handing over leaves Tag at 888: no login.
        QTest::mouseClick(form->Image3, Qt::LeftButton);
        QCOMPARE(form->Tag, int(HandoverPending));
        QCOMPARE(capture.dialogs, QStringList{u"Form2"_qs});
        capture.dialogs.clear();

        // Carried out, the next cashier logs in and Tag goes back to 888.
        form->Tag = HandoverDone;
        capture.onDialog = logInAs(u"张三"_qs, u"zs"_qs);
        form->LoginAfterHandover();
        QCOMPARE(capture.dialogs.first(), u"Form15"_qs);
        QCOMPARE(form->CurrentOperator(), u"张三"_qs);
        QCOMPARE(form->Tag, int(HandoverPending));
        QVERIFY(!form->Terminating());

        // A login closed without success there ends the program.
        form->Tag = HandoverDone;
        capture.onDialog = {};
        form->LoginAfterHandover();
        QVERIFY(form->Terminating());
    }

    void passwordPictureChangesTheCurrentOperatorsPassword() {
        auto form = m_server->connectedMainWindow();
        form->SetCurrentOperator(u"张三"_qs);
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) {
            auto& change = static_cast<Forms::TForm19&>(dialog);
            QCOMPARE(change.Edit1->text(), u"张三"_qs);
            QCOMPARE(change.BitBtn2->text(), u"取消"_qs);
            change.Edit2->setText(u"zs"_qs);
            change.Edit3->setText(u"new"_qs);
            change.Edit4->setText(u"new"_qs);
            change.BitBtn1Click();
        };
        QTest::mouseClick(form->Image10, Qt::LeftButton);
        QCOMPARE(capture.dialogs, QStringList{u"Form19"_qs});
        QCOMPARE(capture.texts(), QStringList{u"密码修改成功"_qs});
        // The till and the back office accept the same passwords: the new one logs in at the till.
        capture.clear();
        capture.onDialog = logInAs(u"张三"_qs, u"new"_qs);
        QVERIFY(form->RunLogin());
        m_server->exec(u"update chaozhuoyuan set Pass = ? where 姓名 = ?"_qs,
                       {Platform::hashPassword(u"zs"_qs), u"张三"_qs});
    }

    void hoverDrawsThePictureOpaque() {
        auto form = m_server->connectedMainWindow();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(form->Image1->Transparent());
        const auto moveOver = [](QWidget* widget, QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        };
        moveOver(form->Image1, form->Image1->rect().center());
        QVERIFY(!form->Image1->Transparent());
        QVERIFY(form->Image2->Transparent());
        QVERIFY(form->grab().save(QDir::current().filePath(u"till_mainwindow.png"_qs)));
        moveOver(form->Panel1, QPoint(2, 2));
        QVERIFY(form->Image1->Transparent());
    }

    // Each picture names what it does: a new cashier, or one at a touch screen, cannot hover to guess.
    void picturesSayWhatTheyDo() {
        auto form = m_server->connectedMainWindow();
        QStringList captions;
        for (TImage* picture : {form->Image1, form->Image2, form->Image3, form->Image10, form->Image12})
            captions << picture->toolTip();
        QCOMPARE(captions, (QStringList{u"销售"_qs, u"退货"_qs, u"交班"_qs, u"修改密码"_qs, u"退出"_qs}));
    }
};

KV_WINDOW_TEST(TestTillStart)
#include "tst_tillstart.moc"
