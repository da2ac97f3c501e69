// A fetch on SQLite reads the statement directly; every stored kind of value must reach the wire in the
// same form as through Qt's driver and toWireValue, which the other databases use.

#include "platform/dataset/dataerror.h"
#include "platform/remote/wiremessage.h"
#include "svr/execution/providersql.h"
#include "svr/execution/statementcache.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Platform;
using namespace Sedran;

// Lets FieldType be held in a QVariant, which the data-driven tests need for their "type" column
// and QFETCH.
Q_DECLARE_METATYPE(Platform::FieldType)

namespace {

// The rows as a client reads them off the wire.
QList<QVariantList> asClientReads(const QList<FieldDef>& fields, const QByteArray& encodedRows,
                                  const QList<QVariantList>& heldRows = {}) {
    // The rows can come either already encoded or as held QVariant rows. Both forms are encoded
    // and then decoded, so a direct fetch and the driver path are compared only in the form a
    // client gets.
    Wire::Response r;
    r.packet.fields = fields;
    r.packet.rows = heldRows;
    r.encodedRows = encodedRows;
    return Wire::decodeResponse(Wire::encodeResponse(r, Wire::Op::Fetch)).packet.rows;
}

} // namespace

// Each test runs against one SQLite file in a temporary directory, through the connection named
// "direct". Statements are kept in m_statements, and a table t is recreated before every test.
class SqliteFetch : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    StatementCache m_statements;

    // QVERIFY2 returns from this helper on failure and puts the driver's error text in the
    // message. The calling test then goes on, but it is already marked failed.
    void exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(m_db);
        QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
        TestSupport::bindAll(q, values);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // The lookup gives the same field type for any table and column, so each test chooses the type
    // the server would report. The statement is taken from m_statements, so calls with the same
    // SQL can meet an already prepared statement.
    FetchResult fetch(const QString& sql, FieldType type, const QList<Param>& params = {}) {
        const ColumnLookup lookup = [type](const QString&, const QString&) {
            return std::optional<ColumnInfo>(ColumnInfo{type, 0, {}, false});
        };
        return fetchRows(m_statements.prepared(m_db, sql), SqlText(sql), params, lookup);
    }

private slots:
    void initTestCase() {
        // The connection name "direct" keeps this connection apart from the "writer" connection
        // that aFetchLeavesNoReadOpen opens on the same file.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        m_db.setDatabaseName(
            m_dir.filePath(QStringLiteral("fetch.db"))); // rollback journal: a read blocks writers
        QVERIFY(m_db.open());
    }
    void init() {
        // Kept statements are dropped before the table is dropped and recreated, so no statement
        // from an earlier test is used against the new table.
        m_statements.clear();
        exec(QStringLiteral("drop table if exists t"));
        exec(QStringLiteral("create table t (v)")); // no declared type: each value keeps its own kind
    }
    void cleanupTestCase() {
        // Kept statements are released before the connection they were prepared on is closed.
        m_statements.clear();
        m_db.close();
    }

    // Every stored value is crossed with every field type: 14 values times 7 types gives 98 rows,
    // named like "blob as int".
    void everyStoredKindReadsAsThroughTheDriver_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<FieldType>("type");
        const QVariant none;
        // The values cover null, non-ASCII text with a trailing space, empty text, signed
        // integers, a real, text that looks like a number, a boolean or a date, an invalid date,
        // and a blob with an embedded zero byte.
        const QList<std::pair<const char*, QVariant>> values{
            {"null", none},
            {"text", QStringLiteral("可乐 500ml ")},
            {"empty text", QStringLiteral("")},
            {"integer", qint64(42)},
            {"negative integer", qint64(-7)},
            {"real", 12.34567},
            {"number as text", QStringLiteral("12.6")},
            {"yes as text", QStringLiteral("是")},
            {"zero as text", QStringLiteral("0")},
            {"date and time", QStringLiteral("2024-03-05 10:00:00")},
            {"bare date", QStringLiteral("2024-03-05")},
            {"date with T", QStringLiteral("2024-03-05T10:00:00")},
            {"impossible date", QStringLiteral("2024-13-45 99:99:99")},
            {"blob", QByteArray("\x00\xff\x01", 3)},
        };
        const QList<std::pair<const char*, FieldType>> types{
            {"text", FieldType::Text},   {"int", FieldType::Int},   {"float", FieldType::Float},
            {"money", FieldType::Money}, {"bool", FieldType::Bool}, {"datetime", FieldType::DateTime},
            {"blob", FieldType::Blob}};
        for (const auto& [valueName, value] : values)
            for (const auto& [typeName, type] : types)
                QTest::addRow("%s as %s", valueName, typeName) << value << type;
    }
    // The expected value is what Qt's driver reads, passed through toWireValue for the requested
    // type. The direct fetch must give the same value after the wire round trip.
    void everyStoredKindReadsAsThroughTheDriver() {
        QFETCH(QVariant, stored);
        QFETCH(FieldType, type);
        exec(QStringLiteral("insert into t (v) values (?)"), {stored});

        QSqlQuery driver(m_db);
        QVERIFY(driver.exec(QStringLiteral("select v from t")) && driver.next());
        const QVariant expected = toWireValue(driver.value(0), type);

        const FetchResult direct = fetch(QStringLiteral("select v from t"), type);
        QCOMPARE(direct.rowCount, 1);
        const QVariant got = asClientReads(direct.fields, direct.encodedRows).at(0).at(0);
        // The expected value travels as a held row with no encoded rows, so it takes the same
        // encoding as the driver path.
        const QVariant want = asClientReads(direct.fields, {}, {{expected}}).at(0).at(0);
        // Nullness and type are compared on their own, so QVariant equality alone cannot let a
        // null or a value of another type pass as equal.
        QCOMPARE(got.isNull(), want.isNull());
        QCOMPARE(got.typeId(), want.typeId());
        QCOMPARE(got, want);
    }

    // The same SQL is fetched twice with different bound values, and each fetch must return only
    // its own row. A fetch with no value for the placeholder must throw DataError.
    void placeholdersTakeTheirValuesAnew() {
        exec(QStringLiteral("insert into t (v) values ('a'), ('b')"));
        const QString sql = QStringLiteral("select v from t where v = ?");
        for (const QString& v : {QStringLiteral("a"), QStringLiteral("b")}) {
            const FetchResult r = fetch(sql, FieldType::Text, {Param{{}, FieldType::Text, v}});
            QCOMPARE(asClientReads(r.fields, r.encodedRows), (QList<QVariantList>{{v}}));
        }
        try {
            fetch(sql, FieldType::Text);
            QFAIL("a missing value was not refused");
        } catch (const DataError& e) {
            // The message states that the statement has 1 parameter and the request gave 0.
            QCOMPARE(e.message(), QStringLiteral("SQL语句有 1 个参数, 请求给出了 0 个"));
        }
    }

    // A statement that returns no rows is refused before it runs, so it changes nothing.
    void aStatementWithoutRowsIsNotRun() {
        exec(QStringLiteral("insert into t (v) values ('kept')"));
        try {
            fetch(QStringLiteral("delete from t"), FieldType::Text);
            QFAIL("a delete was fetched");
        } catch (const DataError& e) {
            QCOMPARE(e.message(), QStringLiteral("该语句不返回记录"));
        }
        QSqlQuery q(m_db);
        QVERIFY(q.exec(QStringLiteral("select count(*) from t")) && q.next());
        // One row still counting proves the refused delete never ran.
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A statement's field definitions are read once and kept, and read again when they may have changed:
    // after a schema change, and where a column's type comes from its value, when a value of another kind
    // comes. Their number in the session changes with them.
    void keptFieldsFollowTheStatement_data() {
        // "declared" chooses whether the lookup gives a type. "between" holds the statements run
        // between the two fetches, and "before" and "after" list the expected fields as name:type.
        // "sameNumber" says whether the fields number must stay the same.
        QTest::addColumn<bool>("declared");
        QTest::addColumn<QStringList>("between");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("sameNumber");
        const QStringList text{QStringLiteral("v:text")};
        QTest::newRow("declared, nothing changed") << true << QStringList() << text << text << true;
        QTest::newRow("declared, a column added")
            << true << QStringList{QStringLiteral("alter table t add column w")} << text
            << QStringList{QStringLiteral("v:text"), QStringLiteral("w:text")} << false;
        // Without a declared type, the stored 1 reads as int. Setting it to 'x' turns the column
        // into text, so the kept definitions have to be read again.
        QTest::newRow("undeclared, a value of another kind")
            << false << QStringList{QStringLiteral("update t set v = 'x'")}
            << QStringList{QStringLiteral("v:int")} << text << false;
        QTest::newRow("undeclared, the same kind")
            << false << QStringList{QStringLiteral("update t set v = 2")}
            << QStringList{QStringLiteral("v:int")} << QStringList{QStringLiteral("v:int")} << true;
    }
    void keptFieldsFollowTheStatement() {
        QFETCH(bool, declared);
        QFETCH(QStringList, between);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, sameNumber);
        exec(QStringLiteral("insert into t (v) values (1)"));
        // Returning nullopt leaves the field type to be taken from the stored value.
        const ColumnLookup lookup = [declared](const QString&, const QString&) {
            return declared ? std::optional<ColumnInfo>(ColumnInfo{FieldType::Text, 0, {}, false})
                            : std::nullopt;
        };
        const QString sql = QStringLiteral("select * from t");
        // fetchRows gets the kept statement's query and its kept fields, so it can reuse them or
        // refresh them. fieldsNumber then gives the number the session uses for the resulting
        // definitions.
        const auto fieldsOf = [&](qint64* number) {
            KeptStatement& statement = m_statements.statement(m_db, sql);
            const FetchResult r = fetchRows(statement.query, SqlText(sql), {}, lookup, &statement.fields);
            *number = m_statements.fieldsNumber(statement, r.fields);
            QStringList list;
            for (const FieldDef& f : r.fields)
                list << f.name + u':' + fieldTypeName(f.type);
            return list;
        };
        qint64 first = 0;
        qint64 second = 0;
        QCOMPARE(fieldsOf(&first), before);
        for (const QString& statement : std::as_const(between))
            exec(statement);
        QCOMPARE(fieldsOf(&second), after);
        QCOMPARE(second == first, sameNumber);
        // A number once given never names other definitions, also once the statements are dropped.
        m_statements.clear();
        qint64 afresh = 0;
        fieldsOf(&afresh);
        // After the cache is cleared, the same statement gets a number above both earlier ones
        // rather than reusing one.
        QVERIFY(afresh > std::max(first, second));
    }

    // A finished fetch holds no read lock: another connection can write at once.
    void aFetchLeavesNoReadOpen() {
        // Two rows are inserted so the fetched result holds more than one row.
        exec(QStringLiteral("insert into t (v) values (1), (2)"));
        fetch(QStringLiteral("select v from t"), FieldType::Int);
        QSqlDatabase writer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        writer.setDatabaseName(m_db.databaseName());
        // A busy timeout of 0 makes the insert fail at once, instead of waiting, if the fetch had
        // left a read lock.
        writer.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(writer.open());
        {
            QSqlQuery q(writer);
            QVERIFY2(q.exec(QStringLiteral("insert into t (v) values (3)")),
                     qPrintable(q.lastError().text()));
        }
        // The writer is closed before the test ends, so its write is finished before the next test
        // drops the table.
        writer.close();
    }
};

KV_TEST_CORE(SqliteFetch)
#include "tst_sqlitefetch.moc"
