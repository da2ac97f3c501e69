// The installed schema and its seed rows, on SQLite and on PostgreSQL alike.

#include "platform/dataset/dataerror.h"
#include "platform/security/passwordhash.h"
#include "svr/schema/attemptretention.h"
#include "svr/schema/columnsettings.h"
#include "svr/schema/install.h"
#include "svr/schema/rightcaptions.h"
#include "svr/schema/schema.h"
#include "svr/schema/seedrows.h"
#include "svr/schema/sqldialect.h"
#include "testdatabases.h"
#include "tests/runner/testentry.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

QVariantList column(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    QVariantList values;
    while (q.next())
        values << q.value(0);
    return values;
}

QStringList texts(const QVariantList& values) {
    QStringList out;
    for (const QVariant& v : values)
        out << v.toString();
    return out;
}

} // namespace

class TestSchemaInstall : public QObject {
    Q_OBJECT

private slots:
    void everyTableHasItsColumns_data() { perDatabase(); }
    void everyTableHasItsColumns();
    void administratorHasSixtyOneRightsInOrder_data() { perDatabase(); }
    void administratorHasSixtyOneRightsInOrder();
    void administratorPasswordIsStoredHashed_data() { perDatabase(); }
    void administratorPasswordIsStoredHashed();
    void oneRowTablesHoldTheirRow_data() { perDatabase(); }
    void oneRowTablesHoldTheirRow();
    void columnSettingsCoverEveryWindow_data() { perDatabase(); }
    void columnSettingsCoverEveryWindow();
    void secondInstallIsRefused_data() { perDatabase(); }
    void secondInstallIsRefused();
    void earlierDatabaseGetsTheTablesAddedSince_data() { perDatabase(); }
    void earlierDatabaseGetsTheTablesAddedSince();
    void saveAttemptsAreKeptAMonth_data() { perDatabase(); }
    void saveAttemptsAreKeptAMonth();
    void emptyPasswordIsRefused();

private:
    static void perDatabase();
    QSqlDatabase database(const QString& kind) { return m_dbs.db(kind); }
    TestDatabases m_dbs;
};

void TestSchemaInstall::perDatabase() {
    QTest::addColumn<QString>("database");
    for (const QString& kind : TestDatabases::kinds())
        QTest::newRow(qPrintable(kind)) << kind;
}

// Each pass opens one table from Sedran::Schema::tables() and compares its actual columns with the
// declared ones, by name and by position.
void TestSchemaInstall::everyTableHasItsColumns() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    for (const Sedran::TableDef& table : Sedran::Schema::tables()) {
        QSqlQuery q(db);
        // The condition 1 = 0 returns no rows, but the query still carries the table's column
        // layout, so the names can be read even from an empty table; a failed query names the
        // table in the message.
        QVERIFY2(q.exec(QStringLiteral("select * from %1 where 1 = 0").arg(table.name)),
                 qPrintable(table.name));
        QStringList read, declared;
        const QSqlRecord r = q.record();
        // The insertion order column is added by the schema beside the declared columns, so it is
        // left out here; names are lowered because PostgreSQL folds unquoted identifiers to lower
        // case.
        for (int i = 0; i < r.count(); ++i)
            if (r.fieldName(i) != QLatin1String(Sedran::Schema::insertionOrderColumn))
                read << r.fieldName(i).toLower();
        for (const Sedran::ColumnDef& c : table.columns)
            declared << c.name.toLower();
        // The lists are compared in order, so a column in the wrong place fails just as a missing
        // one does.
        QCOMPARE(read, declared);
    }
}

void TestSchemaInstall::administratorHasSixtyOneRightsInOrder() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // Rows have no natural order in SQL, so the dialect supplies the insertion order expression
    // that puts the rights back in the order they were written.
    const auto& dialect = Sedran::SqlDialect::of(db);
    const QStringList captions =
        texts(column(db, QStringLiteral("select Qianxian from qian where xinming = '管理员' order by %1")
                             .arg(dialect.insertionOrder())));
    // The count, the full list against operatorRightCaptions() and one caption at a fixed index
    // are checked, so a shifted list fails with a readable message.
    QCOMPARE(captions.size(), 61);
    QCOMPARE(captions, Sedran::operatorRightCaptions());
    QCOMPARE(captions.at(42), QStringLiteral("客户销售汇总"));
    // Rights added later come after 权限设置, so that an operator's older rows keep their places.
    QCOMPARE(captions.mid(57), (QStringList{QStringLiteral("权限设置"), QStringLiteral("调拨单"),
                                            QStringLiteral("调价单"), QStringLiteral("客户促销设置")}));
    // After install qian holds only these 61 rows (secondInstallIsRefused counts the whole table),
    // so this count shows that every right has both edit and chakan set to 1.
    QCOMPARE(column(db, QStringLiteral("select count(*) from qian where edit = 1 and chakan = 1"))
                 .value(0)
                 .toInt(),
             61);
    // Every rights row carries one Pianhao, and it must equal the 编号 of the administrator's
    // operator row; a second distinct value would make the lists differ.
    QCOMPARE(texts(column(db, QStringLiteral("select distinct Pianhao from qian"))),
             texts(column(db, QStringLiteral("select 编号 from chaozhuoyuan where 姓名 = '管理员'"))));
}

void TestSchemaInstall::administratorPasswordIsStoredHashed() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    const QVariantList rows = column(
        db, QStringLiteral("select Pass from chaozhuoyuan where 姓名 = '管理员' and 属性 = '后台操作员'"));
    QCOMPARE(rows.size(), 1);
    const QString stored = rows.first().toString();
    // The stored value must not hold the plain password anywhere, not even as a prefix or suffix.
    QVERIFY(!stored.contains(QLatin1String(TestDatabases::adminPassword)));
    // rehash starts true, so a false value after the call shows that verifyPassword cleared it and
    // did not ask for the hash to be renewed.
    bool rehash = true;
    QVERIFY(Platform::verifyPassword(QString::fromLatin1(TestDatabases::adminPassword), stored, &rehash));
    QVERIFY(!rehash);
    // A different password must fail against the same stored value.
    QVERIFY(!Platform::verifyPassword(QStringLiteral("start-123"), stored));
}

void TestSchemaInstall::oneRowTablesHoldTheirRow() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    QSqlQuery q(db);
    // baobiao must hold exactly one row: next() succeeds once here and fails at the end.
    QVERIFY(q.exec(QStringLiteral("select * from baobiao")));
    QVERIFY(q.next());
    // Each of the counters i1 to i16 must be present, not null, and zero.
    for (int i = 1; i <= 16; ++i) {
        const QVariant counter = q.value(QStringLiteral("i%1").arg(i));
        QVERIFY(!counter.isNull());
        QCOMPARE(counter.toInt(), 0);
    }
    QVERIFY(!q.next());
    // The other seeded tables are checked by count or by content; the || concatenation works on
    // both SQLite and PostgreSQL, so one query serves both.
    QCOMPARE(column(db, QStringLiteral("select count(*) from tupian")).value(0).toInt(), 1);
    QCOMPARE(texts(column(db, QStringLiteral("select 调价类型 from tiaojia"))),
             QStringList{QStringLiteral("最近进价")});
    QCOMPARE(texts(column(db, QStringLiteral("select 仓库编号 || ' ' || 仓库名称 from chancu"))),
             QStringList{QStringLiteral("01 主仓")});
    // These tables are created but must start with no rows.
    for (const char* empty :
         {"kuchun", "fact_kuchun", "shanchaxin", "linchu", "baobiaotemp", "sppaihang", "danbanxinxi"})
        QCOMPARE(
            column(db, QStringLiteral("select count(*) from %1").arg(QLatin1String(empty))).value(0).toInt(),
            0);
}

void TestSchemaInstall::columnSettingsCoverEveryWindow() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // Each window named here needs at least one row in xianshi, and none of its field names may
    // repeat.
    const QStringList windows{QStringLiteral("供应商资料表"),   QStringLiteral("客户资料表"),
                              QStringLiteral("商品资料表"),     QStringLiteral("内部职员资料表"),
                              QStringLiteral("促销特价商品表"), QStringLiteral("进货明细表"),
                              QStringLiteral("销售明细表"),     QStringLiteral("销售退货明细表"),
                              QStringLiteral("进货退货明细表"), QStringLiteral("商品查询表"),
                              QStringLiteral("往来单位查询表"), QStringLiteral("班别查询"),
                              QStringLiteral("库存状况表"),     QStringLiteral("客户欠款追缴表"),
                              QStringLiteral("库存上下限表"),   QStringLiteral("订单查询表"),
                              QStringLiteral("会员礼品设置"),   QStringLiteral("会员卡管理"),
                              QStringLiteral("会员明细表"),     QStringLiteral("会员生日提示"),
                              QStringLiteral("车辆资料表"),     QStringLiteral("销售"),
                              QStringLiteral("进货"),           QStringLiteral("报损"),
                              QStringLiteral("盘点"),           QStringLiteral("维修"),
                              QStringLiteral("调拔"),           QStringLiteral("调价")};
    for (const QString& window : windows) {
        const QStringList fields =
            texts(column(db, QStringLiteral("select 字段名 from xianshi where 表名 = '%1'").arg(window)));
        QVERIFY2(!fields.isEmpty(), qPrintable(window));
        // A set drops duplicates, so equal sizes mean no field name repeats within the window.
        QCOMPARE(QSet<QString>(fields.begin(), fields.end()).size(), fields.size());
    }
    // The total must match defaultColumnSettings(), so no row exists beyond the seeded defaults.
    QCOMPARE(column(db, QStringLiteral("select count(*) from xianshi")).value(0).toInt(),
             int(Sedran::defaultColumnSettings().size()));
}

void TestSchemaInstall::secondInstallIsRefused() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // Installing over an installed database must throw DataError, and the rights and operator
    // counts must stay as the first install left them.
    QVERIFY_THROWS_EXCEPTION(Platform::DataError, Sedran::installDatabase(db, QStringLiteral("other")));
    QCOMPARE(column(db, QStringLiteral("select count(*) from qian")).value(0).toInt(), 61);
    QCOMPARE(column(db, QStringLiteral("select count(*) from chaozhuoyuan")).value(0).toInt(), 1);
}

// A database made before the table of stored saves (baocun) gets it, as a new database has it, when the
// server attaches it; nothing else is touched, and a second pass makes nothing.
void TestSchemaInstall::earlierDatabaseGetsTheTablesAddedSince() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    QSqlQuery q(db);
    // The drop makes the database look as if it were made before baocun; on PostgreSQL the
    // function kv.trim_baocun() is dropped as well, and both failures report the driver's text.
    QVERIFY2(q.exec(QStringLiteral("drop table baocun")), qPrintable(q.lastError().text()));
    if (database == QLatin1String("postgres"))
        QVERIFY2(q.exec(QStringLiteral("drop function kv.trim_baocun()")), qPrintable(q.lastError().text()));
    // The rights count is kept so it can be compared after the tables are added.
    const QVariantList rights = column(db, QStringLiteral("select count(*) from qian"));

    // The first pass returns the names of the tables it created; the second returns an empty list
    // because nothing is missing any more.
    QCOMPARE(Sedran::addMissingTables(db), QStringList{QStringLiteral("baocun")});
    QCOMPARE(Sedran::addMissingTables(db), QStringList());
    QCOMPARE(column(db, QStringLiteral("select count(*) from qian")), rights);
    // Made whole: one row per attempt.
    QVERIFY2(q.exec(QStringLiteral("insert into baocun (标识, 单据号) values ('a', 'XS1')")),
             qPrintable(q.lastError().text()));
    // A second row with the same 标识 must be rejected, so 标识 is unique in the recreated table, and
    // only XS1 remains.
    QVERIFY(!q.exec(QStringLiteral("insert into baocun (标识, 单据号) values ('a', 'XS2')")));
    QCOMPARE(texts(column(db, QStringLiteral("select 单据号 from baocun"))),
             QStringList{QStringLiteral("XS1")});
    // The table is emptied so later tests on the same connection start without these rows.
    QVERIFY(q.exec(QStringLiteral("delete from baocun")));
}

// A save attempt is asked about within minutes of a lost answer: the server keeps its row a month, then
// removes it, by the moment the client wrote.
void TestSchemaInstall::saveAttemptsAreKeptAMonth() {
    QFETCH(QString, database);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = this->database(database);
    // A fixed moment is passed to pruneSaveAttempts, so the result does not depend on the clock.
    const QDateTime now(QDate(2026, 12, 17), QTime(9, 30));
    QSqlQuery q(db);
    // Each 标识 is its age in days: 400 and 32 days old must go; the 31-day row is moved one minute
    // later and must stay, together with the 30-day and current rows.
    for (const int daysAgo : {400, 32, 31, 30, 0}) {
        q.prepare(QStringLiteral("insert into baocun (标识, 单据号, 日期) values (?, 'XS1', ?)"));
        q.addBindValue(QString::number(daysAgo));
        // Dates are written as text in the yyyy-MM-dd HH:mm:ss form.
        q.addBindValue(
            now.addDays(-daysAgo).addSecs(daysAgo == 31 ? 60 : 0).toString(u"yyyy-MM-dd HH:mm:ss"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Two rows go (400 and 32 days), the other three stay oldest first, and a second pass on the
    // same moment removes nothing.
    QCOMPARE(Sedran::pruneSaveAttempts(db, now), 2);
    QCOMPARE(texts(column(db, QStringLiteral("select 标识 from baocun order by 日期"))),
             (QStringList{QStringLiteral("31"), QStringLiteral("30"), QStringLiteral("0")}));
    QCOMPARE(Sedran::pruneSaveAttempts(db, now), 0);
    QVERIFY(q.exec(QStringLiteral("delete from baocun")));
}

void TestSchemaInstall::emptyPasswordIsRefused() {
    QTemporaryDir dir;
    Sedran::DbSettings settings;
    // Only the SQLite file is set, so this runs without the shared databases on a fresh file in a
    // temporary directory.
    settings.sqliteFile = dir.filePath(QStringLiteral("empty.db"));
    {
        QSqlDatabase db = Sedran::openConnection(settings, QStringLiteral("empty-password"));
        QVERIFY(db.isOpen());
        // An empty password throws DataError before any table is created, so the new file stays
        // empty.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, Sedran::installDatabase(db, QString()));
        QVERIFY(db.tables().isEmpty());
        // The connection is closed and its handle leaves scope before removeDatabase, which Qt
        // warns about while a QSqlDatabase for that name still exists.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("empty-password"));
}

KV_TEST_CORE(TestSchemaInstall)
#include "tst_schemainstall.moc"
