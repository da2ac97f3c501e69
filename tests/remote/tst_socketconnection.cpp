// The client's connection against a scripted server: hello on open, answers matched to requests,
// and clear messages when the server is unreachable, silent or gone.

#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "platform/remote/wireframe.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Platform;

namespace {

// Answers each request with what the script returns; an empty map means "send nothing".
// A script may also close the connection.
class ScriptedServer : public QTcpServer {
public:
    using Script = std::function<QCborMap(const QCborMap& request, QTcpSocket* socket)>;
    explicit ScriptedServer(Script script) : m_script(std::move(script)) {
        listen(QHostAddress::LocalHost, 0);
    }
    QList<QCborMap> received;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto reader = std::make_shared<Wire::FrameReader>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, reader] {
            reader->append(socket->readAll());
            while (auto body = reader->next()) {
                const QCborMap m = Wire::parseMap(*body).value_or(QCborMap());
                received.append(m);
                const QCborMap answer = m_script(m, socket);
                if (!answer.isEmpty() && socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(Wire::encodeFrame(answer));
            }
        });
    }

private:
    Script m_script;
};

QCborMap ok(const QCborMap& request) {
    QCborMap m{{QStringLiteral("id"), request.value(QStringLiteral("id"))}, {QStringLiteral("ok"), true}};
    if (request.value(QStringLiteral("op")).toString() == u"hello") {
        m.insert(QStringLiteral("server"), QStringLiteral("Sedran.comtest"));
        m.insert(QStringLiteral("version"), QStringLiteral("1.0"));
    }
    return m;
}

bool isHello(const QCborMap& request) {
    return request.value(QStringLiteral("op")).toString() == u"hello";
}

QString messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

class SocketConnectionBehaviour : public QObject {
    Q_OBJECT
private slots:
    void openSendsHelloWithTheServerIdentity() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket*) { return ok(r); });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Secret = QStringLiteral("k");
        c.Open();
        QVERIFY(c.Connected());
        QCOMPARE(server.received.size(), 1);
        const QCborMap hello = server.received.first();
        QCOMPARE(hello.value(QStringLiteral("op")).toString(), QStringLiteral("hello"));
        QCOMPARE(hello.value(QStringLiteral("server")).toString(), QStringLiteral("Sedran.comtest"));
        QCOMPARE(hello.value(QStringLiteral("guid")).toString(),
                 QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}"));
        QCOMPARE(hello.value(QStringLiteral("secret")).toString(), QStringLiteral("k"));
        QCOMPARE(c.ServerVersion(), QStringLiteral("1.0"));
    }

    void aRefusedHelloFailsOpen() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket*) {
            return QCborMap{{QStringLiteral("id"), r.value(QStringLiteral("id"))},
                            {QStringLiteral("ok"), false},
                            {QStringLiteral("error"), QStringLiteral("服务器 X 没有注册")}};
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        QCOMPARE(messageOf([&] { c.Open(); }), QStringLiteral("服务器 X 没有注册"));
        QVERIFY(!c.Connected());
    }

    void unreachableServer() {
        quint16 port;
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            port = probe.serverPort();
        }
        TSocketConnection c;
        c.Port = port;
        QVERIFY(messageOf([&] {
                    c.Open();
                }).startsWith(QStringLiteral("无法连接数据服务器 127.0.0.1:%1").arg(port)));
    }

    void theServersErrorReachesTheCaller() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket*) {
            if (isHello(r))
                return ok(r);
            return QCborMap{{QStringLiteral("id"), r.value(QStringLiteral("id"))},
                            {QStringLiteral("ok"), false},
                            {QStringLiteral("error"), QStringLiteral("no such table: kuchunx")}};
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        QCOMPARE(messageOf([&] {
                     c.fetch(QStringLiteral("DataSetProvider5"), QStringLiteral("select * from kuchunx"), {});
                 }),
                 QStringLiteral("no such table: kuchunx"));
        QVERIFY(c.Connected()); // opened by the first call, still usable
    }

    void aLostConnectionFailsTheCallAndIsNotReopenedSilently() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket* socket) {
            if (isHello(r))
                return ok(r);
            socket->disconnectFromHost();
            return QCborMap();
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Open();
        const QString lost = QStringLiteral("与数据服务器的连接已断开");
        QCOMPARE(messageOf([&] { c.beginTransaction(); }), lost);
        QVERIFY(!c.Connected());
        const qsizetype sent = server.received.size();
        QCOMPARE(messageOf([&] { c.commitTransaction(); }), lost);
        QCOMPARE(server.received.size(), sent);
        c.Open();
        QVERIFY(c.Connected());
    }

    void aSilentServerTimesOut() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket*) { return isHello(r) ? ok(r) : QCborMap(); });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Timeout = 300;
        c.Open();
        QElapsedTimer t;
        t.start();
        QCOMPARE(messageOf([&] { c.rollbackTransaction(); }),
                 QStringLiteral("数据服务器在 0.3 秒内没有响应, 连接已断开"));
        QVERIFY(t.elapsed() < 3000);
        QVERIFY(!c.Connected());
    }

    // Answers arriving while another call waits (a timer fired a second request) reach their own callers.
    void nestedCallsGetTheirOwnAnswers() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket*) {
            QCborMap m = ok(r);
            m.insert(QStringLiteral("rowsAffected"), r.value(QStringLiteral("sql")).toString().size());
            return m;
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Open();
        qint64 inner = -1;
        QTimer::singleShot(0, &c, [&] {
            inner = c.execute(QStringLiteral("DataSetProvider30"), QStringLiteral("x"), {}).rowsAffected;
        });
        const qint64 outer =
            c.execute(QStringLiteral("DataSetProvider30"), QStringLiteral("xxxx"), {}).rowsAffected;
        QTRY_COMPARE(inner, 1);
        QCOMPARE(outer, 4);
    }
};

QTEST_GUILESS_MAIN(SocketConnectionBehaviour)
#include "tst_socketconnection.moc"
