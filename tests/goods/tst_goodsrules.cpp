// Goods rules without a server: row kinds, the search modes, number boxes, and pictures decoded and
// scaled in memory. What the statements and the Fact_ku calls do is tested on a live server.

#include "backoffice/masterdata/core/goodsqueries.h"
#include "backoffice/masterdata/core/goodsrows.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "platform/dataset/dataerror.h"
#include "rules/masterdata/factku.h"
#include "tests/runner/testentry.h"

#include <QBuffer>
#include <QtTest>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;
using Platform::BoundQuery;

// Registering GoodsRowKind lets it serve as a column type in the QTest data tables below.
Q_DECLARE_METATYPE(Kavrel::GoodsRowKind)

namespace {

// This builds a solid red JPEG of the given size entirely in memory, so the picture tests need no
// file on disk.
QByteArray jpegOf(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TestRowKinds : public QObject {
    Q_OBJECT
private slots:
    void kinds_data() {
        QTest::addColumn<QVariant>("fujia");
        QTest::addColumn<QString>("childPath");
        QTest::addColumn<GoodsRowKind>("kind");
        QTest::newRow("goods") << QVariant() << QString() << GoodsRowKind::Goods;
        QTest::newRow("blank path") << QVariant() << u"   "_s << GoodsRowKind::Goods;
        QTest::newRow("category") << QVariant() << u"\\饮料"_s << GoodsRowKind::Category;
        QTest::newRow("extra unit") << QVariant(true) << QString() << GoodsRowKind::ExtraUnit;
        QTest::newRow("fujia false") << QVariant(false) << QString() << GoodsRowKind::Goods;
    }
    // A fujia of true makes an extra unit. A child path that is not blank makes a category, and a
    // path of spaces counts as blank. A null or false fujia with no path is a goods row.
    void kinds() {
        QFETCH(QVariant, fujia);
        QFETCH(QString, childPath);
        QFETCH(GoodsRowKind, kind);
        QCOMPARE(GoodsRowKindOf(fujia, childPath), kind);
    }
};

class TestGoodsSearch : public QObject {
    Q_OBJECT
private slots:
    // The search modes must come in exactly this order of eight names.
    void modesInOrder() {
        QStringList names;
        for (const SearchMode& mode : GoodsSearchModes())
            names << mode.name;
        QCOMPARE(names, (QStringList{u"名称编号"_s, u"编号"_s, u"名称"_s, u"类别"_s, u"品牌名"_s, u"拼音码"_s,
                                     u"供应商"_s, u"厂商"_s}));
    }
    // A mode name that is not in the list, here 条码, gives an empty statement, even when
    // UnknownMode::LastStatement is asked for.
    void unknownModeGivesNoStatement() {
        QVERIFY(
            BuildSearchQuery(u"kuchun"_s, GoodsSearchModes(), u"条码"_s, u"x"_s, UnknownMode::LastStatement)
                .sql.isEmpty());
    }
    // The category path, quote included, goes in as a bound value and does not appear in the SQL
    // text, so the quote cannot change the statement.
    void drillDownBindsThePath() {
        const BoundQuery query = CategoryMembersQuery(u"\\饮'料"_s);
        QVERIFY(!query.sql.contains(u"饮"_s));
        QCOMPARE(query.values, QVariantList{u"\\饮'料"_s});
    }
};

class TestNumberBoxes : public QObject {
    Q_OBJECT
private slots:
    // Spaces around a number are accepted and blank text is valid. Text with two points, letters,
    // "inf" or "nan" is refused.
    void numberBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("number") << u" 2.50 "_s << true;
        QTest::newRow("empty") << u"  "_s << true;
        QTest::newRow("two points") << u"1.2.3"_s << false;
        QTest::newRow("letters") << u"abc"_s << false;
        QTest::newRow("infinity") << u"inf"_s << false;
        QTest::newRow("not a number") << u"nan"_s << false;
    }
    void numberBoxes() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        bool threw = false;
        try {
            NumberBoxValue(text);
        } catch (const Platform::DataError&) {
            threw = true;
        }
        // Validity is judged only by whether NumberBoxValue throws DataError.
        QCOMPARE(threw, !valid);
    }
    // A malformed price makes GoodsBaseParams throw while the parameters are built, before any
    // call could be sent.
    void badNumberStopsTheBaseCallBeforeItIsSent() {
        GoodsBaseValues values;
        values.price1 = u"1..2"_s;
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, GoodsBaseParams(values));
    }
};

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void decodesJpegInMemory() {
        const QImage image = DecodePicture(jpegOf(40, 30));
        QCOMPARE(image.size(), QSize(40, 30));
    }
    // Bytes that are not an image raise DataError carrying the message the user sees.
    void notAPictureIsRefusedWithAMessage() {
        try {
            DecodePicture("this is a text file");
            QFAIL("no error");
        } catch (const Platform::DataError& e) {
            QCOMPARE(e.message(), u"所选文件不是图片文件"_s);
        }
    }
    // Only a picture larger than the box is scaled, and its proportions are kept. 2000x1000 in a
    // 400x400 box shrinks by a factor of five to 400x200, while 100x50 already fits and keeps its
    // size.
    void largePicturesAreScaledKeepingProportions() {
        QImage big(2000, 1000, QImage::Format_RGB32);
        QCOMPARE(ScaledForDisplay(big, QSize(400, 400)).size(), QSize(400, 200));
        QImage small(100, 50, QImage::Format_RGB32);
        QCOMPARE(ScaledForDisplay(small, QSize(400, 400)).size(), QSize(100, 50));
    }
};

// All four classes run in one QGuiApplication. Their statuses are OR'ed together, so any failing
// class leaves the result nonzero.
static int goodsrulesMain(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int status = 0;
    TestRowKinds rows;
    status |= QTest::qExec(&rows, argc, argv);
    TestGoodsSearch search;
    status |= QTest::qExec(&search, argc, argv);
    TestNumberBoxes numbers;
    status |= QTest::qExec(&numbers, argc, argv);
    TestPictures pictures;
    status |= QTest::qExec(&pictures, argc, argv);
    return status;
}
KV_TEST_FUNCTION(goodsrulesMain)

#include "tst_goodsrules.moc"
