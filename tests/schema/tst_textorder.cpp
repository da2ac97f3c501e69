// The text comparison behind the SQLite collation gbk_ci.

#include "svr/schema/textorder.h"
#include "tests/runner/testentry.h"

#include <QString>
#include <QTest>

// Checks TextOrder::compare and gbkLength against fixed cases.
class TestTextOrder : public QObject {
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void gbkLength_data();
    void gbkLength();
};

// `order` is the exact expected result: -1, 0 or 1. The rows show what compare follows: case is
// ignored, including full-width letters. Trailing blanks are ignored, but leading and inner blanks
// are not, and a prefix sorts first. Latin text comes before Chinese. A zero-padded bare date
// equals that day at 00:00:00. A date without padding is plain text, so the prefix rule gives -1.
// Characters outside GBK sort after GBK characters. An empty string equals blanks.
void TestTextOrder::compare_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("case") << QStringLiteral("Coke") << QStringLiteral("cOKE") << 0;
    QTest::newRow("trailing blanks") << QStringLiteral("abc   ") << QStringLiteral("abc") << 0;
    QTest::newRow("leading blank") << QStringLiteral(" abc") << QStringLiteral("abc") << -1;
    QTest::newRow("inner blank") << QStringLiteral("a bc") << QStringLiteral("abc") << -1;
    QTest::newRow("prefix") << QStringLiteral("ab") << QStringLiteral("abc") << -1;
    QTest::newRow("latin before chinese") << QStringLiteral("zz") << QStringLiteral("啊") << -1;
    QTest::newRow("li before zhang") << QStringLiteral("李四") << QStringLiteral("张三") << -1;
    QTest::newRow("zhang before zhao") << QStringLiteral("张三") << QStringLiteral("赵六") << -1;
    QTest::newRow("wang before zhang") << QStringLiteral("王五") << QStringLiteral("张三") << -1;
    QTest::newRow("same start, then chinese") << QStringLiteral("张三丰") << QStringLiteral("张三李") << -1;
    QTest::newRow("same start, then case") << QStringLiteral("可乐Coke") << QStringLiteral("可乐cola") << -1;
    QTest::newRow("same leading bytes, other character") << QStringLiteral("张") << QStringLiteral("弓") << 1;
    QTest::newRow("chinese with blanks") << QStringLiteral("张三  ") << QStringLiteral("张三") << 0;
    QTest::newRow("full-width case") << QStringLiteral("ＡＢ") << QStringLiteral("ａｂ") << 0;
    QTest::newRow("bare date is midnight")
        << QStringLiteral("2026-03-05") << QStringLiteral("2026-03-05 00:00:00") << 0;
    QTest::newRow("bare date before noon")
        << QStringLiteral("2026-03-05") << QStringLiteral("2026-03-05 12:00:00") << -1;
    QTest::newRow("bare date after day before")
        << QStringLiteral("2026-03-05") << QStringLiteral("2026-03-04 23:59:59") << 1;
    QTest::newRow("not a date") << QStringLiteral("2026-3-5") << QStringLiteral("2026-3-5 00:00:00") << -1;
    QTest::newRow("outside GBK differ") << QStringLiteral("😀") << QStringLiteral("😁") << -1;
    QTest::newRow("outside GBK after GBK") << QStringLiteral("😀") << QStringLiteral("齄") << 1;
    QTest::newRow("empty and blanks") << QString() << QStringLiteral("   ") << 0;
}

// Each row is checked in both directions, with the swapped call expected to return the negation.
// compare must therefore return exactly -1, 0 or 1 and stay antisymmetric.
void TestTextOrder::compare() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(Sedran::TextOrder::compare(a, b), order);
    QCOMPARE(Sedran::TextOrder::compare(b, a), -order);
}

// Expects one byte per Latin character and two per Chinese character. "A4纸" gives 1 + 1 + 2 = 4.
void TestTextOrder::gbkLength_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("latin") << QStringLiteral("abc") << 3;
    QTest::newRow("chinese") << QStringLiteral("管理员") << 6;
    QTest::newRow("mixed") << QStringLiteral("A4纸") << 4;
    QTest::newRow("empty") << QString() << 0;
}

void TestTextOrder::gbkLength() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Sedran::TextOrder::gbkLength(text), bytes);
}

KV_TEST_CORE(TestTextOrder)
#include "tst_textorder.moc"
