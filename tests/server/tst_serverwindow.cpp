// The server window: its design before it is shown; in a running server inside the test process the
// connection counter, the caption, the question before closing with clients; and the single-instance lock.

#include "platform/comreg/classobject.h"
#include "platform/ui/messagecapture.h"
#include "svr/serverprogram.h"
#include "svr/singleinstance.h"
#include "tests/runner/testentry.h"
#include "tests/support/tempdatabase.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace Sedran;

// Each test runs a ServerProgram inside the test process and connects to it under a name unique to
// the round.
class TestServerWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void counterShowsTheClients();
    void captionChangesOnActivation();
    void startedByTheDispatcherStaysOutOfSight();
    void closingWithClientsAsksFirst_data();
    void closingWithClientsAsksFirst();
    void closingWithoutClientsAsksNothing();

private:
    // The old program is destroyed before the new one is built, so no two programs run at once
    // here.
    void startProgram(StartMode mode);
    std::unique_ptr<QLocalSocket> connectClient();

    std::unique_ptr<TestSupport::TempDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ServerProgram> m_program;
    QString m_name;
    int m_round = 0;
};

void TestServerWindow::init() {
    m_db = TestSupport::TempDatabase::create(DbSettings::Kind::Sqlite);
    m_dir = std::make_unique<QTemporaryDir>();
    startProgram(StartMode::Manual);
}

void TestServerWindow::startProgram(StartMode mode) {
    m_program.reset();
    ServerSettings settings;
    settings.db = m_db->settings();
    settings.pictureRoot = m_dir->filePath(QStringLiteral("pictures"));
    m_name =
        QStringLiteral("kv-tst-serverwindow-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_round);
    m_program = std::make_unique<ServerProgram>(mode, settings);
    QString error;
    Platform::LocalSockets sockets; // no handover socket: a test's local clients only
    // Clients of the test connect under this name.
    sockets.classObject = m_name;
    QVERIFY2(m_program->start(sockets, &error), qPrintable(error));
}

void TestServerWindow::cleanup() {
    m_program.reset();
    m_db.reset();
}

std::unique_ptr<QLocalSocket> TestServerWindow::connectClient() {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(m_name);
    // Gives up after 3 seconds and returns null, which every caller checks.
    if (!socket->waitForConnected(3000))
        return nullptr;
    return socket;
}

void TestServerWindow::counterShowsTheClients() {
    QLabel* counter = m_program->window().findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(counter);
    QCOMPARE(counter->text(), QStringLiteral("客户端连接数:0"));
    auto first = connectClient();
    auto second = connectClient();
    QVERIFY(first && second);
    // The counter is updated from the event loop, so the comparison is polled.
    QTRY_COMPARE(counter->text(), QStringLiteral("客户端连接数:2"));
    first->disconnectFromServer();
    QTRY_COMPARE(counter->text(), QStringLiteral("客户端连接数:1"));
    // After the disconnect one client remains, and with the start-up instance the total is 2 while
    // the label shows 1.
    QCOMPARE(m_program->window().connectionTotal(), 2); // the start-up instance counts, unshown
}

void TestServerWindow::captionChangesOnActivation() {
    TForm1& form = m_program->window();
    QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Venkor数据服务器"));
    QCOMPARE(form.findChild<QAction*>(QStringLiteral("N1"))->text(), QStringLiteral("关闭数据服务器"));
    // The caption changes only after start, so it is polled.
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("进销存数据服务器"));
    // No tray on this platform: the window stays minimised.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        QTRY_VERIFY(form.isMinimized());
}

// Without a tray a window started by the dispatcher is hidden, not minimised: on a till's display without a
// window manager a minimised window stays where it was, over the till's own.
void TestServerWindow::startedByTheDispatcherStaysOutOfSight() {
    // Replaces the program that init started in manual mode.
    startProgram(StartMode::Automation);
    TForm1& form = m_program->window();
    QTRY_COMPARE(form.windowTitle(), QStringLiteral("进销存数据服务器"));
    QTRY_VERIFY(!form.isVisible());
    auto client = connectClient();
    QVERIFY(client);
    QTRY_COMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("客户端连接数:1"));
    // The window stays hidden even after a client has connected.
    QVERIFY(!form.isVisible());
}

void TestServerWindow::closingWithClientsAsksFirst_data() {
    QTest::addColumn<bool>("fromTrayMenu");
    // The two ways of closing must ask the same question.
    QTest::newRow("tray menu 关闭数据服务器") << true;
    QTest::newRow("window closed") << false;
}

void TestServerWindow::closingWithClientsAsksFirst() {
    QFETCH(bool, fromTrayMenu);
    TForm1& form = m_program->window();
    const auto closeServer = [&] {
        if (fromTrayMenu)
            form.findChild<QAction*>(QStringLiteral("N1"))->trigger();
        else
            form.close();
    };
    auto client = connectClient();
    QVERIFY(client);
    // Waits until the program counts the client before closing is tried.
    QTRY_COMPARE(m_program->clientCount(), 1);
    Platform::MessageCapture capture;
    // One answer is queued before each close; shown records every message box.
    capture.answers << Platform::IdNo;
    closeServer();
    QCOMPARE(capture.shown.size(), 1);
    QCOMPARE(capture.last().title, QStringLiteral("COM Server Warning"));
    QCOMPARE(capture.last().icon(), int(Platform::MbIconWarning));
    QCOMPARE(capture.last().text,
             QStringLiteral(
                 "There are still active COM objects in this application.  One or more clients may have "
                 "references to these objects, so manually closing this application may cause those "
                 "client application(s) to fail.\r\n\r\nAre you sure you want to close this application?"));
    QCOMPARE(capture.last().buttons(), int(Platform::MbYesNo));
    // "No" keeps the server serving.
    auto another = connectClient();
    QVERIFY(another);
    QTRY_COMPARE(m_program->clientCount(), 2);

    capture.answers << Platform::IdYes;
    closeServer();
    QCOMPARE(capture.shown.size(), 2);
    // After Yes the window goes away.
    QTRY_VERIFY(!form.isVisible());
}

void TestServerWindow::closingWithoutClientsAsksNothing() {
    Platform::MessageCapture capture;
    // With no clients, close succeeds at once and no message is shown.
    QVERIFY(m_program->window().close());
    QVERIFY(capture.shown.isEmpty());
}

// The window on its own, before the program shows it: the design the server starts with.
class TestServerWindowDesign : public QObject {
    Q_OBJECT
private slots:
    void beforeActivation();
};

void TestServerWindowDesign::beforeActivation() {
    {
        TForm1 form;
        // While the form exists, the global Form1 points at it, and it is null again once the form
        // is destroyed.
        QCOMPARE(Form1, &form);
        QCOMPARE(form.windowTitle(), QStringLiteral("数据服务器"));
        // The design size is 345 by 182.
        QCOMPARE(form.size(), QSize(345, 182));
        QCOMPARE(form.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("连接数量："));
        QCOMPARE(form.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"))->toolTip(),
                 QStringLiteral("数据服务器"));
        const QList<QAction*> items = form.findChild<QMenu*>(QStringLiteral("PopupMenu1"))->actions();
        // The popup menu holds exactly one item.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first()->text(), QStringLiteral("关闭数据服务器"));
    }
    QCOMPARE(Form1, nullptr);
}

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondHolderIsRefusedUntilTheFirstEnds();
    void theLockIsItsUsersAlone();
};

void TestSingleInstance::secondHolderIsRefusedUntilTheFirstEnds() {
    const QString name = QStringLiteral("kv-tst-single-%1").arg(QCoreApplication::applicationPid());
    auto first = std::make_unique<SingleInstance>(name);
    QVERIFY(first->acquire());
    SingleInstance second(name);
    QVERIFY(!second.acquire());
    // Destroying the holder releases the lock, so the second acquire then succeeds.
    first.reset();
    QVERIFY(second.acquire());
}

// The lock names the class object and the server's process: no business of other users.
void TestSingleInstance::theLockIsItsUsersAlone() {
    const QString name = QStringLiteral("kv-tst-single-mode-%1").arg(QCoreApplication::applicationPid());
    SingleInstance instance(name);
    QVERIFY(instance.acquire());
    const QFileInfo lock(SingleInstance::lockFile(name));
    QVERIFY(lock.exists());
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The lock file must carry no group or other permission bits.
    QCOMPARE(lock.permissions() & others, QFileDevice::Permissions());
}

static int serverwindowMain(int argc, char** argv) {
    QApplication app(argc, argv);
    int status = 0;
    TestServerWindowDesign design;
    // All three test objects run in one QApplication, each one even if an earlier one failed; the
    // statuses are ORed, so any failure gives a nonzero result.
    status |= QTest::qExec(&design, argc, argv);
    TestServerWindow window;
    status |= QTest::qExec(&window, argc, argv);
    TestSingleInstance single;
    status |= QTest::qExec(&single, argc, argv);
    return status;
}
KV_TEST_FUNCTION(serverwindowMain)

#include "tst_serverwindow.moc"
