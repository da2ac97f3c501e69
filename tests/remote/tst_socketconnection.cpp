// The client's connection against a scripted server: hello on open, answers matched to requests,
// and clear messages when the server is unreachable, silent or gone; also against a server on a thread
// of its own, whose answers and losses reach the client while it waits on the socket alone.

#include "platform/dataset/dataerror.h"
#include "platform/dataset/earliervalue.h"
#include "platform/remote/socketconnection.h"
#include "platform/remote/wireframe.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/scriptedserver.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <future>
#include <thread>

using namespace Platform;
using namespace TestSupport;

namespace {

// Answers on a thread of its own, blocking on its socket, as the data server's sessions do: an answer may
// come while the client still waits on the socket alone, before its event loop runs. The script's answer
// is sent after `delayMs`; a script returning an empty map closes the connection instead.
class ThreadedServer {
public:
    using Script = std::function<QCborMap(const QCborMap& request)>;
    ThreadedServer(Script script, int delayMs) {
        std::promise<quint16> listening;
        m_thread = std::thread([this, script = std::move(script), delayMs, &listening] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            listening.set_value(server.serverPort());
            if (!server.waitForNewConnection(10000))
                return;
            std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            Wire::FrameReader reader;
            while (socket->state() == QAbstractSocket::ConnectedState && socket->waitForReadyRead(10000)) {
                reader.append(socket->readAll());
                while (const auto body = reader.next()) {
                    const QCborMap answer = script(Wire::parseMap(*body).value_or(QCborMap()));
                    if (answer.isEmpty()) {
                        socket->disconnectFromHost();
                        return;
                    }
                    QThread::msleep(delayMs);
                    socket->write(Wire::encodeFrame(answer));
                    socket->flush();
                }
            }
        });
        m_port = listening.get_future().get();
    }
    ~ThreadedServer() { m_thread.join(); }
    quint16 port() const { return m_port; }

private:
    std::thread m_thread;
    quint16 m_port = 0;
};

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
        QCOMPARE(messageOf(
                     [&] { c.fetch(Rules::Providers::kGoods, QStringLiteral("select * from kuchunx"), {}); }),
                 QStringLiteral("no such table: kuchunx"));
        QVERIFY(c.Connected()); // opened by the first call, still usable
    }

    void aLostConnectionFailsItsTransactionWhichGoesOnInNoNewSession() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket* socket) {
            if (isHello(r))
                return ok(r);
            socket->disconnectFromHost();
            return QCborMap();
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Open();
        QSignalSpy losses(&c, &TSocketConnection::connectionLost);
        const QString lost = QStringLiteral("与数据服务器的连接已断开");
        c.beginTransaction(); // sent with the first request
        QCOMPARE(messageOf([&] { c.fetch(Rules::Providers::kGoods, std::nullopt, {}); }), lost);
        QVERIFY(!c.Connected());
        QCOMPARE(losses.size(), 1);
        QCOMPARE(losses.first(), (QVariantList{lost, false})); // the call reported it
        const qsizetype sent = server.received.size();
        QCOMPARE(messageOf([&] { c.commitTransaction(); }), lost);
        QCOMPARE(server.received.size(), sent);
        // The transaction is over: the next request opens a new session.
        QCOMPARE(messageOf([&] { c.fetch(Rules::Providers::kGoods, std::nullopt, {}); }), lost);
        QCOMPARE(server.received.size(), sent + 2); // a hello, then the request the server drops
    }

    void aSilentServerTimesOut() {
        ScriptedServer server([](const QCborMap& r, QTcpSocket*) { return isHello(r) ? ok(r) : QCborMap(); });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Timeout = 300;
        c.Open();
        QSignalSpy losses(&c, &TSocketConnection::connectionLost);
        QElapsedTimer t;
        t.start();
        const QString message = QStringLiteral("数据服务器在 0.3 秒内没有响应, 连接已断开");
        QCOMPARE(messageOf([&] { c.rollbackTransaction(); }), message);
        QVERIFY(t.elapsed() < 3000);
        QVERIFY(!c.Connected());
        QCOMPARE(losses.size(), 1);
        QCOMPARE(losses.first(), (QVariantList{message, false}));
    }

    // The time-out counts the server's silence, not the whole call: a long answer (a big report's rows) that
    // keeps coming, in pieces each well within the time-out, is read whole however long it takes in all.
    void aLongAnswerThatKeepsComingIsWaitedFor() {
        QCborArray rows;
        for (int i = 0; i < 2000; ++i)
            rows.append(QCborArray{QStringLiteral("第 %1 行").arg(i)});
        constexpr int pieces = 8;
        constexpr int gapMs = 200;
        ScriptedServer server([&](const QCborMap& r, QTcpSocket* socket) {
            if (isHello(r))
                return ok(r);
            QCborMap m = ok(r);
            m.insert(QStringLiteral("fields"),
                     QCborArray{QCborMap{{QStringLiteral("name"), QStringLiteral("n")},
                                         {QStringLiteral("type"), QStringLiteral("text")},
                                         {QStringLiteral("size"), 20}}});
            m.insert(QStringLiteral("rows"), rows);
            const QByteArray frame = Wire::encodeFrame(m);
            const qsizetype piece = frame.size() / pieces + 1;
            for (int i = 0; i < pieces; ++i)
                QTimer::singleShot((i + 1) * gapMs, socket,
                                   [socket, bytes = frame.mid(i * piece, piece)] { socket->write(bytes); });
            return QCborMap();
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Timeout = 5 * gapMs; // a fifth of the whole answer's time
        c.Open();
        QElapsedTimer t;
        t.start();
        DataPacket packet;
        QCOMPARE(messageOf([&] { packet = c.fetch(Rules::Providers::kGoods, std::nullopt, {}); }), QString());
        QVERIFY(t.elapsed() >= pieces * gapMs - 50);
        QCOMPARE(packet.rows.size(), rows.size());
        QCOMPARE(packet.rows.constLast().value(0).toString(), QStringLiteral("第 1999 行"));
        QVERIFY(c.Connected());
    }

    // Nobody waits when the server goes: the connection says so itself, once. The next request opens a new
    // session, after BeforeReopen (the programs start their dispatcher again there); while nothing answers
    // it fails with the same words, and the one after tries again, until the server is back.
    void aLossWhileIdleIsSignalledAndTheNextRequestReopens() {
        auto server = std::make_unique<ScriptedServer>([](const QCborMap& r, QTcpSocket* socket) {
            QTimer::singleShot(50, socket, [socket] { socket->disconnectFromHost(); });
            return ok(r);
        });
        const quint16 port = server->serverPort();
        TSocketConnection c;
        c.Port = port;
        int reopens = 0;
        c.BeforeReopen = [&reopens] { ++reopens; };
        c.Open();
        QSignalSpy losses(&c, &TSocketConnection::connectionLost);
        const QString lost = QStringLiteral("与数据服务器的连接已断开");
        QTRY_COMPARE(losses.size(), 1);
        QCOMPARE(losses.first(), (QVariantList{lost, true}));
        QVERIFY(!c.Connected());
        server.reset();
        const auto fetch = [&c] { c.fetch(Rules::Providers::kCounters, std::nullopt, {}); };
        QCOMPARE(messageOf(fetch), lost);
        QCOMPARE(messageOf(fetch), lost);
        QCOMPARE(reopens, 2);
        QCOMPARE(losses.size(), 1);

        server = std::make_unique<ScriptedServer>([](const QCborMap& r, QTcpSocket*) { return ok(r); }, port);
        QVERIFY(server->isListening());
        QCOMPARE(messageOf(fetch), QString());
        QCOMPARE(reopens, 3);
        QVERIFY(c.Connected());
        QCOMPARE(server->received.size(), 2); // the new session's hello, then the request
        QCOMPARE(messageOf(fetch), QString());
        QCOMPARE(reopens, 3);
    }

    // The server answers only once all three requests are in: a client that waited for each answer before
    // sending the next would time out. The answers come back in order; a failing one is thrown once all
    // are in, and the connection goes on.
    void executeEachSendsEverythingBeforeWaiting() {
        QList<QCborMap> held;
        ScriptedServer server([&held](const QCborMap& r, QTcpSocket* socket) {
            if (isHello(r))
                return ok(r);
            held.append(r);
            if (held.size() < 3)
                return QCborMap();
            for (const QCborMap& request : std::as_const(held)) {
                const QString value = request.value(QStringLiteral("params"))
                                          .toArray()
                                          .at(0)
                                          .toMap()
                                          .value(QStringLiteral("value"))
                                          .toString();
                QCborMap m = ok(request);
                m.insert(QStringLiteral("rowsAffected"), value.size());
                if (value == u"bad") {
                    m.insert(QStringLiteral("ok"), false);
                    m.insert(QStringLiteral("error"), QStringLiteral("第二行出错"));
                }
                socket->write(Wire::encodeFrame(m));
            }
            held.clear();
            return QCborMap();
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Timeout = 2000;
        c.Open();
        const auto calls = [](std::initializer_list<const char*> values) {
            QList<QList<Param>> list;
            for (const char* v : values)
                list.append({Param{QStringLiteral("@minchen"), FieldType::Text, QString::fromUtf8(v)}});
            return list;
        };
        const QString provider = Rules::Providers::kStock;
        const QList<ExecuteResult> results =
            c.executeEach(provider, QStringLiteral("Fact_ku"), calls({"a", "bb", "ccc"}));
        QCOMPARE(results.size(), 3);
        QCOMPARE(results[0].rowsAffected, 1);
        QCOMPARE(results[2].rowsAffected, 3);

        QCOMPARE(messageOf([&] {
                     c.executeEach(provider, QStringLiteral("Fact_ku"), calls({"a", "bad", "c"}));
                 }),
                 QStringLiteral("第二行出错"));
        QVERIFY(c.Connected());
        QCOMPARE(c.executeEach(provider, QStringLiteral("Fact_ku"), calls({"d", "e", "f"})).size(), 3);
    }

    // The client names the field definitions it holds for the same provider and text; an answer that
    // leaves them out is read with those. A new session holds none, and an answer leaving out definitions
    // the client never claimed is refused.
    void fieldDefinitionsHeldAreNamed() {
        struct Step {
            const char* sql;
            qint64 number; // the server's number of the definitions; 0: none (an older server)
            bool leaveOut; // the server leaves them out
            qint64 claimExpected;
            bool fails;
        };
        const QList<Step> steps{{"select a", 5, false, 0, false}, {"select a", 5, true, 5, false},
                                {"select b", 6, false, 0, false}, {"select a", 5, true, 5, false},
                                {"select a", 7, false, 5, false}, {"select a", 7, true, 7, false},
                                {"select b", 9, true, 6, true},   {"select c", 0, false, 0, false},
                                {"select c", 0, false, 0, false}};
        qsizetype at = 0;
        QList<qint64> claims;
        ScriptedServer server([&](const QCborMap& r, QTcpSocket*) {
            QCborMap m = ok(r);
            if (isHello(r))
                return m;
            const Step& step = steps.at(at++);
            claims.append(r.value(QStringLiteral("knownFieldsId")).toInteger());
            if (step.number != 0)
                m.insert(QStringLiteral("fieldsId"), step.number);
            if (!step.leaveOut)
                m.insert(QStringLiteral("fields"),
                         QCborArray{QCborMap{{QStringLiteral("name"), QStringLiteral("f%1").arg(step.number)},
                                             {QStringLiteral("type"), QStringLiteral("int")}}});
            m.insert(QStringLiteral("rows"), QCborArray{QCborArray{step.number}});
            return m;
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Open();
        for (const Step& step : steps) {
            const QString sql = QString::fromLatin1(step.sql);
            const QString error = messageOf([&] {
                const DataPacket p = c.fetch(Rules::Providers::kAnySql, sql, {});
                QCOMPARE(p.fields.size(), 1);
                QCOMPARE(p.fields.at(0).name, QStringLiteral("f%1").arg(step.number));
                QCOMPARE(p.rows.at(0).at(0).toLongLong(), step.number);
            });
            QCOMPARE(claims.constLast(), step.claimExpected);
            QCOMPARE(error.isEmpty(), !step.fails);
        }
        QVERIFY(c.Connected());
        c.Close();
        c.Open();
        at = 0;
        c.fetch(Rules::Providers::kAnySql, QStringLiteral("select a"), {});
        QCOMPARE(claims.constLast(), 0);
    }

    // Answers that come at once and answers that come after the wait on the socket alone reach their
    // callers alike, and the connection goes on.
    void threadedAnswersReachTheCaller_data() {
        QTest::addColumn<int>("delayMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after the quick wait") << 40;
    }
    void threadedAnswersReachTheCaller() {
        QFETCH(int, delayMs);
        ThreadedServer server(
            [](const QCborMap& r) {
                QCborMap m = ok(r);
                m.insert(QStringLiteral("rowsAffected"), r.value(QStringLiteral("sql")).toString().size());
                return m;
            },
            delayMs);
        TSocketConnection c;
        c.Port = server.port();
        QSignalSpy losses(&c, &TSocketConnection::connectionLost);
        c.Open();
        for (const QString& sql : {QStringLiteral("ab"), QStringLiteral("abcde")})
            QCOMPARE(c.execute(Rules::Providers::kAnySql, sql, {}).rowsAffected, sql.size());
        QVERIFY(c.Connected());
        QCOMPARE(losses.size(), 0);
        c.Close();
    }

    // However soon the answer comes, the call runs the event loop once before it returns, as the windows
    // expect: what they posted (a timer due, an object deleted later) is handled inside the call.
    void aPromptAnswerStillServesTheEventLoop() {
        ThreadedServer server([](const QCborMap& r) { return ok(r); }, 0);
        TSocketConnection c;
        c.Port = server.port();
        c.Open();
        bool timerRan = false;
        QTimer::singleShot(0, &c, [&timerRan] { timerRan = true; });
        QPointer<QObject> deletedLater = new QObject;
        deletedLater->deleteLater();
        c.execute(Rules::Providers::kAnySql, QStringLiteral("x"), {});
        QVERIFY(timerRan);
        QVERIFY(deletedLater.isNull());
        c.Close();
    }

    // The server goes while the call waits on the socket: the call fails with the loss, said once.
    void aServerGoneDuringTheWaitFailsTheCall() {
        ThreadedServer server([](const QCborMap& r) { return isHello(r) ? ok(r) : QCborMap(); }, 0);
        TSocketConnection c;
        c.Port = server.port();
        c.Open();
        QSignalSpy losses(&c, &TSocketConnection::connectionLost);
        const QString lost = QStringLiteral("与数据服务器的连接已断开");
        QCOMPARE(messageOf([&] { c.execute(Rules::Providers::kAnySql, QStringLiteral("x"), {}); }), lost);
        QVERIFY(!c.Connected());
        QCOMPARE(losses.size(), 1);
        QCOMPARE(losses.first(), (QVariantList{lost, false}));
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
            inner = c.execute(Rules::Providers::kAnySql, QStringLiteral("x"), {}).rowsAffected;
        });
        const qint64 outer = c.execute(Rules::Providers::kAnySql, QStringLiteral("xxxx"), {}).rowsAffected;
        QTRY_COMPARE(inner, 1);
        QCOMPARE(outer, 4);
    }

    // A read held back among a transaction's writes goes with them to a server that reads inside a batch,
    // the write after it naming its value; an older server is asked the read on its own, and the write
    // carries the value read.
    void readsHeldBackFollowTheServersVersion_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QStringList>("ops");
        QTest::newRow("1.1") << QStringLiteral("1.1")
                             << QStringList{QStringLiteral("hello"), QStringLiteral("batch")};
        QTest::newRow("1.0") << QStringLiteral("1.0")
                             << QStringList{QStringLiteral("hello"), QStringLiteral("batch"),
                                            QStringLiteral("fetch"), QStringLiteral("batch")};
    }
    void readsHeldBackFollowTheServersVersion() {
        QFETCH(QString, version);
        QFETCH(QStringList, ops);
        const QCborArray row{QStringLiteral("20241215XS00012")};
        ScriptedServer server([&](const QCborMap& r, QTcpSocket*) {
            QCborMap m = ok(r);
            const QString op = r.value(QStringLiteral("op")).toString();
            if (op == u"hello")
                m.insert(QStringLiteral("version"), version);
            if (op == u"fetch") {
                m.insert(QStringLiteral("fields"),
                         QCborArray{QCborMap{{QStringLiteral("name"), QStringLiteral("n")},
                                             {QStringLiteral("type"), QStringLiteral("text")},
                                             {QStringLiteral("size"), 20}}});
                m.insert(QStringLiteral("rows"), QCborArray{row});
            }
            const QCborArray requests = r.value(QStringLiteral("requests")).toArray();
            for (const QCborValue& request : requests)
                if (request.toMap().value(QStringLiteral("op")).toString() == u"fetch")
                    m.insert(QStringLiteral("reads"), QCborArray{row});
            return m;
        });
        TSocketConnection c;
        c.Port = server.serverPort();
        c.Open();
        c.beginTransaction();
        c.executeLater(Rules::Providers::kAnySql, QStringLiteral("update baobiao set i1 = i1 + 1"), {});
        const qint64 read = c.readLater(Rules::Providers::kAnySql, QStringLiteral("select n"), {},
                                        QStringLiteral("单据计数器 baobiao 没有记录"));
        c.executeLater(Rules::Providers::kAnySql, QStringLiteral("insert into t values (?)"),
                       {Param{QString(), FieldType::Text, earlierValue(read, 0)}});
        c.commitTransaction();
        QCOMPARE(c.earlierRow(read), (QVariantList{QStringLiteral("20241215XS00012")}));

        QStringList sent;
        for (const QCborMap& m : std::as_const(server.received))
            sent << m.value(QStringLiteral("op")).toString();
        QCOMPARE(sent, ops);
        const QCborArray last = server.received.constLast().value(QStringLiteral("requests")).toArray();
        const QCborValue value =
            last.at(last.size() - 2).toMap().value(QStringLiteral("params")).toArray().at(0);
        if (version == u"1.1") {
            QCOMPARE(value.tag(), QCborTag(Wire::kEarlierValueTag));
            QCOMPARE(last.at(2).toMap().value(QStringLiteral("missing")).toString(),
                     QStringLiteral("单据计数器 baobiao 没有记录"));
        } else {
            QCOMPARE(value.toString(), QStringLiteral("20241215XS00012"));
        }
    }
};

KV_TEST_CORE(SocketConnectionBehaviour)
#include "tst_socketconnection.moc"
