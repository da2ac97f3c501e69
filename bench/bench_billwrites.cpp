// Time to write the 50 lines of one bill into shanchaxin, with the write-time clean-up of each database:
// by plain statements, and through the server's apply path, which is how a bill's lines arrive.

#include "platform/remote/heaptuning.h"
#include "svr/execution/changeapplier.h"
#include "svr/schema/schema.h"
#include "svr/schema/sqldialect.h"
#include "tests/schema/testdatabases.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// Benchmark of one bill's 50 inserts into shanchaxin, run once per test database kind and per
// write path. Each run gets its connection from m_dbs.
class BenchBillWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Platform::keepFreedMemoryForRequests(); } // as the server runs
    void fiftyLines_data();
    void fiftyLines();

private:
    // Supplies one QSqlDatabase per kind name. fiftyLines skips any kind that
    // SKIP_UNLESS_AVAILABLE reports as absent before it asks for a connection.
    TestDatabases m_dbs;
};

// Adds four rows per database kind: both paths, each with clean values and with values that need
// clean-up. For example, the rows are named "<kind>, apply: clean values" and "<kind>, statements:
// trailing blanks, long fractions".
void BenchBillWrites::fiftyLines_data() {
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("needsCleanup");
    QTest::addColumn<bool>("applied");
    for (const QString& kind : TestDatabases::kinds()) {
        // Values as a bill usually brings them, and values that the write-time clean-up must trim and round.
        for (const bool applied : {false, true}) {
            // The label only names the row; the applied column is what picks the branch in
            // fiftyLines.
            const char* path = applied ? "apply" : "statements";
            QTest::addRow("%s, %s: clean values", qPrintable(kind), path) << kind << false << applied;
            QTest::addRow("%s, %s: trailing blanks, long fractions", qPrintable(kind), path)
                << kind << true << applied;
        }
    }
}

// Each benchmark iteration opens a transaction, prepares the 18-column insert and builds 50 lines.
// It then either runs one insert per line or sends all 50 to applyChanges in a single call, and
// commits, so the timing covers all of these steps.
void BenchBillWrites::fiftyLines() {
    QFETCH(QString, database);
    QFETCH(bool, needsCleanup);
    QFETCH(bool, applied);
    SKIP_UNLESS_AVAILABLE(database);
    QSqlDatabase db = m_dbs.db(database);
    // The insert's column list, its placeholders and fields are all built from this list, and each
    // values list below must follow the same order, position by position.
    const QStringList columns{
        QStringLiteral("单据号"), QStringLiteral("日期"),     QStringLiteral("编号"),
        QStringLiteral("名称"),   QStringLiteral("单位"),     QStringLiteral("数量"),
        QStringLiteral("单价"),   QStringLiteral("折扣"),     QStringLiteral("金额"),
        QStringLiteral("操作员"), QStringLiteral("单据类型"), QStringLiteral("往来单位"),
        QStringLiteral("仓库"),   QStringLiteral("选中"),     QStringLiteral("优惠金额"),
        QStringLiteral("F3"),     QStringLiteral("F4"),       QStringLiteral("备注")};
    // Pairs each column name with the type and size the schema gives it, in column order, for
    // applyChanges.
    const Sedran::TableDef* table = Sedran::Schema::findTable(QStringLiteral("shanchaxin"));
    QList<Platform::FieldDef> fields;
    for (const QString& name : columns)
        fields.append({name, table->findColumn(name)->type, table->findColumn(name)->size});
    // Answers applyChanges' column queries from the schema and returns nullopt for a column the
    // table lacks. The fourth ColumnInfo member is always false here.
    const Platform::ColumnLookup lookup = [](const QString& t,
                                             const QString& column) -> std::optional<Platform::ColumnInfo> {
        const Sedran::ColumnDef* c = Sedran::Schema::findTable(t)->findColumn(column);
        if (!c)
            return std::nullopt;
        return Platform::ColumnInfo{c->type, c->size, c->name, false};
    };
    // Raised once per iteration, so each iteration writes a new bill number: bill 1 ends in 00001,
    // bill 42 in 00042.
    int bill = 0;
    QBENCHMARK {
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into shanchaxin (%1) values (%2)")
                      .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')));
        QList<Platform::Change> changes;
        ++bill;
        for (int line = 0; line < 50; ++line) {
            // With needsCleanup set, only two values change: the fourth column gets a trailing
            // blank and F4 gets 12.345678 instead of 12.34. The last column is a null QString.
            const QVariantList values{
                QStringLiteral("20260305XS%1").arg(bill, 5, 10, QLatin1Char('0')),
                QStringLiteral("2026-03-05 15:30:00"),
                QStringLiteral("G%1").arg(line),
                (needsCleanup ? QStringLiteral("商品 %1 ") : QStringLiteral("商品 %1")).arg(line),
                QStringLiteral("瓶"),
                2.0,
                3.5,
                100.0,
                7.0,
                QStringLiteral("管理员"),
                QStringLiteral("销售单"),
                QStringLiteral("零售客户"),
                QStringLiteral("一号仓"),
                0,
                QStringLiteral("0.00"),
                QStringLiteral("7.00"),
                needsCleanup ? 12.345678 : 12.34,
                QString()};
            if (applied) {
                // On the apply path, a line is only collected here; continue skips the bind and
                // exec, so the prepared query goes unused.
                changes.append({Platform::ChangeKind::Insert, {}, values});
                continue;
            }
            for (const QVariant& v : values)
                q.addBindValue(v);
            // Stops the iteration and reports the driver's error text.
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        if (applied) {
            const Sedran::ApplyOutcome outcome = Sedran::applyChanges(
                db, Sedran::SqlDialect::of(db), QStringLiteral("shanchaxin"), 0, fields, changes, lookup);
            // value(0) yields a default entry on an empty list, so the message only matters when
            // something failed.
            QVERIFY2(outcome.failed.isEmpty(), qPrintable(outcome.failed.value(0).message));
        }
        QVERIFY(db.commit());
    }
}

QTEST_GUILESS_MAIN(BenchBillWrites)
#include "bench_billwrites.moc"
