// The fuzz targets start from the corpus in the tree; it must stay made of valid frames as the protocol
// grows, or the fuzzing would begin from noise.

#include "platform/dataset/dataerror.h"
#include "platform/dispatcher/hellocheck.h"
#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "tests/runner/testentry.h"

#include <QDir>
#include <QtTest>

using namespace Platform;

namespace {

// A file that cannot be opened yields empty bytes. Those bytes then fail the checks below instead
// of stopping the run.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each file in the named folder under FUZZ_CORPUS becomes one data row. An empty or missing folder
// fails the data function, with the folder's path as the message.
void addFiles(const QString& folder) {
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(FUZZ_CORPUS "/") + folder);
    const QStringList names = dir.entryList(QDir::Files);
    QVERIFY2(!names.isEmpty(), qPrintable(dir.path()));
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

// The bodies of the frames that fill the file exactly.
QList<QByteArray> bodies(const QByteArray& bytes) {
    Wire::FrameReader reader;
    reader.append(bytes);
    QList<QByteArray> list;
    qsizetype framed = 0;
    while (const auto body = reader.next()) {
        list.append(*body);
        // Each frame takes 4 bytes ahead of its body, so bodies of 10 and 20 bytes fill exactly 38
        // bytes.
        framed += 4 + body->size();
    }
    // If bytes are left after the last whole frame, or the reader reports itself broken, the list
    // comes back empty, and the callers fail on that.
    return framed == bytes.size() && !reader.broken() ? list : QList<QByteArray>();
}

} // namespace

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void hellosAreAccepted_data() { addFiles(QStringLiteral("hello")); }
    // The registry holds the same single class that the hello fuzz target builds. Each file must
    // be one complete hello frame spanning the whole file, and checkHello under default settings
    // must name a class. Otherwise its error becomes the failure message.
    void hellosAreAccepted() {
        QFETCH(QString, path);
        ClassRegistry registry(QStringLiteral("unused.json"));
        ServerClass cls;
        cls.clsid = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");
        cls.progId = QStringLiteral("Sedran.comtest");
        writeClass(registry, cls, QStringLiteral("/opt/kv/sedran"));
        const QByteArray bytes = read(path);
        const HelloFrame frame = helloFrame(bytes);
        QVERIFY(frame.complete);
        QCOMPARE(frame.size, bytes.size());
        const HelloOutcome outcome = checkHello(frame.body, DispatcherSettings(), registry);
        QVERIFY2(outcome.cls, qPrintable(outcome.error));
    }

    void requestsDecode_data() { addFiles(QStringLiteral("request")); }
    // Every frame body in a request file must decode, and the first DataError fails the row with
    // its message.
    void requestsDecode() {
        QFETCH(QString, path);
        const QList<QByteArray> frames = bodies(read(path));
        QVERIFY(!frames.isEmpty());
        for (const QByteArray& body : frames) {
            try {
                Wire::decodeRequest(body);
            } catch (const DataError& e) {
                QFAIL(qPrintable(e.message()));
            }
        }
    }

    void answersDecode_data() { addFiles(QStringLiteral("answer")); }
    // An answer must both decode and carry an id above 0.
    void answersDecode() {
        QFETCH(QString, path);
        const QList<QByteArray> frames = bodies(read(path));
        QVERIFY(!frames.isEmpty());
        for (const QByteArray& body : frames) {
            try {
                const Wire::Response answer = Wire::decodeResponse(body);
                QVERIFY(answer.id > 0);
            } catch (const DataError& e) {
                QFAIL(qPrintable(e.message()));
            }
        }
    }
};

KV_TEST_CORE(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
