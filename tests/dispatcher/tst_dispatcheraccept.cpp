// The dispatcher's listening port under a limit of open files: a client that cannot be accepted for want
// of descriptors waits, and is taken once descriptors are free again (QTcpServer stopped accepting for
// good, and every later client was refused).

#include "platform/dispatcher/socketdispatcher.h"
#include "tests/runner/testentry.h"
#include "tests/support/descriptorsusedup.h"

#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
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

        const auto closeClient = qScopeGuard([client] { ::close(client); });
        DescriptorsUsedUp descriptors;
        QVERIFY(descriptors.usedUp());

        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(dispatcher.port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QVERIFY(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
        QTest::qWait(300); // the dispatcher tries, fails and tries again meanwhile
        QCOMPARE(arrived, 0);

        // A client link needs a few descriptors of its own (its timer's, the registry's file).
        descriptors.giveAll();
        QVERIFY(QTest::qWaitFor([&] { return arrived == 1; }, 5000));
        QTcpSocket next;
        next.connectToHost(QHostAddress::LocalHost, dispatcher.port());
        QVERIFY(next.waitForConnected(5000));
        QVERIFY(QTest::qWaitFor([&] { return arrived == 2; }, 5000));
    }
};

KV_TEST_CORE(TestDispatcherAccept)
#include "tst_dispatcheraccept.moc"
