// How text behaves in the database, on SQLite and on PostgreSQL alike.

#include "svr/schema/schema.h"
#include "testdatabases.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

// Reads the given column of every remaining row as text; a query that failed yields an empty list.
QStringList strings(QSqlQuery& q, int column = 0) {
    QStringList values;
    while (q.next())
        values << q.value(column).toString();
    return values;
}

// Prepares the statement, binds the values in order through TestSupport::bindAll and runs it; a
// failed prepare or run only warns, so the caller sees an empty list in its comparison.
QStringList select(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    if (!q.prepare(sql))
        qWarning() << q.lastError().text();
    TestSupport::bindAll(q, binds);
    if (!q.exec())
        qWarning() << sql << q.lastError().text();
    return strings(q);
}

// A failed run is reported with the SQL and the driver error; QVERIFY2 returns only from this
// helper, so the calling test records the failure but keeps running.
void exec(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    TestSupport::bindAll(q, binds);
    QVERIFY2(q.exec(), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

} // namespace

// Most tests empty their table first and then refill it, because the databases from m_dbs are
// shared by every test in the run.
class TestSchemaText : public QObject {
    Q_OBJECT

private slots:
    void tableNamesIgnoreCase_data();
    void tableNamesIgnoreCase();
    void equalityIgnoresCaseAndTrailingBlanks_data();
    void equalityIgnoresCaseAndTrailingBlanks();
    void likeIgnoresCase_data() { perDatabase(); }
    void likeIgnoresCase();
    void textIsStoredRightTrimmed_data() { perDatabase(); }
    void textIsStoredRightTrimmed();
    void chineseNamesSortInGbkOrder_data() { perDatabase(); }
    void chineseNamesSortInGbkOrder();
    void dayRangeHoldsMidnightAndAfternoonBills_data();
    void dayRangeHoldsMidnightAndAfternoonBills();
    void bareDayEqualsStoredBareDay_data() { perDatabase(); }
    void bareDayEqualsStoredBareDay();
    void emptyEditSetHasEveryColumn_data();
    void emptyEditSetHasEveryColumn();

private:
    static void perDatabase();
    QSqlDatabase database(const QString& kind) { return m_dbs.db(kind); }
    TestDatabases m_dbs;
};

void TestSchemaText::perDatabase() {
    QTest::addColumn<QString>("database");
    for (const QString& kind : TestDatabases::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// Each kind gets one row that spells the table in capitals and one in mixed case; the queries
// compare both with the lower-case name.
void TestSchemaText::tableNamesIgnoreCase_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    for (const QString& kind : TestDatabases::kinds()) {
        QTest::addRow("%s: capitals", qPrintable(kind)) << kind << QStringLiteral("FACT_KUCHUN");
        QTest::addRow("%s: mixed", qPrintable(kind)) << kind << QStringLiteral("Fact_kuchun");
    }
}

void TestSchemaText::tableNamesIgnoreCase() {
    QFETCH(QString, database);
    QFETCH(QString, table);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from fact_kuchun"));
    // One row has 仓库 set and one leaves it null, so both the order and the null test have
    // something to find.
    exec(db, QStringLiteral("insert into fact_kuchun (名称, 仓库, 库存数量) values (?, ?, ?)"),
         {QStringLiteral("雪碧"), QStringLiteral("一号仓"), 3.0});
    exec(db, QStringLiteral("insert into fact_kuchun (名称, 库存数量) values (?, ?)"),
         {QStringLiteral("雪碧"), 3.0});
    // The lower-case spelling gives the reference result, which must hold two rows.
    const QStringList lower = select(db, QStringLiteral("select 仓库 from fact_kuchun order by 仓库"));
    QCOMPARE(lower.size(), 2);
    QCOMPARE(select(db, QStringLiteral("select 仓库 from %1 order by 仓库").arg(table)), lower);
    QCOMPARE(select(db, QStringLiteral("select 名称 from %1 where 仓库 is null").arg(table)),
             QStringList{QStringLiteral("雪碧")});
}

// Case and trailing blanks on either side are ignored, while a leading blank or an extra character
// makes the values differ.
void TestSchemaText::equalityIgnoresCaseAndTrailingBlanks_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    for (const QString& kind : TestDatabases::kinds()) {
        const QByteArray tag = kind.toUtf8();
        const char* k = tag.constData();
        QTest::addRow("%s: same", k) << kind << QStringLiteral("Abc") << QStringLiteral("Abc") << true;
        QTest::addRow("%s: other case", k) << kind << QStringLiteral("Abc") << QStringLiteral("aBC") << true;
        QTest::addRow("%s: stored with blanks", k)
            << kind << QStringLiteral("Abc  ") << QStringLiteral("abc") << true;
        QTest::addRow("%s: asked with blanks", k)
            << kind << QStringLiteral("Abc") << QStringLiteral("ABC   ") << true;
        QTest::addRow("%s: leading blank counts", k)
            << kind << QStringLiteral("Abc") << QStringLiteral(" Abc") << false;
        QTest::addRow("%s: chinese", k) << kind << QStringLiteral("张三 ") << QStringLiteral("张三") << true;
        QTest::addRow("%s: other name", k)
            << kind << QStringLiteral("张三") << QStringLiteral("张三丰") << false;
    }
}

void TestSchemaText::equalityIgnoresCaseAndTrailingBlanks() {
    QFETCH(QString, database);
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from neibuzenyuan"));
    // The stored name is bound, so any trailing blanks reach the database as given.
    exec(db, QStringLiteral("insert into neibuzenyuan (姓名, 电话) values (?, '1')"), {stored});
    // A match returns the single phone value 1; no match returns nothing.
    const QStringList expected = found ? QStringList{QStringLiteral("1")} : QStringList{};
    // As the clients send it: the value inside the SQL text, and as a bound value.
    QCOMPARE(select(db, QStringLiteral("select 电话 from neibuzenyuan where 姓名 = '%1'").arg(asked)),
             expected);
    QCOMPARE(select(db, QStringLiteral("select 电话 from neibuzenyuan where 姓名 = ?"), {asked}), expected);
    // <> must be the exact opposite of =: when the names count as equal, no row differs, so the
    // result is empty exactly when found is true.
    QCOMPARE(
        select(db, QStringLiteral("select 电话 from neibuzenyuan where 姓名 <> '%1'").arg(asked)).isEmpty(),
        found);
}

void TestSchemaText::likeIgnoresCase() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from kuchun"));
    // The pinyin codes are stored in capitals so the lower-case pattern below tests that like
    // ignores case.
    exec(db, QStringLiteral("insert into kuchun (名称, 拼音码) values ('可口可乐', 'KKKL'), ('雪碧', 'XB')"));
    QCOMPARE(select(db, QStringLiteral("select 名称 from kuchun where 拼音码 like 'kk%'")),
             QStringList{QStringLiteral("可口可乐")});
    // The bound value is joined into the pattern with ||, so a piece from the middle of a name
    // still matches.
    QCOMPARE(select(db, QStringLiteral("select 名称 from kuchun where 名称 like '%' || ? || '%'"),
                    {QStringLiteral("口可")}),
             QStringList{QStringLiteral("可口可乐")});
}

// Trailing blanks are dropped on insert and on update, while a leading blank is kept.
void TestSchemaText::textIsStoredRightTrimmed() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from yuangon"));
    exec(db, QStringLiteral("insert into yuangon (姓名, 备注) values (?, ?)"),
         {QStringLiteral("李四  "), QStringLiteral(" 有空格 ")});
    // The update path trims as well, not only insert.
    exec(db, QStringLiteral("update yuangon set 职务 = ?"), {QStringLiteral("店长   ")});
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("select 姓名, 备注, 职务 from yuangon")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("李四"));
    QCOMPARE(q.value(1).toString(), QStringLiteral(" 有空格"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("店长"));
}

void TestSchemaText::chineseNamesSortInGbkOrder() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from neibuzenyuan"));
    // The names go in out of order, and the two Latin names differ in case, so ordering by 姓名 has
    // to do all the work.
    for (const char* name : {"赵六", "张三", "李四", "王五", "abc", "Abd"})
        exec(db, QStringLiteral("insert into neibuzenyuan (姓名) values (?)"), {QString::fromUtf8(name)});
    // GBK: 李 C0EE, 王 CDF5, 张 D5C5, 赵 D5D4; Latin letters first, case ignored.
    const QStringList expected{QStringLiteral("abc"),  QStringLiteral("Abd"),  QStringLiteral("李四"),
                               QStringLiteral("王五"), QStringLiteral("张三"), QStringLiteral("赵六")};
    QCOMPARE(select(db, QStringLiteral("select 姓名 from neibuzenyuan order by 姓名")), expected);
}

// The same day-range check runs on two tables that both hold a 日期 column.
void TestSchemaText::dayRangeHoldsMidnightAndAfternoonBills_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    for (const QString& kind : TestDatabases::kinds()) {
        QTest::addRow("%s: bill lines", qPrintable(kind)) << kind << QStringLiteral("shanchaxin");
        QTest::addRow("%s: customer ledger", qPrintable(kind)) << kind << QStringLiteral("kehumin");
    }
}

void TestSchemaText::dayRangeHoldsMidnightAndAfternoonBills() {
    QFETCH(QString, database);
    QFETCH(QString, table);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from %1").arg(table));
    // The four values are one second before the day, the bare day, an afternoon in that day, and
    // the bare next day.
    const QStringList dates{QStringLiteral("2026-03-04 23:59:59"), QStringLiteral("2026-03-05"),
                            QStringLiteral("2026-03-05 15:30:00"), QStringLiteral("2026-03-06")};
    for (const QString& d : dates)
        exec(db, QStringLiteral("insert into %1 (日期) values (?)").arg(table), {d});
    // The bare day counts as its own midnight and falls inside the range; values come back as
    // stored, so the bare day has no time part.
    const QStringList day{QStringLiteral("2026-03-05"), QStringLiteral("2026-03-05 15:30:00")};
    const QString range = QStringLiteral("select 日期 from %1 where 日期 >= '2026-03-05 00:00:00' and 日期 "
                                         "<= '2026-03-05 23:59:59' order by 日期");
    QCOMPARE(select(db, range.arg(table)), day);
    // The same range with bound values must give the same two rows.
    QCOMPARE(
        select(db,
               QStringLiteral("select 日期 from %1 where 日期 >= ? and 日期 <= ? order by 日期").arg(table),
               {QStringLiteral("2026-03-05 00:00:00"), QStringLiteral("2026-03-05 23:59:59")}),
        day);
    // between includes its bounds, so the bare next day, equal to the upper bound's midnight, is
    // returned as well.
    QCOMPARE(
        select(db,
               QStringLiteral(
                   "select 日期 from %1 where 日期 between '2026-03-05 00:00:00' and '2026-03-06 00:00:00' "
                   "order by 日期")
                   .arg(table)),
        day + QStringList{QStringLiteral("2026-03-06")});
}

void TestSchemaText::bareDayEqualsStoredBareDay() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    exec(db, QStringLiteral("delete from kehuchaxin"));
    exec(db, QStringLiteral("insert into kehuchaxin (日期, 往来单位, 销售金额) values ('2026-03-05', '张三', "
                            "10), ('2026-03-06', '张三', 20)"));
    // A bare day compared with a stored bare day must match only that day's row, here the one with
    // 10.
    QCOMPARE(
        select(db, QStringLiteral(
                       "select 销售金额 from kehuchaxin where 日期 = '2026-03-05' and 往来单位 = '张三'")),
        QStringList{QStringLiteral("10")});
}

// Each query must match no row, as the check on next() requires, while still returning the table's
// full column layout.
void TestSchemaText::emptyEditSetHasEveryColumn_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    for (const QString& kind : TestDatabases::kinds()) {
        const QByteArray tag = kind.toUtf8();
        const char* k = tag.constData();
        QTest::addRow("%s: goods", k) << kind << QStringLiteral("select * from kuchun where 名称 = '******'")
                                      << QStringLiteral("kuchun");
        QTest::addRow("%s: bill lines", k)
            << kind << QStringLiteral("select * from shanchaxin where 日期 = '******'")
            << QStringLiteral("shanchaxin");
        QTest::addRow("%s: cards", k)
            << kind << QStringLiteral("select * from vipminxi where 卡号 = '********'")
            << QStringLiteral("vipminxi");
        QTest::addRow("%s: rights", k)
            << kind << QStringLiteral("select * from qian where xinming = '*********'")
            << QStringLiteral("qian");
    }
}

void TestSchemaText::emptyEditSetHasEveryColumn() {
    QFETCH(QString, database);
    QFETCH(QString, sql);
    QFETCH(QString, table);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    QVERIFY(!q.next());
    // findTable must know the table, or the comparison below cannot run.
    const Sedran::TableDef* def = Sedran::Schema::findTable(table);
    QVERIFY(def);
    const QSqlRecord record = q.record();
    QStringList names;
    // The insertion order column is skipped because it is not among the declared columns.
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i) != QLatin1String(Sedran::Schema::insertionOrderColumn))
            names << record.fieldName(i);
    // Counts must agree first; the names are then compared in order, lowered because PostgreSQL
    // reports unquoted names in lower case.
    QCOMPARE(names.size(), def->columns.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(names[i].toLower(), def->columns[i].name.toLower());
}

KV_TEST_CORE(TestSchemaText)
#include "tst_schematext.moc"
