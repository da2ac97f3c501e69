// A write on SQLite runs straight on its statement; what it stores, the rows it reports and the words of a
// refusal must be those of a write through Qt's driver, which the other databases use.

#include "platform/dataset/dataerror.h"
#include "svr/execution/providersql.h"
#include "svr/execution/sqltext.h"
#include "svr/execution/statementcache.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;
using namespace Sedran;

class SqliteWrites : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    StatementCache m_statements;

    bool exec(const QString& sql, const QVariantList& values = {}, QString* error = nullptr) {
        QSqlQuery q(m_db);
        q.prepare(sql);
        TestSupport::bindAll(q, values);
        if (q.exec())
            return true;
        if (error)
            *error = q.lastError().databaseText();
        return false;
    }
    qint64 write(const QString& sql, const QVariantList& values) {
        QList<Param> params;
        for (const QVariant& v : values)
            params.append(Param{{}, FieldType::Text, v});
        return executeSql(m_statements.prepared(m_db, sql), SqlText(sql), params);
    }
    // What column v of row `id` holds, with its kind as SQLite keeps it.
    QVariantList stored(int id) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("select typeof(v), v from t where id = ?"));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return {};
        return {q.value(0), q.value(1)};
    }

private slots:
    void initTestCase() {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("writes.db")));
        QVERIFY(m_db.open());
    }
    void init() {
        m_statements.clear();
        QVERIFY(exec(QStringLiteral("drop table if exists t")));
        // No declared type: each value keeps the kind it was bound as.
        QVERIFY(exec(QStringLiteral("create table t (id integer, v, n integer check (typeof(n) in "
                                    "('integer', 'null')))")));
    }
    void cleanupTestCase() {
        m_statements.clear();
        m_db.close();
    }

    void everyBoundKindStoresAsThroughTheDriver_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // invalid: as Qt's driver stores it
        const QDateTime local(QDate(2024, 3, 5), QTime(10, 0, 7, 250));
        QTest::newRow("null") << QVariant() << QVariant();
        QTest::newRow("null text") << QVariant(QMetaType::fromType<QString>()) << QVariant();
        QTest::newRow("text with blanks") << QVariant(QStringLiteral(" 可乐 500ml ")) << QVariant();
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QVariant();
        QTest::newRow("integer") << QVariant(qint64(-42)) << QVariant();
        QTest::newRow("large integer") << QVariant(qint64(1) << 53) << QVariant();
        QTest::newRow("real") << QVariant(12.34567) << QVariant();
        QTest::newRow("bool") << QVariant(true) << QVariant();
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << QVariant();
        QTest::newRow("time") << QVariant(QTime(10, 0, 7)) << QVariant();
        QTest::newRow("blob") << QVariant(QByteArray("\x00\xff\x01", 3)) << QVariant();
        // A moment is stored as the clean-up trigger would leave Qt's form of it.
        QTest::newRow("local moment") << QVariant(local) << QVariant(QStringLiteral("2024-03-05 10:00:07"));
        QTest::newRow("moment in UTC") << QVariant(QDateTime(local.date(), local.time(), Qt::UTC))
                                       << QVariant(QStringLiteral("2024-03-05 10:00:07"));
        QTest::newRow("moment with an offset")
            << QVariant(QDateTime(local.date(), local.time(), Qt::OffsetFromUTC, 8 * 3600)) << QVariant();
    }
    void everyBoundKindStoresAsThroughTheDriver() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QVERIFY(exec(QStringLiteral("insert into t (id, v) values (1, ?)"), {value}));
        QCOMPARE(write(QStringLiteral("insert into t (id, v) values (2, ?)"), {value}), 1);
        const QVariantList direct = stored(2);
        if (expected.isValid())
            QCOMPARE(direct, (QVariantList{QStringLiteral("text"), expected}));
        else
            QCOMPARE(direct, stored(1));
    }

    // The texts of one run are bound from bytes the statement reads in place: each row keeps its own, also
    // beside a text too long for the bytes kept at hand, and the next run's texts replace them all.
    void everyTextOfARunKeepsItsOwnValue() {
        const QString insert = QStringLiteral("insert into t (id, v) values (1, ?), (2, ?), (3, ?), (4, ?)");
        const QString longText = QString(3000, QChar(u'货'));
        const QList<QStringList> runs{
            {QStringLiteral("可乐"), longText, QStringLiteral(""), QStringLiteral("b")},
            {QStringLiteral("雪碧"), QStringLiteral("c"), longText, QStringLiteral("")}};
        for (const QStringList& texts : runs) {
            QVERIFY(exec(QStringLiteral("delete from t")));
            QCOMPARE(write(insert, {texts[0], texts[1], texts[2], texts[3]}), 4);
            for (int id = 1; id <= 4; ++id)
                QCOMPARE(stored(id), (QVariantList{QStringLiteral("text"), texts[id - 1]}));
        }
    }

    // The rows a write changed are counted, a second run binds its values anew, and a refusal keeps the
    // database's words and leaves the statement fit for the next run.
    void rowsCountedAndRefusalsWorded() {
        QVERIFY(
            exec(QStringLiteral("insert into t (id, v, n) values (1, 'a', 1), (2, 'a', 2), (3, 'b', 3)")));
        const QString update = QStringLiteral("update t set n = ? where v = ?");
        QCOMPARE(write(update, {qint64(7), QStringLiteral("a")}), 2);
        QCOMPARE(write(update, {qint64(8), QStringLiteral("c")}), 0);

        QString driverWords;
        QVERIFY(!exec(update, {QStringLiteral("x"), QStringLiteral("b")}, &driverWords));
        try {
            write(update, {QStringLiteral("x"), QStringLiteral("b")});
            QFAIL("a text in an integer column was stored");
        } catch (const DataError& e) {
            QCOMPARE(e.message(), driverWords.trimmed());
        }
        QCOMPARE(write(update, {qint64(9), QStringLiteral("b")}), 1);
        QCOMPARE(stored(3), (QVariantList{QStringLiteral("text"), QStringLiteral("b")}));
        QSqlQuery q(m_db);
        QVERIFY(q.exec(QStringLiteral("select group_concat(n) from (select n from t order by id)")) &&
                q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("7,7,9"));
    }
};

KV_TEST_CORE(SqliteWrites)
#include "tst_sqlitewrites.moc"
