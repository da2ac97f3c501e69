// The vehicle register's rules: the columns and their controls, the vehicles each search finds on a live
// server (SQLite, and PostgreSQL when the test cluster runs), the day for an unset date.

#include "backoffice/extensions/core/carrecord.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::FieldType;
using Sedran::DbSettings;

// Each test function runs once for every database kind that PostingTest::addDatabaseRows adds as
// global data; `live` is made ready for that kind before each function and torn down once after
// the last.
class TestCarRecord : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    // 25 Edit, 13 DateTimePicker and 6 ComboBox names add up to 44, so with 44 distinct controls
    // the three loops below name every control there is; two columns sharing a control would
    // shrink the set below 44.
    void everyColumnHasItsOwnControl() {
        QCOMPARE(CarColumns().size(), 44);
        QSet<QString> controls;
        for (const CarColumn& column : CarColumns())
            controls.insert(column.control);
        QCOMPARE(controls.size(), 44);
        // The message carries the missing number, so a failure shows which Edit control was not
        // found.
        for (int i = 1; i <= 25; ++i)
            QVERIFY2(controls.contains(u"Edit%1"_s.arg(i)), qPrintable(QString::number(i)));
        for (int i = 1; i <= 13; ++i)
            QVERIFY(controls.contains(u"DateTimePicker%1"_s.arg(i)));
        for (int i = 1; i <= 6; ++i)
            QVERIFY(controls.contains(u"ComboBox%1"_s.arg(i)));
    }

    // Checked both ways for each column: a DateTime column missing from the list fails, and so
    // does a listed name whose column has any other type.
    void datesAreTheThirteenDateTimeColumns() {
        const QStringList dates = CarDateColumns();
        QCOMPARE(dates.size(), 13);
        QCOMPARE(dates.first(), u"出生日期"_s);
        QCOMPARE(dates.last(), u"年检日期"_s);
        for (const CarColumn& column : CarColumns())
            QCOMPARE(dates.contains(column.name), column.type == FieldType::DateTime);
    }

    // An unset date (null, empty text, or the stored day 1899-12-30 itself) shows as 1899-12-30; a
    // time of day is dropped, so 13:05 on 2021-03-04 shows as 2021-03-04.
    void storedDateShownInTheBox_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("a day") << QVariant(QDateTime(QDate(2021, 3, 4), QTime(0, 0))) << QDate(2021, 3, 4);
        QTest::newRow("a day with a time")
            << QVariant(QDateTime(QDate(2021, 3, 4), QTime(13, 5))) << QDate(2021, 3, 4);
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

    // The three vehicles of search() are matched by the chosen column only: "a12" finds 京A12345
    // whatever the case, " 张 " is trimmed to 张 and finds 张三, and 李 under 车主 finds nothing because
    // it only occurs in 架驶员.
    void search_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("plates"); // 车牌号码 of the vehicles listed
        const QStringList all{u"京A12345"_s, u"沪B55555"_s, u"粤C0_1"_s};
        QTest::newRow("plate") << u"车牌号码"_s << u"A12"_s << QStringList{u"京A12345"_s};
        QTest::newRow("plate, any case") << u"车牌号码"_s << u"a12"_s << QStringList{u"京A12345"_s};
        QTest::newRow("owner, blanks dropped") << u"车主"_s << u" 张 "_s << QStringList{u"京A12345"_s};
        QTest::newRow("owner, another column's text") << u"车主"_s << u"李"_s << QStringList();
        QTest::newRow("driver") << u"架驶员"_s << u"李"_s << QStringList{u"沪B55555"_s};
        QTest::newRow("model") << u"车型"_s << u"轿车"_s << QStringList{u"京A12345"_s, u"粤C0_1"_s};
        QTest::newRow("phone, anywhere in it") << u"联系电话"_s << u"5566"_s << QStringList{u"沪B55555"_s};
        QTest::newRow("underscore matches itself") << u"车牌号码"_s << u"0_1"_s << QStringList{u"粤C0_1"_s};
        // O'B must match O'Brien as plain text; the quote must not end or break the statement.
        QTest::newRow("a quote is text") << u"车主"_s << u"O'B"_s << QStringList{u"粤C0_1"_s};
        QTest::newRow("blank text lists all") << u"手机号码"_s << u"  "_s << all;
        // An unknown mode with blank text still lists everything, whereas typedModeRunsTheLast
        // shows the same mode with text "红" yields no statement.
        QTest::newRow("typed mode, blank text") << u"颜色"_s << QString() << all;
    }
    void search() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        // The third vehicle leaves phone, mobile and driver null, so searches on those columns
        // must pass over nulls and the blank searches must still list it.
        live.insertRows(
            u"car"_s, {u"车牌号码"_s, u"车主"_s, u"车型"_s, u"联系电话"_s, u"手机号码"_s, u"架驶员"_s},
            {{u"京A12345"_s, u"张三"_s, u"轿车"_s, u"010-1234"_s, u"13900000001"_s, u"王五"_s},
             {u"沪B55555"_s, u"可口公司"_s, u"货车"_s, u"021-5566"_s, u"13900000002"_s, u"李四"_s},
             {u"粤C0_1"_s, u"O'Brien"_s, u"轿车"_s, QVariant(), QVariant(), QVariant()}});
        // QTEST compares the listed plates with the "plates" column of the current data row, in
        // that order.
        QTEST(live.listed(CarSearchQuery(mode, text), u"车牌号码"_s), "plates");
    }

    // A mode typed into the selector names no column: the window runs its last search again.
    void typedModeRunsTheLast() { QVERIFY(CarSearchQuery(u"颜色"_s, u"红"_s).sql.isEmpty()); }

    // The selector's names are compared as an ordered list, so the six modes must come in this
    // order.
    void selectorOffersTheSixColumns() {
        QStringList names;
        for (const SearchMode& mode : CarSearchModes())
            names << mode.name;
        QCOMPARE(names, (QStringList{u"车牌号码"_s, u"车主"_s, u"车型"_s, u"联系电话"_s, u"手机号码"_s,
                                     u"架驶员"_s}));
    }
};

KV_TEST_CORE(TestCarRecord)
#include "tst_carrecord.moc"
