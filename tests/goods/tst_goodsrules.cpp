// Goods rules without a server: row kinds, the search statements, the Fact_ku parameter lists with their
// trailing blanks and NULLs, number boxes, and pictures decoded and scaled in memory.

#include "backoffice/masterdata/goods/factkucalls.h"
#include "backoffice/masterdata/goods/goodsrows.h"
#include "backoffice/masterdata/goods/goodssearch.h"
#include "backoffice/masterdata/goods/picturetransfer.h"
#include "platform/dataset/dataerror.h"

#include <QBuffer>
#include <QtTest>

using namespace Kavrel;
using namespace Qt::StringLiterals;
using Platform::Param;

Q_DECLARE_METATYPE(Kavrel::GoodsRowKind)

namespace {

QVariant valueOf(const QList<Param>& params, const QString& name) {
    for (const Param& param : params) {
        if (param.name == name)
            return param.value;
    }
    return u"<missing>"_s;
}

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
    void modesInOrder() {
        QCOMPARE(GoodsSearchModes(), (QStringList{u"名称编号"_s, u"编号"_s, u"名称"_s, u"类别"_s, u"品牌名"_s,
                                                  u"拼音码"_s, u"供应商"_s, u"厂商"_s}));
    }
    void statements_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("values");
        const QString head = u"select * from kuchun where (fujia is null) and "_s;
        QTest::newRow("名称编号") << u"名称编号"_s
                                  << head + u"(编号 like ? or 名称 like ? or 拼音码 like ?) order by 编号"_s
                                  << 3;
        QTest::newRow("编号") << u"编号"_s << head + u"(编号 like ? or 拼音码 like ?) order by 编号"_s << 2;
        QTest::newRow("名称") << u"名称"_s << head + u"(名称 like ? or 拼音码 like ?) order by 名称"_s << 2;
        QTest::newRow("类别") << u"类别"_s << head + u"(类别 like ?)"_s << 1;
        QTest::newRow("厂商") << u"厂商"_s << head + u"(厂商 like ?)"_s << 1;
    }
    void statements() {
        QFETCH(QString, mode);
        QFETCH(QString, sql);
        QFETCH(int, values);
        const GoodsQuery query = GoodsSearchQuery(mode, u"  ab'c "_s);
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.values, QVariantList(values, u"%ab'c%"_s));
    }
    void unknownModeGivesNoStatement() { QVERIFY(GoodsSearchQuery(u"条码"_s, u"x"_s).sql.isEmpty()); }
    void drillDownBindsThePath() {
        const GoodsQuery query = CategoryMembersQuery(u"\\饮'料"_s);
        QCOMPARE(query.sql, u"select * from kuchun where 母路径 = ?"_s);
        QCOMPARE(query.values, QVariantList{u"\\饮'料"_s});
    }
};

class TestFactKuParams : public QObject {
    Q_OBJECT
private slots:
    void declaredOrder() {
        const QList<Param> params = FactKuParams();
        QCOMPARE(params.size(), 26);
        QCOMPARE(params[0].name, u"@RETURN_VALUE"_s);
        QCOMPARE(params[12].name, u"@shanxian"_s);
        QCOMPARE(params[19].name, u"@dianliexin"_s);
        QCOMPARE(params[25].name, u"@chandi"_s);
        for (const Param& param : params)
            QVERIFY2(param.value.isNull(), qPrintable(param.name));
    }
    void deletePadsWith34Blanks() {
        const QList<Param> params = DeleteGoodsParams(u"可乐"_s);
        QCOMPARE(valueOf(params, u"@oldminchen"_s).toString(), u"可乐"_s + QString(34, u' '));
        QCOMPARE(valueOf(params, u"@dianliexin"_s).toString(), u"del"_s);
        QVERIFY(valueOf(params, u"@minchen"_s).isNull());
    }
    void nameCheckPadsWith56Blanks() {
        QCOMPARE(valueOf(GoodsNameParams(u" 可乐"_s), u"@minchen"_s).toString(),
                 u" 可乐"_s + QString(56, u' '));
    }
    void basePadsTextsAndLeavesEmptyNumbersNull() {
        GoodsBaseValues values;
        values.code = u"001"_s;
        values.name = u"可乐 "_s;
        values.retail = u"3.5"_s;
        values.price3 = u"  "_s;
        values.oldName = u"可乐"_s;
        const QList<Param> params = GoodsBaseParams(values);
        QCOMPARE(valueOf(params, u"@minchen"_s).toString(), u"可乐 "_s + QString(74, u' '));
        QCOMPARE(valueOf(params, u"@chandi"_s).toString(), QString(74, u' '));
        QCOMPARE(valueOf(params, u"@oldminchen"_s).toString(), u"可乐"_s + QString(74, u' '));
        QCOMPARE(valueOf(params, u"@dianjie"_s).toDouble(), 3.5);
        QVERIFY(valueOf(params, u"@xiaojie3"_s).isNull());
        QVERIFY(valueOf(params, u"@shanxian"_s).isNull());
        QVERIFY(valueOf(params, u"@chanku"_s).isNull());
        QCOMPARE(valueOf(params, u"@dianliexin"_s).toString(), u"base"_s);
    }
    void addSendsNoOldName() { QVERIFY(valueOf(GoodsBaseParams({}), u"@oldminchen"_s).isNull()); }
    void numberBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("number") << u" 2.50 "_s << true;
        QTest::newRow("empty") << u"  "_s << true;
        QTest::newRow("two points") << u"1.2.3"_s << false;
        QTest::newRow("letters") << u"abc"_s << false;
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
        QCOMPARE(threw, !valid);
    }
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
    void notAPictureIsRefusedWithAMessage() {
        try {
            DecodePicture("this is a text file");
            QFAIL("no error");
        } catch (const Platform::DataError& e) {
            QCOMPARE(e.message(), u"所选文件不是图片文件"_s);
        }
    }
    void largePicturesAreScaledKeepingProportions() {
        QImage big(2000, 1000, QImage::Format_RGB32);
        QCOMPARE(ScaledForDisplay(big, QSize(400, 400)).size(), QSize(400, 200));
        QImage small(100, 50, QImage::Format_RGB32);
        QCOMPARE(ScaledForDisplay(small, QSize(400, 400)).size(), QSize(100, 50));
    }
};

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int status = 0;
    TestRowKinds rows;
    status |= QTest::qExec(&rows, argc, argv);
    TestGoodsSearch search;
    status |= QTest::qExec(&search, argc, argv);
    TestFactKuParams params;
    status |= QTest::qExec(&params, argc, argv);
    TestPictures pictures;
    status |= QTest::qExec(&pictures, argc, argv);
    return status;
}

#include "tst_goodsrules.moc"
