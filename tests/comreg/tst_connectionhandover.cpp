// The pieces of a connection's handover: a TCP connection's descriptor passed over a local socket with
// bytes, after which the receiver's copy talks to the client.

#include "platform/comreg/connectionhandover.h"
#include "platform/comreg/localowner.h"
#include "tests/runner/testentry.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <sys/socket.h>
#include <unistd.h>

using namespace Platform;

// Each case works on a connected AF_UNIX socket pair and closes both ends itself at the end,
// because no Qt object owns them.
class TestConnectionHandover : public QObject {
    Q_OBJECT
private slots:
    // A real TCP connection on loopback. accepted is the server end whose descriptor is sent, and
    // client is the far end, which must keep talking to the receiver's copy.
    void aConnectionTravelsWithItsBytes() {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, listener.serverPort());
        QVERIFY(listener.waitForNewConnection(10000));
        std::unique_ptr<QTcpSocket> accepted(listener.nextPendingConnection());
        QVERIFY(client.waitForConnected(10000));

        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        // Both ends of the pair belong to this process, so the peer is the same user.
        QVERIFY(peerIsSameUser(pair[0]));
        // The return value is the number of bytes sent: 11 for "read before". The descriptor
        // travels together with those bytes.
        QCOMPARE(sendWithDescriptor(pair[0], accepted->socketDescriptor(), "read before"), qint64(11));
        accepted->abort(); // the sender's copy goes; the connection stays with the receiver

        QByteArray bytes;
        qintptr received = -1;
        bool wouldBlock = true;
        // The first read brings the 11 bytes and a descriptor number that is valid in this
        // process, with wouldBlock false. A second read on the empty but open pair returns 0 with
        // wouldBlock true, which tells no data yet apart from the end of the stream.
        QCOMPARE(receiveWithDescriptor(pair[1], bytes, 64, &received, &wouldBlock), qint64(11));
        QVERIFY(!wouldBlock);
        QCOMPARE(bytes, QByteArray("read before"));
        QVERIFY(received >= 0);
        QCOMPARE(receiveWithDescriptor(pair[1], bytes, 64, &received, &wouldBlock), qint64(0));
        QVERIFY(wouldBlock);

        QTcpSocket handed;
        // The received descriptor is a working socket: bytes pass both ways with the client even
        // though the sender's copy was aborted.
        QVERIFY(handed.setSocketDescriptor(received));
        handed.write("answer");
        QVERIFY(handed.waitForBytesWritten(10000));
        QByteArray atClient;
        QTRY_VERIFY((atClient += client.readAll()) == "answer");
        client.write("request");
        QVERIFY(client.waitForBytesWritten(10000));
        QByteArray atServer;
        QTRY_VERIFY((atServer += handed.readAll()) == "request");
        ::close(pair[0]);
        ::close(pair[1]);
    }

    // Bytes written with plain write() arrive with received left at -1. After pair[0] closes, 0
    // with wouldBlock false marks the end of the stream.
    void bytesWithoutADescriptorBringNone() {
        int pair[2];
        QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        QCOMPARE(::write(pair[0], "abc", 3), ssize_t(3));
        QByteArray bytes;
        qintptr received = -1;
        bool wouldBlock = false;
        QCOMPARE(receiveWithDescriptor(pair[1], bytes, 64, &received, &wouldBlock), qint64(3));
        QCOMPARE(received, qintptr(-1));
        ::close(pair[0]);
        QCOMPARE(receiveWithDescriptor(pair[1], bytes, 64, &received, &wouldBlock), qint64(0));
        QVERIFY(!wouldBlock); // the end of the stream
        ::close(pair[1]);
    }
};

KV_TEST_CORE(TestConnectionHandover)
#include "tst_connectionhandover.moc"
