// TCP keep-alive on the dispatcher's end of a client's connection, read back from the socket: the same
// probes as on a connection the data server serves itself, so that a client whose PC vanished while it was
// relayed (or before its connection was handed over) is noticed by the dispatcher too.

#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "platform/dispatcher/socketdispatcher.h"
#include "platform/remote/keepalive.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "tests/runner/testentry.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace Platform;

namespace {

const QString kKeptClsid = QStringLiteral("{7E57C1A5-0000-4000-8000-0000000000A1}");

// SO_KEEPALIVE, then the idle time, the interval and the count of the probes.
QList<int> keepAliveOptions(qintptr descriptor) {
    QList<int> options;
    for (const auto& [level, name] : {std::pair{SOL_SOCKET, SO_KEEPALIVE},
                                      {IPPROTO_TCP, TCP_KEEPIDLE},
                                      {IPPROTO_TCP, TCP_KEEPINTVL},
                                      {IPPROTO_TCP, TCP_KEEPCNT}}) {
        int value = -1;
        socklen_t size = sizeof value;
        ::getsockopt(int(descriptor), level, name, &value, &size);
        options.append(value);
    }
    return options;
}

} // namespace

class TestRelayKeepAlive : public QObject {
    Q_OBJECT
private slots:
    void theDispatchersEndIsProbedAsADirectConnection() {
        // What a connection gets that the data server serves itself.
        QTcpServer direct;
        QVERIFY(direct.listen(QHostAddress::LocalHost));
        QTcpSocket directClient;
        directClient.connectToHost(QHostAddress::LocalHost, direct.serverPort());
        QVERIFY(directClient.waitForConnected(10000));
        keepAlive(directClient);
        const QList<int> probed = keepAliveOptions(directClient.socketDescriptor());
        QCOMPARE(probed.first(), 1);

        // The stand-in server relays: it offers no handover socket.
        QTemporaryDir dir;
        ClassRegistry registry(dir.filePath(QStringLiteral("classes.json")));
        ServerClass cls;
        cls.clsid = kKeptClsid;
        cls.progId = QStringLiteral("Kept.object");
        cls.sockets = true;
        writeClass(registry, cls, QStringLiteral(FAKE_SERVER));
        registry.setValue(QStringLiteral("CLSID\\%1\\LocalServer32").arg(kKeptClsid), QString(),
                          QStringLiteral("\"%1\" %2").arg(QStringLiteral(FAKE_SERVER), kKeptClsid));
        QString error;
        QVERIFY2(registry.save(&error), qPrintable(error));
        qputenv("KV_CLASS_REGISTRY", QFile::encodeName(registry.filePath()));
        qputenv("KV_LOCAL_NAME_SUFFIX",
                QStringLiteral("tst-keepalive-%1").arg(QCoreApplication::applicationPid()).toUtf8());
        qputenv("FAKE_SERVER_LOG", QFile::encodeName(dir.filePath(QStringLiteral("fake.log"))));
        const auto restore = qScopeGuard([] {
            qunsetenv("KV_CLASS_REGISTRY");
            qunsetenv("KV_LOCAL_NAME_SUFFIX");
            qunsetenv("FAKE_SERVER_LOG");
        });

        DispatcherSettings settings;
        settings.port = 0;
        SocketDispatcher dispatcher(settings);
        QVERIFY2(dispatcher.start(&error), qPrintable(error));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, dispatcher.port());
        QVERIFY(client.waitForConnected(10000));
        Wire::Request hello;
        hello.id = 1;
        hello.op = Wire::Op::Hello;
        hello.server = cls.progId;
        hello.guid = kKeptClsid;
        client.write(Wire::encodeFrame(Wire::encodeRequest(hello)));
        Wire::FrameReader reader;
        std::optional<QByteArray> answer;
        // The expression is looked at once more after it held: the answer taken is kept.
        QTRY_VERIFY_WITH_TIMEOUT(
            (reader.append(client.readAll()), answer.has_value() || (answer = reader.next()).has_value()),
            30000);
        const Wire::Response welcome = Wire::decodeResponse(*answer);
        QVERIFY2(welcome.ok, qPrintable(welcome.error));
        client.write("relayed");
        QTRY_COMPARE_WITH_TIMEOUT(client.bytesAvailable(), qint64(7), 10000);
        QCOMPARE(client.readAll(), QByteArray("relayed"));

        // The dispatcher's end of this client's connection.
        const QList<QTcpSocket*> ends = dispatcher.findChildren<QTcpSocket*>();
        const auto end = std::find_if(ends.begin(), ends.end(), [&](QTcpSocket* socket) {
            return socket->peerPort() == client.localPort();
        });
        QVERIFY(end != ends.end());
        QCOMPARE(keepAliveOptions((*end)->socketDescriptor()), probed);
        client.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(dispatcher.clientCount(), 0, 30000);
    }
};

KV_TEST_CORE(TestRelayKeepAlive)
#include "tst_relaykeepalive.moc"
