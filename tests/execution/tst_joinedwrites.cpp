// Writes and reads held back and sent together, on a database made with the schema (SQLite and
// PostgreSQL): in one call where the connection takes it, one by one where it does not. Either way the
// statements run in their order, a read's row comes back in the form a fetch gives it, a failure is the
// database's, and a tail runs last.

#include "platform/dataset/dataerror.h"
#include "svr/execution/joinedwrites.h"
#include "svr/execution/sqlerror.h"
#include "svr/schema/sqldialect.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/tempdatabase.h"

#include <QSqlQuery>
#include <QTest>

using Sedran::DbSettings;
using Sedran::JoinedWrites;

namespace {

// A database whose connections never take several statements in one call: what is held runs one by one.
class OneByOne : public Sedran::QueryDialect {
public:
    QString driverName() const override { return {}; }
    QString rowLocator() const override { return {}; }
    QString beginStatement() const override { return {}; }
    bool readsInWriteOrder() const override { return false; }
    bool qualifiesReturnedColumns() const override { return false; }
    bool runsSeveralStatementsInOneCall() const override { return false; }

protected:
    QString sameDateTime(const QString&) const override { return {}; }
};

Sedran::ResultFields nameAndCount() {
    Sedran::ResultFields fields;
    fields.fields = {{QStringLiteral("column1"), Platform::FieldType::Text, 0},
                     {QStringLiteral("column2"), Platform::FieldType::Int, 0}};
    fields.positions = {0, 1};
    return fields;
}

} // namespace

class TestJoinedWrites : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;
    QSqlDatabase m_db;

    const Sedran::QueryDialect& dialect(bool oneByOne) const {
        static const OneByOne separate;
        return oneByOne ? static_cast<const Sedran::QueryDialect&>(separate) : Sedran::SqlDialect::of(m_db);
    }
    QStringList stored() {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("select 名称 from dianwei"));
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        names.sort();
        return names;
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_db = m_databases.of(kind).connect(QStringLiteral("joined_test"));
        QVERIFY(m_db.isOpen());
        Sedran::execStatement(m_db, QStringLiteral("delete from dianwei"));
    }
    void cleanup() {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("joined_test"));
    }
    void cleanupTestCase() { m_databases.clear(); }

    void heldStatementsRunInTheirOrder_data() {
        QTest::addColumn<bool>("oneByOne");
        QTest::newRow("the database's call") << false;
        QTest::newRow("one by one") << true;
    }
    void heldStatementsRunInTheirOrder() {
        QFETCH(bool, oneByOne);
        const QString insert = QStringLiteral("insert into dianwei (名称) values (?)");
        const QString read = QStringLiteral("select max(名称) || '袋', count(*) from dianwei where 名称 = ?");
        JoinedWrites joined;
        Sedran::execStatement(m_db, QStringLiteral("BEGIN"));
        QVERIFY(joined.hold(insert, {QStringLiteral("箱")}, nullptr));
        QVERIFY(joined.holdRead(read, {QStringLiteral("箱")}, nameAndCount(), 3, QString()));
        QVERIFY(joined.hold(insert, {QStringLiteral("盒")}, nullptr));
        QVERIFY(joined.holdRead(read, {QStringLiteral("件")}, nameAndCount(), 4, QStringLiteral("没有")));
        const JoinedWrites::Sent sent = joined.send(m_db, dialect(oneByOne));
        QVERIFY(!joined.holding());
        QCOMPARE(sent.reads.size(), 2);
        QCOMPARE(sent.reads[0].slot, 3);
        QCOMPARE(sent.reads[0].row, (QVariantList{QStringLiteral("箱袋"), qint64(1)}));
        QCOMPARE(sent.reads[0].row.value(1).typeId(), QMetaType::LongLong);
        // A row whose first value is null comes back so, for the holder to refuse with its message.
        QCOMPARE(sent.reads[1].missing, QStringLiteral("没有"));
        QVERIFY(sent.reads[1].row.value(0).isNull());

        // The tail runs after what is held: here the commit.
        QVERIFY(joined.hold(insert, {QStringLiteral("个")}, nullptr));
        QCOMPARE(joined.send(m_db, dialect(oneByOne), QStringLiteral("COMMIT")).tailRefused, QString());
        QStringList expected{QStringLiteral("个"), QStringLiteral("盒"), QStringLiteral("箱")};
        expected.sort();
        QCOMPARE(stored(), expected);

        // A failure stops the rest and is the database's, and the statements prepared before stay usable.
        Sedran::execStatement(m_db, QStringLiteral("BEGIN"));
        QVERIFY(joined.hold(insert, {QStringLiteral("袋")}, nullptr));
        QVERIFY(joined.hold(QStringLiteral("insert into no_such_table values (?)"), {1}, nullptr));
        QVERIFY(joined.hold(insert, {QStringLiteral("瓶")}, nullptr));
        QString message;
        try {
            joined.send(m_db, dialect(oneByOne));
        } catch (const Platform::DataError& e) {
            message = e.message();
        }
        QVERIFY2(message.contains(QStringLiteral("no_such_table")), qPrintable(message));
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        Sedran::execStatement(m_db, QStringLiteral("BEGIN"));
        QVERIFY(joined.hold(insert, {QStringLiteral("瓶")}, nullptr));
        QCOMPARE(joined.send(m_db, dialect(oneByOne), QStringLiteral("COMMIT")).tailRefused, QString());
        expected << QStringLiteral("瓶");
        expected.sort();
        QCOMPARE(stored(), expected);
    }
};

KV_TEST_CORE(TestJoinedWrites)
#include "tst_joinedwrites.moc"
