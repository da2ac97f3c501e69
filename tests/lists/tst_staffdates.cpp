// The staff box's dates: what a picker stores, and what a stored value gives a picker.

#include "backoffice/masterdata/lists/staffdates.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Kavrel;

class TestStaffDates : public QObject {
    Q_OBJECT
private slots:
    void storedText_data() {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<bool>("touched");
        QTest::addColumn<QString>("expected");
        // 1899-12-30 at midnight is the zero date; an untouched picker stores nothing whatever it
        // shows, even a real date.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("untouched zero date") << zero << false << QString();
        QTest::newRow("untouched real date")
            << QDateTime(QDate(2020, 5, 1), QTime(0, 0)) << false << QString();
        // A touched date at midnight stores the date alone, any other time stores date and time,
        // and an invalid value stores nothing.
        QTest::newRow("date only") << QDateTime(QDate(2020, 5, 1), QTime(0, 0)) << true << u"2020-05-01"_qs;
        QTest::newRow("with time") << QDateTime(QDate(2020, 5, 1), QTime(8, 30, 5)) << true
                                   << u"2020-05-01 08:30:05"_qs;
        QTest::newRow("invalid") << QDateTime() << true << QString();
    }
    void storedText() {
        QFETCH(QDateTime, value);
        QFETCH(bool, touched);
        QFETCH(QString, expected);
        QCOMPARE(StaffDateText(value, touched), expected);
    }

    void readStored_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QDateTime>("expected");
        // Null, empty text, non-date text and a bare time give no value, so a time on its own is
        // never read as a date.
        QTest::newRow("null") << QVariant() << false << QDateTime();
        QTest::newRow("empty text") << QVariant(u""_qs) << false << QDateTime();
        QTest::newRow("not a date") << QVariant(u"明年春天"_qs) << false << QDateTime();
        QTest::newRow("bare time") << QVariant(u"00:00:00"_qs) << false << QDateTime();
        // Date text reads as midnight, wire text keeps its time, and a QDateTime value passes
        // through unchanged.
        QTest::newRow("date text") << QVariant(u"2019-03-04"_qs) << true
                                   << QDateTime(QDate(2019, 3, 4), QTime(0, 0));
        QTest::newRow("wire date and time")
            << QVariant(u"2019-03-04 10:11:12"_qs) << true << QDateTime(QDate(2019, 3, 4), QTime(10, 11, 12));
        QTest::newRow("date value") << QVariant(QDateTime(QDate(2001, 1, 2), QTime(3, 4))) << true
                                    << QDateTime(QDate(2001, 1, 2), QTime(3, 4));
    }
    void readStored() {
        QFETCH(QVariant, stored);
        QFETCH(bool, readable);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> read = ReadStaffDate(stored);
        QCOMPARE(read.has_value(), readable);
        // Expected is compared only for readable rows, since the others return an empty optional.
        if (readable)
            QCOMPARE(*read, expected);
    }
};

KV_TEST_CORE(TestStaffDates)
#include "tst_staffdates.moc"
