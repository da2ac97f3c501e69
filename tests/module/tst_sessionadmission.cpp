// A session the host cannot start for want of descriptors, on each way a connection comes (local, TCP, handed
// over by the dispatcher with its first request already read): refused under the request's id saying why,
// a handed-over one's lifeline closed, and no thread started (its event loop would have ended the process);
// once descriptors are free again, the next connection is served.

#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "svr/module/sessionhost.h"
#include "tests/runner/testentry.h"
#include "tests/support/descriptorsusedup.h"
#include "tests/support/tempdatabase.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Platform;

namespace {

enum class Way { Local, Tcp, Handed };

// Two connected ends, closed with the object: the host's end once the host has taken it over is left to it.
struct Ends {
    int host = -1;
    int client = -1;
    Ends() = default;
    Ends(const Ends&) = delete;
    Ends& operator=(const Ends&) = delete;
    ~Ends() {
        for (const int fd : {host, client})
            if (fd >= 0)
                ::close(fd);
    }
    int takeHost() { return std::exchange(host, -1); }
};

void localEnds(Ends& ends) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) == 0) {
        ends.host = fds[0];
        ends.client = fds[1];
    }
}

// A TCP connection on loopback, accepted.
void tcpEnds(Ends& ends) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        ends.client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(ends.client, reinterpret_cast<sockaddr*>(&address), length) == 0)
            ends.host = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    ::close(listener);
}

QByteArray helloFrame(qint64 id) {
    Wire::Request hello;
    hello.id = id;
    hello.op = Wire::Op::Hello;
    return Wire::encodeFrame(Wire::encodeRequestBody(hello));
}

// The first answer on the client's end, the host's events served meanwhile.
std::optional<Wire::Response> answerOn(int client) {
    Wire::FrameReader reader;
    std::optional<QByteArray> body;
    const bool came = QTest::qWaitFor(
        [&] {
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0)
                reader.append(QByteArray(buffer, qsizetype(n)));
            body = reader.next();
            return body.has_value();
        },
        10000);
    return came ? std::optional(Wire::decodeResponse(*body)) : std::nullopt;
}

// Whether the peer of this end closed it.
bool closedByPeer(int end) {
    return QTest::qWaitFor(
        [&] {
            char byte;
            return ::recv(end, &byte, 1, MSG_DONTWAIT) == 0;
        },
        10000);
}

} // namespace

Q_DECLARE_METATYPE(Way)

class TestSessionAdmission : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_db = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite); }
    void aSessionWithoutItsDescriptorsIsRefused_data();
    void aSessionWithoutItsDescriptorsIsRefused();

private:
    // A connection (and a lifeline) of the way's kind.
    static bool makeConnection(Way way, Ends& connection, Ends& lifeline);
    // Hands the host's end of the connection (the hello written on it, or for a handed-over one read before)
    // to the host as the way says.
    static bool start(Sedran::SessionHost& host, Way way, Ends& connection, Ends& lifeline, qint64 helloId);

    std::unique_ptr<TestSupport::TempDatabase> m_db;
};

// None free: a thread's event loop could not even have its wake-up. A few: it could, its session not.
void TestSessionAdmission::aSessionWithoutItsDescriptorsIsRefused_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("free");
    QTest::newRow("local, none free") << Way::Local << 0;
    QTest::newRow("local, a few free") << Way::Local << 2;
    QTest::newRow("tcp, none free") << Way::Tcp << 0;
    QTest::newRow("handed over, none free") << Way::Handed << 0;
}

bool TestSessionAdmission::makeConnection(Way way, Ends& connection, Ends& lifeline) {
    (way == Way::Local ? localEnds : tcpEnds)(connection);
    localEnds(lifeline);
    return connection.host >= 0 && connection.client >= 0 && lifeline.host >= 0;
}

bool TestSessionAdmission::start(Sedran::SessionHost& host, Way way, Ends& connection, Ends& lifeline,
                                 qint64 helloId) {
    const QByteArray hello = helloFrame(helloId);
    if (way == Way::Handed) {
        host.startHandedSession(connection.takeHost(), hello, lifeline.takeHost());
        return true;
    }
    if (::write(connection.client, hello.constData(), size_t(hello.size())) != ssize_t(hello.size()))
        return false;
    if (way == Way::Local)
        host.startLocalSession(quintptr(connection.takeHost()));
    else
        host.startTcpSession(connection.takeHost());
    return true;
}

void TestSessionAdmission::aSessionWithoutItsDescriptorsIsRefused() {
    QFETCH(Way, way);
    QFETCH(int, free);
    Sedran::SessionHost host(m_db->settings());
    Ends connection;
    Ends lifeline;
    QVERIFY(makeConnection(way, connection, lifeline));
    {
        DescriptorsUsedUp descriptors;
        QVERIFY(descriptors.usedUp());
        descriptors.give(free);
        QVERIFY(start(host, way, connection, lifeline, 41));
        const auto refused = answerOn(connection.client);
        QVERIFY(refused);
        QVERIFY(!refused->ok);
        QCOMPARE(refused->id, 41);
        QVERIFY2(refused->error.contains(QStringLiteral("文件数已用尽")) &&
                     refused->error.contains(QStringLiteral("不能再接受新的连接")),
                 qPrintable(refused->error));
        QCOMPARE(host.sessionCount(), 0);
        QVERIFY(closedByPeer(connection.client));
        if (way == Way::Handed)
            QVERIFY(closedByPeer(lifeline.client));
    }
    Ends next;
    Ends nextLifeline;
    QVERIFY(makeConnection(way, next, nextLifeline));
    QVERIFY(start(host, way, next, nextLifeline, 42));
    QCOMPARE(host.sessionCount(), 1);
    const auto served = answerOn(next.client);
    QVERIFY(served);
    QVERIFY2(served->ok, qPrintable(served->error));
    QCOMPARE(served->id, 42);
}

KV_TEST_CORE(TestSessionAdmission)
#include "tst_sessionadmission.moc"
