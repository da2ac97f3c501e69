// Numbers, flags, date-times and row order in the database, on SQLite and on PostgreSQL alike.

#include "svr/schema/schema.h"
#include "svr/schema/sqldialect.h"
#include "testdatabases.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Runs the statement unprepared and returns the first column of the first row. If execution fails
// or no row comes back, it logs the statement with the driver's error and returns an invalid
// QVariant, so a caller's toInt() reads 0 and isNumber() reports false.
QVariant scalar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) {
        qWarning() << sql << q.lastError().text();
        return {};
    }
    return q.value(0);
}

// Prepares the statement and binds the list positionally through TestSupport::bindAll. Only exec's
// result is returned; prepare's result is not checked.
bool valuesExec(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    TestSupport::bindAll(q, binds);
    return q.exec();
}

// Only Double, LongLong and Int metatypes count. A value that comes back as a QString such as
// "12.50" fails here even though it converts to 12.5, which is how the money test tells a numeric
// column from a text one.
bool isNumber(const QVariant& v) {
    const int id = v.metaType().id();
    return id == QMetaType::Double || id == QMetaType::LongLong || id == QMetaType::Int;
}

// Puts values from both backends into one text form. A QDateTime is formatted as "yyyy-MM-dd
// HH:mm:ss"; any other type, such as a string, is taken as its own text, so one expected literal
// serves SQLite and PostgreSQL alike.
QString dateTimeText(const QVariant& v) {
    return v.metaType().id() == QMetaType::QDateTime
               ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
               : v.toString();
}

} // namespace

// Each data-driven case carries the database kind in its "database" column. Each test passes that
// kind to SKIP_UNLESS_AVAILABLE before it asks m_dbs for a connection.
class TestSchemaValues : public QObject {
    Q_OBJECT

private slots:
    void moneyReadsBackAsNumber_data();
    void moneyReadsBackAsNumber();
    void wrongKindOfValueIsRefused_data();
    void wrongKindOfValueIsRefused();
    void bitComparisons_data();
    void bitComparisons();
    // Uses the shared per-kind table because the backend is the only input that varies.
    void dateTimeColumnsCompareWithDateTexts_data() { perDatabase(); }
    void dateTimeColumnsCompareWithDateTexts();
    void insertionOrderSurvivesUpdates_data() { perDatabase(); }
    void insertionOrderSurvivesUpdates();
    // Has no _data slot, so it runs once, and only against the SQLite kind.
    void writesBuildNoTableForTheirChecks();

private:
    // Builds a table with a single "database" column and one row per entry in
    // TestDatabases::kinds(), tagged with the kind's name.
    static void perDatabase();
    QSqlDatabase database(const QString& kind) { return m_dbs.db(kind); }
    // Supplies every connection through db(kind).
    TestDatabases m_dbs;
};

void TestSchemaValues::perDatabase() {
    QTest::addColumn<QString>("database");
    for (const QString& kind : TestDatabases::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// Writes each value as text, int or double and gives the double it must read back. The
// five-decimal row expects 1.23456 to come back as 1.2346, so the column keeps four decimals and
// rounds the fifth. The large row has 13 significant digits, which a double still holds.
void TestSchemaValues::moneyReadsBackAsNumber_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<double>("read");
    for (const QString& kind : TestDatabases::kinds()) {
        QTest::addRow("%s: text 12.50", qPrintable(kind))
            << kind << QVariant(QStringLiteral("12.50")) << 12.5;
        QTest::addRow("%s: negative text", qPrintable(kind))
            << kind << QVariant(QStringLiteral("-3.10")) << -3.1;
        QTest::addRow("%s: whole number", qPrintable(kind)) << kind << QVariant(7) << 7.0;
        QTest::addRow("%s: five decimals round", qPrintable(kind)) << kind << QVariant(1.23456) << 1.2346;
        QTest::addRow("%s: large", qPrintable(kind))
            << kind << QVariant(QStringLiteral("123456789.1234")) << 123456789.1234;
    }
}

// Writes the value through two paths: an insert into F5, then an update of F1 on the same row.
// Both columns must then read back with a numeric type and equal `read`. QCOMPARE on doubles is a
// fuzzy comparison.
void TestSchemaValues::moneyReadsBackAsNumber() {
    QFETCH(QString, database);
    QFETCH(QVariant, written);
    QFETCH(double, read);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // The table must hold a single row, because scalar() reads only the first row of an unordered
    // select.
    QVERIFY(valuesExec(db, QStringLiteral("delete from neibuzenyuan")));
    QVERIFY(
        valuesExec(db, QStringLiteral("insert into neibuzenyuan (姓名, F5) values ('张三', ?)"), {written}));
    QVERIFY(valuesExec(db, QStringLiteral("update neibuzenyuan set F1 = ? where 姓名 = '张三'"), {written}));
    for (const char* column : {"F5", "F1"}) {
        const QVariant v =
            scalar(db, QStringLiteral("select %1 from neibuzenyuan").arg(QLatin1String(column)));
        // On failure, the message is the name of the type that came back, for example QString.
        QVERIFY2(isNumber(v), v.metaType().name());
        QCOMPARE(v.toDouble(), read);
    }
    // Checks the display form as well. read -3.1 becomes "-3.10" on both sides, and 1.2346 becomes
    // "1.23".
    QCOMPARE(QString::number(scalar(db, QStringLiteral("select F5 from neibuzenyuan")).toDouble(), 'f', 2),
             QString::number(read, 'f', 2));
}

// For every kind, sends one kuchun column a text of the wrong kind: "abc" to a money column, "12x"
// to a float column, "2.5" to an int column and "yes" to a bit column.
void TestSchemaValues::wrongKindOfValueIsRefused_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    for (const QString& kind : TestDatabases::kinds()) {
        QTest::addRow("%s: money", qPrintable(kind))
            << kind << QStringLiteral("单价") << QVariant(QStringLiteral("abc"));
        QTest::addRow("%s: float", qPrintable(kind))
            << kind << QStringLiteral("kushulian") << QVariant(QStringLiteral("12x"));
        // "2.5" is a number but not a whole one. The row passes only if the int column rejects the
        // fraction instead of truncating it.
        QTest::addRow("%s: int", qPrintable(kind))
            << kind << QStringLiteral("码34") << QVariant(QStringLiteral("2.5"));
        QTest::addRow("%s: bit", qPrintable(kind))
            << kind << QStringLiteral("选中") << QVariant(QStringLiteral("yes"));
    }
}

// The insert must fail, and no row with the marker name may remain afterward. A refused statement
// therefore leaves nothing half-written.
void TestSchemaValues::wrongKindOfValueIsRefused() {
    QFETCH(QString, database);
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // The column name is spliced into the SQL text as an identifier. The bad value itself is
    // bound.
    QVERIFY(!valuesExec(db, QStringLiteral("insert into kuchun (名称, %1) values ('坏值', ?)").arg(column),
                        {value}));
    QCOMPARE(scalar(db, QStringLiteral("select count(*) from kuchun where 名称 = '坏值'")).toInt(), 0);
}

// The three rows below are stored as: the first with a bound true, the second with the text '0',
// and the third with no flag at all. `names` is the comma-joined list of expected matches. Quoted
// and unquoted 0 and 1 must behave alike. "<> 1" expects only the '0' row, because a null compares
// as unknown.
void TestSchemaValues::bitComparisons_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("names");
    for (const QString& kind : TestDatabases::kinds()) {
        // k points into `tag`, which lives for the whole loop body, so the pointer stays valid
        // across all six addRow calls.
        const QByteArray tag = kind.toUtf8();
        const char* k = tag.constData();
        QTest::addRow("%s: = '1'", k) << kind << QStringLiteral("选中 = '1'") << QStringLiteral("甲");
        QTest::addRow("%s: = 1", k) << kind << QStringLiteral("选中 = 1") << QStringLiteral("甲");
        QTest::addRow("%s: = 0", k) << kind << QStringLiteral("选中 = 0") << QStringLiteral("乙");
        QTest::addRow("%s: = '0'", k) << kind << QStringLiteral("选中 = '0'") << QStringLiteral("乙");
        QTest::addRow("%s: is null", k) << kind << QStringLiteral("选中 is null") << QStringLiteral("丙");
        QTest::addRow("%s: <> 1", k) << kind << QStringLiteral("选中 <> 1") << QStringLiteral("乙");
    }
}

void TestSchemaValues::bitComparisons() {
    QFETCH(QString, database);
    QFETCH(QString, condition);
    QFETCH(QString, names);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // Clears the table so that only the three rows inserted here can match.
    QVERIFY(valuesExec(db, QStringLiteral("delete from kuchun")));
    // As a client writes flags: a bound boolean, the text '0', and nothing.
    QVERIFY(valuesExec(db, QStringLiteral("insert into kuchun (名称, 选中) values ('甲', ?)"), {true}));
    QVERIFY(valuesExec(db, QStringLiteral("insert into kuchun (名称, 选中) values ('乙', '0')")));
    // The "is null" row expects this row, so the flag must stay null when the insert leaves it
    // out.
    QVERIFY(valuesExec(db, QStringLiteral("insert into kuchun (名称) values ('丙')")));
    QSqlQuery q(db);
    // The condition is appended as raw SQL text.
    QVERIFY2(q.exec(QStringLiteral("select 名称 from kuchun where ") + condition),
             qPrintable(q.lastError().text()));
    QStringList found;
    // Every expected list holds a single name, so no order by is needed.
    while (q.next())
        found << q.value(0).toString();
    QCOMPARE(found.join(QLatin1Char(',')), names);
    QCOMPARE(scalar(db, QStringLiteral("select 选中 from kuchun where 名称 = '甲'")).toBool(), true);
    // As the server locates a row by its fetched values: the flag bound as a bit.
    QSqlQuery bound(db);
    // A bound false must find the row whose flag was written as the text '0'. A flag read back and
    // bound again must therefore compare equal to how it was stored.
    QVERIFY(bound.prepare(QStringLiteral("select 名称 from kuchun where 选中 = ? and 名称 = ?")));
    TestSupport::bindAll(bound, {false, QStringLiteral("乙")});
    QVERIFY2(bound.exec(), qPrintable(bound.lastError().text()));
    QVERIFY(bound.next());
}

// Stores a start given as a bare date and an end given at 18:00, then probes a one-day window. The
// window rule is: start <= day 23:59:59 and end >= day 00:00:00. The day before the start fails
// the first half. The start day and the end day both match, since 18:00 >= 00:00:00. The day after
// fails the second half.
void TestSchemaValues::dateTimeColumnsCompareWithDateTexts() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    QVERIFY(valuesExec(db, QStringLiteral("delete from teshan")));
    QVERIFY(valuesExec(
        db,
        QStringLiteral("insert into teshan (商品名称, 开始日期, 结束日期, 特价) values ('雪碧', ?, ?, 2.5)"),
        {QStringLiteral("2026-01-05"), QStringLiteral("2026-01-07 18:00:00")}));
    // A bare date must read back as midnight of that day.
    QCOMPARE(dateTimeText(scalar(db, QStringLiteral("select 开始日期 from teshan"))),
             QStringLiteral("2026-01-05 00:00:00"));
    QCOMPARE(dateTimeText(scalar(db, QStringLiteral("select 结束日期 from teshan"))),
             QStringLiteral("2026-01-07 18:00:00"));
    const QString lookup = QStringLiteral("select count(*) from teshan where 商品名称 = '雪碧' and 开始日期 "
                                          "<='%1 23:59:59' and 结束日期 >='%1 00:00:00'");
    QCOMPARE(scalar(db, lookup.arg(QStringLiteral("2026-01-04"))).toInt(), 0);
    QCOMPARE(scalar(db, lookup.arg(QStringLiteral("2026-01-05"))).toInt(), 1);
    QCOMPARE(scalar(db, lookup.arg(QStringLiteral("2026-01-07"))).toInt(), 1);
    QCOMPARE(scalar(db, lookup.arg(QStringLiteral("2026-01-08"))).toInt(), 0);
    // Binds a QDateTime instead of text, so the update path's type conversion is covered too.
    QVERIFY(valuesExec(db, QStringLiteral("update teshan set 开始日期 = ?"),
                       {QDateTime(QDate(2026, 1, 3), QTime(9, 30))}));
    QCOMPARE(dateTimeText(scalar(db, QStringLiteral("select 开始日期 from teshan"))),
             QStringLiteral("2026-01-03 09:30:00"));
}

void TestSchemaValues::insertionOrderSurvivesUpdates() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // The expected result is exactly this insert order.
    const QStringList captions{QStringLiteral("丙"), QStringLiteral("甲"), QStringLiteral("乙"),
                               QStringLiteral("丁")};
    for (const QString& c : captions)
        QVERIFY(
            valuesExec(db, QStringLiteral("insert into qian (Xinming, Qianxian) values ('王五', ?)"), {c}));
    // The two updates touch the first and second inserted rows. An ordering that followed row
    // rewrites instead of insertion would move them to the end and fail the comparison.
    QVERIFY(valuesExec(db, QStringLiteral("update qian set edit = 1 where Qianxian = '丙'")));
    QVERIFY(valuesExec(db, QStringLiteral("update qian set chakan = 1 where Qianxian = '甲'")));
    // The dialect supplies the ORDER BY expression that gives insertion order on this connection's
    // backend.
    const auto& dialect = Sedran::SqlDialect::of(db);
    QSqlQuery q(db);
    // The filter writes "xinming" in lower case while the inserts used "Xinming". Both SQLite and
    // PostgreSQL treat unquoted identifiers without regard to case.
    QVERIFY(q.exec(QStringLiteral("select Qianxian from qian where xinming = '王五' order by %1")
                       .arg(dialect.insertionOrder())));
    QStringList read;
    while (q.next())
        read << q.value(0).toString();
    QCOMPARE(read, captions);
}

// On SQLite a check of a value's kind stays a comparison: a list of three kinds made SQLite build a table
// in every statement writing the column, most of what a row of a bill cost to write.
void TestSchemaValues::writesBuildNoTableForTheirChecks() {
    SKIP_UNLESS_AVAILABLE(QStringLiteral("sqlite"));
    QSqlDatabase db = database(QStringLiteral("sqlite"));
    // For every schema table, builds an insert that names all its columns with null values. For a
    // table with columns a, b, c this gives "explain insert into t (a,b,c) values
    // (null,null,null)". EXPLAIN returns SQLite's program without running it, so nothing is
    // written.
    for (const Sedran::TableDef& table : Sedran::Schema::tables()) {
        QStringList columns;
        for (const Sedran::ColumnDef& c : table.columns)
            columns << c.name;
        QSqlQuery q(db);
        QVERIFY2(q.exec(QStringLiteral("explain insert into %1 (%2) values (%3)")
                            .arg(table.name, columns.join(u','),
                                 QStringList(columns.size(), QStringLiteral("null")).join(u','))),
                 qPrintable(q.lastError().text()));
        int tablesBuilt = 0;
        // Column 1 of each EXPLAIN row is the opcode. Each OpenEphemeral adds 1 through the
        // bool-to-int conversion.
        while (q.next())
            tablesBuilt += q.value(1).toString() == QLatin1String("OpenEphemeral");
        // The failure message names the table whose insert built a table.
        QVERIFY2(tablesBuilt == 0, qPrintable(table.name));
    }
}

KV_TEST_CORE(TestSchemaValues)
#include "tst_schemavalues.moc"
