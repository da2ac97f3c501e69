// Who holds the dispatcher's port, as the client programs ask when their connection test failed there:
// nothing, a dispatcher (idle, or busy starting a data server that takes its time), or another program
// (silent, closing at once, answering as a web server), and the words of the start's box for each.

#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "platform/dispatcher/portholder.h"
#include "platform/dispatcher/socketdispatcher.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "tests/runner/testentry.h"
#include "tests/support/ports.h"
#include "tests/support/processguard.h"
#include "tests/support/strangelistener.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Platform;
using TestSupport::StrangeListener;

namespace {

const QString kSlowClsid = QStringLiteral("{7E57C1A5-0000-4000-8000-0000000000B1}");
// A wait that a silent listener runs out and a dispatcher never needs.
constexpr int kHolderWaitMs = 2000;

} // namespace

class TestPortHolder : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // A data server that is slow to come: its program never publishes the class object.
    void initTestCase() {
        TestSupport::guardStartedPrograms();
        ClassRegistry registry(m_dir.filePath(QStringLiteral("classes.json")));
        ServerClass cls;
        cls.clsid = kSlowClsid;
        cls.progId = QStringLiteral("Slow.object");
        cls.sockets = true;
        writeClass(registry, cls, QStringLiteral("/bin/sleep"));
        registry.setValue(QStringLiteral("CLSID\\%1\\LocalServer32").arg(kSlowClsid), QString(),
                          QStringLiteral("/bin/sleep 60"));
        QString error;
        QVERIFY2(registry.save(&error), qPrintable(error));
        qputenv("KV_CLASS_REGISTRY", QFile::encodeName(registry.filePath()));
        qputenv("KV_LOCAL_NAME_SUFFIX",
                QStringLiteral("tst-portholder-%1").arg(QCoreApplication::applicationPid()).toUtf8());
    }
    void cleanupTestCase() {
        qunsetenv("KV_CLASS_REGISTRY");
        qunsetenv("KV_LOCAL_NAME_SUFFIX");
    }

    void nothingListening() {
        QCOMPARE(portHolder(QStringLiteral("127.0.0.1"), TestSupport::deadPort(), kHolderWaitMs),
                 PortHolder::Nothing);
    }

    void anotherProgramIsToldFromADispatcher_data() { TestSupport::addStrangeListenerRows(); }
    void anotherProgramIsToldFromADispatcher() {
        QFETCH(int, manner);
        StrangeListener stranger{StrangeListener::Manner(manner)};
        QVERIFY(stranger.isListening());
        QCOMPARE(portHolder(QStringLiteral("127.0.0.1"), stranger.serverPort(), kHolderWaitMs),
                 PortHolder::AnotherProgram);

        DispatcherStart start;
        start.port = stranger.serverPort();
        start.settingsFile = m_dir.filePath(QStringLiteral("Server.ini"));
        qunsetenv("KV_PORT");
        QCOMPARE(
            whyNotConnected(start, QStringLiteral("与数据服务器的连接已断开")),
            QStringLiteral("端口 %1 已被另一个程序占用：在 127.0.0.1:%1 应答的不是套接字服务器 sockserver。"
                           "请把%2 中 [socket] 的 port 改为一个空闲的端口（后台、前台与套接字服务器读取同一"
                           "设置），或结束占用该端口的程序")
                .arg(start.port)
                .arg(start.settingsFile));
        // Where the environment names the port, the environment is what to change.
        qputenv("KV_PORT", QByteArray::number(start.port));
        const QString said = whyNotConnected(start, QString());
        qunsetenv("KV_PORT");
        QVERIFY2(said.contains(QStringLiteral("环境变量 KV_PORT")), qPrintable(said));
    }

    // A dispatcher that is starting a data server for one client answers another's hello at once: the
    // connection test's own words stand.
    void aDispatcherIdleOrBusyIsADispatcher_data() {
        QTest::addColumn<bool>("busy");
        QTest::newRow("idle") << false;
        QTest::newRow("starting a slow data server") << true;
    }
    void aDispatcherIdleOrBusyIsADispatcher() {
        QFETCH(bool, busy);
        DispatcherSettings settings;
        settings.port = 0;
        settings.activationTimeoutMs = 60000;
        SocketDispatcher dispatcher(settings);
        QString error;
        QVERIFY2(dispatcher.start(&error), qPrintable(error));
        QTcpSocket waiting;
        if (busy) {
            waiting.connectToHost(QHostAddress::LocalHost, dispatcher.port());
            QVERIFY(waiting.waitForConnected(10000));
            Wire::Request hello;
            hello.id = 1;
            hello.op = Wire::Op::Hello;
            hello.guid = kSlowClsid;
            waiting.write(Wire::encodeFrame(Wire::encodeRequest(hello)));
            QVERIFY(waiting.waitForBytesWritten(10000));
            QTRY_COMPARE(dispatcher.clientCount(), 1);
            QTest::qWait(200); // the activation is under way
        }
        QCOMPARE(portHolder(QStringLiteral("127.0.0.1"), dispatcher.port(), 30000), PortHolder::Dispatcher);
        DispatcherStart start;
        start.port = dispatcher.port();
        QCOMPARE(whyNotConnected(start, QStringLiteral("与数据服务器的连接已断开")),
                 QStringLiteral("与数据服务器的连接已断开"));
        QCOMPARE(waiting.bytesAvailable(), qint64(0)); // still waiting for its server
    }
};

KV_TEST_CORE(TestPortHolder)
#include "tst_portholder.moc"
