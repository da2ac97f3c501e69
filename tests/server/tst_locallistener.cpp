// The data server's listening local sockets under a limit of open files: a connection that cannot be
// accepted for want of descriptors waits, the socket keeps listening, and the connection is taken once
// descriptors are free again (QLocalServer closed its socket for good, and every later client was refused).

#include "svr/locallistener.h"
#include "tests/runner/testentry.h"
#include "tests/support/descriptorsusedup.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Outside the anonymous namespace: the tests' lambdas capture it.
class Listener : public Sedran::LocalListener {
public:
    QList<int> accepted;
    ~Listener() override {
        for (int fd : std::as_const(accepted))
            ::close(fd);
    }

protected:
    void incomingConnection(quintptr descriptor) override { accepted.append(int(descriptor)); }
};

namespace {

// Connects a socket made beforehand (no descriptor needed now) to the path.
bool connectTo(int fd, const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

class TestLocalListener : public QObject {
    Q_OBJECT
private slots:
    void listeningSurvivesRunningOutOfDescriptors() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("object"));
        Listener listener;
        QVERIFY2(listener.listen(path), qPrintable(listener.errorString()));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(client >= 0);

        const auto closeClient = qScopeGuard([client] { ::close(client); });
        DescriptorsUsedUp descriptors;
        QVERIFY(descriptors.usedUp());

        QVERIFY(connectTo(client, path));
        QTest::qWait(300); // the listener tries, fails and tries again meanwhile
        QVERIFY(listener.accepted.isEmpty());
        QVERIFY(listener.isListening());

        descriptors.give(4);
        QVERIFY(QTest::qWaitFor([&] { return listener.accepted.size() == 1; }, 5000));
        // And it goes on accepting.
        descriptors.giveAll();
        QLocalSocket next;
        next.connectToServer(path);
        QVERIFY(next.waitForConnected(5000));
        QVERIFY(QTest::qWaitFor([&] { return listener.accepted.size() == 2; }, 5000));
    }

    void aDeadServersSocketIsReplaced() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("object"));
        {
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        Listener listener;
        QVERIFY2(listener.listen(path), qPrintable(listener.errorString()));
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(5000));
        QVERIFY(QTest::qWaitFor([&] { return listener.accepted.size() == 1; }, 5000));
        listener.close();
        QVERIFY(!QFile::exists(path));
    }
};

KV_TEST_CORE(TestLocalListener)
#include "tst_locallistener.moc"
