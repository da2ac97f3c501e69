// What the dispatcher adds to a request: round trips and throughput of bytes relayed to an echoing server.

#include "platform/comreg/classregistry.h"
#include "platform/comreg/serverclass.h"
#include "platform/remote/wiremessage.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace Platform;

namespace {
// The class id under which the fake server is registered and which the hello names.
const QString kClsid = QStringLiteral("{7E57C1A5-0000-4000-8000-0000000000BE}");
}

// Benchmark of raw bytes sent through a dispatcher process to an echoing server. initTestCase must
// finish the hello before either benchmark writes bytes.
class BenchRelay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip1KiB();
    void throughput4MiB();

private:
    QByteArray echo(const QByteArray& bytes);

    QTemporaryDir m_dir;
    QProcess m_dispatcher;
    QTcpSocket m_client;
};

void BenchRelay::initTestCase() {
    // The registry file lives in the temporary directory, which is also the dispatcher's working
    // directory, and reaches the dispatcher through KV_CLASS_REGISTRY.
    ClassRegistry registry(m_dir.filePath(QStringLiteral("classes.json")));
    ServerClass cls;
    cls.clsid = kClsid;
    cls.progId = QStringLiteral("Fake.object");
    writeClass(registry, cls, QStringLiteral(FAKE_SERVER));
    registry.setValue(QStringLiteral("CLSID\\%1\\LocalServer32").arg(kClsid), QString(),
                      QStringLiteral("\"%1\" %2").arg(QStringLiteral(FAKE_SERVER), kClsid));
    QString error;
    QVERIFY(registry.save(&error));

    // Listening on port 0 lets the system pick a free port. It is closed at once so that the
    // dispatcher can take it through KV_PORT.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_CLASS_REGISTRY"), registry.filePath());
    // The suffix carries this process's id, so that local names from concurrent runs differ.
    env.insert(QStringLiteral("KV_LOCAL_NAME_SUFFIX"),
               QStringLiteral("bench-relay-%1").arg(QCoreApplication::applicationPid()));
    env.insert(QStringLiteral("KV_PORT"), QString::number(port));
    m_dispatcher.setProcessEnvironment(env);
    m_dispatcher.setWorkingDirectory(m_dir.path());
    m_dispatcher.start(QStringLiteral(SOCKSERVER), {});
    // Waits for the dispatcher to print something before connecting, so the connection is not
    // attempted before it listens.
    QVERIFY(m_dispatcher.waitForReadyRead(5000));

    m_client.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(m_client.waitForConnected(3000));
    Wire::Request hello;
    hello.op = Wire::Op::Hello;
    hello.guid = kClsid;
    const QByteArray body = QCborValue(Wire::encodeRequest(hello)).toCbor();
    // Frames the hello as a 4-byte big-endian body length followed by the CBOR body. The reply is
    // read and discarded.
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    m_client.write(frame + body);
    QVERIFY(m_client.waitForReadyRead(10000));
    m_client.readAll();
}

void BenchRelay::cleanupTestCase() {
    // Disconnects the client, then terminates the dispatcher, waiting up to 3 s for it to finish.
    m_client.disconnectFromHost();
    m_dispatcher.terminate();
    m_dispatcher.waitForFinished(3000);
}

// Reads until at least as many bytes came back as were sent, or until a 5 s wait ends without
// data. A shorter result on timeout fails the callers' size comparison.
QByteArray BenchRelay::echo(const QByteArray& bytes) {
    m_client.write(bytes);
    QByteArray back;
    while (back.size() < bytes.size() && m_client.waitForReadyRead(5000))
        back += m_client.readAll();
    return back;
}

void BenchRelay::roundTrip1KiB() {
    const QByteArray request(1024, 'r');
    QBENCHMARK {
        QCOMPARE(echo(request).size(), request.size());
    }
}

void BenchRelay::throughput4MiB() {
    // A single 4 MiB write, so echo needs many reads to collect the whole reply.
    const QByteArray picture(4 * 1024 * 1024, 'p');
    QBENCHMARK {
        QCOMPARE(echo(picture).size(), picture.size());
    }
}

QTEST_GUILESS_MAIN(BenchRelay)
#include "bench_relay.moc"
