// The goods rules against a live server on SQLite and PostgreSQL: search and drill-down, deletion, the
// goods save with its Fact_ku calls, extra units, and pictures stored and shown back.

#include "backoffice/masterdata/core/goodsqueries.h"
#include "backoffice/masterdata/core/goodssave.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/masterdata/factku.h"
#include "rules/providers/catalogue.h"
#include "svr/picturetransfer.h"
#include "tests/goods/recordingserver.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QBuffer>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Sedran::DbSettings;
using TestSupport::TempDatabase;

namespace {

// Paints a solid 64×48 image and encodes it as JPEG into memory through a QBuffer. The picture
// test compares the fetched bytes against exactly these bytes and checks that they decode back to
// 64×48.
QByteArray redJpeg() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Walks the dataset from First to Eof and collects the 名称 column in the order the dataset holds
// it. It leaves the cursor at Eof, so callers Locate again before reading a row.
QStringList namesOf(ClientDataSet& list) {
    QStringList names;
    for (list.First(); !list.Eof(); list.Next())
        names << list.FieldByName(u"名称"_s)->AsString();
    return names;
}

// Starts every field of GoodsBoxFields as an empty text, so SaveGoods sees a complete box. It then
// fills only the code, the name, the unit 瓶 and 自动调价 否. Tests override single entries afterwards,
// such as a price or a bad number.
GoodsTexts textsFor(const QString& code, const QString& name) {
    GoodsTexts texts;
    for (const QString& field : GoodsBoxFields())
        texts.insert(field, QString());
    texts[u"编号"_s] = code;
    texts[u"名称"_s] = name;
    texts[u"单位"_s] = u"瓶"_s;
    texts[u"自动调价"_s] = u"否"_s;
    return texts;
}

} // namespace

// Each slot runs once per row of initTestCase_data, against a fresh database of that kind that
// init creates.
class TestGoodsServer : public QObject {
    Q_OBJECT
private slots:
    // Global data: SQLite always, and PostgreSQL only when postgresAvailable reports a server to
    // use.
    void initTestCase_data();
    void init();
    void cleanup();
    void searchNeverListsExtraUnits();
    void eachModeMatchesItsColumnsLiterally_data();
    void eachModeMatchesItsColumnsLiterally();
    void categoryDrillDownShowsMembers();
    void deleteSendsNameWith34BlanksAndGoodsLeaves();
    void renameByBlanksSendsNoNameCheckAndBaseWithOldName();
    void emptyPriceReachesProcedureAsNull();
    void addWithTwoExtraUnits();
    void duplicateNameStopsBeforeAnythingIsWritten();
    void badNumberStopsBeforeAnythingIsWritten();
    void jpegStoredAndShownBackByteForByte();
    void missingPictureIsAnError();

private:
    void insertGoods(const QString& code, const QString& name, const QVariant& fujia = {},
                     const QString& childPath = {}, const QString& parentPath = {});
    void openList(const QString& mode = u"名称编号"_s, const QString& text = {});

    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Platform::TSocketConnection> m_client;
    // Both datasets and the goods rules talk through this recorder, so a test can read back the
    // calls that SaveGoods or DeleteGoods made, by mode. m_client is used directly wherever a read
    // should not be recorded.
    std::unique_ptr<GoodsTests::RecordingServer> m_recorder;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ClientDataSet> m_list;
    std::unique_ptr<ClientDataSet> m_units;
    // The directory the server's PictureStore is rooted at. init creates its pic subfolder before
    // the store is installed.
    QString m_root;
};

void TestGoodsServer::initTestCase_data() {
    QTest::addColumn<DbSettings::Kind>("kind");
    QTest::newRow("sqlite") << DbSettings::Kind::Sqlite;
    if (TestSupport::postgresAvailable())
        QTest::newRow("postgres") << DbSettings::Kind::Postgres;
}

// The order matters here. The picture transfer is installed on the server host before the client
// connects, and the recorder wraps that client before either dataset is pointed at it.
void TestGoodsServer::init() {
    QFETCH_GLOBAL(DbSettings::Kind, kind);
    m_db = TempDatabase::create(kind);
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->filePath(u"pictures"_s);
    QVERIFY(QDir().mkpath(m_root + u"/pic"_s));
    m_server = std::make_unique<TestSupport::LiveServer>(m_db->settings());
    Sedran::installPictureTransfer(m_server->host(), Sedran::PictureStore(m_root));
    m_client = m_server->connectClient();
    m_recorder = std::make_unique<GoodsTests::RecordingServer>(m_client.get());
    m_list = std::make_unique<ClientDataSet>();
    m_list->SetRemoteServer(m_recorder.get());
    m_list->ProviderName = Rules::Providers::kGoods;
    m_units = std::make_unique<ClientDataSet>();
    m_units->SetRemoteServer(m_recorder.get());
    m_units->ProviderName = Rules::Providers::kGoodsUnits;
    // The units dataset opens on a name that no seeded row carries. It therefore starts empty but
    // with the provider's columns, ready for addWithTwoExtraUnits to append into.
    m_units->CommandText = u"select * from kuchun where 名称 = '******'"_s;
    m_units->Open();
}

// Tears down from the users to what they use: datasets before the recorder they point at, then the
// recorder, the client, the server and the database.
void TestGoodsServer::cleanup() {
    m_units.reset();
    m_list.reset();
    m_recorder.reset();
    m_client.reset();
    m_server.reset();
    m_db.reset();
}

void TestGoodsServer::insertGoods(const QString& code, const QString& name, const QVariant& fujia,
                                  const QString& childPath, const QString& parentPath) {
    // Seeds straight through a separate SQL connection, bypassing the server. No seeding call
    // therefore shows up among the recorder's calls.
    QSqlDatabase db = m_db->connect(u"goods-seed"_s);
    QSqlQuery q(db);
    q.prepare(u"insert into kuchun (编号, 名称, 单位, fujia, 子路径, 母路径) values (?, ?, ?, ?, ?, ?)"_s);
    // A null fujia makes a goods row with the unit 瓶, and any given fujia (the tests pass true)
    // makes an extra-unit row with 箱. Empty paths are bound as typed nulls, so the columns hold
    // NULL rather than an empty string.
    TestSupport::bindAll(
        q, {code, name, fujia.isNull() ? u"瓶"_s : u"箱"_s,
            fujia.isNull() ? QVariant(QMetaType(QMetaType::Bool)) : fujia,
            childPath.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(childPath),
            parentPath.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(parentPath)});
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

void TestGoodsServer::openList(const QString& mode, const QString& text) {
    // With no arguments this is the 名称编号 mode with an empty text, which is how the tests list
    // everything.
    Platform::OpenQuery(
        *m_list, BuildSearchQuery(u"kuchun"_s, GoodsSearchModes(), mode, text, UnknownMode::LastStatement));
}

// 可乐 has a goods row and an extra-unit row, yet it is listed once. The list comes back with 可乐
// first although 雪碧 was inserted first, and the comparison does not sort.
void TestGoodsServer::searchNeverListsExtraUnits() {
    insertGoods(u"002"_s, u"雪碧"_s);
    insertGoods(u"001"_s, u"可乐"_s);
    insertGoods(u"001"_s, u"可乐"_s, true);
    openList();
    QCOMPARE(namesOf(*m_list), (QStringList{u"可乐"_s, u"雪碧"_s}));
    // The text carries blanks around 雪, and 雪碧 is still the only match.
    openList(u"名称"_s, u" 雪 "_s);
    QCOMPARE(namesOf(*m_list), QStringList{u"雪碧"_s});
}

// Each text holds _, % or ', which a LIKE pattern or an SQL string would otherwise treat
// specially. For example, 编号 "_" must match A_1 but not A11, 名称 "100%" must not match 可乐1000, and
// 厂商 "%厂" must match 百事%厂 but not 百事X厂. 拼音码 "kl2" must find KL2 despite the case. Expected names
// are kept sorted, to compare with the sorted result.
void TestGoodsServer::eachModeMatchesItsColumnsLiterally_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    const QString first = u"可乐100%"_s, second = u"可乐1000"_s;
    QTest::newRow("名称编号, _ in a code") << u"名称编号"_s << u"A_1"_s << QStringList{first};
    QTest::newRow("编号, a lone _") << u"编号"_s << u"_"_s << QStringList{first};
    QTest::newRow("名称, %") << u"名称"_s << u"100%"_s << QStringList{first};
    // The name mode also finds the category row, whose name 饮料 is the only one containing 饮.
    QTest::newRow("名称, a category by its name") << u"名称"_s << u"饮"_s << QStringList{u"饮料"_s};
    // The category row is seeded without a 类别, so only the first goods item, whose 类别 is 饮料,
    // matches. The second has 饮品.
    QTest::newRow("类别") << u"类别"_s << u"饮料"_s << QStringList{first};
    QTest::newRow("品牌名, a quote") << u"品牌名"_s << u"O'N"_s << QStringList{first};
    QTest::newRow("拼音码, any case") << u"拼音码"_s << u"kl2"_s << QStringList{second};
    QTest::newRow("供应商, _") << u"供应商"_s << u"华丰_"_s << QStringList{first};
    QTest::newRow("厂商, %") << u"厂商"_s << u"%厂"_s << QStringList{first};
    QTest::newRow("名称编号, nothing like it") << u"名称编号"_s << u"'%_"_s << QStringList();
}

void TestGoodsServer::eachModeMatchesItsColumnsLiterally() {
    QFETCH(QString, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    const auto row = [&](const QString& code, const QString& name, const QString& pinyin, const QString& kind,
                         const QString& brand, const QString& supplier, const QString& maker,
                         const QVariant& fujia) {
        // Seeds through the same direct connection as insertGoods, with all seven searchable
        // columns set.
        QSqlDatabase db = m_db->connect(u"goods-seed"_s);
        QSqlQuery q(db);
        q.prepare(u"insert into kuchun (编号, 名称, 拼音码, 类别, 品牌名, 供应商, 厂商, fujia) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        TestSupport::bindAll(q, {code, name, pinyin, kind, brand, supplier, maker, fujia});
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    };
    // A typed null of Bool, so the two goods rows store NULL in fujia.
    const QVariant none(QMetaType(QMetaType::Bool));
    row(u"A_1"_s, u"可乐100%"_s, u"KL"_s, u"饮料"_s, u"O'Neil"_s, u"华丰_食品"_s, u"百事%厂"_s, none);
    row(u"A11"_s, u"可乐1000"_s, u"KL2"_s, u"饮品"_s, u"ONeil"_s, u"华丰X食品"_s, u"百事X厂"_s, none);
    // the first goods item's extra unit matches every text above but is never listed
    row(u"A_1"_s, u"可乐100%"_s, u"KL"_s, u"饮料"_s, u"O'Neil"_s, u"华丰_食品"_s, u"百事%厂"_s, true);
    insertGoods(u"C1"_s, u"饮料"_s, {}, u"\\饮料"_s);
    openList(mode, text);
    QStringList listed = namesOf(*m_list);
    // Sorted because this test checks which rows match, not their order.
    listed.sort();
    QCOMPARE(listed, names);
}

// The category row holds 子路径 \饮料 and its member holds the same path as 母路径. 毛巾 sits under \日用 and
// must stay out, as must the category row itself.
void TestGoodsServer::categoryDrillDownShowsMembers() {
    insertGoods(u"100"_s, u"饮料"_s, {}, u"\\饮料"_s);
    insertGoods(u"101"_s, u"可乐"_s, {}, {}, u"\\饮料"_s);
    insertGoods(u"200"_s, u"毛巾"_s, {}, {}, u"\\日用"_s);
    openList();
    QVERIFY(m_list->Locate(u"名称"_s, u"饮料"_s));
    // The member query is built from the path read off the listed category row, as a drill-down
    // from the list would do.
    const QString path = m_list->FieldByName(u"子路径"_s)->AsString();
    Platform::OpenQuery(*m_list, CategoryMembersQuery(path));
    QCOMPARE(namesOf(*m_list), QStringList{u"可乐"_s});
}

void TestGoodsServer::deleteSendsNameWith34BlanksAndGoodsLeaves() {
    insertGoods(u"001"_s, u"可乐"_s);
    insertGoods(u"002"_s, u"雪碧"_s);
    openList();
    QVERIFY(m_list->Locate(u"名称"_s, u"可乐"_s));
    // Deletes by the name read from the located row, not by a literal.
    DeleteGoods(m_recorder.get(), m_list->FieldByName(u"名称"_s)->AsString());
    const auto calls = m_recorder->callsInMode(u"del"_s);
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].provider, Rules::Providers::kStock);
    // The name goes to the kStock provider's del call padded with 34 blanks. For example, 可乐
    // becomes 可乐 followed by 34 spaces.
    QCOMPARE(calls[0].value(u"@oldminchen"_s).toString(), u"可乐"_s + QString(34, u' '));
    // Refresh re-reads from the server, so this checks the row really left the table and not only
    // the client's copy.
    m_list->Refresh();
    QCOMPARE(namesOf(*m_list), QStringList{u"雪碧"_s});
}

void TestGoodsServer::renameByBlanksSendsNoNameCheckAndBaseWithOldName() {
    insertGoods(u"001"_s, u"可乐"_s);
    openList();
    // The new name differs from the stored one only by a trailing blank.
    const GoodsSaveOutcome outcome =
        SaveGoods(m_recorder.get(), *m_list, *m_units, textsFor(u"001"_s, u"可乐 "_s), GoodsBoxMode::Edit);
    QVERIFY2(outcome.saved, qPrintable(outcome.message));
    // A name that differs by blanks alone triggers no spedit name check.
    QVERIFY(m_recorder->callsInMode(u"spedit"_s).isEmpty());
    const auto base = m_recorder->callsInMode(u"base"_s);
    QCOMPARE(base.size(), 1);
    // Each of the new name, the old name and the code is padded with 74 blanks. The new name keeps
    // its own trailing blank ahead of the padding.
    QCOMPARE(base[0].value(u"@minchen"_s).toString(), u"可乐 "_s + QString(74, u' '));
    QCOMPARE(base[0].value(u"@oldminchen"_s).toString(), u"可乐"_s + QString(74, u' '));
    QCOMPARE(base[0].value(u"@pianhao"_s).toString(), u"001"_s + QString(74, u' '));
}

// Two saves of the same goods item: first 销价3 is 5, then it is emptied. The empty text must reach
// the procedure as NULL rather than 0, and the column must read NULL after a refresh.
void TestGoodsServer::emptyPriceReachesProcedureAsNull() {
    insertGoods(u"001"_s, u"可乐"_s);
    openList();
    GoodsTexts texts = textsFor(u"001"_s, u"可乐"_s);
    texts[u"销价3"_s] = u"5"_s;
    QVERIFY(SaveGoods(m_recorder.get(), *m_list, *m_units, texts, GoodsBoxMode::Edit).saved);
    texts[u"销价3"_s] = QString();
    QVERIFY(SaveGoods(m_recorder.get(), *m_list, *m_units, texts, GoodsBoxMode::Edit).saved);
    const auto base = m_recorder->callsInMode(u"base"_s);
    QCOMPARE(base.size(), 2);
    QCOMPARE(base[0].value(u"@xiaojie3"_s).toDouble(), 5.0);
    QVERIFY(base[1].value(u"@xiaojie3"_s).isNull());
    m_list->Refresh();
    QVERIFY(m_list->FieldByName(u"销价3"_s)->IsNull());
}

void TestGoodsServer::addWithTwoExtraUnits() {
    openList();
    // Appends two extra-unit rows, 箱 with 24 and 提 with 6, before the goods item itself is saved.
    for (const auto& [unit, count] : {std::pair{u"箱"_s, 24}, std::pair{u"提"_s, 6}}) {
        m_units->Append();
        m_units->FieldByName(u"单位"_s)->SetAsString(unit);
        m_units->FieldByName(u"库存数量"_s)->SetAsFloat(count);
        // The -1 set here does not reach the table. The final query finds both unit rows with
        // dianweizhekou 0.
        m_units->FieldByName(u"dianweizhekou"_s)->SetAsFloat(-1);
        PrepareUnitRow(*m_units, u"001"_s, u"可乐"_s);
        m_units->Post();
    }
    const GoodsSaveOutcome outcome =
        SaveGoods(m_recorder.get(), *m_list, *m_units, textsFor(u"001"_s, u"可乐"_s), GoodsBoxMode::Add);
    QVERIFY2(outcome.saved, qPrintable(outcome.message));
    // The goods row goes before its unit rows, in the order a stock posting takes them.
    QCOMPARE(m_recorder->applied, (QStringList{Rules::Providers::kGoods, Rules::Providers::kGoodsUnits}));
    // A new goods item gets exactly one spedit name check, and its base call carries no old name.
    QCOMPARE(m_recorder->callsInMode(u"spedit"_s).size(), 1);
    QVERIFY(m_recorder->callsInMode(u"base"_s).value(0).value(u"@oldminchen"_s).isNull());
    QStringList units = GoodsUnits(m_recorder.get(), u"可乐"_s);
    QCOMPARE(units.size(), 3);
    // The goods item's own unit comes first. The extra units follow in no asserted order, hence
    // the sort of the rest.
    QCOMPARE(units.takeFirst(), u"瓶"_s);
    units.sort();
    QCOMPARE(units, (QStringList{u"提"_s, u"箱"_s}));
    openList();
    // With two extra-unit rows stored, the list still shows the goods item once.
    QCOMPARE(namesOf(*m_list), QStringList{u"可乐"_s});

    ClientDataSet stored;
    // Reads through the plain client, so this check adds nothing to the recorder's calls.
    stored.SetRemoteServer(m_client.get());
    stored.ProviderName = Rules::Providers::kGoodsUnits;
    stored.CommandText = u"select * from kuchun where fujia = '1' and dianweizhekou = 0"_s;
    stored.Open();
    QCOMPARE(stored.RecordCount(), 2);
}

void TestGoodsServer::duplicateNameStopsBeforeAnythingIsWritten() {
    insertGoods(u"001"_s, u"可乐"_s);
    openList();
    // CopyAdd with a new code but a name that is already taken.
    const GoodsSaveOutcome outcome =
        SaveGoods(m_recorder.get(), *m_list, *m_units, textsFor(u"009"_s, u"可乐"_s), GoodsBoxMode::CopyAdd);
    QVERIFY(!outcome.saved);
    QCOMPARE(outcome.message, u"名称已存在!，请重输!"_s);
    QCOMPARE(outcome.focusField, u"名称"_s);
    const auto check = m_recorder->callsInMode(u"spedit"_s);
    QCOMPARE(check.size(), 1);
    // The name check is the only call made, and it pads the name with 56 blanks.
    QCOMPARE(check[0].value(u"@minchen"_s).toString(), u"可乐"_s + QString(56, u' '));
    // No base call was made, and the list still holds only the seeded row.
    QVERIFY(m_recorder->callsInMode(u"base"_s).isEmpty());
    openList();
    QCOMPARE(m_list->RecordCount(), 1);
}

void TestGoodsServer::badNumberStopsBeforeAnythingIsWritten() {
    insertGoods(u"001"_s, u"可乐"_s);
    openList();
    GoodsTexts texts = textsFor(u"001"_s, u"百事"_s);
    // "1..5" cannot be read as a number, while the name is changed to 百事 in the same save.
    texts[u"销价1"_s] = u"1..5"_s;
    const GoodsSaveOutcome outcome =
        SaveGoods(m_recorder.get(), *m_list, *m_units, texts, GoodsBoxMode::Edit);
    QVERIFY(!outcome.saved);
    // The save stops before even the name check, leaves the list in Browse, and the stored name
    // stays 可乐.
    QVERIFY(m_recorder->callsInMode(u"spedit"_s).isEmpty());
    QCOMPARE(m_list->State(), Platform::DataSetState::Browse);
    m_list->Refresh();
    QCOMPARE(namesOf(*m_list), QStringList{u"可乐"_s});
}

void TestGoodsServer::jpegStoredAndShownBackByteForByte() {
    const QByteArray jpeg = redJpeg();
    QTemporaryDir local;
    const QString file = local.filePath(u"a.jpg"_s);
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(jpeg);
    out.close();

    // Stores through the recorder and reads back through a separate PictureTransfer on the plain
    // client. The comparison therefore covers the round trip through the server's store.
    PictureTransfer transfer(m_recorder.get());
    transfer.Store(u"d:\\pic\\a.jpg"_s, ReadPictureFile(file));
    PictureTransfer other(m_client.get());
    const QByteArray shown = other.Fetch(u"d:\\pic\\a.jpg"_s);
    QCOMPARE(shown, jpeg);
    // The bytes read back still decode to the 64×48 image that redJpeg painted.
    QCOMPARE(DecodePicture(shown).size(), QSize(64, 48));
}

void TestGoodsServer::missingPictureIsAnError() {
    PictureTransfer transfer(m_client.get());
    // A path whose file the store does not hold surfaces as a Platform::DataError from Fetch, not
    // as empty bytes.
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, transfer.Fetch(u"d:\\pic\\none.jpg"_s));
}

KV_TEST_CORE(TestGoodsServer)
#include "tst_goodsserver.moc"
