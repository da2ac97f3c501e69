/*
 * Tests ClassActivator, which hands a caller a connected local socket to a class's server and runs
 * the class's command when nothing listens on the class object name. Each case gets a fresh class
 * identifier, name suffix and start log from init, so fakeClass and starts read state set there,
 * and starts counts the lines the fake server appends to that log. Every activation callback fills
 * an Outcome, and waitFor runs the event loop until each one is done. The cases cover one start
 * for two overlapping requests, reuse of a running listener, bounded failure, a missing program, a
 * caller deleted before the answer, and a listener of another user.
 */
#include "platform/comreg/classactivator.h"
#include "platform/comreg/classobject.h"
#include "platform/comreg/localowner.h"
#include "tests/runner/testentry.h"

#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Platform;

namespace {

// What one activation callback reported: the socket on success, or null with an error text. done
// turns true only once the callback has run, and that is the flag waitFor polls.
struct Outcome {
    QLocalSocket* socket = nullptr;
    QString error;
    bool done = false;
};

} // namespace

class TestClassActivator : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsAnAbsentServerOnce();
    void usesARunningServerWithoutStarting();
    void serverThatNeverAnswersFailsInBoundedTime();
    void missingProgramFails();
    void departedCallerIsNotCalled();
    void aListenerOfAnotherUserIsRefused();

private:
    RegisteredClass fakeClass(const QString& command) const;
    int starts() const;
    static void waitFor(const QList<Outcome*>& outcomes, int ms = 10000);

    QTemporaryDir m_dir;
    QString m_clsid;
    int m_round = 0;
};

// Runs before each case. m_round grows by one per case, so the name suffix, the identifier and the
// log file all differ from those of earlier cases.
void TestClassActivator::init() {
    // A fresh class object name per test, so a server from an earlier case never answers.
    qputenv("KV_LOCAL_NAME_SUFFIX", QStringLiteral("tst-activator-%1-%2")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(++m_round)
                                        .toUtf8());
    // The round fills the last group, padded with zeros to 12 digits: round 3 gives
    // {12345678-0000-0000-0000-000000000003}, so each case has its own identifier in the usual
    // form.
    m_clsid = QStringLiteral("{12345678-0000-0000-0000-%1}").arg(m_round, 12, 10, QLatin1Char('0'));
    // The fake server reads this variable when it starts, so starts() counts only servers launched
    // during this case. The file lies in m_dir and goes when the test object does.
    qputenv("FAKE_SERVER_LOG", m_dir.filePath(QStringLiteral("starts-%1.log").arg(m_round)).toUtf8());
}

// Only the suffix is cleared. FAKE_SERVER_LOG is simply overwritten by the next init.
void TestClassActivator::cleanup() {
    qunsetenv("KV_LOCAL_NAME_SUFFIX");
}

// Builds the registration under test from this case's identifier, a fixed program identifier that
// the failure messages are checked to contain, and the command to run when no server listens.
RegisteredClass TestClassActivator::fakeClass(const QString& command) const {
    return RegisteredClass{m_clsid, QStringLiteral("Fake.object"), command, true};
}

// A log that cannot be opened means no fake server started in this case, so the count is 0.
// Otherwise each "started" line counts as one start.
int TestClassActivator::starts() const {
    QFile log(qEnvironmentVariable("FAKE_SERVER_LOG"));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return log.readAll().count("started");
}

// QTRY_VERIFY_WITH_TIMEOUT processes events while it polls, and that is what lets the activator's
// asynchronous callbacks run. A timeout records the failure but returns only from this helper, so
// the caller's own checks still run afterwards.
void TestClassActivator::waitFor(const QList<Outcome*>& outcomes, int ms) {
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(outcomes.begin(), outcomes.end(), [](Outcome* o) { return o->done; }), ms);
}

// Both activations are issued before either completes, yet starts() must stay at 1. The second
// request therefore has to wait on the server the first one launched rather than launch another.
void TestClassActivator::startsAnAbsentServerOnce() {
    ClassActivator activator(10000);
    // The fake server takes its first argument, m_clsid, as the class object to publish;
    // /Automation is an extra argument it does not read.
    const RegisteredClass cls = fakeClass(QStringLiteral("\"%1\" %2 /Automation").arg(FAKE_SERVER, m_clsid));
    Outcome first, second;
    // The callbacks capture the stack outcomes by reference, and these live until after waitFor.
    // this is the caller object whose lifetime bounds the call, as departedCallerIsNotCalled
    // checks.
    activator.activate(cls, this, [&](QLocalSocket* s, const QString& e) { first = {s, e, true}; });
    activator.activate(cls, this, [&](QLocalSocket* s, const QString& e) { second = {s, e, true}; });
    waitFor({&first, &second});
    QVERIFY2(first.socket && second.socket, qPrintable(first.error + second.error));
    QCOMPARE(starts(), 1);

    // Each activation is its own connection: the echo answers each on its own.
    first.socket->write("one");
    second.socket->write("two");
    // The fake server echoes every read that it does not answer as a first hello, so three bytes
    // come back on each connection. QTRY_COMPARE waits for them to arrive.
    QTRY_COMPARE(first.socket->bytesAvailable(), 3);
    QTRY_COMPARE(second.socket->bytesAvailable(), 3);
    QCOMPARE(first.socket->readAll(), QByteArray("one"));
    QCOMPARE(second.socket->readAll(), QByteArray("two"));
    // The test deletes the sockets it was given. Closing both brings the fake server's count of
    // open connections to zero, and so it quits.
    delete first.socket;
    delete second.socket;
}

// A plain QLocalServer already listening on the class object name takes the place of a running
// server. The activator must connect to it and never run the command, so no start is logged.
void TestClassActivator::usesARunningServerWithoutStarting() {
    QLocalServer running;
    QVERIFY(running.listen(classObjectName(m_clsid)));
    ClassActivator activator(2000);
    Outcome outcome;
    activator.activate(fakeClass(QStringLiteral("\"%1\" %2").arg(FAKE_SERVER, m_clsid)), this,
                       [&](QLocalSocket* s, const QString& e) {
                           outcome = {s, e, true};
                       });
    waitFor({&outcome});
    QVERIFY(outcome.socket);
    QCOMPARE(starts(), 0);
    delete outcome.socket;
}

// /bin/true exits at once without ever listening. With a 700 ms limit, the failure must arrive
// well under 3 s and name the class's program identifier.
void TestClassActivator::serverThatNeverAnswersFailsInBoundedTime() {
    ClassActivator activator(700);
    Outcome outcome;
    QElapsedTimer timer;
    timer.start();
    activator.activate(fakeClass(QStringLiteral("/bin/true")), this, [&](QLocalSocket* s, const QString& e) {
        outcome = {s, e, true};
    });
    waitFor({&outcome}, 5000);
    QVERIFY(!outcome.socket);
    QVERIFY(outcome.error.contains(QStringLiteral("Fake.object")));
    QVERIFY(timer.elapsed() < 3000);
}

// The command names a file absent from the temporary folder. waitFor allows 3 s against a 5 s
// activator limit, so the failure to launch must be reported at once, with the program's name in
// the error.
void TestClassActivator::missingProgramFails() {
    ClassActivator activator(5000);
    Outcome outcome;
    activator.activate(fakeClass(m_dir.filePath(QStringLiteral("no-such-program"))), this,
                       [&](QLocalSocket* s, const QString& e) {
                           outcome = {s, e, true};
                       });
    waitFor({&outcome}, 3000);
    QVERIFY(!outcome.socket);
    QVERIFY(outcome.error.contains(QStringLiteral("no-such-program")));
}

// The caller is deleted straight after activate. Waiting 1200 ms, past the 700 ms limit, gives the
// failure time to come back, and the callback must still not run for a caller that is gone.
void TestClassActivator::departedCallerIsNotCalled() {
    ClassActivator activator(700);
    auto* caller = new QObject;
    bool called = false;
    activator.activate(fakeClass(QStringLiteral("/bin/true")), caller,
                       [&](QLocalSocket*, const QString&) { called = true; });
    delete caller;
    QTest::qWait(1200);
    QVERIFY(!called);
}

// The listener here runs as this test's user; the activator is told to take only another user's, so that
// the one it finds is a stranger's to it (tests/dispatcher runs a real one of another user as root).
void TestClassActivator::aListenerOfAnotherUserIsRefused() {
#ifndef Q_OS_UNIX
    QSKIP("the user at the other end of a named pipe is not asked");
#endif
    // The stranger listens under this test's own user, on the name the activator will try first.
    QLocalServer stranger;
    QVERIFY(stranger.listen(classObjectName(m_clsid)));
    ClassActivator activator(2000);
    // Any uid other than the test's own will do here. The listener's real owner then fails the
    // check.
    activator.acceptListenersOf(currentUserId() + 1);
    // The refusal is also logged as a warning with the class's program identifier. ignoreMessage
    // keeps that expected warning out of the test output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Fake.object .*不属于本用户")));
    Outcome outcome;
    activator.activate(fakeClass(QStringLiteral("\"%1\" %2").arg(FAKE_SERVER, m_clsid)), this,
                       [&](QLocalSocket* s, const QString& e) {
                           outcome = {s, e, true};
                       });
    waitFor({&outcome});
    // The refusal comes back as the error, carrying the listener's uid, which is the test's own.
    // No server is launched in its place, so the log stays empty.
    QVERIFY(!outcome.socket);
    QVERIFY2(outcome.error.contains(QStringLiteral("(uid %1) 不属于本用户").arg(currentUserId())),
             qPrintable(outcome.error));
    QCOMPARE(starts(), 0);
    QVERIFY(stranger.waitForNewConnection(2000)); // it was asked for the user at its end, no more
    QLocalSocket* asked = stranger.nextPendingConnection();
    // The activator closes the refused connection without writing anything, so neither a hello nor
    // a request reaches the stranger.
    QTRY_COMPARE(asked->state(), QLocalSocket::UnconnectedState);
    QCOMPARE(asked->readAll(), QByteArray());
}

KV_TEST_CORE(TestClassActivator)
#include "tst_classactivator.moc"
