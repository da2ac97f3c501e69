/*
 * Checks PictureStore against a fresh folder tree for each test: a root named pictures that holds
 * an empty pic folder. resolve turns a client's path into one under the root, or throws DataError
 * whose message names the reason. load and store go through the same mapping and also refuse
 * symbolic links whose target lies outside the root. store keeps any file already there, makes the
 * folders it lacks, and fails on empty bytes or where a file stands in place of a folder.
 */
#include "platform/dataset/dataerror.h"
#include "svr/picturestore.h"
#include "tests/runner/testentry.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Sedran;
using TestSupport::readFile;
using TestSupport::writeFile;

class TestPictureStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void mapsClientPathsUnderTheRoot_data();
    void mapsClientPathsUnderTheRoot();
    void refusesPathsLeavingTheRoot_data();
    void refusesPathsLeavingTheRoot();
    void refusesLinksLeadingOut();
    void loadReturnsTheFileBytes();
    void loadOfMissingFileFails();
    void storeWritesANewFile();
    void storeNeverOverwrites();
    void storeCreatesItsFoldersInsideTheRoot();
    void storeWhereAFileBlocksTheFolderFails();
    void storeWithoutBytesFails();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

// Runs before every test, so each test starts with a new temporary folder and writes nothing
// another test sees.
void TestPictureStore::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // The canonical path has no links, so expected paths built from m_root are written the same
    // way as a path that has been fully resolved.
    m_root = QDir(m_dir->path()).canonicalPath() + QStringLiteral("/pictures");
    // Only pic is made here; the tests write into it without creating it first.
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/pic")));
}

void TestPictureStore::mapsClientPathsUnderTheRoot_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("relative");
    // The drive letter is dropped and backslashes become slashes: d:\pic\a.jpg maps to
    // <root>/pic/a.jpg.
    QTest::newRow("windows path") << QStringLiteral("d:\\pic\\a.jpg") << QStringLiteral("pic/a.jpg");
    QTest::newRow("windows path, forward slashes")
        << QStringLiteral("C:/pic/a.jpg") << QStringLiteral("pic/a.jpg");
    QTest::newRow("unix path") << QStringLiteral("/pic/a.jpg") << QStringLiteral("pic/a.jpg");
    QTest::newRow("relative") << QStringLiteral("pic/a.jpg") << QStringLiteral("pic/a.jpg");
    // A "." segment and the empty segment between two backslashes both disappear, leaving
    // pic/a.jpg.
    QTest::newRow("dots and doubled slashes")
        << QStringLiteral("d:\\pic\\.\\\\a.jpg") << QStringLiteral("pic/a.jpg");
    QTest::newRow("chinese names") << QStringLiteral("e:\\图片\\可乐.jpg") << QStringLiteral("图片/可乐.jpg");
    // Blanks at either end are trimmed, while the blank inside the file name stays.
    QTest::newRow("blanks kept inside")
        << QStringLiteral("  d:\\pic\\my a.jpg ") << QStringLiteral("pic/my a.jpg");
}

void TestPictureStore::mapsClientPathsUnderTheRoot() {
    QFETCH(QString, client);
    QFETCH(QString, relative);
    const PictureStore store(m_root);
    // The expected path always uses forward slashes, with one slash between the root and the
    // relative part.
    QCOMPARE(store.resolve(client), m_root + QLatin1Char('/') + relative);
}

void TestPictureStore::refusesPathsLeavingTheRoot_data() {
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("reason");
    // Each row pairs a path with a fragment that the error message must contain.
    QTest::newRow("parent") << QStringLiteral("..\\secret.txt") << QStringLiteral("超出");
    QTest::newRow("parent inside") << QStringLiteral("d:\\pic\\..\\..\\etc\\passwd")
                                   << QStringLiteral("超出");
    QTest::newRow("parent after root") << QStringLiteral("/pic/../../x.jpg") << QStringLiteral("超出");
    // A path made only of blanks counts as empty.
    QTest::newRow("empty") << QStringLiteral("   ") << QStringLiteral("为空");
    // A drive with nothing after it leaves no file name to map.
    QTest::newRow("drive only") << QStringLiteral("d:\\") << QStringLiteral("没有文件名");
}

void TestPictureStore::refusesPathsLeavingTheRoot() {
    QFETCH(QString, client);
    QFETCH(QString, reason);
    const PictureStore store(m_root);
    // A try/catch is used here rather than QVERIFY_THROWS_EXCEPTION so that the message can be
    // checked for its reason.
    try {
        store.resolve(client);
        QFAIL("the path was accepted");
    } catch (const Platform::DataError& e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
    }
}

// Three links lead out of the root: out to a folder, pic/s.jpg to a file, and pic/dangling.jpg to
// a file that does not exist. The dangling one would let store create a file outside the root, so
// the test then checks that no such file appeared.
void TestPictureStore::refusesLinksLeadingOut() {
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/secret.jpg"), "secret");
    QVERIFY(QFile::link(outside, m_root + QStringLiteral("/out")));
    QVERIFY(QFile::link(outside + QStringLiteral("/secret.jpg"), m_root + QStringLiteral("/pic/s.jpg")));
    QVERIFY(QFile::link(outside + QStringLiteral("/none.jpg"), m_root + QStringLiteral("/pic/dangling.jpg")));
    const PictureStore store(m_root);
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, store.load(QStringLiteral("d:\\out\\secret.jpg")));
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, store.load(QStringLiteral("d:\\pic\\s.jpg")));
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, store.store(QStringLiteral("d:\\out\\new.jpg"), "x"));
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, store.store(QStringLiteral("d:\\pic\\dangling.jpg"), "x"));
    QVERIFY(!QFile::exists(outside + QStringLiteral("/new.jpg")));
    QVERIFY(!QFile::exists(outside + QStringLiteral("/none.jpg")));

    // A link that stays inside the root is fine.
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), "inside");
    // The alias link points back into the root, so loading through it is allowed: what is checked
    // is where the path finally leads, not whether it passes through a link.
    QVERIFY(QFile::link(m_root + QStringLiteral("/pic"), m_root + QStringLiteral("/alias")));
    QCOMPARE(store.load(QStringLiteral("d:\\alias\\a.jpg")), QByteArray("inside"));
}

void TestPictureStore::loadReturnsTheFileBytes() {
    // The length is passed because the literal holds a zero byte; without it, the array would stop
    // at that byte.
    QByteArray jpeg("\xFF\xD8\xFF\xE0 picture bytes \x00\x01\x02", 22);
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), jpeg);
    const PictureStore store(m_root);
    QCOMPARE(store.load(QStringLiteral("d:\\pic\\a.jpg")), jpeg);
    // A path the server already knows by its place under the root reaches the same file.
    QCOMPARE(store.load(m_root + QStringLiteral("/pic/a.jpg")), jpeg);
}

// The message must quote the client's path as it was sent, not the resolved path.
void TestPictureStore::loadOfMissingFileFails() {
    const PictureStore store(m_root);
    try {
        store.load(QStringLiteral("d:\\pic\\none.jpg"));
        QFAIL("a missing file was loaded");
    } catch (const Platform::DataError& e) {
        QVERIFY(e.message().contains(QStringLiteral("d:\\pic\\none.jpg")));
        QVERIFY(e.message().contains(QStringLiteral("不存在")));
    }
    // A path naming a folder rather than a file also fails to load.
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, store.load(QStringLiteral("d:\\pic")));
}

void TestPictureStore::storeWritesANewFile() {
    const PictureStore store(m_root);
    store.store(QStringLiteral("d:\\pic\\new.jpg"), "new picture");
    QCOMPARE(readFile(m_root + QStringLiteral("/pic/new.jpg")), QByteArray("new picture"));
}

// A store onto an existing file throws nothing and keeps the first content.
void TestPictureStore::storeNeverOverwrites() {
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), "first");
    const PictureStore store(m_root);
    store.store(QStringLiteral("d:\\pic\\a.jpg"), "second");
    QCOMPARE(readFile(m_root + QStringLiteral("/pic/a.jpg")), QByteArray("first"));
}

void TestPictureStore::storeCreatesItsFoldersInsideTheRoot() {
    const PictureStore store(m_root);
    // The three missing folders Users, 店员 and 图片 are made under the root.
    store.store(QStringLiteral("c:\\Users\\店员\\图片\\a.jpg"), "bytes");
    QCOMPARE(readFile(m_root + QStringLiteral("/Users/店员/图片/a.jpg")), QByteArray("bytes"));
    QCOMPARE(store.load(QStringLiteral("c:\\Users\\店员\\图片\\a.jpg")), QByteArray("bytes"));
}

// Here pic/a.jpg is a file, so no folder a.jpg can be made under pic; the message quotes the
// client's path exactly.
void TestPictureStore::storeWhereAFileBlocksTheFolderFails() {
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), "first");
    const PictureStore store(m_root);
    try {
        store.store(QStringLiteral("d:\\pic\\a.jpg\\b.jpg"), "bytes");
        QFAIL("stored below a file");
    } catch (const Platform::DataError& e) {
        QCOMPARE(e.message(), QStringLiteral("无法创建图片文件夹 \"d:\\pic\\a.jpg\\b.jpg\""));
    }
    QCOMPARE(readFile(m_root + QStringLiteral("/pic/a.jpg")), QByteArray("first"));
}

// An empty array is refused, and no empty file is left behind.
void TestPictureStore::storeWithoutBytesFails() {
    const PictureStore store(m_root);
    QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                             store.store(QStringLiteral("d:\\pic\\empty.jpg"), QByteArray()));
    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/pic/empty.jpg")));
}

KV_TEST_CORE(TestPictureStore)
#include "tst_picturestore.moc"
