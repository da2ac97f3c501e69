// A client's connection handed by the dispatcher to the data server: the client's requests, also those sent
// before the hello was answered, are served with the dispatcher stopped, and the lifetime rules hold as they
// did with the relay: a client leaving ends the data server and the dispatcher started to end with it; the
// dispatcher ending ends the client's session; the data server ending ends the client's link.

#include "platform/remote/socketconnection.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "rules/providers/catalogue.h"
#include "svr/comtestclass.h"
#include "tests/e2e/installation.h"
#include "tests/runner/testentry.h"
#include "tests/support/tempdatabase.h"

#include <QTcpSocket>
#include <QtTest>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

constexpr int kWaitMs = 30000;

Wire::Request fetchRequest(qint64 id) {
    Wire::Request r;
    r.id = id;
    r.op = Wire::Op::Fetch;
    r.provider = Rules::Providers::kCounters;
    r.sql = u"select i1 from baobiao"_s;
    return r;
}

QByteArray frameOf(const Wire::Request& request) {
    return Wire::encodeFrame(Wire::encodeRequest(request));
}

// The next answer on the socket, or an answer failing with why none came.
Wire::Response nextAnswer(QTcpSocket& socket, Wire::FrameReader& reader) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (const auto body = reader.next())
            return Wire::decodeResponse(*body);
        if (timer.hasExpired(kWaitMs) || socket.state() != QAbstractSocket::ConnectedState)
            return Wire::Response::failure(0, u"no answer"_s);
        if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(200))
            reader.append(socket.readAll());
    }
}

bool closesWithin(QTcpSocket& socket, int ms) {
    return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(ms);
}

} // namespace

class TestHandedConnection : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_database;
    std::unique_ptr<E2e::Installation> m_installation;

    bool install(const QStringList& dispatcherArguments) {
        m_installation = std::make_unique<E2e::Installation>();
        m_installation->useDatabase(m_database->settings());
        return m_installation->registerServer() && m_installation->startDispatcher(dispatcherArguments);
    }

    // A client past its hello, with one fetch answered.
    bool connectClient(QTcpSocket& socket, Wire::FrameReader& reader) {
        socket.connectToHost(QHostAddress::LocalHost, m_installation->port());
        if (!socket.waitForConnected(kWaitMs))
            return false;
        Wire::Request hello;
        hello.id = 1;
        hello.op = Wire::Op::Hello;
        hello.server = Sedran::kComtestProgId;
        hello.guid = Sedran::kComtestClsid;
        socket.write(frameOf(hello));
        socket.write(frameOf(fetchRequest(2)));
        return nextAnswer(socket, reader).ok && nextAnswer(socket, reader).packet.rows.size() == 1;
    }

private slots:
    void initTestCase() { m_database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite); }
    void cleanup() {
        if (m_installation)
            ::kill(pid_t(m_installation->dispatcherPid()), SIGCONT);
        m_installation.reset();
    }

    void requestsAreServedWithTheDispatcherStopped() {
        QVERIFY(install({}));
        QTcpSocket socket;
        Wire::FrameReader reader;
        // The fetch goes out before the hello's answer came: the dispatcher has read it and passes it on.
        QVERIFY(connectClient(socket, reader));
        QCOMPARE(::kill(pid_t(m_installation->dispatcherPid()), SIGSTOP), 0);
        for (qint64 id = 3; id < 6; ++id) {
            socket.write(frameOf(fetchRequest(id)));
            const Wire::Response answer = nextAnswer(socket, reader);
            QVERIFY2(answer.ok, qPrintable(answer.error));
            QCOMPARE(answer.id, id);
            QCOMPARE(answer.packet.rows.size(), 1);
        }
    }

    void clientLeavingEndsServerAndDispatcher() {
        QVERIFY(install({u"--end-with-last-client"_s}));
        qint64 server = 0;
        {
            TSocketConnection client;
            client.Port = m_installation->port();
            client.Open();
            // The dispatcher answers the hello with the data server's version: the protocol it reads.
            QCOMPARE(client.ServerVersion(), u"1.1"_s);
            QVERIFY(client.writersTakeTurns()); // and that its SQLite database lets one writer at a time
            QCOMPARE(client.fetch(Rules::Providers::kCounters, u"select i1 from baobiao"_s, {}).rows.size(),
                     1);
            server = m_installation->runningServer();
            QVERIFY(server != 0);
            QTest::qWait(500); // the dispatcher has let its own server object go by now
            QVERIFY(E2e::processRuns(server));
        }
        QVERIFY(E2e::processEnds(server, kWaitMs));
        QVERIFY(m_installation->dispatcherEnds(kWaitMs));
    }

    void dispatcherEndingEndsTheSession() {
        QVERIFY(install({}));
        QTcpSocket socket;
        Wire::FrameReader reader;
        QVERIFY(connectClient(socket, reader));
        const qint64 server = m_installation->runningServer();
        m_installation->stopDispatcher();
        QVERIFY(closesWithin(socket, kWaitMs));
        QVERIFY(E2e::processEnds(server, kWaitMs));
    }

    void serverEndingEndsTheLink() {
        QVERIFY(install({u"--end-with-last-client"_s}));
        QTcpSocket socket;
        Wire::FrameReader reader;
        QVERIFY(connectClient(socket, reader));
        const qint64 server = m_installation->runningServer();
        QCOMPARE(::kill(pid_t(server), SIGKILL), 0);
        QVERIFY(closesWithin(socket, kWaitMs));
        QVERIFY(m_installation->dispatcherEnds(kWaitMs));
    }
};

KV_TEST_CORE(TestHandedConnection)
#include "tst_handedconnection.moc"
