// An edit sent from a list opened before a posting moved its row (stock, latest prices, balances,
// counters, points): stored, without writing back what the list still shows of the posted columns; an
// edit of a row someone changed otherwise, or one that writes a posted column from a stale value, is
// refused. On SQLite and PostgreSQL.

#include "platform/dataset/datapacket.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace Platform;
using namespace Qt::StringLiterals;
using Sedran::DbSettings;

// Each data row runs once per database kind listed by initTestCase_data, each kind on its own
// temporary database.
class TestPostedColumns : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;

    // Records a test failure carrying the database's error text followed by the statement.
    static void run(QSqlDatabase& db, const QString& text) {
        QSqlQuery q(db);
        QVERIFY2(q.exec(text), qPrintable(q.lastError().text() + u' ' + text));
    }
    // Returns the first column of the first row as an int, or -1 with a warning when the query
    // fails or returns no row, so a check against 1 then fails.
    static int count(QSqlDatabase& db, const QString& text) {
        QSqlQuery q(db);
        if (!q.exec(text) || !q.next()) {
            qWarning() << q.lastError().text() << text;
            return -1;
        }
        return q.value(0).toInt();
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void cleanupTestCase() { m_databases.clear(); }

    // Each row inserts one row, loads it through the list's query, changes it behind the list's
    // back, then sends one edit built from the stale row and checks whether it was stored and what
    // the table holds afterwards.
    void editAfterAPosting_data() {
        QTest::addColumn<QString>("row");      // the row as the list loads it
        QTest::addColumn<QString>("list");     // the list's query
        QTest::addColumn<QString>("meantime"); // what a posting or another operator writes after it loaded
        QTest::addColumn<QString>("field");    // the edit: a field and its new value (null: the row deleted)
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("after"); // counts 1 when the row holds what it must
        // Goods start at stock 10, unit price 2 and latest sale price 2.
        const QString goods =
            u"insert into kuchun (编号, 名称, 单位, 单价, kushulian, 最近进价, 进货均价, 最近销价) "
            "values ('001', '矿泉水', '瓶', 2, 10, 1, 1, 2)"_s;
        const QString goodsList = u"select * from kuchun where 名称 = '矿泉水'"_s;
        // A sale moves stock from 10 to 9 and the latest sale price from 2 to 2.2; soldOne checks
        // that both stayed, and each row appends its own condition.
        const QString sale =
            u"update kuchun set kushulian = kushulian - 1, 最近销价 = 2.2 where 名称 = '矿泉水'"_s;
        const QString soldOne = u"select count(*) from kuchun where kushulian = 9 and 最近销价 = 2.2 and "_s;
        // The list still shows stock 10 and price 2; the edit to 单价 must be stored without writing
        // those back, hence stock 9 and 单价 2.5 afterwards.
        QTest::newRow("goods after a sale")
            << goods << goodsList << sale << u"单价"_s << QVariant(2.5) << true << soldOne + u"单价 = 2.5"_s;
        // A purchase takes stock from 10 to 16 and changes both purchase prices; the edit touches
        // only 备注.
        QTest::newRow("goods after a purchase")
            << goods << goodsList
            << u"update kuchun set kushulian = kushulian + 6, 码38 = 6, 最近进价 = 1.3, 进货均价 = 1.12"_s
            << u"备注"_s << QVariant(u"冷藏"_s) << true
            << u"select count(*) from kuchun where kushulian = 16 and 码38 = 6 and 最近进价 = 1.3 and "
               "进货均价 = 1.12 and 备注 = '冷藏'"_s;
        QTest::newRow("a warehouse's stock after a sale")
            << u"insert into fact_kuchun (名称, 仓库, 库存数量, 最近销价) values ('矿泉水', '主仓', 10, 2)"_s
            << u"select * from fact_kuchun where 名称 = '矿泉水'"_s
            << u"update fact_kuchun set 库存数量 = 库存数量 - 1, 最近销价 = 2.2"_s << u"库存上限"_s
            << QVariant(50.0) << true
            << u"select count(*) from fact_kuchun where 库存数量 = 9 and 最近销价 = 2.2 and 库存上限 = 50"_s;
        // SQL evaluates every right-hand side against the old row, so F4 = F5 stores 0 while F5
        // becomes 30.
        QTest::newRow("customer after a credit sale")
            << u"insert into neibuzenyuan (姓名, 电话, F1, F3, F4, F5, 客户单号) values ('张三', '111', 0, 0, 0, 0, 0)"_s
            << u"select * from neibuzenyuan where 姓名 = '张三'"_s
            << u"update neibuzenyuan set F1 = F1 + 30, F4 = F5, F5 = F5 + 30, 客户单号 = 客户单号 + 1"_s
            << u"电话"_s << QVariant(u"222"_s) << true
            << u"select count(*) from neibuzenyuan where F1 = 30 and F5 = 30 and 客户单号 = 1 and 电话 = '222'"_s;
        // For the same reason F4 takes the old balance 50, F5 goes 50 - 20 = 30, and the order
        // number goes from 3 to 4.
        QTest::newRow("supplier after a payment")
            << u"insert into gonyinshan (供应商名称, 电话号码, F3, F5, 供应商单号) values ('甲供应商', '111', 0, 50, 3)"_s
            << u"select * from gonyinshan where 供应商名称 = '甲供应商'"_s
            << u"update gonyinshan set F3 = F3 + 20, F4 = F5, F5 = F5 - 20, 供应商单号 = 供应商单号 + 1"_s
            << u"电话号码"_s << QVariant(u"222"_s) << true
            << u"select count(*) from gonyinshan where F3 = 20 and F4 = 50 and F5 = 30 and 供应商单号 = 4 "
               u"and "
               "电话号码 = '222'"_s;
        // Points go from 5 to 8 in both columns and the balance from 0 to 100.
        QTest::newRow("card after points and a recharge")
            << u"insert into vipcard (卡号, 持有人, 电话, 当前积分, 总积分, 当前余额) values ('8001', '李四', '111', 5, 5, 0)"_s
            << u"select * from vipcard where 卡号 = '8001'"_s
            << u"update vipcard set 当前积分 = 当前积分 + 3, 总积分 = 总积分 + 3, 当前余额 = 当前余额 + 100"_s
            << u"电话"_s << QVariant(u"222"_s) << true
            << u"select count(*) from vipcard where 当前积分 = 8 and 总积分 = 8 and 当前余额 = 100 and 电话 = '222'"_s;
        // Both counters go up by one, 4 to 5 and 7 to 8.
        QTest::newRow("counters after a bill")
            << u"insert into baobiao (i1, i14, A1) values (4, 7, '本店')"_s << u"select * from baobiao"_s
            << u"update baobiao set i1 = i1 + 1, i14 = i14 + 1"_s << u"A1"_s << QVariant(u"新店"_s) << true
            << u"select count(*) from baobiao where i1 = 5 and i14 = 8 and A1 = '新店'"_s;
        // 名称 is not a posted column, so a rename makes the row count as changed by someone else:
        // the edit is refused and 单价 stays 2 under the new name.
        QTest::newRow("goods renamed meanwhile")
            << goods << goodsList << u"update kuchun set 名称 = '纯净水'"_s << u"单价"_s << QVariant(2.5)
            << false << u"select count(*) from kuchun where 名称 = '纯净水' and 单价 = 2"_s;
        // A price changed by another operator also refuses the edit, and 备注 stays null.
        QTest::newRow("goods repriced meanwhile")
            << goods << goodsList << u"update kuchun set 单价 = 3"_s << u"备注"_s << QVariant(u"冷藏"_s)
            << false << u"select count(*) from kuchun where 单价 = 3 and 备注 is null"_s;
        QTest::newRow("customer's phone changed meanwhile")
            << u"insert into neibuzenyuan (姓名, 电话, 折扣, F5) values ('张三', '111', 1, 0)"_s
            << u"select * from neibuzenyuan where 姓名 = '张三'"_s
            << u"update neibuzenyuan set 电话 = '333'"_s << u"折扣"_s << QVariant(0.9) << false
            << u"select count(*) from neibuzenyuan where 电话 = '333' and 折扣 = 1"_s;
        // The edit writes stock 12 where the list showed 10 and the table now holds 9: refused, so
        // the sale's values and 单价 2 remain.
        QTest::newRow("a stale stock written") << goods << goodsList << sale << u"kushulian"_s
                                               << QVariant(12.0) << false << soldOne + u"单价 = 2"_s;
        // The list shows balance 0 and the table holds 30; writing 10 is refused and 30 stays.
        QTest::newRow("a stale balance written")
            << u"insert into neibuzenyuan (姓名, F5) values ('张三', 0)"_s
            << u"select * from neibuzenyuan where 姓名 = '张三'"_s
            << u"update neibuzenyuan set F5 = F5 + 30"_s << u"F5"_s << QVariant(10.0) << false
            << u"select count(*) from neibuzenyuan where F5 = 30"_s;
        // An empty field makes the change a delete of the stale row; it is refused and the sold
        // row remains.
        QTest::newRow("goods deleted after a sale")
            << goods << goodsList << sale << QString() << QVariant() << false << soldOne + u"单价 = 2"_s;
    }
    void editAfterAPosting() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        QFETCH(QString, row);
        QFETCH(QString, list);
        QFETCH(QString, meantime);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, stored);
        QFETCH(QString, after);
        TestSupport::TempDatabase& database = m_databases.of(kind);
        {
            // A direct connection, outside the server, empties all six tables so that each list
            // sees only the row this case inserts.
            QSqlDatabase db = database.connect(u"posted_direct"_s);
            for (const char* table :
                 {"kuchun", "fact_kuchun", "neibuzenyuan", "gonyinshan", "vipcard", "baobiao"})
                run(db, u"delete from "_s + QString::fromLatin1(table));
            run(db, row);
            // The server is started after the insert; the client's fetch is the list's snapshot,
            // and the meantime write comes after it so that the snapshot is stale.
            TestSupport::LiveServer server(database.settings());
            auto client = server.connectClient();
            const DataPacket seen = client->fetch(Rules::Providers::kAnySql, list, {});
            QCOMPARE(seen.rows.size(), 1);
            run(db, meantime);

            // The old values are the snapshot; for a modify, the new values are the same row with
            // one field replaced, found by a case-insensitive name match.
            Change change{field.isEmpty() ? ChangeKind::Delete : ChangeKind::Modify, seen.rows[0], {}};
            if (!field.isEmpty()) {
                change.newValues = seen.rows[0];
                qsizetype index = 0;
                while (index < seen.fields.size() &&
                       seen.fields[index].name.compare(field, Qt::CaseInsensitive))
                    ++index;
                QVERIFY(index < seen.fields.size());
                change.newValues[index] = value;
            }
            const QList<ApplyFailure> failed =
                client->apply(Rules::Providers::kAnySql, list, -1, seen.fields, {change});
            // An empty failure list means the edit was stored; a refused edit reports
            // kRecordNotFound.
            QCOMPARE(failed.isEmpty(), stored);
            if (!stored)
                QCOMPARE(failed[0].message, kRecordNotFound);
            QCOMPARE(count(db, after), 1);
        }
        // Removed only after the block, once the QSqlDatabase handle and the server have gone out
        // of scope.
        QSqlDatabase::removeDatabase(u"posted_direct"_s);
    }
};

KV_TEST_CORE(TestPostedColumns)
#include "tst_postedcolumns.moc"
