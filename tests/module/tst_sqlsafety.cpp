// What SQL a client may send, and how the server reads a client's text (statements, the table a select
// reads, the default order it may add).

#include "platform/dataset/dataerror.h"
#include "svr/execution/sqltext.h"
#include "svr/module/sqlsafety.h"
#include "tests/runner/testentry.h"

#include <QTest>

using Sedran::SqlUse;
// Registers SqlUse with the meta-type system so that the data tables below can hold it in a column
// and QFETCH can read it back.
Q_DECLARE_METATYPE(Sedran::SqlUse)

namespace {

// Each token as kind, text and place, to compare two readings of a text.
QStringList described(const Sedran::SqlText& sql) {
    QStringList out;
    for (const Sedran::SqlToken& t : sql.tokens())
        out << QStringLiteral("%1 %2 %3-%4").arg(t.kind).arg(t.text).arg(t.pos).arg(t.end);
    return out;
}

} // namespace

// Each row in the data tables is a piece of client SQL together with the use the client puts it
// to. Rows in accepted must pass checkClientSql without a throw. Rows in refused must throw a
// DataError whose message equals the one given.
class ClientSqlSafety : public QObject {
    Q_OBJECT
private slots:
    void accepted_data() {
        QTest::addColumn<SqlUse>("use");
        QTest::addColumn<QString>("sql");
        QTest::newRow("select") << SqlUse::Fetch
                                << QStringLiteral("select * from kuchun where 名称 = '******'");
        // Trailing blanks after a final semicolon do not count as a second statement.
        QTest::newRow("trailing semicolon") << SqlUse::Fetch << QStringLiteral("select * from baobiao;  ");
        // A semicolon inside a quoted literal does not split the text into statements.
        QTest::newRow("semicolon inside a literal")
            << SqlUse::Fetch << QStringLiteral("select * from kuchun where 名称 = 'a;drop table x'");
        QTest::newRow("with") << SqlUse::Fetch << QStringLiteral("with t as (select 1 as a) select a from t");
        // A reserved word inside a literal is not read as a keyword.
        QTest::newRow("word inside a literal")
            << SqlUse::Fetch << QStringLiteral("select * from kuchun where 备注 = 'delete pragma'");
        QTest::newRow("limit") << SqlUse::Fetch
                               << QStringLiteral("select * from kuchun order by 名称 limit 200");
        QTest::newRow("update") << SqlUse::Execute << QStringLiteral("update baobiao set i1 = i1 + 1");
        QTest::newRow("delete") << SqlUse::Execute << QStringLiteral("delete from kehumin where 日期 < ?");
        QTest::newRow("insert select")
            << SqlUse::Execute << QStringLiteral("insert into dianwei (名称) select 单位 from kuchun");
    }
    // The check reports a refusal only by throwing, so this slot has no QCOMPARE. A DataError
    // escaping it fails the row.
    void accepted() {
        QFETCH(SqlUse, use);
        QFETCH(QString, sql);
        Sedran::checkClientSql(Sedran::SqlText(sql), use);
    }

    void refused_data() {
        QTest::addColumn<SqlUse>("use");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        const QString onlyQueries = QStringLiteral("打开数据集只能执行返回记录的查询语句");
        // Text made only of blanks counts as no statement at all, not as an empty one.
        QTest::newRow("empty") << SqlUse::Fetch << QStringLiteral("  ") << QStringLiteral("没有指定SQL语句");
        QTest::newRow("two statements")
            << SqlUse::Execute << QStringLiteral("delete from kuchun; drop table kuchun")
            << QStringLiteral("一次只能执行一条SQL语句");
        // The semicolon inside the block comment is ignored. The one after it still ends a
        // statement, so this text holds two statements.
        QTest::newRow("comment hides nothing")
            << SqlUse::Fetch << QStringLiteral("select 1 /* ; */ ; select 2")
            << QStringLiteral("一次只能执行一条SQL语句");
        // A literal with no closing quote is refused before any other rule runs.
        QTest::newRow("open literal")
            << SqlUse::Fetch << QStringLiteral("select * from kuchun where 名称 = 'x")
            << QStringLiteral("SQL语句中的引号、方括号或注释没有结束");
        QTest::newRow("drop") << SqlUse::Execute << QStringLiteral("drop table kuchun")
                              << QStringLiteral("客户端不能修改数据库结构 (DROP)");
        QTest::newRow("create") << SqlUse::Execute << QStringLiteral("CREATE TABLE x (a int)")
                                << QStringLiteral("客户端不能修改数据库结构 (CREATE)");
        QTest::newRow("alter") << SqlUse::Execute << QStringLiteral("alter table kuchun add b int")
                               << QStringLiteral("客户端不能修改数据库结构 (ALTER)");
        QTest::newRow("attach") << SqlUse::Execute << QStringLiteral("attach database '/tmp/x.db' as x")
                                << QStringLiteral("客户端不能在SQL语句中使用 ATTACH");
        QTest::newRow("pragma") << SqlUse::Fetch << QStringLiteral("pragma table_info(kuchun)")
                                << QStringLiteral("客户端不能在SQL语句中使用 PRAGMA");
        QTest::newRow("pragma function")
            << SqlUse::Fetch << QStringLiteral("select * from pragma_table_info('kuchun')")
            << QStringLiteral("客户端不能在SQL语句中使用 PRAGMA_TABLE_INFO");
        QTest::newRow("vacuum") << SqlUse::Execute << QStringLiteral("vacuum")
                                << QStringLiteral("客户端不能在SQL语句中使用 VACUUM");
        QTest::newRow("server file access")
            << SqlUse::Fetch << QStringLiteral("select pg_read_file('/etc/passwd')")
            << QStringLiteral("客户端不能在SQL语句中使用 PG_READ_FILE");
        // Transaction control is refused under its own message, not under the statement-kind rule.
        QTest::newRow("transaction control")
            << SqlUse::Execute << QStringLiteral("begin") << QStringLiteral("客户端不能执行 BEGIN 语句");
        // For Fetch, the text must be a query that returns records. A delete passes under Execute,
        // as the accepted rows show, but fails here.
        QTest::newRow("fetch of a delete")
            << SqlUse::Fetch << QStringLiteral("delete from kuchun") << onlyQueries;
        // A select that writes through into, and a with whose subquery deletes, both start like a
        // query but are still refused for Fetch.
        QTest::newRow("select into") << SqlUse::Fetch << QStringLiteral("select * into kuchun2 from kuchun")
                                     << onlyQueries;
        QTest::newRow("writing with")
            << SqlUse::Fetch << QStringLiteral("with d as (delete from kuchun returning *) select * from d")
            << onlyQueries;
    }
    // QFAIL runs only if the check returned normally. The message is compared in full, so any
    // rewording in the server breaks the matching row.
    void refused() {
        QFETCH(SqlUse, use);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        try {
            Sedran::checkClientSql(Sedran::SqlText(sql), use);
            QFAIL("accepted");
        } catch (const Platform::DataError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// Tests how a client's text is read: which table a select reads, and the two ways a given column
// can be added to an order by.
class ClientSqlText : public QObject {
    Q_OBJECT
private slots:
    void tableOfSelect_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << QStringLiteral("select * from kuchun") << QStringLiteral("kuchun");
        // The table name comes back in lower case whatever case the text used, and a where clause
        // after it does not matter.
        QTest::newRow("case and where") << QStringLiteral("Select * From Fact_kuchun where 仓库 is null")
                                        << QStringLiteral("fact_kuchun");
        // The from inside the parenthesised subquery in the column list is skipped. The outer from
        // gives kuchun, without its alias k.
        QTest::newRow("subquery in columns")
            << QStringLiteral("select (select max(i1) from baobiao) as m, 名称 from kuchun k")
            << QStringLiteral("kuchun");
        // A schema prefix is dropped, leaving only the table's own name.
        QTest::newRow("schema prefix")
            << QStringLiteral("select * from public.qian") << QStringLiteral("qian");
        // Text that is not a select yields a null string, not an error.
        QTest::newRow("not a select") << QStringLiteral("update kuchun set a = 1") << QString();
        QTest::newRow("from inside a literal")
            << QStringLiteral("select 'from x' as a from car") << QStringLiteral("car");
    }
    void tableOfSelect() {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        // QCOMPARE against a null QString treats an empty result as equal, so the "not a select"
        // row passes only if nothing is found.
        QCOMPARE(Sedran::SqlText(sql).tableOfSelect(), table);
    }

    void defaultOrder_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("ordered");
        // The trailing semicolon is dropped and ORDER BY with the column is appended at the end.
        QTest::newRow("appended") << QStringLiteral("select * from qian where xinming = ?;")
                                  << QStringLiteral("select * from qian where xinming = ? ORDER BY kv_seq");
        // The order goes in front of the limit, not after it.
        QTest::newRow("before limit") << QStringLiteral("select * from qian limit 5")
                                      << QStringLiteral("select * from qian ORDER BY kv_seq limit 5");
        // A query that already has an order, an aggregate or distinct comes back unchanged.
        QTest::newRow("own order kept") << QStringLiteral("select * from qian order by 序号")
                                        << QStringLiteral("select * from qian order by 序号");
        QTest::newRow("aggregate kept")
            << QStringLiteral("select count(*) from qian") << QStringLiteral("select count(*) from qian");
        QTest::newRow("distinct kept") << QStringLiteral("select distinct xinming from qian")
                                       << QStringLiteral("select distinct xinming from qian");
        // A trailing line comment is removed along with its newline before the order is appended.
        QTest::newRow("trailing comment") << QStringLiteral("select * from qian -- 全部\n")
                                          << QStringLiteral("select * from qian ORDER BY kv_seq");
        QTest::newRow("placeholders after the limit")
            << QStringLiteral("select * from qian where a = ? limit ? offset ?")
            << QStringLiteral("select * from qian where a = ? ORDER BY kv_seq limit ? offset ?");
        // Text whose comment never ends is returned exactly as it was given.
        QTest::newRow("open comment kept")
            << QStringLiteral("select * from qian /* 全部") << QStringLiteral("select * from qian /* 全部");
    }
    void defaultOrder() {
        QFETCH(QString, sql);
        QFETCH(QString, ordered);
        // withDefaultOrder returns a new SqlText. Its token list, statement count and unterminated
        // flag are checked against a fresh reading of the resulting text.
        const Sedran::SqlText result = Sedran::SqlText(sql).withDefaultOrder(QStringLiteral("kv_seq"));
        QCOMPARE(result.text(), ordered);
        // The tokens the result carries are those of reading its text afresh.
        const Sedran::SqlText reread(ordered);
        QCOMPARE(described(result), described(reread));
        QCOMPARE(result.statementCount(), reread.statementCount());
        QCOMPARE(result.unterminated(), reread.unterminated());
    }

    void tiesOrder_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("ordered");
        // The column is added as the last key after the query's own keys. It does not replace
        // them.
        QTest::newRow("last key")
            << QStringLiteral("select * from shanchaxin where 日期 >= ? order by 日期, 单据号")
            << QStringLiteral("select * from shanchaxin where 日期 >= ? order by 日期, 单据号, kv_seq");
        // The column goes after desc and before the limit. In this case the trailing semicolon
        // stays in the result.
        QTest::newRow("before limit")
            << QStringLiteral("select * from qian order by 序号 desc limit ?;")
            << QStringLiteral("select * from qian order by 序号 desc, kv_seq limit ?;");
        // Here the semicolon and the line comment after the last key are both removed.
        QTest::newRow("trailing comment") << QStringLiteral("select * from qian order by 序号; -- 全部\n")
                                          << QStringLiteral("select * from qian order by 序号, kv_seq");
        // An order by found only inside a subquery does not count, so nothing is added.
        QTest::newRow("order of a subquery only")
            << QStringLiteral("select * from qian where a in (select a from b order by a)")
            << QStringLiteral("select * from qian where a in (select a from b order by a)");
        QTest::newRow("no order") << QStringLiteral("select * from qian")
                                  << QStringLiteral("select * from qian");
        // A join, a second table in the from list, or a group by all leave the query untouched
        // even when it has its own order.
        QTest::newRow("join kept") << QStringLiteral("select * from qian q join b on b.a = q.a order by q.a")
                                   << QStringLiteral("select * from qian q join b on b.a = q.a order by q.a");
        QTest::newRow("two tables kept")
            << QStringLiteral("select * from qian, b where b.a = qian.a order by 1")
            << QStringLiteral("select * from qian, b where b.a = qian.a order by 1");
        QTest::newRow("grouping kept")
            << QStringLiteral("select a, count(*) from qian group by a order by a")
            << QStringLiteral("select a, count(*) from qian group by a order by a");
        // Commas inside the parenthesised list in the where clause are not read as order keys. The
        // column is still added after a.
        QTest::newRow("columns listed")
            << QStringLiteral("select a, b from qian where c in (1, 2) order by a")
            << QStringLiteral("select a, b from qian where c in (1, 2) order by a, kv_seq");
    }
    // Rows that the query's own order leaves tied come in the order given.
    void tiesOrder() {
        QFETCH(QString, sql);
        QFETCH(QString, ordered);
        // Only the text and the tokens are compared here, unlike defaultOrder, which also checks
        // the statement count and the unterminated flag.
        const Sedran::SqlText result = Sedran::SqlText(sql).withTiesOrderedBy(QStringLiteral("kv_seq"));
        QCOMPARE(result.text(), ordered);
        const Sedran::SqlText reread(ordered);
        QCOMPARE(described(result), described(reread));
    }
};

// Runs both test classes under one QCoreApplication. Their exit statuses are ORed, so a failure in
// either class gives a non-zero result.
static int sqlsafetyMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        ClientSqlSafety t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        ClientSqlText t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
KV_TEST_FUNCTION(sqlsafetyMain)

#include "tst_sqlsafety.moc"
