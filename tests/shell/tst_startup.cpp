#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/startup.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/ports.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/strangelistener.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace Kavrel;
using namespace Platform;

namespace {

// A stand-in dispatcher that only leaves a mark that it was started, with its arguments.
QString writeMarkingProgram(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("sockserver"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\necho started \"$@\" >> \"$(dirname \"$0\")/started\"\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qunsetenv("KV_PORT"); }

    // One box, which says why below "连接数据库失败!": nothing listens at the port, at the local address
    // or at the fallback address.
    void unreachableServerShowsOneMessageAndNoLogin() {
        StartupSettings settings;
        settings.port = TestSupport::deadPort();
        settings.fallbackHost = QStringLiteral("127.0.0.1");
        TForm1 form(settings);
        MessageCapture capture;
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.shown.size(), 1);
        const QString where = u"127.0.0.1:%1"_qs.arg(settings.port);
        QCOMPARE(
            capture.last().text,
            u"连接数据库失败!\n\n%1 上没有套接字服务器 sockserver 应答：请先启动它（后台启动时会启动它）；"
            "端口由 Server.ini [socket] 的 port（或环境变量 KV_PORT）设定\n（备用地址 "
            "127.0.0.1：无法连接数据服务器 "
            "%1 (没有程序在该端口上监听)）"_qs.arg(where));
        QCOMPARE(capture.last().title, u"提示信息"_qs);
        QCOMPARE(capture.last().icon(), int(MbIconWarning));
        QCOMPARE(capture.last().buttons(), int(MbOk));
        QVERIFY(capture.dialogs.isEmpty());
        QVERIFY(!form.SocketConnection1->Connected());
    }

    // Another program holds the port, whether it says nothing, closes at once or answers as a web server: the
    // one box says so and which setting to change, in the settings file the start read, and no login follows.
    void portHeldByAnotherProgramIsSaid_data() { TestSupport::addStrangeListenerRows(); }
    void portHeldByAnotherProgramIsSaid() {
        QFETCH(int, manner);
        TestSupport::StrangeListener stranger{TestSupport::StrangeListener::Manner(manner)};
        QVERIFY(stranger.isListening());
        QTemporaryDir dir;
        const QString ini = stranger.writeSettings(dir.path());
        TForm1 form(StartupSettings::fromIni(ini, dir.path()));
        MessageCapture capture;
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.shown.size(), 1);
        const QString said = capture.last().text;
        QVERIFY2(
            said.startsWith(u"连接数据库失败!\n\n端口 %1 已被另一个程序占用"_qs.arg(stranger.serverPort())) &&
                said.contains(ini + u" 中 [socket] 的 port 改为一个空闲的端口"_qs),
            qPrintable(said));
        QVERIFY(capture.dialogs.isEmpty());
        QVERIFY(!form.SocketConnection1->Connected());
    }

    // A dispatcher whose data server is slow to come answers a hello of no class at once: the connection
    // test's own words stand.
    void aDispatcherSlowToAnswerIsNotTakenForAnotherProgram() {
        TestSupport::ScriptedServer dispatcher([](const QCborMap& request, QTcpSocket*) {
            if (!request.value(u"guid"_qs).toString().isEmpty())
                return QCborMap(); // the connection test's hello waits for the data server
            return QCborMap{{u"id"_qs, request.value(u"id"_qs)},
                            {u"ok"_qs, false},
                            {u"error"_qs, u"hello 没有指明服务器 (server 或 guid)"_qs}};
        });
        StartupSettings settings;
        settings.port = dispatcher.serverPort();
        settings.answerTimeoutMs = 1000;
        TForm1 form(settings);
        MessageCapture capture;
        QVERIFY(!form.FormCreate());
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().text, u"连接数据库失败!\n\n数据服务器在 1 秒内没有响应, 连接已断开"_qs);
        QCOMPARE(dispatcher.received.size(), 2); // the connection test's hello and the question
    }

    void dispatcherStartedWhenNothingListens() {
        QTemporaryDir dir;
        StartupSettings settings;
        settings.port = TestSupport::deadPort();
        settings.program = writeMarkingProgram(dir);
        settings.waitMs = 300; // the stand-in never listens: the whole wait passes
        settings.log = dir.filePath(QStringLiteral("sockserver.log"));
        EnsureDispatcher(settings);
        QTRY_VERIFY(QFile::exists(dir.filePath(QStringLiteral("started"))));
        // It ends with its last client and writes to its own log.
        QFile mark(dir.filePath(QStringLiteral("started")));
        QVERIFY(mark.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(mark.readAll()).trimmed(),
                 u"started --end-with-last-client --log "_qs + settings.log);
    }

    void dispatcherNotStartedWhenOneListens() {
        QTemporaryDir dir;
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost, 0));
        StartupSettings settings;
        settings.port = listening.serverPort();
        settings.program = writeMarkingProgram(dir);
        EnsureDispatcher(settings);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("started"))));
    }

    void missingDispatcherIsNotReported() {
        StartupSettings settings;
        settings.port = TestSupport::deadPort();
        settings.program = QStringLiteral("/nonexistent/sockserver");
        MessageCapture capture;
        EnsureDispatcher(settings);
        QVERIFY(capture.shown.isEmpty());
    }

    void settingsComeFromIniAndProgramFolder() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("Server.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[socket]\nport=4211\nfallback_host=192.168.1.20\nanswer_timeout=45\n");
        file.close();
        const StartupSettings settings = StartupSettings::fromIni(ini, QStringLiteral("/opt/kv/bin"));
        QCOMPARE(settings.host, u"127.0.0.1"_qs);
        QCOMPARE(settings.port, 4211);
        QCOMPARE(settings.fallbackHost, u"192.168.1.20"_qs);
        QCOMPARE(settings.answerTimeoutMs, 45000);
        QCOMPARE(TForm1(settings).SocketConnection1->Timeout, 45000); // the program's connection waits so
        QVERIFY(settings.program.startsWith(u"/opt/kv/bin/sockserver"_qs));
        QCOMPARE(settings.log, dir.filePath(QStringLiteral("sockserver.log")));

        const StartupSettings defaults =
            StartupSettings::fromIni(dir.filePath(QStringLiteral("none.ini")), dir.path());
        QCOMPARE(defaults.port, 211);
        QVERIFY(defaults.fallbackHost.isEmpty());
        // A server silent for 45 s is taken for stopped: the request ends as one whose answer was lost, not
        // a wait without end; a save kept 30 s behind another's is refused before that.
        QCOMPARE(defaults.answerTimeoutMs, 45000);
    }
};

KV_WINDOW_TEST(TestStartup)
#include "tst_startup.moc"
