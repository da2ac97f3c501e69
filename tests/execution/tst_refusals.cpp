// The server's end of a session meeting requests that are not the protocol: each is refused with the
// request's id, wherever the key stands in the map, and a message naming the first fault, and the session
// goes on; a null value list of a change reads as an empty one, as an absent key does.

#include "platform/remote/wireframe.h"
#include "svr/execution/requestserver.h"
#include "tests/runner/testentry.h"

#include <QCborArray>
#include <QtTest>

using namespace Platform;
using namespace Sedran;
using namespace Platform::Wire;

Q_DECLARE_METATYPE(Platform::ChangeKind)

namespace {

// One side of a session: the server reads what the test put in and writes its answers aside.
class Exchange : public QIODevice {
public:
    // The device is opened at construction, so the server can read and write to it at once. The
    // incoming bytes are the whole session and are fixed before the server runs.
    explicit Exchange(const QByteArray& incoming) : m_incoming(incoming) { open(QIODevice::ReadWrite); }
    // Decodes everything the server has written so far, one frame per answer, in the order
    // written. The loop stops when the reader has no whole frame left.
    QList<Response> answers() const {
        FrameReader reader;
        reader.append(m_written);
        QList<Response> list;
        while (const auto body = reader.next())
            list.append(decodeResponse(*body));
        return list;
    }

protected:
    // Hands out bytes from the front of the incoming buffer and removes them, so each byte is read
    // only once. Once the buffer is empty it returns 0.
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(maxSize, qint64(m_incoming.size()));
        memcpy(data, m_incoming.constData(), size_t(n));
        m_incoming.remove(0, n);
        return n;
    }
    // Every write is kept whole and reported as fully written. answers() later splits it back into
    // frames.
    qint64 writeData(const char* data, qint64 size) override {
        m_written.append(data, size);
        return size;
    }
    // Adds the unread incoming bytes to the count QIODevice itself buffers, so the server sees all
    // the input that remains.
    qint64 bytesAvailable() const override { return m_incoming.size() + QIODevice::bytesAvailable(); }

private:
    QByteArray m_incoming;
    QByteArray m_written;
};

// Accepts every request it is handed and keeps it.
class KeepingHandler : public RequestHandler {
public:
    // Records each request in arrival order and answers with a default Response. The tests expect
    // the server's answer to carry the request's id and be ok.
    Response handle(const Request& request) override {
        handled.append(request);
        return Response();
    }
    // Only requests that passed the server's checks land here; refused ones never reach the
    // handler.
    QList<Request> handled;
};

// Converts from UTF-8, so the Chinese values and the keys keep their characters.
QString k(const char* key) {
    return QString::fromUtf8(key);
}

// An apply request of one change, the given keys first and the id last.
QCborMap apply(const QCborValue& change, qint64 id) {
    // QCborMap keeps insertion order when encoded. The server therefore meets a faulty change
    // before it has read the id, which tests that the id is still found.
    return QCborMap{{k("op"), k("apply")},
                    {k("provider"), k("DataSetProvider5")},
                    {k("sql"), k("select * from dianwei")},
                    {k("fields"), QCborArray{QCborMap{{k("name"), k("名称")}, {k("type"), k("text")}}}},
                    {k("changes"), QCborArray{change}},
                    {k("id"), id}};
}

// What the server answers to the bodies, each in a frame of its own, and what it handed on.
QList<Response> serve(const QList<QByteArray>& bodies, KeepingHandler& handler) {
    // Each body is framed on its own and the frames are joined into one stream. The server reads
    // them back to back as a single session.
    QByteArray stream;
    for (const QByteArray& body : bodies)
        stream += encodeFrame(body);
    Exchange device(stream);
    RequestServer server(&device, &handler);
    // A protocol error throws away whatever answers were written, so an empty list stands for a
    // cut connection.
    bool cutOff = false;
    QObject::connect(&server, &RequestServer::protocolError, [&cutOff] { cutOff = true; });
    server.serve();
    return cutOff ? QList<Response>() : device.answers();
}

QByteArray cbor(const QCborMap& map) {
    return QCborValue(map).toCbor();
}

} // namespace

class TestRefusals : public QObject {
    Q_OBJECT
private slots:
    // Each row is a body with one fault, the id the refusal must carry and the message it must
    // give.
    void refusalCarriesTheId_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("error");
        const QCborMap insert{{k("kind"), k("insert")}, {k("new"), QCborArray{k("甲")}}};
        // The kind "merge" comes before the id 41, because apply() puts the id last.
        QTest::newRow("unknown change kind before the id")
            << cbor(apply(QCborMap{{k("kind"), k("merge")}}, 41)) << qint64(41)
            << QStringLiteral("请求格式错误: 未知的修改类型 \"merge\"");
        QTest::newRow("change that is no map before the id")
            << cbor(apply(5, 42)) << qint64(42) << QStringLiteral("请求格式错误: \"changes\" 的元素应为映射");
        QTest::newRow("change without a kind before the id")
            << cbor(apply(QCborMap{{k("new"), QCborArray{1}}}, 43)) << qint64(43)
            << QStringLiteral("请求格式错误: 修改缺少 kind");
        QTest::newRow("kind that is no text before the id")
            << cbor(apply(QCborMap{{k("kind"), 1}}, 44)) << qint64(44)
            << QStringLiteral("请求格式错误: \"kind\" 应为文本");
        QTest::newRow("old that is no list before the id")
            << cbor(apply(QCborMap{{k("kind"), k("delete")}, {k("old"), k("甲")}}, 45)) << qint64(45)
            << QStringLiteral("请求格式错误: \"old\" 应为数组");
        QTest::newRow("list in a value list before the id")
            << cbor(apply(QCborMap{{k("kind"), k("insert")}, {k("new"), QCborArray{QCborArray{1}}}}, 46))
            << qint64(46)
            << QStringLiteral("请求格式错误: \"new\" 的元素应为 null、布尔、数字、文本或字节串");
        // The bad change is the second of three, and this request has no sql or fields keys. The
        // whole request is still refused, and only the commit reaches the handler.
        QTest::newRow("bad change among good ones")
            << cbor(QCborMap{{k("op"), k("apply")},
                             {k("provider"), k("DataSetProvider5")},
                             {k("changes"), QCborArray{insert, QCborMap{{k("kind"), k("merge")}}, insert}},
                             {k("id"), 47}})
            << qint64(47) << QStringLiteral("请求格式错误: 未知的修改类型 \"merge\"");
        QTest::newRow("wrong-typed key before the id")
            << cbor(QCborMap{{k("op"), k("fetch")}, {k("provider"), 5}, {k("id"), 48}}) << qint64(48)
            << QStringLiteral("请求格式错误: \"provider\" 应为文本");
        QTest::newRow("field definitions held named by text")
            << cbor(QCborMap{{k("op"), k("fetch")},
                             {k("provider"), k("DataSetProvider5")},
                             {k("knownFieldsId"), k("3")},
                             {k("id"), 55}})
            << qint64(55) << QStringLiteral("请求格式错误: \"knownFieldsId\" 应为整数");
        QTest::newRow("wrong-typed field before the id")
            << cbor(QCborMap{{k("op"), k("apply")},
                             {k("provider"), k("DataSetProvider5")},
                             {k("fields"), QCborArray{QCborMap{{k("name"), 5}}}},
                             {k("id"), 49}})
            << qint64(49) << QStringLiteral("请求格式错误: \"fields\" 的内容格式错误");
        // The integer key 1 is the map's first entry, before both op and id.
        QTest::newRow("key that is no text before the id")
            << cbor(QCborMap{{1, k("x")}, {k("op"), k("begin")}, {k("id"), 50}}) << qint64(50)
            << QStringLiteral("请求格式错误: 映射的键应为文本");
        // The two faults are a provider that is no text and a "merge" change. The message names
        // the provider fault because it comes first in map order.
        QTest::newRow("the first of two faults named")
            << cbor(QCborMap{{k("op"), k("apply")},
                             {k("provider"), 5},
                             {k("changes"), QCborArray{QCborMap{{k("kind"), k("merge")}}}},
                             {k("id"), 51}})
            << qint64(51) << QStringLiteral("请求格式错误: \"provider\" 应为文本");
        // The id comes before the faulty change here: the refusal carries it whichever way round
        // they stand.
        QTest::newRow("id first") << cbor(QCborMap{
                                         {k("id"), 52},
                                         {k("op"), k("apply")},
                                         {k("provider"), k("DataSetProvider5")},
                                         {k("changes"), QCborArray{QCborMap{{k("kind"), k("merge")}}}}})
                                  << qint64(52) << QStringLiteral("请求格式错误: 未知的修改类型 \"merge\"");
        QTest::newRow("unknown operation after the id")
            << cbor(QCborMap{{k("id"), 53}, {k("op"), k("drop")}}) << qint64(53)
            << QStringLiteral("请求格式错误: 未知的操作 \"drop\"");
        // The id "54" is text, so no id can be read and the refusal carries 0.
        QTest::newRow("id of the wrong type") << cbor(QCborMap{{k("op"), k("begin")}, {k("id"), k("54")}})
                                              << qint64(0) << QStringLiteral("请求格式错误: \"id\" 应为整数");
    }
    // A valid commit with id 99 follows every bad body. The server must answer both, and the
    // handler must see only the commit: a refusal never hands a request on, and it never ends the
    // session.
    void refusalCarriesTheId() {
        QFETCH(QByteArray, body);
        QFETCH(qint64, id);
        QFETCH(QString, error);
        KeepingHandler handler;
        // A valid request after the refused one shows the session going on.
        const QByteArray next = cbor(QCborMap{{k("op"), k("commit")}, {k("id"), 99}});
        const QList<Response> answers = serve({body, next}, handler);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0].id, id);
        QVERIFY(!answers[0].ok);
        QCOMPARE(answers[0].error, error);
        QCOMPARE(answers[1].id, 99);
        QVERIFY(answers[1].ok);
        QCOMPARE(handler.handled.size(), 1);
        QCOMPARE(handler.handled[0].op, Op::Commit);
    }

    // An insert has no old values and a delete no new ones: null there is an empty list.
    void nullValueListIsEmpty_data() {
        // The "modify" row is the control, with both lists given. In "delete with null new" the
        // null stands before kind, so it is accepted before the kind is known.
        QTest::addColumn<QCborMap>("change");
        QTest::addColumn<ChangeKind>("kind");
        QTest::addColumn<QVariantList>("oldValues");
        QTest::addColumn<QVariantList>("newValues");
        QTest::newRow("insert with null old")
            << QCborMap{{k("kind"), k("insert")}, {k("old"), nullptr}, {k("new"), QCborArray{k("甲")}}}
            << ChangeKind::Insert << QVariantList() << QVariantList{QStringLiteral("甲")};
        QTest::newRow("delete with null new")
            << QCborMap{{k("new"), nullptr}, {k("kind"), k("delete")}, {k("old"), QCborArray{k("乙")}}}
            << ChangeKind::Delete << QVariantList{QStringLiteral("乙")} << QVariantList();
        QTest::newRow("modify with both lists")
            << QCborMap{{k("kind"), k("modify")},
                        {k("old"), QCborArray{k("乙")}},
                        {k("new"), QCborArray{k("丙")}}}
            << ChangeKind::Modify << QVariantList{QStringLiteral("乙")} << QVariantList{QStringLiteral("丙")};
    }
    void nullValueListIsEmpty() {
        QFETCH(QCborMap, change);
        QFETCH(ChangeKind, kind);
        QFETCH(QVariantList, oldValues);
        QFETCH(QVariantList, newValues);
        KeepingHandler handler;
        // A single apply with id 7 runs through the real server; the handler shows how the change
        // was decoded.
        const QList<Response> answers = serve({cbor(apply(change, 7))}, handler);
        QCOMPARE(answers.size(), 1);
        // If the server refuses the change, its error text becomes the failure message.
        QVERIFY2(answers[0].ok, qPrintable(answers[0].error));
        QCOMPARE(answers[0].id, 7);
        QCOMPARE(handler.handled.size(), 1);
        const QList<Change>& changes = handler.handled[0].changes;
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].kind, kind);
        // A null list must come out as an empty QVariantList, just as an absent key does.
        QCOMPARE(changes[0].oldValues, oldValues);
        QCOMPARE(changes[0].newValues, newValues);
    }

    // Bytes that are no whole CBOR map are no request at all: the connection is cut, nothing handled,
    // also where a request could be read from their start.
    void noMapCutsTheConnection_data() {
        // Each body is framed correctly but is not exactly one CBOR map.
        QTest::addColumn<QByteArray>("body");
        const QByteArray begin = cbor(QCborMap{{k("op"), k("begin")}, {k("id"), 7}});
        QTest::newRow("array") << QCborValue(QCborArray{k("op"), k("begin")}).toCbor();
        QTest::newRow("text") << QCborValue(k("begin")).toCbor();
        // The last byte of a valid begin request is dropped, so the map inside its frame is
        // incomplete.
        QTest::newRow("map cut short") << begin.chopped(1);
        // A whole begin request is followed, in the same frame, by the CBOR integer 1.
        QTest::newRow("bytes after the map") << begin + QCborValue(1).toCbor();
        // Cutting two bytes from a request that would only have been refused still cuts the
        // connection.
        QTest::newRow("bad request cut short")
            << cbor(apply(QCborMap{{k("kind"), k("merge")}}, 8)).chopped(2);
    }
    void noMapCutsTheConnection() {
        QFETCH(QByteArray, body);
        KeepingHandler handler;
        // The empty result means a protocol error was raised. The valid commit sent after the bad
        // frame gets no answer either.
        QVERIFY(serve({body, cbor(QCborMap{{k("op"), k("commit")}, {k("id"), 9}})}, handler).isEmpty());
        // Not even the commit is handed on, so the session stops at the bad frame.
        QVERIFY(handler.handled.isEmpty());
    }
};

KV_TEST_CORE(TestRefusals)
#include "tst_refusals.moc"
