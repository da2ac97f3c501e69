// Picture transfer through real client connections to a live session host on SQLite and PostgreSQL.

#include "platform/dataset/dataerror.h"
#include "svr/module/sessionhost.h"
#include "svr/picturetransfer.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Sedran;
using Platform::TSocketConnection;
using TestSupport::readFile;
using TestSupport::TempDatabase;
using TestSupport::writeFile;

namespace {

// The same query goes with the picture provider both to fetch the transfer row and to apply
// changes to it.
const QString kSql = QStringLiteral("select * from tupian");

// Returns the index of the field with this name, or -1 when no field has it.
int column(const Platform::DataPacket& packet, const QString& name) {
    for (int i = 0; i < packet.fields.size(); ++i) {
        if (packet.fields[i].name == name)
            return i;
    }
    return -1;
}

// Fetches the session's transfer row with no parameters.
Platform::DataPacket transferRow(TSocketConnection& client) {
    return client.fetch(Rules::Providers::kPicture, kSql, {});
}

// What the clients do: edit the transfer row, apply it through DataSetProvider37.
void transfer(TSocketConnection& client, const QString& code, const QString& path,
              const QByteArray& picture = QByteArray()) {
    // The change is a Modify whose old values are the fetched row. Its new values are that row
    // with code and path replaced, and with the picture replaced only when one is given.
    const Platform::DataPacket packet = transferRow(client);
    QVERIFY(!packet.rows.isEmpty());
    Platform::Change change;
    change.kind = Platform::ChangeKind::Modify;
    change.oldValues = packet.rows.first();
    change.newValues = packet.rows.first();
    change.newValues[column(packet, QStringLiteral("编号"))] = code;
    change.newValues[column(packet, QStringLiteral("路径"))] = path;
    // A default-constructed QByteArray is null, so a show request leaves the picture field as it
    // was fetched.
    if (!picture.isNull())
        change.newValues[column(packet, QStringLiteral("图片"))] = picture;
    // apply returns the changes that failed, and the first message is reported. Errors that are
    // thrown rather than returned reach errorOfTransfer.
    const auto failed = client.apply(Rules::Providers::kPicture, kSql, -1, packet.fields, {change});
    QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().message));
}

// With no rows, value(0) yields an empty list and then an empty variant, so a missing row reads as
// an empty picture.
QByteArray pictureOf(TSocketConnection& client) {
    const Platform::DataPacket packet = transferRow(client);
    return packet.rows.value(0).value(column(packet, QStringLiteral("图片"))).toByteArray();
}

// Returns the message of a DataError thrown during the transfer, or an empty string when none was
// thrown.
QString errorOfTransfer(TSocketConnection& client, const QString& code, const QString& path,
                        const QByteArray& picture = QByteArray()) {
    try {
        transfer(client, code, path, picture);
    } catch (const Platform::DataError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Each test runs once for each database, with its own database, picture root and live server. The
// host has picture transfer installed over a store rooted at m_root.
class TestPictureTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void showReturnsTheFileBytes();
    void sessionsNeverSeeEachOthersPicture();
    void storeWritesANewFileAndNeverOverwrites();
    void storeWhereNoFolderCanBeMadeIsAnError();
    void pathOutsideTheRootIsRefused();
    void showOfMissingFileIsAnError();

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

void TestPictureTransfer::initTestCase_data() {
    TestSupport::addDatabaseRows();
}

void TestPictureTransfer::init() {
    QFETCH_GLOBAL(DbSettings::Kind, kind);
    m_db = TempDatabase::create(kind);
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(m_root + QStringLiteral("/pic")));
    m_server = std::make_unique<TestSupport::LiveServer>(m_db->settings());
    // Picture transfer is installed on the host before any test connects a client.
    installPictureTransfer(m_server->host(), PictureStore(m_root));
}

void TestPictureTransfer::cleanup() {
    // The server is released before the database it uses.
    m_server.reset();
    m_db.reset();
}

// Sending the show code with a path puts that file's bytes into the session's transfer row.
void TestPictureTransfer::showReturnsTheFileBytes() {
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00 bytes", 17);
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), jpeg);
    auto client = m_server->connectClient();
    transfer(*client, kShowPictureCode, QStringLiteral("d:\\pic\\a.jpg"));
    QCOMPARE(pictureOf(*client), jpeg);
}

// After the first session shows a picture, the second session's row is still empty, and each
// session later reads back only its own picture.
void TestPictureTransfer::sessionsNeverSeeEachOthersPicture() {
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), "picture A");
    writeFile(m_root + QStringLiteral("/pic/b.jpg"), "picture B");
    auto first = m_server->connectClient();
    auto second = m_server->connectClient();
    transfer(*first, kShowPictureCode, QStringLiteral("d:\\pic\\a.jpg"));
    QVERIFY(pictureOf(*second).isEmpty());
    transfer(*second, kShowPictureCode, QStringLiteral("d:\\pic\\b.jpg"));
    QCOMPARE(pictureOf(*first), QByteArray("picture A"));
    QCOMPARE(pictureOf(*second), QByteArray("picture B"));

    // The shared table is left alone.
    const QString connection = QStringLiteral("shared_check_%1").arg(QTest::currentDataTag());
    {
        QSqlDatabase db = m_db->connect(connection);
        QSqlQuery query(db);
        // No row of tupian holds a picture: shown bytes stay in the sessions' rows.
        QVERIFY(query.exec(QStringLiteral("select count(*) from tupian where 图片 is not null")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(connection);
}

// An empty code with bytes stores them. A second store to the same path leaves the first bytes on
// disk.
void TestPictureTransfer::storeWritesANewFileAndNeverOverwrites() {
    auto client = m_server->connectClient();
    transfer(*client, QString(), QStringLiteral("d:\\pic\\new.jpg"), "stored picture");
    QCOMPARE(readFile(m_root + QStringLiteral("/pic/new.jpg")), QByteArray("stored picture"));
    transfer(*client, QString(), QStringLiteral("d:\\pic\\new.jpg"), "another picture");
    QCOMPARE(readFile(m_root + QStringLiteral("/pic/new.jpg")), QByteArray("stored picture"));
}

// A file stands where the folder a.jpg would be made, so the store fails and its error comes back
// through the connection.
void TestPictureTransfer::storeWhereNoFolderCanBeMadeIsAnError() {
    writeFile(m_root + QStringLiteral("/pic/a.jpg"), "a file where the folder would go");
    auto client = m_server->connectClient();
    const QString error =
        errorOfTransfer(*client, QString(), QStringLiteral("d:\\pic\\a.jpg\\b.jpg"), "bytes");
    QVERIFY2(error.contains(QStringLiteral("无法创建图片文件夹")), qPrintable(error));
    // The session stays usable.
    QCOMPARE(transferRow(*client).rows.size(), 1);
}

void TestPictureTransfer::pathOutsideTheRootIsRefused() {
    writeFile(m_dir->filePath(QStringLiteral("secret.txt")), "secret");
    auto client = m_server->connectClient();
    const QString error = errorOfTransfer(*client, kShowPictureCode, QStringLiteral("..\\secret.txt"));
    QVERIFY2(error.contains(QStringLiteral("超出")), qPrintable(error));
    QVERIFY(pictureOf(*client).isEmpty());
    const QString storeError =
        errorOfTransfer(*client, QString(), QStringLiteral("d:\\..\\planted.jpg"), "x");
    QVERIFY(storeError.contains(QStringLiteral("超出")));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("planted.jpg"))));
}

// A missing file is an error. So is the show code with an empty path.
void TestPictureTransfer::showOfMissingFileIsAnError() {
    auto client = m_server->connectClient();
    const QString error = errorOfTransfer(*client, kShowPictureCode, QStringLiteral("d:\\pic\\none.jpg"));
    QVERIFY2(error.contains(QStringLiteral("不存在")), qPrintable(error));
    QVERIFY(!errorOfTransfer(*client, kShowPictureCode, QString()).isEmpty());
}

KV_TEST_CORE(TestPictureTransfer)
#include "tst_picturetransfer.moc"
