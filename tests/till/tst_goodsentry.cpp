// Goods entry without a server: code or barcode by the entry's length in bytes, the statements of the
// lookup and the search, the goods list's first width, and the next unit.

#include "tests/runner/testentry.h"
#include "till/core/goodsentry.h"

#include <QTest>

using namespace Tolvin;
using namespace Qt::StringLiterals;

class TestGoodsEntry : public QObject {
    Q_OBJECT
private slots:
    // The rows put the code/barcode boundary between 6 and 7 bytes. " 12345 " is 7 with its
    // blanks, so it is a barcode, yet it is sought trimmed. A Chinese character counts as two
    // bytes here, so 可乐水 (6) is a code and 可口可乐 (8) a barcode.
    void codeOrBarcode_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<QString>("sought");
        QTest::newRow("6 digits: a code") << u"123456"_s << false << u"123456"_s;
        QTest::newRow("7 digits: a barcode") << u"1234567"_s << true << u"1234567"_s;
        QTest::newRow("blanks count: a barcode without them") << u" 12345 "_s << true << u"12345"_s;
        QTest::newRow("5 digits: a code") << u"12345"_s << false << u"12345"_s;
        QTest::newRow("three Chinese characters, 6 bytes: a code") << u"可乐水"_s << false << u"可乐水"_s;
        QTest::newRow("four Chinese characters, 8 bytes: a barcode")
            << u"可口可乐"_s << true << u"可口可乐"_s;
        // Blanks alone give a code lookup with a null value.
        QTest::newRow("blanks only: the empty code") << u"   "_s << false << QString();
    }
    void codeOrBarcode() {
        QFETCH(QString, entry);
        QFETCH(bool, barcode);
        QFETCH(QString, sought);
        // One kind decides both the statement's column and the not-found message.
        QCOMPARE(EntryKindOf(entry) == EntryKind::Barcode, barcode);
        const Platform::BoundQuery query = CodeLookupQuery(entry);
        QCOMPARE(query.sql, barcode ? u"select * from kuchun where 条码 = ?"_s
                                    : u"select * from kuchun where 编号 = ?"_s);
        QCOMPARE(query.values, QVariantList{sought});
        QCOMPARE(EntryNotFoundMessage(EntryKindOf(entry)), barcode ? u"条码不存在。"_s : u"编号不存在。"_s);
    }

    // The text is trimmed and wrapped in % on both sides. % and _ in it get a backslash so they
    // match themselves, and a quote stays inside the bound value.
    void searchMatchesAnywhere_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << u"ab"_s << u"%ab%"_s;
        QTest::newRow("blanks dropped") << u" 可乐 "_s << u"%可乐%"_s;
        // Empty text gives %%, which matches every row.
        QTest::newRow("empty: everything") << QString() << u"%%"_s;
        QTest::newRow("a quote is a value") << u"a'b"_s << u"%a'b%"_s;
        QTest::newRow("percent matches itself") << u"100%"_s << u"%100\\%%"_s;
        QTest::newRow("underscore matches itself") << u"A_1"_s << u"%A\\_1%"_s;
    }
    void searchMatchesAnywhere() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        const Platform::BoundQuery query = GoodsSearchQuery(text);
        // The one pattern is bound three times, once for each placeholder.
        QCOMPARE(query.values, (QVariantList{pattern, pattern, pattern}));
        QCOMPARE(query.sql.count(u'?'), 3);
    }

    void firstSearchWidth_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("panel");
        // These pairs pin the panel width for three window widths. 1030 and 1032 differ by two but
        // their panels by one, so the result is not a fixed offset from the window width.
        QTest::newRow("1032") << 1032 << 644;
        QTest::newRow("1030") << 1030 << 643;
        QTest::newRow("1366") << 1366 << 853;
    }
    void firstSearchWidth() {
        QFETCH(int, window);
        QFETCH(int, panel);
        QCOMPARE(SearchLinePanelWidth(window), panel);
    }

    // Units are compared trimmed, and the result is trimmed too. With 个 盒 箱, 个 gives 盒 while both
    // 盒 and 箱 give 个, so 箱 is never reached by stepping from 个.
    void nextUnit_data() {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        const QStringList three{u"个"_s, u"盒"_s, u"箱"_s};
        QTest::newRow("个 to 盒") << three << u"个"_s << u"盒"_s;
        QTest::newRow("盒 back to 个") << three << u"盒"_s << u"个"_s;
        QTest::newRow("箱 to 个: no cycle") << three << u"箱"_s << u"个"_s;
        // Fewer than two units give the null string.
        QTest::newRow("one unit: none") << QStringList{u"个"_s} << u"个"_s << QString();
        QTest::newRow("no units: none") << QStringList() << u"个"_s << QString();
        QTest::newRow("stored blanks do not count") << QStringList{u"个  "_s, u"盒 "_s} << u"个"_s << u"盒"_s;
    }
    void nextUnit() {
        QFETCH(QStringList, units);
        QFETCH(QString, current);
        QFETCH(QString, next);
        QCOMPARE(NextUnit(units, current), next);
    }
};

KV_TEST_APPLESS(TestGoodsEntry)
#include "tst_goodsentry.moc"
