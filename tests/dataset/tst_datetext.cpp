// The one parser of date texts: the wire's two forms, and what a person types (or an older program wrote)
// read only where asked for; a text that names no real day or time is refused in either.

#include "platform/dataset/datetext.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

class TestDateText : public QObject {
    Q_OBJECT

private slots:
    // Each text with the moment each reading gives; an invalid QDateTime: refused.
    void readings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("wire");
        QTest::addColumn<QDateTime>("lenient");
        const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0));
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 30));
        const QDateTime minute(QDate(2024, 3, 5), QTime(9, 7));
        const QDateTime none;
        QTest::newRow("day") << "2024-03-05" << midnight << midnight;
        QTest::newRow("moment") << "2024-03-05 09:07:30" << moment << moment;
        QTest::newRow("blanks around") << "  2024-03-05 09:07:30 " << moment << moment;
        QTest::newRow("last second of a leap day")
            << "2024-02-29 23:59:59" << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))
            << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
        QTest::newRow("slashes") << "2024/03/05" << none << midnight;
        QTest::newRow("slashes with a time") << "2024/03/05 09:07:30" << none << moment;
        QTest::newRow("one-digit month and day") << "2024-3-5" << none << midnight;
        QTest::newRow("one-digit hour") << "2024-03-05 9:07:30" << none << moment;
        QTest::newRow("no seconds") << "2024-03-05 09:07" << none << minute;
        QTest::newRow("milliseconds")
            << "2024-03-05 09:07:30.250" << none << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 30, 250));
        QTest::newRow("T between") << "2024-03-05T09:07:30" << none << moment;
        QTest::newRow("no blank between") << "2024-03-0509:07:30" << none << moment;
        QTest::newRow("two blanks between") << "2024-03-05  09:07:30" << none << moment;
        QTest::newRow("empty") << "" << none << none;
        QTest::newRow("blanks only") << "   " << none << none;
        QTest::newRow("mixed separators") << "2024-03/05" << none << none;
        QTest::newRow("two-digit year") << "24-03-05" << none << none;
        QTest::newRow("no such day") << "2024-02-30" << none << none;
        QTest::newRow("month 13") << "2024-13-05" << none << none;
        QTest::newRow("hour 24") << "2024-03-05 24:00:00" << none << none;
        QTest::newRow("minute 60") << "2024-03-05 09:60:00" << none << none;
        QTest::newRow("hour only") << "2024-03-05 09" << none << none;
        QTest::newRow("one-digit minute") << "2024-03-05 09:7:30" << none << none;
        QTest::newRow("text after") << "2024-03-05 09:07:30x" << none << none;
        QTest::newRow("day and month swapped") << "05-03-2024" << none << none;
        QTest::newRow("words") << "明天" << none << none;
    }
    void readings() {
        QFETCH(QString, text);
        QFETCH(QDateTime, wire);
        QFETCH(QDateTime, lenient);
        QCOMPARE(parseDateTimeText(text), wire);
        QCOMPARE(parseDateTimeText(text, DateTextForms::Lenient), lenient);
        QCOMPARE(momentOf(QVariant(text)), wire);
    }

    // A moment the programs write reads back as itself, and the texts they write are the wire's forms.
    void writtenTextsReadBack() {
        const QDateTime moment(QDate(2024, 12, 31), QTime(23, 59, 59));
        QCOMPARE(dateTimeText(moment), u"2024-12-31 23:59:59"_qs);
        QCOMPARE(dateText(moment.date()), u"2024-12-31"_qs);
        QCOMPARE(timeText(moment.time()), u"23:59:59"_qs);
        QCOMPARE(dayStartText(moment.date()), u"2024-12-31 00:00:00"_qs);
        QCOMPARE(dayEndText(moment.date()), u"2024-12-31 23:59:59"_qs);
        QCOMPARE(parseDateTimeText(dateTimeText(moment)), moment);
        QCOMPARE(parseDateTimeText(dayEndText(moment.date())), moment);
        QCOMPARE(parseDateTimeText(dateText(moment.date())), moment.date().startOfDay());
    }

    // Values of other types: a moment as it is, a day at its midnight, anything else no moment.
    void valuesAsMoments() {
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 30));
        QCOMPARE(momentOf(QVariant(moment)), moment);
        QCOMPARE(momentOf(QVariant(QDate(2024, 3, 5))), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(momentOf(QVariant(qint64(20240305))), QDateTime());
        QCOMPARE(momentOf(QVariant()), QDateTime());
        QCOMPARE(momentOf(QVariant(u"2024/03/05"_qs), DateTextForms::Lenient),
                 QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    }
};

KV_TEST_CORE(TestDateText)
#include "tst_datetext.moc"
