/*
 * Checks checkHello, the dispatcher's check of a client's first frame, and
 * DispatcherSettings::load. Hellos are built as Wire requests, encoded to CBOR and checked against
 * a registry that holds one class open to sockets and one closed to them. An accepted HelloOutcome
 * carries the class and the request id; a refused one has a null class and an error text.
 * Malformed frames from MalformedHellos go through helloFrame first, and sweeps over every
 * truncation and every single-byte flip, insertion and deletion of a good hello confirm that each
 * refusal comes with a message. The settings tests cover defaults, an ini [socket] section and
 * environment overrides, and hellocheckMain runs both classes in one process.
 */
#include "platform/dispatcher/dispatchersettings.h"
#include "platform/dispatcher/hellocheck.h"
#include "platform/remote/wiremessage.h"
#include "rules/providers/catalogue.h"
#include "tests/dispatcher/malformedhellos.h"
#include "tests/runner/testentry.h"

#include <QCborArray>

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Platform;

namespace {

// The class that every accepting test expects; matching its guid ignores case, as the lower-case
// row shows.
const QString kClsid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
// A second registered class, marked closed to sockets, so a hello naming it must be refused even
// though the class exists.
const QString kClosedClsid = QStringLiteral("{00000000-1111-2222-3333-444444444444}");

ClassRegistry registryWithClasses() {
    // The registry is only filled in memory and never saved here, so its file name plays no part.
    ClassRegistry registry(QStringLiteral("unused.json"));
    ServerClass open;
    open.clsid = kClsid;
    open.progId = QStringLiteral("Sedran.comtest");
    // An accepted outcome's command is this path followed by " /Automation".
    writeClass(registry, open, QStringLiteral("/opt/kv/sedran"));
    ServerClass closed;
    closed.clsid = kClosedClsid;
    closed.progId = QStringLiteral("Closed.object");
    closed.sockets = false;
    writeClass(registry, closed, QStringLiteral("/opt/kv/closed"));
    return registry;
}

QCborMap helloMap(const QString& server, const QString& guid, const QString& secret = QString()) {
    Wire::Request request;
    // The id is expected back in an accepted outcome.
    request.id = 7;
    request.op = Wire::Op::Hello;
    request.server = server;
    request.guid = guid;
    request.secret = secret;
    return Wire::encodeRequest(request);
}

QByteArray body(const QCborMap& map) {
    return QCborValue(map).toCbor();
}

QByteArray hello(const QString& server, const QString& guid, const QString& secret = QString()) {
    return body(helloMap(server, guid, secret));
}

// Refused with a message, or taken as the hello of the one registered socket class.
bool refusedOrTheRegisteredClass(const HelloOutcome& outcome) {
    // With a class, it must be the registered socket class and carry no error; without one, the
    // error must be set, so neither a silent refusal nor a wrong class passes.
    return outcome.cls ? outcome.cls->clsid == kClsid && outcome.error.isEmpty() : !outcome.error.isEmpty();
}

} // namespace

class TestHelloCheck : public QObject {
    Q_OBJECT
private slots:
    void acceptsRegisteredSocketClass_data();
    void acceptsRegisteredSocketClass();
    void refuses_data();
    void refuses();
    void secretBeyondLoopback_data();
    void secretBeyondLoopback();
    void keysOfTheWrongTypeAreRefused_data();
    void keysOfTheWrongTypeAreRefused();
    void malformedFirstFramesAreRefused_data();
    void malformedFirstFramesAreRefused();
    void everyTruncatedHelloIsRefused();
    void mutatedHellosNeverPassAsAnotherClass();
};

void TestHelloCheck::acceptsRegisteredSocketClass_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("guid");
    QTest::newRow("guid and name") << QStringLiteral("Sedran.comtest") << kClsid;
    // No name and a lower-case guid: the guid alone finds the class, whatever its case.
    QTest::newRow("guid in lower case") << QString() << kClsid.toLower();
    // No guid: the progId alone finds the class.
    QTest::newRow("name only") << QStringLiteral("Sedran.comtest") << QString();
}

void TestHelloCheck::acceptsRegisteredSocketClass() {
    QFETCH(QString, server);
    QFETCH(QString, guid);
    const HelloOutcome outcome = checkHello(hello(server, guid), DispatcherSettings(), registryWithClasses());
    QVERIFY2(outcome.cls, qPrintable(outcome.error));
    QCOMPARE(outcome.id, 7);
    QCOMPARE(outcome.cls->clsid, kClsid);
    QCOMPARE(outcome.cls->command, QStringLiteral("/opt/kv/sedran /Automation"));
}

void TestHelloCheck::refuses_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("reason");
    // Each reason is a substring of the expected refusal text, matched with contains.
    QTest::newRow("unknown class") << hello(QString(),
                                            QStringLiteral("{99999999-0000-0000-0000-000000000000}"))
                                   << QStringLiteral("没有注册");
    QTest::newRow("unknown name") << hello(QStringLiteral("Other.server"), QString())
                                  << QStringLiteral("没有注册");
    QTest::newRow("class closed to sockets")
        << hello(QString(), kClosedClsid) << QStringLiteral("不允许套接字");
    QTest::newRow("no class named") << hello(QString(), QString()) << QStringLiteral("没有指明服务器");
    // A well-formed request for another operation is still refused as a first frame, with a
    // message that mentions hello.
    QCborMap fetch{{QStringLiteral("op"), QStringLiteral("fetch")},
                   {QStringLiteral("id"), 1},
                   {QStringLiteral("provider"), Rules::Providers::kOperators}};
    QTest::newRow("not a hello") << body(fetch) << QStringLiteral("hello");
    // A map with no op at all is reported as an unknown operation.
    QTest::newRow("no operation") << body(QCborMap{{QStringLiteral("id"), 1}})
                                  << QStringLiteral("未知的操作");
}

void TestHelloCheck::refuses() {
    QFETCH(QByteArray, message);
    QFETCH(QString, reason);
    const HelloOutcome outcome = checkHello(message, DispatcherSettings(), registryWithClasses());
    QVERIFY(!outcome.cls);
    QVERIFY2(outcome.error.contains(reason), qPrintable(outcome.error));
}

void TestHelloCheck::secretBeyondLoopback_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("loopback needs none") << QStringLiteral("127.0.0.1") << QString() << true;
    // Any address other than loopback, here all interfaces, requires the secret "s3cret!" set
    // below.
    QTest::newRow("lan, right secret") << QStringLiteral("0.0.0.0") << QStringLiteral("s3cret!") << true;
    QTest::newRow("lan, no secret") << QStringLiteral("0.0.0.0") << QString() << false;
    QTest::newRow("lan, wrong secret") << QStringLiteral("0.0.0.0") << QStringLiteral("s3cret?") << false;
    // A longer secret and a prefix are both refused, so the secret must match in full.
    QTest::newRow("lan, longer secret") << QStringLiteral("0.0.0.0") << QStringLiteral("s3cret!!") << false;
    QTest::newRow("lan, prefix") << QStringLiteral("0.0.0.0") << QStringLiteral("s3cret") << false;
}

void TestHelloCheck::secretBeyondLoopback() {
    QFETCH(QString, address);
    QFETCH(QString, sent);
    QFETCH(bool, accepted);
    DispatcherSettings settings;
    // The dispatcher's own listening address decides whether the secret is checked.
    settings.address = QHostAddress(address);
    settings.secret = QStringLiteral("s3cret!");
    const HelloOutcome outcome =
        checkHello(hello(QStringLiteral("Sedran.comtest"), kClsid, sent), settings, registryWithClasses());
    QCOMPARE(bool(outcome.cls), accepted);
    if (!accepted)
        QVERIFY(outcome.error.contains(QStringLiteral("共享密钥")));
}

class TestDispatcherSettings : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void defaultsWithoutFile();
    void readsSocketSection();
    void environmentOverridesPort();
};

// Runs after each test function, so a variable set by one test never leaks into the next test's
// load.
void TestDispatcherSettings::cleanup() {
    qunsetenv("KV_PORT");
    qunsetenv("KV_SOCKET_SECRET");
}

void TestDispatcherSettings::defaultsWithoutFile() {
    QTemporaryDir dir;
    const auto settings = DispatcherSettings::load(dir.filePath(QStringLiteral("Server.ini")));
    // With no file, port 211, loopback and no required secret are the defaults.
    QCOMPARE(settings.port, 211);
    QCOMPARE(settings.address, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(!settings.requiresSecret());
}

void TestDispatcherSettings::readsSocketSection() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Server.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("socket/port"), 40211);
        ini.setValue(QStringLiteral("socket/address"), QStringLiteral("192.168.1.5"));
        ini.setValue(QStringLiteral("socket/secret"), QStringLiteral("abc"));
        // activation_timeout is in seconds: 3 becomes activationTimeoutMs 3000.
        ini.setValue(QStringLiteral("socket/activation_timeout"), 3);
    }
    const auto settings = DispatcherSettings::load(path);
    QCOMPARE(settings.port, 40211);
    QCOMPARE(settings.address, QHostAddress(QStringLiteral("192.168.1.5")));
    QCOMPARE(settings.secret, QStringLiteral("abc"));
    QCOMPARE(settings.activationTimeoutMs, 3000);
    QVERIFY(settings.requiresSecret());
}

void TestDispatcherSettings::environmentOverridesPort() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Server.ini"));
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("socket/port"), 40211);
    }
    // Both variables win over the file: the port 40211 gives way to 50123 and the secret to
    // "from-env".
    qputenv("KV_PORT", "50123");
    qputenv("KV_SOCKET_SECRET", "from-env");
    const auto settings = DispatcherSettings::load(path);
    QCOMPARE(settings.port, 50123);
    QCOMPARE(settings.secret, QStringLiteral("from-env"));
    // A KV_PORT that is not a number is ignored, and the file's 40211 comes back rather than the
    // default 211.
    qputenv("KV_PORT", "not a port");
    QCOMPARE(DispatcherSettings::load(path).port, 40211);
}

void TestHelloCheck::keysOfTheWrongTypeAreRefused_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QCborValue>("value");
    QTest::newRow("id as text") << QStringLiteral("id") << QCborValue(QStringLiteral("7"));
    QTest::newRow("op as a number") << QStringLiteral("op") << QCborValue(1);
    QTest::newRow("server as a number") << QStringLiteral("server") << QCborValue(42);
    QTest::newRow("guid as bytes") << QStringLiteral("guid") << QCborValue(kClsid.toUtf8());
    QTest::newRow("secret as an array") << QStringLiteral("secret") << QCborValue(QCborArray{1, 2});
    QTest::newRow("guid as a map") << QStringLiteral("guid") << QCborValue(QCborMap{{1, 2}});
}

void TestHelloCheck::keysOfTheWrongTypeAreRefused() {
    QFETCH(QString, key);
    QFETCH(QCborValue, value);
    QCborMap message = helloMap(QStringLiteral("Sedran.comtest"), kClsid);
    // insert replaces the well-typed value already under that key, so exactly one key has the
    // wrong type.
    message.insert(key, value);
    const HelloOutcome outcome = checkHello(body(message), DispatcherSettings(), registryWithClasses());
    QVERIFY(!outcome.cls);
    // The error names the offending key in double quotes.
    QVERIFY2(outcome.error.contains(QStringLiteral("\"%1\"").arg(key)), qPrintable(outcome.error));
}

void TestHelloCheck::malformedFirstFramesAreRefused_data() {
    QTest::addColumn<QByteArray>("frame");
    // Each case's name becomes the row tag and its whole frame becomes the data.
    for (const auto& [name, frame] : MalformedHellos::frameClasses(kClsid))
        QTest::newRow(name.constData()) << frame;
}

void TestHelloCheck::malformedFirstFramesAreRefused() {
    QFETCH(QByteArray, frame);
    // helloFrame reads the four-byte length prefix; each case is a complete frame whose size
    // covers the whole frame, prefix included, so the refusal comes from checkHello and not from
    // framing.
    const HelloFrame first = helloFrame(frame);
    QVERIFY(first.complete);
    QCOMPARE(first.size, frame.size());
    const HelloOutcome outcome = checkHello(first.body, DispatcherSettings(), registryWithClasses());
    QVERIFY(!outcome.cls);
    QVERIFY(!outcome.error.isEmpty());
}

void TestHelloCheck::everyTruncatedHelloIsRefused() {
    // The untouched hello is accepted first, so any refusal below comes from the truncation alone.
    const QByteArray whole = hello(QStringLiteral("Sedran.comtest"), kClsid);
    QVERIFY(checkHello(whole, DispatcherSettings(), registryWithClasses()).cls);
    const QByteArray announced = MalformedHellos::withPrefix(whole, quint32(whole.size()));
    // kept runs from 0 to one byte short of the whole; for a body of N bytes, announced is N + 4
    // bytes, and its first 4 + kept bytes always fall short of the announced length.
    for (qsizetype kept = 0; kept < whole.size(); ++kept) {
        const HelloOutcome outcome =
            checkHello(whole.left(kept), DispatcherSettings(), registryWithClasses());
        QVERIFY2(!outcome.cls && !outcome.error.isEmpty(), qPrintable(QString::number(kept)));
        // With the length of the whole announced, the frame is not complete yet.
        QVERIFY(!helloFrame(announced.left(4 + kept)).complete);
    }
}

void TestHelloCheck::mutatedHellosNeverPassAsAnotherClass() {
    const QByteArray whole = hello(QStringLiteral("Sedran.comtest"), kClsid);
    const ClassRegistry registry = registryWithClasses();
    // At each position the byte is flipped, a 0xff is inserted before it, and it is deleted; each
    // of the three results must be refused with a message or still be read as the registered
    // class.
    for (qsizetype at = 0; at < whole.size(); ++at) {
        QByteArray flipped = whole;
        flipped[at] = char(flipped[at] ^ 0xff);
        QByteArray inserted = whole;
        inserted.insert(at, char(0xff));
        const QByteArray deleted = whole.left(at) + whole.mid(at + 1);
        for (const QByteArray& mutated : {flipped, inserted, deleted})
            QVERIFY2(refusedOrTheRegisteredClass(checkHello(mutated, DispatcherSettings(), registry)),
                     qPrintable(mutated.toHex()));
    }
}

// Both classes run under one QCoreApplication; OR-ing their results makes the status nonzero when
// either class has failures.
static int hellocheckMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    TestHelloCheck hello;
    status |= QTest::qExec(&hello, argc, argv);
    TestDispatcherSettings settings;
    status |= QTest::qExec(&settings, argc, argv);
    return status;
}
KV_TEST_FUNCTION(hellocheckMain)

#include "tst_hellocheck.moc"
