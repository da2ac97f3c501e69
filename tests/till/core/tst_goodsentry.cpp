// Goods entry: code or barcode by the entry's length in bytes, the goods the lookup and the search find
// on a live server (SQLite, and PostgreSQL when the test cluster runs), the goods list's first width and
// where it opens, a scan or a search at Enter in the search box, and the next unit.

#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "till/core/goodsentry.h"

#include <QTest>

// Registers SearchEnter with Qt's meta-type system so that searchEnter_data can take it as a
// column and QTEST can compare it.
Q_DECLARE_METATYPE(Tolvin::SearchEnter)

using namespace Tolvin;
using namespace Qt::StringLiterals;
using Sedran::DbSettings;

// Each test function runs once per row of the global kind column. init readies the database before
// every data row, and the tests store their goods after that, so each row sees only the goods it
// stores.
class TestGoodsEntry : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

    // Goods whose codes and barcodes cross: what one finds as a code, another carries as its barcode.
    void storeGoods() {
        // Thirteen rows whose codes and barcodes overlap: 可乐's code 123456 is 雪碧's barcode, 雪碧's
        // code 1234567 is 芬达's barcode, and 橙汁's code 12345 is 冰红茶's barcode. A lookup that reads
        // an entry the wrong way therefore lists other goods. The names with %, _ and a quote test
        // literal matching, and 饮料 is the row with a 子路径 and no barcode.
        live.insertRows(u"kuchun"_s, {u"名称"_s, u"编号"_s, u"条码"_s, u"拼音码"_s, u"子路径"_s},
                        {
                            {u"可乐"_s, u"123456"_s, u"6901"_s, u"KL"_s, QVariant()},
                            {u"雪碧"_s, u"1234567"_s, u"123456"_s, u"XB"_s, QVariant()},
                            {u"芬达"_s, u"200"_s, u"1234567"_s, u"FD"_s, QVariant()},
                            {u"橙汁"_s, u"12345"_s, u"54321"_s, u"CZ"_s, QVariant()},
                            {u"冰红茶"_s, u"300"_s, u"12345"_s, u"BHC"_s, QVariant()},
                            {u"矿泉水"_s, u"可乐水"_s, u"可口可乐"_s, u"KQS"_s, QVariant()},
                            {u"100%果汁"_s, u"400"_s, u"4001"_s, u"GZ"_s, QVariant()},
                            {u"1000克米"_s, u"401"_s, u"4011"_s, u"M"_s, QVariant()},
                            {u"a'b饼干"_s, u"402"_s, u"4021"_s, u"BG"_s, QVariant()},
                            {u"A_1"_s, u"403"_s, u"4031"_s, u"A1"_s, QVariant()},
                            {u"AB1"_s, u"404"_s, u"4041"_s, u"AB"_s, QVariant()},
                            {u"饮料"_s, u"500"_s, QVariant(), u"YL"_s, u"食品\\饮料\\"_s},
                            {u"饮料水"_s, u"501"_s, u"5011"_s, u"YLS"_s, QVariant()},
                        });
    }

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    // Takes the kind from the global row and prepares that database before any goods are inserted.
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    // The kind goes by the entry's length in bytes, blanks included: up to 6 bytes is a code and 7
    // or more a barcode. So 可乐水 (6 bytes) is a code and 可口可乐 (8 bytes) a barcode. The lookup works
    // on the trimmed entry and also tries short entries as barcodes: 54321 is read as a code but
    // finds 橙汁 by its barcode.
    void codeOrBarcode_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("barcode");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("6 digits: a code") << u"123456"_s << false << QStringList{u"可乐"_s};
        QTest::newRow("7 digits: a barcode") << u"1234567"_s << true << QStringList{u"芬达"_s};
        // Seven characters with its blanks, so its kind is barcode. The trimmed 12345 then finds
        // 冰红茶 by barcode, not 橙汁 by code.
        QTest::newRow("blanks count: a barcode without them")
            << u" 12345 "_s << true << QStringList{u"冰红茶"_s};
        QTest::newRow("5 digits: a code") << u"12345"_s << false << QStringList{u"橙汁"_s};
        QTest::newRow("5 digits, no such code: a short barcode")
            << u"54321"_s << false << QStringList{u"橙汁"_s};
        // Five characters, so a code. Trimmed to 6901, which no code matches, it finds 可乐 by
        // barcode.
        QTest::newRow("a blank before a short barcode: dropped")
            << u" 6901"_s << false << QStringList{u"可乐"_s};
        QTest::newRow("three Chinese characters, 6 bytes: a code")
            << u"可乐水"_s << false << QStringList{u"矿泉水"_s};
        QTest::newRow("four Chinese characters, 8 bytes: a barcode")
            << u"可口可乐"_s << true << QStringList{u"矿泉水"_s};
        QTest::newRow("blanks only: the empty code, none") << u"   "_s << false << QStringList();
        // Codes match only as a whole: 1234 begins several codes yet finds none.
        QTest::newRow("a code part finds none") << u"1234"_s << false << QStringList();
    }
    // Checks the kind, the names the lookup lists and the not-found message. The message's wording
    // follows the kind and it quotes the trimmed entry: " 12345 " gives the 条码 message quoting
    // 12345.
    void codeOrBarcode() {
        QFETCH(QString, entry);
        QFETCH(bool, barcode);
        QFETCH(QStringList, found);
        QCOMPARE(EntryKindOf(entry) == EntryKind::Barcode, barcode);
        storeGoods();
        QCOMPARE(live.listed(CodeLookupQuery(entry), u"名称"_s), found);
        QCOMPARE(EntryNotFoundMessage(entry),
                 (barcode ? u"条码“%1”不存在。"_s : u"编号“%1”不存在。"_s).arg(entry.trimmed()));
    }

    // The search matches any part of the name, the code or the pinyin code, in any letter case,
    // but never the barcode. 2345 lies in the codes of 可乐, 橙汁 and 雪碧, which are listed, and only
    // in the barcodes of 芬达 and 冰红茶, which are not.
    void searchMatchesAnywhere_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("name or code") << u"可乐"_s << QStringList{u"可乐"_s, u"矿泉水"_s};
        QTest::newRow("blanks dropped") << u" 可乐 "_s << QStringList{u"可乐"_s, u"矿泉水"_s};
        QTest::newRow("code, anywhere in it") << u"2345"_s << QStringList{u"可乐"_s, u"橙汁"_s, u"雪碧"_s};
        QTest::newRow("pinyin, any case") << u"bhc"_s << QStringList{u"冰红茶"_s};
        QTest::newRow("pinyin finds goods, not a category") << u"YL"_s << QStringList{u"饮料水"_s};
        QTest::newRow("a category by its name") << u"饮料"_s << QStringList{u"饮料"_s, u"饮料水"_s};
        // A quote, % and _ must match as plain characters. Taken as LIKE wildcards, 100% would
        // also find 1000克米 and A_1 would also find AB1.
        QTest::newRow("a quote is a value") << u"a'b"_s << QStringList{u"a'b饼干"_s};
        QTest::newRow("percent matches itself") << u"100%"_s << QStringList{u"100%果汁"_s};
        QTest::newRow("underscore matches itself") << u"A_1"_s << QStringList{u"A_1"_s};
        QTest::newRow("nothing alike") << u"咖啡"_s << QStringList();
    }
    void searchMatchesAnywhere() {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        storeGoods();
        QCOMPARE(live.listed(GoodsSearchQuery(text), u"名称"_s), found);
    }

    // An empty text lists all 13 stored rows, the 饮料 row included.
    void emptySearchListsEverything() {
        storeGoods();
        QCOMPARE(live.listed(GoodsSearchQuery(QString()), u"名称"_s).size(), 13);
    }

    // The rows pin the width at three window widths. 1032 and 1030, two pixels apart, give panels
    // one pixel apart, which fixes the rounding.
    void firstSearchWidth_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("panel");
        QTest::newRow("1032") << 1032 << 644;
        QTest::newRow("1030") << 1030 << 643;
        QTest::newRow("1366") << 1366 << 853;
    }
    void firstSearchWidth() {
        QFETCH(int, window);
        QFETCH(int, panel);
        QCOMPARE(SearchLinePanelWidth(window), panel);
    }

    // The list opens beside the lines only when the splitter holds 745 of lines, the handle of 2
    // and 250 of names, 997 pixels in all. So 997 opens side by side and 996 puts the list under
    // the lines. A wider splitter gives the lines more than 745, as the 1280 row shows.
    void goodsListOpening_data() {
        QTest::addColumn<QSize>("splitter");
        QTest::addColumn<int>("window");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("lines");
        // Lines showing their columns through 金额 in 745, the goods' names in 250; a handle of 2.
        QTest::newRow("1024: the lines keep 金额, the list the rest")
            << QSize(1016, 480) << 1024 << Qt::Horizontal << 745;
        QTest::newRow("1280: five eighths show 金额") << QSize(1272, 520) << 1280 << Qt::Horizontal << 799;
        QTest::newRow("the list just shows the names") << QSize(997, 480) << 1005 << Qt::Horizontal << 745;
        QTest::newRow("800: under the lines, five eighths of the height")
            << QSize(792, 300) << 800 << Qt::Vertical << 187;
        QTest::newRow("a pixel short of the names: under") << QSize(996, 480) << 1004 << Qt::Vertical << 299;
    }
    void goodsListOpening() {
        QFETCH(QSize, splitter);
        QFETCH(int, window);
        const GoodsListOpening opening = OpenGoodsList(splitter, 2, window, 745, 250);
        QTEST(opening.orientation, "orientation");
        QTEST(opening.lines, "lines");
    }

    // A barcode-length digit entry is scanned whatever the search listed. A code is scanned only
    // when it listed nothing. Names and pinyin, however long, and digits behind a blank are
    // searches that take the listed goods, as an empty or blank box does.
    void searchEnter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<SearchEnter>("action");
        QTest::newRow("a barcode the search found nothing for")
            << u"6901234567890"_s << false << SearchEnter::Scan;
        QTest::newRow("a barcode whose digits a name holds")
            << u"6901234567890"_s << true << SearchEnter::Scan;
        QTest::newRow("seven digits are a barcode") << u"1234567"_s << true << SearchEnter::Scan;
        QTest::newRow("a code that listed goods") << u"1001"_s << true << SearchEnter::TakeListed;
        QTest::newRow("six digits are a code") << u"123456"_s << true << SearchEnter::TakeListed;
        QTest::newRow("a code that listed nothing") << u"9999"_s << false << SearchEnter::Scan;
        QTest::newRow("a name") << u"可乐"_s << true << SearchEnter::TakeListed;
        QTest::newRow("a name beyond a code's length") << u"可乐水饮料"_s << true << SearchEnter::TakeListed;
        QTest::newRow("pinyin beyond a code's length") << u"KLSYL1234"_s << true << SearchEnter::TakeListed;
        QTest::newRow("digits within blanks: typed, a search")
            << u" 1234567"_s << true << SearchEnter::TakeListed;
        QTest::newRow("an empty box") << QString() << false << SearchEnter::TakeListed;
        QTest::newRow("blanks only") << u"  "_s << false << SearchEnter::TakeListed;
    }
    void searchEnter() {
        QFETCH(QString, text);
        QFETCH(bool, listed);
        QTEST(SearchEnterAction(text, listed), "action");
    }

    // The first unit steps to the second and any later unit back to the first, so stepping from 个
    // never reaches 箱. Fewer than two units give no next unit. Trailing blanks on stored units are
    // dropped for the match and in the result.
    void nextUnit_data() {
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        const QStringList three{u"个"_s, u"盒"_s, u"箱"_s};
        QTest::newRow("个 to 盒") << three << u"个"_s << u"盒"_s;
        QTest::newRow("盒 back to 个") << three << u"盒"_s << u"个"_s;
        QTest::newRow("箱 to 个: no cycle") << three << u"箱"_s << u"个"_s;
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

KV_TEST_CORE(TestGoodsEntry)
#include "tst_goodsentry.moc"
