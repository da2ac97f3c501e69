// The dispatcher program on a free loopback port, serving a stand-in class server that echoes bytes.

#include "platform/comreg/classobject.h"
#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "platform/remote/wiremessage.h"
#include "tests/dispatcher/malformedhellos.h"
#include "tests/runner/testentry.h"
#include "tests/support/foreignlistener.h"
#include "tests/support/ports.h"
#include "tests/support/processguard.h"
#include "tests/support/socketfolders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <unistd.h>

using namespace Platform;
using TestSupport::Taken;

namespace {

const QString kSockClsid = QStringLiteral("{7E57C1A5-0000-4000-8000-000000000001}");
const QString kSockClosedClsid = QStringLiteral("{7E57C1A5-0000-4000-8000-000000000002}");

QByteArray frame(const QCborMap& message) {
    const QByteArray body = QCborValue(message).toCbor();
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), bytes.data());
    return bytes + body;
}

QString text(const QCborMap& message, const char* key) {
    return message.value(QLatin1String(key)).toString();
}

bool isOk(const QCborMap& message) {
    return message.value(QLatin1String("ok")).toBool();
}

QByteArray helloFrame(const QString& guid, const QString& secret = QString()) {
    Wire::Request request;
    request.id = 1;
    request.op = Wire::Op::Hello;
    request.server = QStringLiteral("Fake.object");
    request.guid = guid;
    request.secret = secret;
    return frame(Wire::encodeRequest(request));
}

// A client speaking frames to the dispatcher.
class Client {
public:
    bool connectTo(quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(3000);
    }
    // The next message as the protocol defines it: a 4-byte big-endian length, then one CBOR map.
    std::optional<QCborMap> nextMessage(int ms = 10000) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            if (buffer.size() >= 4) {
                const quint32 length = qFromBigEndian<quint32>(buffer.constData());
                if (buffer.size() >= 4 + qsizetype(length)) {
                    const QCborValue value = QCborValue::fromCbor(buffer.mid(4, length));
                    buffer.remove(0, 4 + length);
                    return value.isMap() ? std::optional<QCborMap>(value.toMap()) : std::nullopt;
                }
            }
            if (timer.hasExpired(ms) || socket.state() != QAbstractSocket::ConnectedState)
                return std::nullopt;
            if (socket.waitForReadyRead(100))
                buffer.append(socket.readAll());
        }
    }
    QByteArray readBytes(qsizetype count, int ms = 5000) {
        QByteArray bytes;
        QElapsedTimer timer;
        timer.start();
        bytes = std::exchange(buffer, QByteArray());
        while (bytes.size() < count && !timer.hasExpired(ms)) {
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(100))
                bytes += socket.readAll();
        }
        return bytes;
    }
    bool waitClosed(int ms = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (socket.state() != QAbstractSocket::UnconnectedState && !timer.hasExpired(ms))
            socket.waitForDisconnected(100);
        return socket.state() == QAbstractSocket::UnconnectedState;
    }

    QTcpSocket socket;
    QByteArray buffer;
};

} // namespace

class TestSockServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answersHelloThenRelaysBothWays();
    void refusesWithAClearMessage_data();
    void refusesWithAClearMessage();
    void anObjectClosingUnansweredIsAskedForAgain();
    void malformedFirstFramesEndOnlyTheirConnection();
    void clientClosingClosesTheServerObject();
    void serverClosingClosesTheClient();
    void secretRequiredBeyondLoopback();
    void beyondLoopbackWithoutSecretDoesNotStart();
    void endsWithItsLastClientOnlyWhenStartedSo_data();
    void endsWithItsLastClientOnlyWhenStartedSo();
    void writesToItsOwnLogWhenAsked();
    void busyPortEndsWithAPlainMessage();
    void privilegedPortEndsWithAPlainMessage();
    void aListenerOfAnotherUserIsNeverRelayedTo();
    void aTakenSocketFolderIsSaidOnceAndClientsAreServed_data();
    void aTakenSocketFolderIsSaidOnceAndClientsAreServed();

private:
    bool startDispatcher(const QMap<QString, QVariant>& socketSettings = {},
                         const QStringList& arguments = {});
    bool echoes(Client& client, const QByteArray& bytes);
    bool admitted(Client& client);
    QProcessEnvironment environment() const;
    QString fakeLog() const;
    QString classObjectPath() const;
    QByteArray logged(const QString& log);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_dispatcher;
    quint16 m_port = 0;
    int m_round = 0;
    int m_drop = 0; // connections the stand-in server closes unanswered
};

void TestSockServer::init() {
    TestSupport::guardStartedPrograms();
    m_drop = 0;
    m_dir = std::make_unique<QTemporaryDir>();
    ++m_round;
    ClassRegistry registry(m_dir->filePath(QStringLiteral("classes.json")));
    for (const QString& clsid : {kSockClsid, kSockClosedClsid}) {
        ServerClass cls;
        cls.clsid = clsid;
        cls.progId = clsid == kSockClsid ? QStringLiteral("Fake.object") : QStringLiteral("Closed.object");
        cls.sockets = clsid == kSockClsid;
        writeClass(registry, cls, QStringLiteral(FAKE_SERVER));
        registry.setValue(QStringLiteral("CLSID\\%1\\LocalServer32").arg(clsid), QString(),
                          QStringLiteral("\"%1\" %2").arg(QStringLiteral(FAKE_SERVER), clsid));
    }
    QString error;
    QVERIFY2(registry.save(&error), qPrintable(error));
}

void TestSockServer::cleanup() {
    if (m_dispatcher.state() != QProcess::NotRunning) {
        m_dispatcher.terminate();
        if (!m_dispatcher.waitForFinished(3000))
            m_dispatcher.kill();
        m_dispatcher.waitForFinished(3000);
    }
}

QProcessEnvironment TestSockServer::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_CLASS_REGISTRY"), m_dir->filePath(QStringLiteral("classes.json")));
    env.insert(QStringLiteral("KV_LOCAL_NAME_SUFFIX"),
               QStringLiteral("tst-sockserver-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_round));
    env.insert(QStringLiteral("FAKE_SERVER_LOG"), fakeLog());
    env.insert(QStringLiteral("KV_PORT"), QString::number(m_port));
    env.remove(QStringLiteral("KV_SOCKET_SECRET"));
    env.insert(QStringLiteral("FAKE_SERVER_DROP"), QString::number(m_drop));
    return env;
}

// Where the dispatcher looks for the stand-in's class object.
QString TestSockServer::classObjectPath() const {
    const QByteArray suffix = environment().value(QStringLiteral("KV_LOCAL_NAME_SUFFIX")).toUtf8();
    qputenv("KV_LOCAL_NAME_SUFFIX", suffix);
    const QString name = classObjectName(kSockClsid);
    qunsetenv("KV_LOCAL_NAME_SUFFIX");
    return QDir::temp().filePath(name);
}

QByteArray TestSockServer::logged(const QString& log) {
    QFile file(log);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestSockServer::fakeLog() const {
    return m_dir->filePath(QStringLiteral("fake.log"));
}

bool TestSockServer::startDispatcher(const QMap<QString, QVariant>& socketSettings,
                                     const QStringList& arguments) {
    m_port = TestSupport::listenPort();
    {
        QSettings ini(m_dir->filePath(QStringLiteral("Server.ini")), QSettings::IniFormat);
        for (auto it = socketSettings.begin(); it != socketSettings.end(); ++it)
            ini.setValue(QStringLiteral("socket/") + it.key(), it.value());
    }
    m_dispatcher.setWorkingDirectory(m_dir->path());
    m_dispatcher.setProcessEnvironment(environment());
    m_dispatcher.start(QStringLiteral(SOCKSERVER), arguments);
    // Some 20 ms on a quiet machine; seconds on one as busy as a shared build machine gets.
    constexpr int kStartMs = 30000;
    if (!m_dispatcher.waitForStarted(kStartMs))
        return false;
    // What it says goes to its log when it keeps one, else to its standard output.
    const qsizetype log = arguments.indexOf(QStringLiteral("--log"));
    const auto said = [&] {
        if (log < 0)
            return m_dispatcher.readAllStandardOutput();
        QFile file(arguments.value(log + 1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QElapsedTimer timer;
    timer.start();
    while (!said().contains("listening")) {
        if (timer.hasExpired(kStartMs) || !m_dispatcher.waitForReadyRead(200)) {
            if (m_dispatcher.state() == QProcess::NotRunning || timer.hasExpired(kStartMs))
                return false;
        }
    }
    return true;
}

void TestSockServer::answersHelloThenRelaysBothWays() {
    QVERIFY(startDispatcher());
    Client client;
    QVERIFY(client.connectTo(m_port));
    // A request sent right behind the hello waits for the activation and then reaches the server.
    const QByteArray pipelined = frame(QCborMap{{QStringLiteral("op"), QStringLiteral("begin")}});
    client.socket.write(helloFrame(kSockClsid) + pipelined);
    const auto answer = client.nextMessage();
    QVERIFY(answer);
    QVERIFY2(isOk(*answer), qPrintable(text(*answer, "error")));
    QCOMPARE(answer->value(QLatin1String("id")).toInteger(), 1);
    QCOMPARE(text(*answer, "server"), QStringLiteral("Fake.object"));
    // The version of the protocol is the server's, as it answered the dispatcher.
    QCOMPARE(text(*answer, "version"), QStringLiteral("9.4"));
    QCOMPARE(client.readBytes(pipelined.size()), pipelined);

    const QByteArray big(300000, 'x');
    client.socket.write(big);
    QCOMPARE(client.readBytes(big.size()), big);
}

void TestSockServer::refusesWithAClearMessage_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QString>("reason");
    QTest::newRow("class closed to sockets")
        << helloFrame(kSockClosedClsid) << QStringLiteral("不允许套接字");
    QTest::newRow("unregistered class")
        << helloFrame(QStringLiteral("{00000000-0000-0000-0000-00000000000F}")) << QStringLiteral("没有注册");
    QByteArray huge(4, '\0');
    huge[1] = 0x10; // a megabyte before any hello
    QTest::newRow("oversized hello") << huge << QStringLiteral("过长");
    QTest::newRow("not cbor") << QByteArray("\0\0\0\3abc", 7) << QStringLiteral("CBOR");
}

void TestSockServer::refusesWithAClearMessage() {
    QFETCH(QByteArray, first);
    QFETCH(QString, reason);
    QVERIFY(startDispatcher());
    Client client;
    QVERIFY(client.connectTo(m_port));
    client.socket.write(first);
    const auto answer = client.nextMessage();
    QVERIFY(answer);
    QVERIFY(!isOk(*answer));
    QVERIFY2(text(*answer, "error").contains(reason), qPrintable(text(*answer, "error")));
    QVERIFY(client.waitClosed());
    QVERIFY(!QFile::exists(fakeLog()));
}

bool TestSockServer::echoes(Client& client, const QByteArray& bytes) {
    client.socket.write(bytes);
    return client.readBytes(bytes.size()) == bytes;
}

// Connects and is welcomed by the stand-in's class; a refusal's words go to the test's output.
bool TestSockServer::admitted(Client& client) {
    if (!client.connectTo(m_port))
        return false;
    client.socket.write(helloFrame(kSockClsid));
    const auto answer = client.nextMessage();
    if (answer && !isOk(*answer))
        qWarning("refused: %s", qPrintable(text(*answer, "error")));
    return answer && isOk(*answer);
}

// A server that is ending closes the object it was asked for without a word: the client still gets its
// session, from an object asked for again.
void TestSockServer::anObjectClosingUnansweredIsAskedForAgain() {
    m_drop = 2;
    QVERIFY(startDispatcher());
    Client client;
    QVERIFY(admitted(client));
    QVERIFY(echoes(client, "first request"));
    QFile log(fakeLog());
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count("dropped"), 2);
}

// Frames that once ended the dispatcher, each a few times on a connection of its own, while two clients
// are relayed: only the sender's connection ends.
void TestSockServer::malformedFirstFramesEndOnlyTheirConnection() {
    QVERIFY(startDispatcher());
    Client first;
    Client second;
    for (Client* client : {&first, &second}) {
        QVERIFY(admitted(*client));
    }
    MalformedHellos::Cases cases = MalformedHellos::frameClasses(kSockClsid);
    const QByteArray whole = MalformedHellos::helloBody(kSockClsid);
    // The length of the whole announced, then the sender gives up.
    cases.append({"hello cut short under its whole length",
                  MalformedHellos::withPrefix(whole.left(whole.size() / 2), quint32(whole.size()))});
    for (int round = 0; round < 3; ++round) {
        for (const auto& [name, frame] : std::as_const(cases)) {
            Client hostile;
            QVERIFY(hostile.connectTo(m_port));
            hostile.socket.write(frame);
            const auto answer = hostile.nextMessage(500);
            QVERIFY2(!answer || !isOk(*answer), name.constData());
            hostile.socket.abort();
        }
        QVERIFY(echoes(first, "still here " + QByteArray::number(round)));
        QVERIFY(echoes(second, "and here " + QByteArray::number(round)));
    }
    QCOMPARE(m_dispatcher.state(), QProcess::Running);
}

void TestSockServer::clientClosingClosesTheServerObject() {
    QVERIFY(startDispatcher());
    Client client;
    QVERIFY(client.connectTo(m_port));
    client.socket.write(helloFrame(kSockClsid));
    QVERIFY(client.nextMessage());
    client.socket.disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            QFile log(fakeLog());
            return log.open(QIODevice::ReadOnly) && log.readAll().contains("closed");
        }(),
        5000);
}

void TestSockServer::serverClosingClosesTheClient() {
    QVERIFY(startDispatcher());
    Client client;
    QVERIFY(client.connectTo(m_port));
    client.socket.write(helloFrame(kSockClsid));
    QVERIFY(client.nextMessage());
    client.socket.write("hello");
    QCOMPARE(client.readBytes(5), QByteArray("hello"));
    client.socket.write("close");
    QVERIFY(client.waitClosed());
}

void TestSockServer::secretRequiredBeyondLoopback() {
    QVERIFY(startDispatcher({{QStringLiteral("address"), QStringLiteral("0.0.0.0")},
                             {QStringLiteral("secret"), QStringLiteral("geheim-42")}}));
    Client refused;
    QVERIFY(refused.connectTo(m_port));
    refused.socket.write(helloFrame(kSockClsid));
    const auto refusal = refused.nextMessage();
    QVERIFY(refusal);
    QVERIFY(text(*refusal, "error").contains(QStringLiteral("共享密钥")));
    QVERIFY(refused.waitClosed());

    Client admitted;
    QVERIFY(admitted.connectTo(m_port));
    admitted.socket.write(helloFrame(kSockClsid, QStringLiteral("geheim-42")));
    const auto answer = admitted.nextMessage();
    QVERIFY(answer);
    QVERIFY(isOk(*answer));
}

void TestSockServer::beyondLoopbackWithoutSecretDoesNotStart() {
    QVERIFY(!startDispatcher({{QStringLiteral("address"), QStringLiteral("0.0.0.0")}}));
    m_dispatcher.waitForFinished(3000);
    QCOMPARE(m_dispatcher.state(), QProcess::NotRunning);
    QVERIFY(m_dispatcher.exitCode() != 0);
    QVERIFY(QString::fromLocal8Bit(m_dispatcher.readAllStandardError()).contains(QStringLiteral("secret")));
}

// Started by the back office it ends with its last client; started on its own it runs on.
void TestSockServer::endsWithItsLastClientOnlyWhenStartedSo_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("ends");
    QTest::newRow("by the back office") << QStringList{QStringLiteral("--end-with-last-client")} << true;
    QTest::newRow("on its own") << QStringList() << false;
}

void TestSockServer::endsWithItsLastClientOnlyWhenStartedSo() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, ends);
    QVERIFY(startDispatcher({}, arguments));
    for (int round = 0; round < 2; ++round) { // a client that comes back within the grace keeps it
        Client client;
        QVERIFY(admitted(client));
        client.socket.disconnectFromHost();
        QTest::qWait(300);
        QCOMPARE(m_dispatcher.state(), QProcess::Running);
    }
    QCOMPARE(m_dispatcher.waitForFinished(ends ? 8000 : 4000), ends);
    if (ends)
        QCOMPARE(m_dispatcher.exitCode(), 0);
}

void TestSockServer::writesToItsOwnLogWhenAsked() {
    const QString log = m_dir->filePath(QStringLiteral("sockserver.log"));
    QVERIFY(startDispatcher({}, {QStringLiteral("--log"), log}));
    QVERIFY(m_dispatcher.readAllStandardOutput().isEmpty());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("sockserver listening on 127.0.0.1:" + QByteArray::number(m_port)));
}

void TestSockServer::busyPortEndsWithAPlainMessage() {
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
    m_port = occupant.serverPort();
    m_dispatcher.setWorkingDirectory(m_dir->path());
    m_dispatcher.setProcessEnvironment(environment());
    m_dispatcher.start(QStringLiteral(SOCKSERVER), {});
    QVERIFY(m_dispatcher.waitForFinished(5000));
    QCOMPARE(m_dispatcher.exitCode(), 1);
    QVERIFY(QString::fromLocal8Bit(m_dispatcher.readAllStandardError()).contains(QStringLiteral("已被占用")));
}

void TestSockServer::privilegedPortEndsWithAPlainMessage() {
    QFile unprivileged(QStringLiteral("/proc/sys/net/ipv4/ip_unprivileged_port_start"));
    if (unprivileged.open(QIODevice::ReadOnly) && unprivileged.readAll().trimmed().toInt() <= 211)
        QSKIP("this system lets everyone bind port 211");
    QProcessEnvironment env = environment();
    env.remove(QStringLiteral("KV_PORT"));
    m_dispatcher.setProcessEnvironment(env);
    QString program = QStringLiteral(SOCKSERVER);
    QStringList arguments;
    m_dispatcher.setWorkingDirectory(m_dir->path());
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, 211)) {
        // With the privilege to bind it, the dispatcher runs as an unprivileged user, from a folder it may
        // read.
        const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        if (runuser.isEmpty())
            QSKIP("this test runs with the privilege to bind port 211");
        probe.close();
        const QStringList asNobody{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
        if (QProcess::execute(
                runuser, asNobody + QStringList{QStringLiteral("test"), QStringLiteral("-x"), program}) != 0)
            QSKIP("the unprivileged user cannot run the dispatcher from this build folder");
        arguments = asNobody + QStringList{program};
        program = runuser;
        m_dispatcher.setWorkingDirectory(QStringLiteral("/"));
    }
    m_dispatcher.start(program, arguments);
    QVERIFY(m_dispatcher.waitForFinished(5000));
    QCOMPARE(m_dispatcher.exitCode(), 1);
    const QString message = QString::fromLocal8Bit(m_dispatcher.readAllStandardError());
    QVERIFY2(message.contains(QStringLiteral("1024")) && message.contains(QStringLiteral("211")),
             qPrintable(message));
}

// Another user's process listening where the dispatcher looks for the class object (as one could in the
// shared temporary folder) would read every request relayed to it and answer as it liked: the dispatcher
// refuses it, says so in its log, and the client is told.
void TestSockServer::aListenerOfAnotherUserIsNeverRelayedTo() {
    if (!TestSupport::ForeignListener::possible())
        QSKIP("a listener of another user needs root to be made");
    TestSupport::ForeignListener foreign;
    QString error;
    QVERIFY2(foreign.start(classObjectPath(), &error), qPrintable(error));
    const QString log = m_dir->filePath(QStringLiteral("sockserver.log"));
    QVERIFY(startDispatcher({{QStringLiteral("activation_timeout"), 3}}, {QStringLiteral("--log"), log}));
    Client client;
    QVERIFY(client.connectTo(m_port));
    client.socket.write(helloFrame(kSockClsid) + "a request for the data server");
    const auto answer = client.nextMessage();
    QCOMPARE(foreign.received(), QByteArray());
    QVERIFY(answer);
    QVERIFY(!isOk(*answer));
    QVERIFY2(text(*answer, "error").contains(QStringLiteral("不属于本用户")),
             qPrintable(text(*answer, "error")));
    QVERIFY(client.waitClosed());
    QVERIFY2(logged(log).contains(QStringLiteral("(uid %1) 不属于本用户").arg(foreign.user()).toUtf8()),
             logged(log).constData());
    QVERIFY(!QFile::exists(fakeLog())); // nor was the data server started beside it
}

// A choice of the socket folder that may hold another user's sockets (one of another user, or a link in
// its place) is passed over: the dispatcher says why once, and its clients are served through the next
// choice, which the server it starts takes too; where no choice is left, they are relayed.
void TestSockServer::aTakenSocketFolderIsSaidOnceAndClientsAreServed_data() {
    QTest::addColumn<int>("taken"); // TestSupport::Taken
    QTest::addColumn<bool>("everyChoice");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the session folder a link") << int(Taken::ByALink) << false << QStringLiteral("链接");
    QTest::newRow("the session folder another user's")
        << int(Taken::ByAnotherUser) << false << QStringLiteral("其他用户");
    QTest::newRow("every choice a link") << int(Taken::ByALink) << true << QStringLiteral("链接");
    QTest::newRow("every choice another user's")
        << int(Taken::ByAnotherUser) << true << QStringLiteral("其他用户");
}

void TestSockServer::aTakenSocketFolderIsSaidOnceAndClientsAreServed() {
    QFETCH(int, taken);
    QFETCH(bool, everyChoice);
    QFETCH(QString, reason);
    if (Taken(taken) == Taken::ByAnotherUser && !TestSupport::canMakeAnotherUsersFolder())
        QSKIP("a folder of another user needs root to be made");
    TestSupport::SocketFolders folders;
    QVERIFY(folders.isValid());
    QVERIFY(::rmdir(QFile::encodeName(folders.run()).constData()) == 0);
    QVERIFY(TestSupport::takeFolder(folders.run(), Taken(taken)));
    if (everyChoice) {
        QVERIFY(TestSupport::takeFolder(folders.inHome(), Taken(taken)));
        QVERIFY(TestSupport::takeFolder(folders.inTemp(), Taken(taken)));
    }
    const QString log = m_dir->filePath(QStringLiteral("sockserver.log"));
    QVERIFY(startDispatcher({}, {QStringLiteral("--log"), log}));
    for (int round = 0; round < 2; ++round) {
        Client client;
        QVERIFY(admitted(client));
        QVERIFY(echoes(client, "served " + QByteArray::number(round)));
        QCOMPARE(QFileInfo(classObjectPath()).path(), everyChoice ? QDir::tempPath() : folders.inHome());
    }
    const QString said = QString::fromUtf8(logged(log));
    QCOMPARE(said.count(folders.inSession()), 1);
    QVERIFY2(said.contains(reason), qPrintable(said));
    const QString then =
        everyChoice ? QStringLiteral("经由套接字服务器转发") : QStringLiteral("改用 ") + folders.inHome();
    QVERIFY2(said.contains(then), qPrintable(said));
}

KV_TEST_CORE(TestSockServer)
#include "tst_sockserver.moc"
