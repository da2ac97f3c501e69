// The dispatcher's listening port under a limit of open files: a client that cannot be accepted for want
// of descriptors waits, and is taken once descriptors are free again (QTcpServer stopped accepting for
// good, and every later client was refused).

#include "platform/dispatcher/socketdispatcher.h"
#include "tests/runner/testentry.h"

#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Platform;

class TestDispatcherAccept : public QObject {
    Q_OBJECT
private slots:
    void acceptingSurvivesRunningOutOfDescriptors() {
        DispatcherSettings settings;
        settings.port = 0;
        SocketDispatcher dispatcher(settings);
        QString error;
        QVERIFY2(dispatcher.start(&error), qPrintable(error));
        int arrived = 0;
        connect(&dispatcher, &SocketDispatcher::clientArrived, this, [&] { ++arrived; });
        const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(client >= 0);

        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &before) == 0);
        rlimit lowered = before;
        lowered.rlim_cur = std::min<rlim_t>(before.rlim_cur, 1024);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
        QList<int> fillers;
        const auto restore = qScopeGuard([&] {
            for (int fd : std::as_const(fillers))
                ::close(fd);
            ::close(client);
            ::setrlimit(RLIMIT_NOFILE, &before);
        });
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            fillers.append(fd);
        QCOMPARE(errno, EMFILE);

        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(dispatcher.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QTest::qWait(300); // the dispatcher tries, fails and tries again meanwhile
        QCOMPARE(arrived, 0);

        // A client link needs a few descriptors of its own (its timer's, the registry's file).
        for (int fd : std::as_const(fillers))
            ::close(fd);
        fillers.clear();
        QVERIFY(QTest::qWaitFor([&] { return arrived == 1; }, 5000));
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, dispatcher.port());
        QVERIFY(next.waitForConnected(5000));
        QVERIFY(QTest::qWaitFor([&] { return arrived == 2; }, 5000));
    }
};

KV_TEST_CORE(TestDispatcherAccept)
#include "tst_dispatcheraccept.moc"
