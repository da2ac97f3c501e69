// Where the local sockets lie and the pieces of a connection's handover: the folder that only this user may
// enter holds the class object and the handover socket (a folder another user made or opened, or a link in
// its place, is not used: the class object goes to the temporary folder, there is no handover socket, and
// why is said), and a TCP connection's descriptor passed over a local socket with bytes, after which the
// receiver's copy talks to the client.

#include "platform/comreg/classobject.h"
#include "platform/comreg/connectionhandover.h"
#include "platform/comreg/localowner.h"
#include "tests/runner/testentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;

namespace {
const QString kClsid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
} // namespace

class TestConnectionHandover : public QObject {
    Q_OBJECT
    // A short path: the sockets' paths must fit a local socket's address.
    QTemporaryDir m_temp{QDir::tempPath() + QStringLiteral("/kvXXXXXX")};
    QByteArray m_oldTemp;

    QString folderPath() const { return m_temp.filePath(QStringLiteral("kv-%1").arg(::getuid())); }

private slots:
    void init() {
        m_oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        qputenv("KV_LOCAL_NAME_SUFFIX", "tst-handover");
    }
    void cleanup() {
        qputenv("TMPDIR", m_oldTemp);
        qunsetenv("KV_LOCAL_NAME_SUFFIX");
        QFile::remove(folderPath());
        QDir(folderPath()).removeRecursively();
    }

    void theSocketsLieInAFolderForThisUserAlone() {
        QCOMPARE(privateSocketFolder(), folderPath());
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(folderPath()).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0700);
        const LocalSockets sockets = localSockets(kClsid);
        QCOMPARE(QFileInfo(sockets.classObject).path(), folderPath());
        QCOMPARE(classObjectName(kClsid), sockets.classObject);
        QCOMPARE(sockets.handover, sockets.classObject + QStringLiteral(".handover"));
        QCOMPARE(sockets.problem, QString());
    }

    void anUnusableFolderLeavesTheTemporaryFolderAndSaysWhy_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("reason");
        QTest::newRow("readable by the group") << QStringLiteral("0750") << QStringLiteral("权限 750");
        QTest::newRow("open to all") << QStringLiteral("0777") << QStringLiteral("权限 777");
        QTest::newRow("a link") << QStringLiteral("link") << QStringLiteral("链接");
        QTest::newRow("a file") << QStringLiteral("file") << QStringLiteral("不是文件夹");
        QTest::newRow("another user's")
            << QStringLiteral("foreign") << QStringLiteral("其他用户 (uid 65534)");
    }
    void anUnusableFolderLeavesTheTemporaryFolderAndSaysWhy() {
        QFETCH(QString, made);
        QFETCH(QString, reason);
        const QByteArray folder = QFile::encodeName(folderPath());
        QTemporaryDir elsewhere;
        if (made == u"link") {
            QVERIFY(QFile::link(elsewhere.path(), folderPath()));
        } else if (made == u"file") {
            QFile file(folderPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (made == u"foreign") {
            if (::geteuid() != 0)
                QSKIP("a folder of another user needs root to be made");
            QVERIFY(QDir().mkpath(folderPath()));
            QCOMPARE(::chown(folder.constData(), 65534, 65534), 0);
        } else {
            QVERIFY(QDir().mkpath(folderPath()));
            QCOMPARE(::chmod(folder.constData(), mode_t(made.toInt(nullptr, 8))), 0);
        }
        QString problem;
        QCOMPARE(privateSocketFolder(&problem), QString());
        QVERIFY2(problem.contains(folderPath()) && problem.contains(reason), qPrintable(problem));
        const LocalSockets sockets = localSockets(kClsid);
        QVERIFY(
            !sockets.classObject.contains(QLatin1Char('/'))); // QLocalServer puts it in the temporary folder
        QCOMPARE(sockets.handover, QString());
        QCOMPARE(sockets.problem, problem);
    }

    void pathsTooLongForASocketAreNotUsed() {
        qputenv("KV_LOCAL_NAME_SUFFIX", QByteArray(100, 'x'));
        const LocalSockets sockets = localSockets(kClsid);
        QVERIFY(!sockets.classObject.contains(QLatin1Char('/')));
        QCOMPARE(sockets.handover, QString());
        QVERIFY2(sockets.problem.contains(QStringLiteral("过长")), qPrintable(sockets.problem));
    }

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
        QVERIFY(peerIsSameUser(pair[0]));
        QCOMPARE(sendWithDescriptor(pair[0], accepted->socketDescriptor(), "read before"), qint64(11));
        accepted->abort(); // the sender's copy goes; the connection stays with the receiver

        QByteArray bytes;
        qintptr received = -1;
        bool wouldBlock = true;
        QCOMPARE(receiveWithDescriptor(pair[1], bytes, 64, &received, &wouldBlock), qint64(11));
        QVERIFY(!wouldBlock);
        QCOMPARE(bytes, QByteArray("read before"));
        QVERIFY(received >= 0);
        QCOMPARE(receiveWithDescriptor(pair[1], bytes, 64, &received, &wouldBlock), qint64(0));
        QVERIFY(wouldBlock);

        QTcpSocket handed;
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
