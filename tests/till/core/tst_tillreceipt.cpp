// The receipt's bytes, built here piece by piece from the receipt's rules: initialisation and Chinese
// mode, the heading with its extra CR, the lines with their widths in GBK bytes, the totals, and the
// receipt cut short when the tender is no number.

#include "tests/runner/testentry.h"
#include "till/core/tillreceipt.h"

#include <QStringEncoder>
#include <QTest>

using namespace Tolvin;

namespace {

QByteArray gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QByteArray blanks(int n) {
    return QByteArray(n, ' ');
}

ReceiptData example() {
    ReceiptData r;
    r.titles = {u"欢迎光临"_qs, u"谢谢惠顾"_qs, u"请保留小票"_qs};
    r.printedAt = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    r.customer = u"零售客户"_qs;
    r.cashier = u"收银员"_qs;
    r.billNumber = u"20240307SX00042"_qs;
    r.lines = {{u"1001"_qs, u"可乐"_qs, 2, 3.5, 7, QString()},
               {u"123456789"_qs, u"雪碧"_qs, 1000, 0.5, 500, QString()}};
    r.totalQuantity = u"1002.00"_qs;
    r.due = u"507.00"_qs;
    r.tendered = u"510.00"_qs;
    r.change = u"3.00"_qs;
    return r;
}

const QByteArray kRule = QByteArray(32, '-') + '\n';

QByteArray head(const QByteArray& title, const QByteArray& moment) {
    return "\x1b\x40\x1c\x26\x1c\x0f" + blanks(12) + title + "\n\r" + blanks(8) + moment + "\n\r" +
           gbk(u"客户:零售客户"_qs) + blanks(4) + gbk(u"收银员:收银员\n"_qs) +
           gbk(u"单号:20240307SX00042\n"_qs) + gbk(u"编号  品名  数量  单价   金额\n"_qs) + kRule;
}

// 1001 and five blanks before the name; 14 blanks, 2, four blanks, 3.50, four blanks, 7.00. A code of nine
// bytes meets its name; a quantity of 1000 takes six bytes.
const QByteArray kLines = "1001     " + gbk(u"可乐\n"_qs) + blanks(14) + "2    3.50    7.00\n" + "123456789" +
                          gbk(u"雪碧\n"_qs) + blanks(12) + "1000    0.50  500.00\n";

QByteArray tail() {
    return gbk(u"数量:1002.00"_qs) + blanks(6) + gbk(u"金额:507.00\n"_qs) + gbk(u"来款:510.00"_qs) +
           blanks(7) + gbk(u"找零:3.00\n谢谢惠顾\n请保留小票\n"_qs) + "\n\n\n\n\n";
}

} // namespace

class TestTillReceipt : public QObject {
    Q_OBJECT
private slots:
    void workedExample() {
        const QByteArray bytes = TillReceiptText(example(), u"GBK"_qs);
        QCOMPARE(bytes, head(gbk(u"欢迎光临"_qs), "2024-03-07 14:05:09") + kLines + kRule + tail());
        // The example line of the rules is 31 bytes before its line end.
        QVERIFY(bytes.contains("\n" + blanks(14) + "2    3.50    7.00\n"));
    }

    void cases_data() {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no tender: ends after the rule below the lines")
            << 0 << head(gbk(u"欢迎光临"_qs), "2024-03-07 14:05:09") + kLines + kRule;
        QTest::newRow("a line without a name ends the lines, not the totals")
            << 1
            << head(gbk(u"欢迎光临"_qs), "2024-03-07 14:05:09") + "1001     " + gbk(u"可乐\n"_qs) +
                   blanks(14) + "2    3.50    7.00\n" + kRule + tail();
        QTest::newRow("no titles, printed at midnight")
            << 2
            << head(QByteArray(), "2024-03-07") + kLines + kRule + gbk(u"数量:1002.00"_qs) + blanks(6) +
                   gbk(u"金额:507.00\n来款:510.00"_qs) + blanks(7) + gbk(u"找零:3.00\n"_qs) + "\n\n" +
                   "\n\n\n\n\n";
        QTest::newRow("paid short: what the customer owes")
            << 3
            << head(gbk(u"欢迎光临"_qs), "2024-03-07 14:05:09") + kLines + kRule + gbk(u"数量:1002.00"_qs) +
                   blanks(6) + gbk(u"金额:507.00\n来款:500.00"_qs) + blanks(7) +
                   gbk(u"欠款:7.00\n谢谢惠顾\n请保留小票\n"_qs) + "\n\n\n\n\n";
        QTest::newRow("a return: what was paid out, no tender or change")
            << 4
            << head(gbk(u"欢迎光临"_qs), "2024-03-07 14:05:09") + kLines + kRule + gbk(u"数量:1002.00"_qs) +
                   blanks(6) + gbk(u"金额:507.00\n实付:500.00\n谢谢惠顾\n请保留小票\n"_qs) + "\n\n\n\n\n";
    }
    void cases() {
        QFETCH(int, variant);
        QFETCH(QByteArray, expected);
        ReceiptData r = example();
        if (variant == 0)
            r.tendered.reset();
        if (variant == 1)
            r.lines.insert(1, ReceiptLine{u"1009"_qs, QString(), 1, 1, 1, QString()});
        if (variant == 2) {
            r.titles = {};
            r.printedAt.setTime(QTime(0, 0));
        }
        if (variant == 3) {
            r.tendered = u"500.00"_qs;
            r.change = u"-7.00"_qs;
        }
        if (variant == 4) {
            r.tendered.reset();
            r.paidOut = u"500.00"_qs;
        }
        QCOMPARE(TillReceiptText(r, u"GBK"_qs), expected);
    }

    void widthsCountBytesOfTheCodePage() {
        ReceiptData r = example();
        r.lines = {{u"可乐01"_qs, u"x"_qs, 1, 1, 1, QString()}};
        // Two characters of two bytes each and two digits: six bytes, three blanks to nine.
        QVERIFY(TillReceiptText(r, u"GBK"_qs).contains(gbk(u"可乐01"_qs) + blanks(3) + "x\n"));
        // In UTF-8 the same code is eight bytes: one blank.
        QVERIFY(TillReceiptText(r, u"UTF-8"_qs).contains(u"可乐01"_qs.toUtf8() + blanks(1) + "x\n"));
    }

    // A line whose figures outgrow their columns moves left rather than past the roll's 32 columns, its
    // amount still ending the line.
    void lineStaysOnTheRoll_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<QByteArray>("figures");
        QTest::newRow("weighed") << 1.333 << 2.5 << QByteArray(blanks(11) + "1.333    2.50    3.33");
        QTest::newRow("dear") << 1.0 << 1234.5 << QByteArray(blanks(13) + "1  1234.50  1234.50");
        QTest::newRow("as designed") << 2.0 << 3.5 << QByteArray(blanks(14) + "2    3.50    7.00");
    }
    void lineStaysOnTheRoll() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(QByteArray, figures);
        ReceiptData r = example();
        r.lines = {{u"1001"_qs, u"散装糖果"_qs, quantity, price, std::round(quantity * price * 100) / 100,
                    QString()}};
        const QByteArray bytes = TillReceiptText(r, u"GBK"_qs);
        QVERIFY2(bytes.contains("\n" + figures + "\n"), bytes.constData());
        QVERIFY(figures.size() <= 32);
    }

    // A line sold in a package names it beside the goods: "可乐 2 45.00" alone reads as two bottles at
    // 45.00 each. A line in the base unit prints its name alone.
    void packageUnitBesideTheName_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QByteArray>("nameLine");
        QTest::newRow("a case") << u"盒"_qs << QByteArray("1001     " + gbk(u"可乐（盒）\n"_qs));
        QTest::newRow("the base unit") << QString() << QByteArray("1001     " + gbk(u"可乐\n"_qs));
    }
    void packageUnitBesideTheName() {
        QFETCH(QString, unit);
        QFETCH(QByteArray, nameLine);
        ReceiptData r = example();
        r.lines = {{u"1001"_qs, u"可乐"_qs, 2, 45, 90, unit}};
        const QByteArray bytes = TillReceiptText(r, u"GBK"_qs);
        QVERIFY2(bytes.contains(kRule + nameLine + blanks(14) + "2   45.00   90.00\n"), bytes.constData());
    }

    void drawerPulse() { QCOMPARE(kDrawerPulse, QByteArray::fromHex("1b70008080")); }
};

KV_TEST_CORE(TestTillReceipt)
#include "tst_tillreceipt.moc"
