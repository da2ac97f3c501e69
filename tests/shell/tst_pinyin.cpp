/*
 * Tests two functions. PinyinInitial maps exactly two bytes to a capital letter, or to 0 outside
 * the letter ranges. PinyinCode builds a code from text: ASCII is kept as it is, each character
 * that has an initial becomes that letter, surrounding blanks are trimmed and control characters
 * are dropped. The first character without an initial ends the code. Each class is a table-driven
 * test, and pinyinMain runs both.
 */
#include "backoffice/shell/pinyin.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Kavrel;

class TestPinyinInitial : public QObject {
    Q_OBJECT
private slots:
    void initial_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<char>("initial");
        // The rows probe both edges of the ranges. "last of H" and "first of J" are adjacent
        // values, so between them nothing maps to I.
        QTest::newRow("first of A") << QByteArray("\xB0\xA1") << 'A';
        QTest::newRow("below A") << QByteArray("\xB0\xA0") << char(0);
        QTest::newRow("last of A") << QByteArray("\xB0\xC4") << 'A';
        QTest::newRow("first of B") << QByteArray("\xB0\xC5") << 'B';
        QTest::newRow("last of H") << QByteArray("\xBB\xF6") << 'H';
        QTest::newRow("first of J") << QByteArray("\xBB\xF7") << 'J';
        QTest::newRow("O") << QByteArray("\xC5\xB6") << 'O';
        QTest::newRow("last of W") << QByteArray("\xCE\xF3") << 'W';
        QTest::newRow("first of X") << QByteArray("\xCE\xF4") << 'X';
        QTest::newRow("last of Z") << QByteArray("\xD7\xF9") << 'Z';
        QTest::newRow("above Z") << QByteArray("\xD7\xFA") << char(0);
        QTest::newRow("level-2 character") << QByteArray("\xD8\xA1") << char(0);
        QTest::newRow("full-width letter") << QByteArray("\xA3\xC1") << char(0);
        // A second byte lower than in the other rows still gives B, so it is not rejected for that
        // byte.
        QTest::newRow("low trail byte inside B") << QByteArray("\xB1\x40") << 'B';
        // Anything other than exactly two bytes gives 0.
        QTest::newRow("one byte") << QByteArray("\xB0") << char(0);
        QTest::newRow("three bytes") << QByteArray("\xB0\xA1\xA1") << char(0);
    }
    void initial() {
        QFETCH(QByteArray, bytes);
        QFETCH(char, initial);
        QCOMPARE(PinyinInitial(bytes), initial);
    }
};

class TestPinyinCode : public QObject {
    Q_OBJECT
private slots:
    void code_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("four characters") << u"可口可乐"_qs << u"KKKL"_qs;
        QTest::newRow("ascii kept") << u"A4纸"_qs << u"A4Z"_qs;
        QTest::newRow("lower case and punctuation kept") << u"ab-1.5升"_qs << u"ab-1.5S"_qs;
        QTest::newRow("first character") << u"啊"_qs << u"A"_qs;
        QTest::newRow("last character") << u"座"_qs << u"Z"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("surrounding blanks trimmed") << u"  可乐\t "_qs << u"KL"_qs;
        // Only blanks at the ends are trimmed, and an inner blank stays in the code.
        QTest::newRow("inner blank kept") << u"可 乐"_qs << u"K L"_qs;
        // Whatever follows a character without an initial is dropped, so a leading symbol yields
        // an empty code.
        QTest::newRow("level-2 character ends the code") << u"可亍乐"_qs << u"K"_qs;
        QTest::newRow("full-width digit ends the code") << u"可１乐"_qs << u"K"_qs;
        QTest::newRow("symbol first gives nothing") << u"【可乐】"_qs << QString();
        QTest::newRow("outside GBK ends the code") << u"可😀乐"_qs << u"K"_qs;
        // The code stops cleanly, with no part of the extension character's encoding left in it.
        QTest::newRow("extension character ends the code, no stray byte") << u"A丂B"_qs << u"A"_qs;
        // Unlike a character without an initial, a control character is skipped and the code goes
        // on.
        QTest::newRow("control character inside skipped") << u"A\u0001B"_qs << u"AB"_qs;
    }
    void code() {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(PinyinCode(text), code);
    }
};

static int pinyinMain(int argc, char** argv) {
    int status = 0;
    TestPinyinInitial initial;
    // The exit statuses are OR-ed, so a failure in either class makes the result nonzero.
    status |= QTest::qExec(&initial, argc, argv);
    TestPinyinCode code;
    status |= QTest::qExec(&code, argc, argv);
    return status;
}
KV_TEST_FUNCTION(pinyinMain)

#include "tst_pinyin.moc"
