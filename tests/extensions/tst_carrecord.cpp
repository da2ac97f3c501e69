// The vehicle register's rules without a server: the columns and their controls, the searches, the day
// for an unset date.

#include "backoffice/extensions/core/carrecord.h"
#include "tests/runner/testentry.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::FieldType;

class TestCarRecord : public QObject {
    Q_OBJECT

private slots:
    void everyColumnHasItsOwnControl() {
        // The 44 controls are all different: 25 edits, 13 date pickers and 6 combo boxes, which is
        // exactly 44, so the loops below prove the names cover every control.
        QCOMPARE(CarColumns().size(), 44);
        QSet<QString> controls;
        for (const CarColumn& column : CarColumns())
            controls.insert(column.control);
        QCOMPARE(controls.size(), 44);
        for (int i = 1; i <= 25; ++i)
            QVERIFY2(controls.contains(u"Edit%1"_s.arg(i)), qPrintable(QString::number(i)));
        for (int i = 1; i <= 13; ++i)
            QVERIFY(controls.contains(u"DateTimePicker%1"_s.arg(i)));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(controls.contains(u"ComboBox%1"_s.arg(i)));
    }

    void datesAreTheThirteenDateTimeColumns() {
        // The date columns are exactly the DateTime columns, from 出生日期 first to 年检日期 last.
        const QStringList dates = CarDateColumns();
        QCOMPARE(dates.size(), 13);
        QCOMPARE(dates.first(), u"出生日期"_s);
        QCOMPARE(dates.last(), u"年检日期"_s);
        for (const CarColumn& column : CarColumns())
            QCOMPARE(dates.contains(column.name), column.type == FieldType::DateTime);
    }

    void storedDateShownInTheBox_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("a day") << QVariant(QDateTime(QDate(2021, 3, 4), QTime(0, 0))) << QDate(2021, 3, 4);
        QTest::newRow("a day with a time")
            << QVariant(QDateTime(QDate(2021, 3, 4), QTime(13, 5))) << QDate(2021, 3, 4);
        // A null value, empty text and the day for none all show the day for none. A stored time
        // is dropped, so 13:05 still shows only its day.
        QTest::newRow("null") << QVariant() << QDate(1899, 12, 30);
        QTest::newRow("empty text") << QVariant(QString()) << QDate(1899, 12, 30);
        QTest::newRow("the day for none")
            << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << QDate(1899, 12, 30);
    }
    void storedDateShownInTheBox() {
        QFETCH(QVariant, stored);
        QFETCH(QDate, shown);
        QCOMPARE(CarDate(stored), shown);
    }

    void search_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        // The text is trimmed and wrapped in % on both sides. Both sides go through lower() so the
        // case does not matter, and a backslash escapes % and _ typed by the user.
        const QString like = u" where (lower(%1) like lower(?) escape '\\')"_s;
        QTest::newRow("plate") << u"车牌号码"_s << u"A12"_s
                               << u"select * from car"_s + like.arg(u"车牌号码"_s)
                               << QVariantList{u"%A12%"_s};
        QTest::newRow("owner, blanks dropped")
            << u"车主"_s << u" 张 "_s << u"select * from car"_s + like.arg(u"车主"_s)
            << QVariantList{u"%张%"_s};
        QTest::newRow("driver") << u"架驶员"_s << u"李"_s << u"select * from car"_s + like.arg(u"架驶员"_s)
                                << QVariantList{u"%李%"_s};
        // Blank text gives the bare select with no values, which lists every vehicle.
        QTest::newRow("blank text lists all")
            << u"手机号码"_s << u"  "_s << u"select * from car"_s << QVariantList{};
        QTest::newRow("typed mode, blank text")
            << u"颜色"_s << QString() << u"select * from car"_s << QVariantList{};
        // A typed mode that is not one of the selector's columns gives empty SQL when it has text.
        // tst_carlist shows the list then runs its last search again.
        QTest::newRow("typed mode runs the last") << u"颜色"_s << u"红"_s << QString() << QVariantList{};
    }
    void search() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        const BoundQuery query = CarSearchQuery(mode, text);
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.values, values);
    }

    void selectorOffersTheSixColumns() {
        QStringList names;
        for (const SearchMode& mode : CarSearchModes())
            names << mode.name;
        // The selector offers 联系电话 and 手机号码, but not 颜色 (which is why 颜色 counts as a typed mode
        // above).
        QCOMPARE(names, (QStringList{u"车牌号码"_s, u"车主"_s, u"车型"_s, u"联系电话"_s, u"手机号码"_s,
                                     u"架驶员"_s}));
    }
};

KV_TEST_CORE(TestCarRecord)
#include "tst_carrecord.moc"
