// The data server's sessions end to end: a live session host on a loopback port over a database made
// with the schema, reached through real client connections. Every case runs on SQLite and, when the
// test cluster is there, on PostgreSQL.

#include "platform/dataset/dataerror.h"
#include "platform/dataset/earliervalue.h"
#include "rules/providers/catalogue.h"
#include "svr/execution/changeapplier.h"
#include "svr/execution/groupcommit.h"
#include "svr/execution/transactionguard.h"
#include "svr/procedures/sqlrunner.h"
#include "svr/schema/connectionfault.h"
#include "svr/schema/sqldialect.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include "platform/remote/wireframe.h"
#include "platform/remote/wiremessage.h"
#include "tests/runner/testentry.h"
#include "tests/support/bindvalues.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace Platform;
using namespace Sedran;
using Sedran::DbSettings;
using TestSupport::LiveServer;
using TestSupport::TempDatabase;

namespace {

QString sessionMessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const DataError& e) {
        return e.message();
    }
    return QString();
}

QStringList column(const DataPacket& p, int index = 0) {
    QStringList values;
    for (const QVariantList& row : p.rows)
        values << row.value(index).toString();
    values.sort();
    return values;
}

int fieldIndex(const DataPacket& p, const QString& name) {
    for (int i = 0; i < p.fields.size(); ++i)
        if (p.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Change insertOf(const QVariantList& values) {
    return {ChangeKind::Insert, {}, values};
}

// A session spoken to frame by frame, as another program may: what the client connection never sends.
class RawSession {
public:
    explicit RawSession(quint16 port) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        m_socket.waitForConnected(3000);
    }
    Wire::Response ask(Wire::Request request) {
        send(std::move(request));
        return receive();
    }
    void send(Wire::Request request) {
        request.id = ++m_id;
        m_socket.write(Wire::encodeFrame(Wire::encodeRequest(request)));
        m_socket.flush();
    }
    Wire::Response receive() {
        std::optional<QByteArray> answer;
        const bool answered = QTest::qWaitFor(
            [&] {
                m_reader.append(m_socket.readAll());
                answer = m_reader.next();
                return answer.has_value();
            },
            10000);
        return answered ? Wire::decodeResponse(*answer)
                        : Wire::Response::failure(0, QStringLiteral("no answer"));
    }
    // A fetch naming the number of the field definitions the client holds (0: none).
    Wire::Response fetch(const QString& sql, qint64 knownFieldsId) {
        Wire::Request r;
        r.op = Wire::Op::Fetch;
        r.provider = Rules::Providers::kAnySql;
        r.sql = sql;
        r.knownFieldsId = knownFieldsId;
        return ask(r);
    }
    Wire::Response batch(const QList<Wire::Request>& requests) {
        sendBatch(requests);
        return receive();
    }
    void sendBatch(const QList<Wire::Request>& requests) {
        Wire::Request r;
        r.op = Wire::Op::Batch;
        r.requests = requests;
        send(r);
    }
    void leave() { m_socket.abort(); }

private:
    QTcpSocket m_socket;
    Wire::FrameReader m_reader;
    qint64 m_id = 0;
};

Wire::Request transactionStep(Wire::Op op) {
    Wire::Request r;
    r.op = op;
    return r;
}

Wire::Request statement(const QString& text) {
    Wire::Request r;
    r.op = Wire::Op::Execute;
    r.provider = Rules::Providers::kAnySql;
    r.sql = text;
    return r;
}

Wire::Request insertUnit(const QString& name) {
    return statement(QStringLiteral("insert into dianwei (名称) values ('%1')").arg(name));
}

// A unit named by a value, which may come from a read earlier in the transaction.
Wire::Request insertUnitNamed(const QVariant& name) {
    Wire::Request r = statement(QStringLiteral("insert into dianwei (名称) values (?)"));
    r.params = {Param{QString(), FieldType::Text, name}};
    return r;
}

Wire::Request readInBatch(const QString& text, const QString& missing = QString()) {
    Wire::Request r;
    r.op = Wire::Op::Fetch;
    r.provider = Rules::Providers::kAnySql;
    r.sql = text;
    r.missing = missing;
    return r;
}

// A unit written, a read of the unit `looked` for (none: "没有这个单位") and a unit named after it.
Wire::Response saveUnitReadBack(RawSession& raw, const QString& written, const QString& looked) {
    Wire::Request read =
        readInBatch(QStringLiteral("select max(名称) || '袋', count(*) from dianwei where 名称 = ?"),
                    QStringLiteral("没有这个单位"));
    read.params = {Param{QString(), FieldType::Text, looked}};
    return raw.batch({transactionStep(Wire::Op::Begin), insertUnit(written), read,
                      insertUnitNamed(earlierValue(0, 0)), transactionStep(Wire::Op::Commit)});
}

} // namespace

Q_DECLARE_METATYPE(Platform::Wire::Request)

class RemoteSessions : public QObject {
    Q_OBJECT

    // One database per kind for the whole run (making one takes a while); each case sets up the rows it
    // relies on.
    TestSupport::DatabasePerKind m_databases;
    TempDatabase* m_db = nullptr;
    std::unique_ptr<LiveServer> m_server;
    QSqlDatabase m_direct; // the test's own connection, for set-up and checks

    void sql(const QString& statement, const QVariantList& values = {}) {
        QSqlQuery q(m_direct);
        if (values.isEmpty()) {
            QVERIFY2(q.exec(statement), qPrintable(q.lastError().text()));
            return;
        }
        QVERIFY2(q.prepare(statement), qPrintable(q.lastError().text()));
        TestSupport::bindAll(q, values);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVariant scalar(const QString& statement) {
        QSqlQuery q(m_direct);
        if (!q.exec(statement) || !q.next())
            return QVariant(QStringLiteral("<failed: %1>").arg(q.lastError().text()));
        return q.value(0);
    }
    // Lookup list rows as the clients edit them: one text column.
    void setUnits(const QStringList& names) {
        sql(QStringLiteral("delete from dianwei"));
        for (const QString& n : names)
            sql(QStringLiteral("insert into dianwei (名称) values (?)"), {n});
    }
    // Sorted; a row without a name reads as "-".
    QStringList units() {
        QStringList names;
        QSqlQuery q(m_direct);
        q.exec(QStringLiteral("select coalesce(名称, '-') from dianwei"));
        while (q.next())
            names << q.value(0).toString();
        names.sort();
        return names;
    }
    QList<FieldDef> unitFields() const { return {{QStringLiteral("名称"), FieldType::Text, 20}}; }

    // A query that never ends, on either database.
    const QString kRunaway = QStringLiteral(
        "with recursive r(n) as (select 1 union all select n + 1 from r) select count(*) from r");
    // The statements that the server's sessions run on the test's database (not the test's own, nor the
    // database's own work, such as an autovacuum) for longer than a session's set-up takes.
    const QString kServersStatements = QStringLiteral(
        "datname = current_database() and pid <> pg_backend_pid() and backend_type = 'client backend' and "
        "state = 'active' and clock_timestamp() - query_start > interval '0.3 second'");
    // Whether a statement of the server's runs on the test's database: within `withinMs` (it started), or,
    // with 0, still after a moment (it was not stopped). SQLite shows none to another connection: its
    // sessions' threads are what the test waits for.
    bool runawayRuns(int withinMs = 10000) {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        if (kind != DbSettings::Kind::Postgres) {
            QTest::qWait(withinMs > 0 ? 300 : 0);
            return withinMs > 0;
        }
        const auto running = [&] {
            return scalar(QStringLiteral("select count(*) from pg_stat_activity where ") + kServersStatements)
                       .toInt() > 0;
        };
        if (withinMs > 0)
            return QTest::qWaitFor(running, withinMs);
        // Stopped: gone within a moment and not back.
        if (!QTest::qWaitFor([&] { return !running(); }, 10000))
            return true;
        QTest::qWait(500);
        return running();
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }

    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_db = &m_databases.of(kind);
        m_direct = m_db->connect(QStringLiteral("test_direct"));
        QVERIFY(m_direct.isOpen());
        if (kind == DbSettings::Kind::Postgres)
            sql(QStringLiteral("set client_min_messages = warning"));
        m_server = std::make_unique<LiveServer>(m_db->settings());
        QVERIFY(m_server->isListening());
    }

    void cleanup() {
        m_server.reset();
        sql(QStringLiteral("drop index if exists ux_test_dianwei"));
        m_direct.close();
        m_direct = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("test_direct"));
    }

    void cleanupTestCase() { m_databases.clear(); }

    // A client's flags are booleans on the wire; the database holds bits (PostgreSQL: smallint, which takes
    // no boolean without a cast that only a superuser could make). Written in a packet and by a statement,
    // and compared in a condition, they arrive as the column's own type.
    void flagsTravelAsTheColumnsBits() {
        sql(QStringLiteral("delete from kuchun where 名称 in ('旗甲', '旗乙')"));
        auto a = m_server->connectClient();
        const QString goods = QStringLiteral("select 名称, 选中, fujia from kuchun where 名称 = '******'");
        const QList<FieldDef> fields{{QStringLiteral("名称"), FieldType::Text, 30},
                                     {QStringLiteral("选中"), FieldType::Bool, 0},
                                     {QStringLiteral("fujia"), FieldType::Bool, 0}};
        QCOMPARE(a->apply(Rules::Providers::kGoods, goods, -1, fields,
                          {insertOf({QStringLiteral("旗甲"), true, false}),
                           insertOf({QStringLiteral("旗乙"), false, QVariant()})})
                     .size(),
                 0);
        a->execute(Rules::Providers::kAnySql, QStringLiteral("update kuchun set fujia = ? where 名称 = ?"),
                   {Param{QString(), FieldType::Bool, true},
                    Param{QString(), FieldType::Text, QStringLiteral("旗乙")}});
        const auto flagged = [&](const QString& flag, bool on) {
            return column(
                a->fetch(Rules::Providers::kAnySql,
                         QStringLiteral("select 名称 from kuchun where 名称 like '旗%' and %1 = ?").arg(flag),
                         {Param{QString(), FieldType::Bool, on}}));
        };
        QCOMPARE(flagged(QStringLiteral("选中"), true), QStringList{QStringLiteral("旗甲")});
        QCOMPARE(flagged(QStringLiteral("选中"), false), QStringList{QStringLiteral("旗乙")});
        QCOMPARE(flagged(QStringLiteral("fujia"), true), QStringList{QStringLiteral("旗乙")});
        QCOMPARE(flagged(QStringLiteral("fujia"), false), QStringList{QStringLiteral("旗甲")});
        // Read back as booleans, and a row is found again by the flags it was read with.
        const DataPacket read =
            a->fetch(Rules::Providers::kGoods,
                     QStringLiteral("select 名称, 选中, fujia from kuchun where 名称 = '旗甲'"), {});
        QCOMPARE(read.rows.value(0).value(fieldIndex(read, QStringLiteral("选中"))), QVariant(true));
        QCOMPARE(
            a->apply(Rules::Providers::kGoods, goods, -1, fields,
                     {Change{ChangeKind::Modify, read.rows.value(0), {QStringLiteral("旗甲"), false, false}}})
                .size(),
            0);
        QCOMPARE(scalar(QStringLiteral("select 选中 from kuchun where 名称 = '旗甲'")).toInt(), 0);
    }

    void eachSessionKeepsItsOwnCommandText() {
        setUnits({QStringLiteral("个"), QStringLiteral("盒")});
        sql(QStringLiteral("delete from pinpai"));
        sql(QStringLiteral("insert into pinpai (名称) values ('红牌')"));
        auto a = m_server->connectClient();
        auto b = m_server->connectClient();
        const QString unitsSql = QStringLiteral("select 名称 from dianwei");
        const QString brandsSql = QStringLiteral("select 名称 from pinpai");
        QCOMPARE(column(a->fetch(Rules::Providers::kAnySql, unitsSql, {})),
                 QStringList({QStringLiteral("个"), QStringLiteral("盒")}));
        QCOMPARE(column(b->fetch(Rules::Providers::kAnySql, brandsSql, {})),
                 QStringList{QStringLiteral("红牌")});
        QCOMPARE(column(a->fetch(Rules::Providers::kAnySql, std::nullopt, {})),
                 QStringList({QStringLiteral("个"), QStringLiteral("盒")}));
        QCOMPARE(column(b->fetch(Rules::Providers::kAnySql, std::nullopt, {})),
                 QStringList{QStringLiteral("红牌")});
        // a fresh session starts from the provider's own (empty) text
        auto c = m_server->connectClient();
        QCOMPARE(sessionMessageOf([&] { c->fetch(Rules::Providers::kAnySql, std::nullopt, {}); }),
                 QStringLiteral("没有指定SQL语句"));
        // a provider's default query
        QCOMPARE(fieldIndex(c->fetch(Rules::Providers::kWarehouses, std::nullopt, {}),
                            QStringLiteral("仓库名称")) >= 0,
                 true);
    }

    void packetWithOneBadRowCommitsTheOthers() {
        setUnits({QStringLiteral("个")});
        sql(QStringLiteral("create unique index ux_test_dianwei on dianwei (名称)"));
        auto a = m_server->connectClient();
        const QList<ApplyFailure> failed =
            a->apply(Rules::Providers::kAnySql, QStringLiteral("select * from dianwei where 名称 = '******'"),
                     -1, unitFields(),
                     {insertOf({QStringLiteral("盒")}), insertOf({QStringLiteral("个")}),
                      insertOf({QStringLiteral("瓶")})});
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].index, 1);
        QVERIFY2(failed[0].message.contains(QStringLiteral("unique"), Qt::CaseInsensitive),
                 qPrintable(failed[0].message));
        QCOMPARE(units(), QStringList({QStringLiteral("个"), QStringLiteral("瓶"), QStringLiteral("盒")}));
    }

    void tooManyErrorsRollTheWholePacketBack() {
        setUnits({QStringLiteral("个")});
        sql(QStringLiteral("create unique index ux_test_dianwei on dianwei (名称)"));
        auto a = m_server->connectClient();
        const QList<ApplyFailure> failed =
            a->apply(Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), 0, unitFields(),
                     {insertOf({QStringLiteral("盒")}), insertOf({QStringLiteral("个")}),
                      insertOf({QStringLiteral("瓶")})});
        QCOMPARE(failed.size(), 3);
        QCOMPARE(units(), QStringList{QStringLiteral("个")});
    }

    // A packet that must be stored whole (as a save appends its lines) writes its new rows in few
    // statements: every row arrives with its own values, whatever columns each sets, a change of a
    // stored row between them keeps its place, and a refused row names itself and stores nothing.
    void aWholePacketStoresEveryNewRow_data() {
        QTest::addColumn<QList<Change>>("changes");
        QTest::addColumn<QStringList>("stored"); // "-" for a row without a name
        QTest::addColumn<int>("refused");        // the failing row, -1 for none
        QList<Change> many;
        QStringList names;
        for (int i = 0; i < 1200; ++i) {
            names << QStringLiteral("单位%1").arg(i, 4, 10, QLatin1Char('0'));
            many << insertOf({names.last()});
        }
        QTest::newRow("more rows than one statement takes")
            << many << names + QStringList{QStringLiteral("个")} << -1;
        QTest::newRow("rows setting other columns between them")
            << QList<Change>{insertOf({QStringLiteral("盒")}), insertOf({QVariant()}),
                             insertOf({QStringLiteral("瓶")}), insertOf({QStringLiteral("袋")}),
                             insertOf({QVariant()})}
            << QStringList{QStringLiteral("-"),  QStringLiteral("-"),  QStringLiteral("个"),
                           QStringLiteral("瓶"), QStringLiteral("盒"), QStringLiteral("袋")}
            << -1;
        QTest::newRow("a row changed right after it was written")
            << QList<Change>{insertOf({QStringLiteral("盒")}),
                             insertOf({QStringLiteral("瓶")}),
                             {ChangeKind::Modify, {QStringLiteral("瓶")}, {QStringLiteral("罐")}},
                             insertOf({QStringLiteral("袋")})}
            << QStringList{QStringLiteral("个"), QStringLiteral("盒"), QStringLiteral("罐"),
                           QStringLiteral("袋")}
            << -1;
        QTest::newRow("an overlong text in the middle")
            << QList<Change>{insertOf({QStringLiteral("盒")}), insertOf({QStringLiteral("瓶")}),
                             insertOf({QStringLiteral("一二三四五六七八九十x")}),
                             insertOf({QStringLiteral("袋")})}
            << QStringList{QStringLiteral("个")} << 2;
    }
    void aWholePacketStoresEveryNewRow() {
        QFETCH(QList<Change>, changes);
        QFETCH(QStringList, stored);
        QFETCH(int, refused);
        setUnits({QStringLiteral("个")});
        auto a = m_server->connectClient();
        const QList<ApplyFailure> failed = a->apply(
            Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), 0, unitFields(), changes);
        if (refused < 0) {
            QCOMPARE(failed.size(), 0);
        } else {
            QCOMPARE(failed.size(), changes.size());
            QCOMPARE(failed.constFirst().index, refused);
            QVERIFY2(failed.constFirst().message.contains(QStringLiteral("过长")),
                     qPrintable(failed.constFirst().message));
        }
        stored.sort();
        QCOMPARE(units(), stored);
    }

    void aRowChangedByAnotherSessionFails() {
        sql(QStringLiteral("insert into neibuzenyuan (姓名, 折扣, 电话) values ('张三', 1, '111')"));
        auto a = m_server->connectClient();
        auto b = m_server->connectClient();
        const QString text = QStringLiteral("select 姓名, 折扣, 电话 from neibuzenyuan where 姓名 = '张三'");
        const DataPacket seenByA = a->fetch(Rules::Providers::kCustomers, text, {});
        const DataPacket seenByB = b->fetch(Rules::Providers::kCustomers, text, {});
        QCOMPARE(seenByA.rows.size(), 1);
        const QVariantList original = seenByA.rows[0];

        QVariantList byB = seenByB.rows[0];
        byB[1] = 0.9;
        QVERIFY(b->apply(Rules::Providers::kCustomers, text, -1, seenByB.fields,
                         {{ChangeKind::Modify, seenByB.rows[0], byB}})
                    .isEmpty());

        QVariantList byA = original;
        byA[2] = QStringLiteral("222");
        const QList<ApplyFailure> failed = a->apply(Rules::Providers::kCustomers, text, -1, seenByA.fields,
                                                    {{ChangeKind::Modify, original, byA}});
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].message, QStringLiteral("Record not found or changed by another user"));
        QCOMPARE(scalar(QStringLiteral("select 电话 from neibuzenyuan where 姓名 = '张三'")).toString(),
                 QStringLiteral("111"));
        QCOMPARE(scalar(QStringLiteral("select 折扣 from neibuzenyuan where 姓名 = '张三'")).toDouble(), 0.9);
    }

    void aChangeTouchesOneOfTwoEqualRows() {
        sql(QStringLiteral("insert into neibuzenyuan (姓名, F1) values ('李四', 5)"));
        sql(QStringLiteral("insert into neibuzenyuan (姓名, F1) values ('李四', 5)"));
        auto a = m_server->connectClient();
        const QString text = QStringLiteral("select 姓名, F1, 电话 from neibuzenyuan where 姓名 = '李四'");
        const DataPacket p = a->fetch(Rules::Providers::kCustomers, text, {});
        QCOMPARE(p.rows.size(), 2);
        QVariantList changed = p.rows[0];
        changed[1] = 6.0;
        QVERIFY(a->apply(Rules::Providers::kCustomers, text, -1, p.fields,
                         {{ChangeKind::Modify, p.rows[0], changed}})
                    .isEmpty());
        QCOMPARE(scalar(QStringLiteral("select count(*) from neibuzenyuan where 姓名 = '李四' and F1 = 6"))
                     .toInt(),
                 1);
        QVERIFY(
            a->apply(Rules::Providers::kCustomers, text, -1, p.fields, {{ChangeKind::Delete, p.rows[1], {}}})
                .isEmpty());
        QCOMPARE(scalar(QStringLiteral("select count(*) from neibuzenyuan where 姓名 = '李四'")).toInt(), 1);
        // the remaining row has a NULL 电话: found all the same
        const DataPacket left = a->fetch(Rules::Providers::kCustomers, text, {});
        QVERIFY(left.rows[0][2].isNull());
        QVERIFY(a->apply(Rules::Providers::kCustomers, text, -1, left.fields,
                         {{ChangeKind::Delete, left.rows[0], {}}})
                    .isEmpty());
        QCOMPARE(scalar(QStringLiteral("select count(*) from neibuzenyuan where 姓名 = '李四'")).toInt(), 0);
    }

    void anEmptyTextIsFoundAndKeptEmpty() {
        sql(QStringLiteral("insert into neibuzenyuan (姓名, 电话, F1) values ('王五', '', 5)"));
        auto a = m_server->connectClient();
        const QString text = QStringLiteral("select 姓名, 电话, F1 from neibuzenyuan where 姓名 = '王五'");
        const DataPacket p = a->fetch(Rules::Providers::kCustomers, text, {});
        QCOMPARE(p.rows.size(), 1);
        QVariantList changed = p.rows[0];
        changed[2] = 7.0;
        const QList<ApplyFailure> failed = a->apply(Rules::Providers::kCustomers, text, -1, p.fields,
                                                    {{ChangeKind::Modify, p.rows[0], changed}});
        QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed.first().message));
        QCOMPARE(scalar(QStringLiteral(
                            "select count(*) from neibuzenyuan where 姓名 = '王五' and F1 = 7 and 电话 = ''"))
                     .toInt(),
                 1);
        sql(QStringLiteral("delete from neibuzenyuan where 姓名 = '王五'"));
    }

    void typesSurviveTheRoundTrip() {
        auto a = m_server->connectClient();
        const QString partners =
            QStringLiteral("select 姓名, F1, 是否操作员, 折扣 from neibuzenyuan where 姓名 = '王五'");
        const QList<FieldDef> partnerFields{{QStringLiteral("姓名"), FieldType::Text, 50},
                                            {QStringLiteral("F1"), FieldType::Money, 0},
                                            {QStringLiteral("是否操作员"), FieldType::Bool, 0},
                                            {QStringLiteral("折扣"), FieldType::Float, 0}};
        // a balance is written as the text "12.50", as the bill window does
        QVERIFY(a->apply(Rules::Providers::kCustomers, partners, -1, partnerFields,
                         {insertOf({QStringLiteral("王五"), QStringLiteral("12.50"), true, 0.95})})
                    .isEmpty());
        const DataPacket p = a->fetch(Rules::Providers::kCustomers, partners, {});
        QCOMPARE(p.rows.size(), 1);
        QCOMPARE(p.fields[1].type, FieldType::Money);
        QCOMPARE(p.fields[2].type, FieldType::Bool);
        QCOMPARE(p.fields[3].type, FieldType::Float);
        QCOMPARE(p.fields[0].size, 50);
        QCOMPARE(p.rows[0][1].typeId(), QMetaType::Double);
        QCOMPARE(p.rows[0][1].toDouble(), 12.5);
        QCOMPARE(p.rows[0][2].typeId(), QMetaType::Bool);
        QCOMPARE(p.rows[0][2].toBool(), true);
        QCOMPARE(p.rows[0][3].toDouble(), 0.95);

        QByteArray picture;
        for (int i = 0; i < 256; ++i)
            picture.append(char(i));
        picture.append(picture);
        const QString slot = QStringLiteral("select 编号, 图片 from tupian where 编号 = 'T1'");
        QVERIFY(a->apply(Rules::Providers::kPicture, slot, -1,
                         {{QStringLiteral("编号"), FieldType::Text, 10},
                          {QStringLiteral("图片"), FieldType::Blob, 0}},
                         {insertOf({QStringLiteral("T1"), picture})})
                    .isEmpty());
        const DataPacket pic = a->fetch(Rules::Providers::kPicture, slot, {});
        QCOMPARE(pic.fields[1].type, FieldType::Blob);
        QCOMPARE(pic.rows[0][1].toByteArray(), picture);

        const QString special =
            QStringLiteral("select 商品名称, 开始日期 from teshan where 商品名称 = '可乐'");
        QVERIFY(a->apply(Rules::Providers::kSpecialPrices, special, -1,
                         {{QStringLiteral("商品名称"), FieldType::Text, 60},
                          {QStringLiteral("开始日期"), FieldType::DateTime, 0}},
                         {insertOf({QStringLiteral("可乐"), QStringLiteral("2024-03-05")})})
                    .isEmpty());
        const DataPacket sp = a->fetch(Rules::Providers::kSpecialPrices, special, {});
        QCOMPARE(sp.fields[1].type, FieldType::DateTime);
        QCOMPARE(sp.rows[0][1].toString(), QStringLiteral("2024-03-05 00:00:00"));
        // and the row is found again by the value as it was read
        QVariantList later = sp.rows[0];
        later[1] = QStringLiteral("2024-04-01 08:00:00");
        QVERIFY(a->apply(Rules::Providers::kSpecialPrices, special, -1, sp.fields,
                         {{ChangeKind::Modify, sp.rows[0], later}})
                    .isEmpty());
        QCOMPARE(a->fetch(Rules::Providers::kSpecialPrices, special, {}).rows[0][1].toString(),
                 QStringLiteral("2024-04-01 08:00:00"));
    }

    void resultColumnsAreNamedAsDeclared() {
        setUnits({QStringLiteral("个"), QStringLiteral("盒")});
        auto a = m_server->connectClient();
        const DataPacket counted = a->fetch(Rules::Providers::kAnySql,
                                            QStringLiteral("select count(*), max(名称) from dianwei"), {});
        QCOMPARE(counted.fields[0].name, QStringLiteral("column1"));
        QCOMPARE(counted.fields[1].name, QStringLiteral("column2"));
        QCOMPARE(counted.rows[0][0].toInt(), 2);
        QCOMPARE(a->fetch(Rules::Providers::kAnySql, QStringLiteral("select count(*) as n from dianwei"), {})
                     .fields[0]
                     .name,
                 QStringLiteral("n"));
        // declared spelling whatever case the database folds names to; no column of the server's own
        const DataPacket rights =
            a->fetch(Rules::Providers::kRights, QStringLiteral("select * from qian"), {});
        QVERIFY(fieldIndex(rights, QStringLiteral("Xinming")) >= 0);
        QCOMPARE(rights.fields[fieldIndex(rights, QStringLiteral("Xinming"))].name,
                 QStringLiteral("Xinming"));
        QCOMPARE(fieldIndex(rights, QStringLiteral("kv_seq")), -1);
        QCOMPARE(rights.fields.size(), 6);
    }

    // A fetch's field definitions are numbered in the session; a request that names the number it holds
    // gets the rows without them, while the definitions are still those. Any other request gets them.
    void fieldDefinitionsAreLeftOutWhenHeld() {
        setUnits({QStringLiteral("个"), QStringLiteral("盒")});
        RawSession raw(m_server->port());
        const QString all = QStringLiteral("select * from dianwei");
        const Wire::Response first = raw.fetch(all, 0);
        QVERIFY(first.fieldsId > 0);
        QVERIFY(!first.fieldsLeftOut);
        QVERIFY(!first.packet.fields.isEmpty());

        const Wire::Response again = raw.fetch(all, first.fieldsId);
        QCOMPARE(again.fieldsId, first.fieldsId);
        QVERIFY(again.fieldsLeftOut);
        QVERIFY(again.packet.fields.isEmpty());
        QCOMPARE(again.packet.rows.size(), 2);
        QCOMPARE(again.packet.rows, first.packet.rows);

        const Wire::Response unknown = raw.fetch(all, first.fieldsId + 1000);
        QCOMPARE(unknown.fieldsId, first.fieldsId);
        QVERIFY(!unknown.fieldsLeftOut);
        QCOMPARE(unknown.packet.fields.size(), first.packet.fields.size());

        const Wire::Response other = raw.fetch(QStringLiteral("select 名称 from dianwei"), first.fieldsId);
        QVERIFY(other.fieldsId != first.fieldsId);
        QVERIFY(!other.fieldsLeftOut);
        QCOMPARE(other.packet.fields.size(), 1);
    }

    void anOverlongTextFailsItsRow() {
        setUnits({});
        auto a = m_server->connectClient();
        const QString twentyBytes = QStringLiteral("一二三四五六七八九十");
        const QList<ApplyFailure> failed = a->apply(
            Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), -1, unitFields(),
            {insertOf({twentyBytes + u'x'}), insertOf({twentyBytes}), insertOf({QStringLiteral("盒   ")})});
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].index, 0);
        QVERIFY2(failed[0].message.contains(QStringLiteral("名称")) &&
                     failed[0].message.contains(QStringLiteral("过长")),
                 qPrintable(failed[0].message));
        // the stored text keeps no trailing blanks
        QCOMPARE(units(), QStringList({QStringLiteral("一二三四五六七八九十"), QStringLiteral("盒")}));
    }

    void valuesAreBoundNeverJoined() {
        setUnits({QStringLiteral("个")});
        auto a = m_server->connectClient();
        const QString text = QStringLiteral("select 名称 from dianwei where 名称 = ?");
        QCOMPARE(a->fetch(Rules::Providers::kAnySql, text,
                          {Param{QString(), FieldType::Text, QStringLiteral("x' or '1'='1")}})
                     .rows.size(),
                 0);
        QCOMPARE(a->fetch(Rules::Providers::kAnySql, text,
                          {Param{QString(), FieldType::Text, QStringLiteral("个")}})
                     .rows.size(),
                 1);
        // the same statement again without its value does not run with the last one
        QCOMPARE(sessionMessageOf([&] { a->fetch(Rules::Providers::kAnySql, text, {}); }),
                 QStringLiteral("SQL语句有 1 个参数, 请求给出了 0 个"));
        const ExecuteResult r =
            a->execute(Rules::Providers::kAnySql, QStringLiteral("delete from dianwei where 名称 = ?"),
                       {Param{QString(), FieldType::Text, QStringLiteral("个")}});
        QCOMPARE(r.rowsAffected, 1);
        QCOMPARE(units(), QStringList());
    }

    void refusedStatementsChangeNothing_data() {
        QTest::addColumn<bool>("fetch");
        QTest::addColumn<QString>("text");
        QTest::newRow("delete opened as a query") << true << QStringLiteral("delete from dianwei");
        QTest::newRow("second statement")
            << false << QStringLiteral("delete from pinpai; delete from dianwei");
        QTest::newRow("drop") << false << QStringLiteral("drop table dianwei");
        QTest::newRow("attach") << false << QStringLiteral("attach database 'x.db' as x");
        QTest::newRow("pragma") << true << QStringLiteral("pragma table_info(dianwei)");
    }
    void refusedStatementsChangeNothing() {
        QFETCH(bool, fetch);
        QFETCH(QString, text);
        setUnits({QStringLiteral("个")});
        auto a = m_server->connectClient();
        // Refused again when sent again: a session keeps only the texts it let through.
        for (int sent = 0; sent < 2; ++sent) {
            const QString message = sessionMessageOf([&] {
                if (fetch)
                    a->fetch(Rules::Providers::kAnySql, text, {});
                else
                    a->execute(Rules::Providers::kAnySql, text, {});
            });
            QVERIFY(!message.isEmpty());
        }
        QCOMPARE(units(), QStringList{QStringLiteral("个")});
        QCOMPARE(
            a->fetch(Rules::Providers::kAnySql, QStringLiteral("select 名称 from dianwei"), {}).rows.size(),
            1);
    }

    void transactionsSpanRequests() {
        setUnits({});
        auto a = m_server->connectClient();
        auto b = m_server->connectClient();
        const QString text = QStringLiteral("select 名称 from dianwei");
        a->beginTransaction();
        a->execute(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values ('箱')"), {});
        QVERIFY(
            a->apply(Rules::Providers::kAnySql, text, -1, unitFields(), {insertOf({QStringLiteral("袋")})})
                .isEmpty());
        QCOMPARE(a->fetch(Rules::Providers::kAnySql, text, {}).rows.size(), 2);
        QCOMPARE(b->fetch(Rules::Providers::kAnySql, text, {}).rows.size(), 0);
        a->commitTransaction();
        QCOMPARE(column(b->fetch(Rules::Providers::kAnySql, text, {})),
                 QStringList({QStringLiteral("箱"), QStringLiteral("袋")}));

        a->beginTransaction();
        a->execute(Rules::Providers::kAnySql, QStringLiteral("delete from dianwei"), {});
        a->rollbackTransaction();
        QCOMPARE(b->fetch(Rules::Providers::kAnySql, text, {}).rows.size(), 2);
        QCOMPARE(sessionMessageOf([&] { a->commitTransaction(); }),
                 QStringLiteral("没有未结束的事务可以提交"));
        a->beginTransaction();
        QCOMPARE(sessionMessageOf([&] { a->beginTransaction(); }), QStringLiteral("已经有一个未结束的事务"));
        a->rollbackTransaction();
    }

    // A batch is all or nothing: a failing request (or an apply refusing a row) undoes every one before
    // it, also with a commit at its end; outside a transaction it runs in one of its own.
    void aBatchStoresAllOrNothing_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("ok");
        QTest::newRow("alone, stored") << QStringList{"箱", "apply 袋"} << true;
        QTest::newRow("alone, a statement fails") << QStringList{"箱", "bad", "apply 袋"} << false;
        QTest::newRow("alone, a row refused") << QStringList{"箱", "apply 袋", "apply overlong"} << false;
        QTest::newRow("a whole transaction, stored")
            << QStringList{"begin", "箱", "apply 袋", "commit"} << true;
        QTest::newRow("a whole transaction, a statement fails")
            << QStringList{"begin", "箱", "apply 袋", "bad", "commit"} << false;
    }
    void aBatchStoresAllOrNothing() {
        QFETCH(QStringList, steps);
        QFETCH(bool, ok);
        QList<Wire::Request> requests;
        for (const QString& step : std::as_const(steps)) {
            Wire::Request apply;
            apply.op = Wire::Op::Apply;
            apply.provider = Rules::Providers::kAnySql;
            apply.sql = QStringLiteral("select 名称 from dianwei");
            apply.maxErrors = 0;
            apply.fields = unitFields();
            apply.changes = {
                insertOf({step == u"apply overlong" ? QString(300, u'x') : QStringLiteral("袋")})};
            requests << (step == u"begin"    ? transactionStep(Wire::Op::Begin)
                         : step == u"commit" ? transactionStep(Wire::Op::Commit)
                         : step == u"bad" ? statement(QStringLiteral("insert into no_such_table values (1)"))
                         : step.startsWith(u"apply") ? apply
                                                     : insertUnit(step));
        }
        setUnits({});
        RawSession raw(m_server->port());
        const Wire::Response answer = raw.batch(requests);
        QCOMPARE(answer.ok, ok);
        QCOMPARE(units(), ok ? QStringList({QStringLiteral("箱"), QStringLiteral("袋")}) : QStringList());
        // No transaction stays open: the session begins anew and another session may write.
        QVERIFY2(raw.ask(transactionStep(Wire::Op::Begin)).ok, "the transaction was left open");
        QVERIFY(raw.ask(transactionStep(Wire::Op::Rollback)).ok);
        m_server->connectClient()->execute(Rules::Providers::kAnySql,
                                           QStringLiteral("insert into dianwei (名称) values ('个')"), {});
        QVERIFY(units().contains(QStringLiteral("个")));
    }

    // Once a request of a client transaction fails, the transaction has failed, as PostgreSQL fails it: the
    // server undoes all of it at once and refuses every later request of it, saying so, until the client
    // ends it (a rollback is answered, a commit refused). Nothing of it is stored: neither what came before
    // the failure nor what the client sent behind it, also at once, before the failure's answer.
    void aFailedRequestFailsItsTransaction_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("thenCommit"); // the client ends the failed transaction with a commit
        for (const bool commit : {true, false}) {
            const char* end = commit ? "commit" : "rollback";
            QTest::addRow("a batch that began it, then %s", end) << QStringLiteral("begin batch") << commit;
            QTest::addRow("a batch inside it, then %s", end) << QStringLiteral("batch") << commit;
            QTest::addRow("a statement inside it, then %s", end) << QStringLiteral("statement") << commit;
            QTest::addRow("a read inside it, then %s", end) << QStringLiteral("read") << commit;
        }
    }
    void aFailedRequestFailsItsTransaction() {
        QFETCH(QString, failing);
        QFETCH(bool, thenCommit);
        setUnits({});
        RawSession raw(m_server->port());
        const Wire::Request bad = statement(QStringLiteral("insert into no_such_table values (1)"));
        if (failing == u"begin batch") {
            raw.sendBatch({transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("箱")), bad});
        } else {
            QVERIFY(raw.ask(transactionStep(Wire::Op::Begin)).ok);
            QVERIFY(raw.ask(insertUnit(QStringLiteral("箱"))).ok);
            if (failing == u"batch")
                raw.sendBatch({insertUnit(QStringLiteral("个")), bad});
            else
                raw.send(failing == u"statement"
                             ? bad
                             : readInBatch(QStringLiteral("select * from no_such_table")));
        }
        // Sent at once behind the failing request, as a client that holds back its writes sends them.
        raw.send(insertUnit(QStringLiteral("袋")));
        const Wire::Response failed = raw.receive();
        QVERIFY(!failed.ok);
        QVERIFY2(failed.error.contains(QStringLiteral("no_such_table")), qPrintable(failed.error));
        const Wire::Response behind = raw.receive();
        QVERIFY(!behind.ok);
        QVERIFY2(behind.error.contains(QStringLiteral("回滚")) && behind.error.contains(failed.error) &&
                     behind.error.contains(QStringLiteral("整个事务撤销")),
                 qPrintable(behind.error));
        QCOMPARE(units(), QStringList());
        if (thenCommit) {
            QCOMPARE(raw.batch({insertUnit(QStringLiteral("件")), transactionStep(Wire::Op::Commit)}).error,
                     behind.error);
            QCOMPARE(raw.ask(transactionStep(Wire::Op::Commit)).error,
                     QStringLiteral("没有未结束的事务可以提交"));
        } else {
            QCOMPARE(raw.ask(insertUnit(QStringLiteral("件"))).error, behind.error);
            QVERIFY(raw.ask(transactionStep(Wire::Op::Rollback)).ok);
        }
        QCOMPARE(units(), QStringList());
        // Ended, the session serves again, and another session may write.
        QVERIFY(raw.batch({transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("只")),
                           transactionStep(Wire::Op::Commit)})
                    .ok);
        QVERIFY(raw.batch({transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("双"))}).ok);
        QCOMPARE(raw.batch({transactionStep(Wire::Op::Begin)}).error,
                 QStringLiteral("已经有一个未结束的事务"));
        QVERIFY(raw.ask(transactionStep(Wire::Op::Rollback)).ok);
        m_server->connectClient()->execute(Rules::Providers::kAnySql,
                                           QStringLiteral("insert into dianwei (名称) values ('打')"), {});
        QCOMPARE(units(), QStringList({QStringLiteral("只"), QStringLiteral("打")}));
    }

    // A batch outside a transaction runs in one of its own: a failing one stores nothing and leaves the
    // session outside any transaction, its next requests served.
    void aFailingBatchOutsideATransactionLeavesNone() {
        setUnits({});
        RawSession raw(m_server->port());
        const Wire::Request bad = statement(QStringLiteral("insert into no_such_table values (1)"));
        QVERIFY(!raw.batch({insertUnit(QStringLiteral("个")), bad}).ok);
        QVERIFY(raw.batch({insertUnit(QStringLiteral("件"))}).ok);
        QVERIFY(raw.ask(insertUnit(QStringLiteral("袋"))).ok);
        QCOMPARE(units(), QStringList({QStringLiteral("件"), QStringLiteral("袋")}));
    }

    // A query that never ends (an unbounded recursion) is stopped when its client leaves: its processor is
    // given back (no statement of the database runs for it) and its session ends.
    void aRunawayQueryStopsWhenItsClientLeaves() {
        RawSession raw(m_server->port());
        QVERIFY(m_server->waitForSessionCount(1));
        raw.send(readInBatch(kRunaway));
        QVERIFY(runawayRuns());
        raw.leave();
        QVERIFY2(m_server->waitForSessionCount(0, 30000), "the session's query ran on after its client left");
        QVERIFY(!runawayRuns(0));
    }

    // A request that runs past the server's limit (Server.ini [server] statement_timeout) is stopped, its
    // answer saying so and naming the setting; the session serves on. Inside a transaction the
    // transaction fails with it.
    void aRunawayQueryStopsAtTheTimeLimit() {
        m_server->host().setStatementTimeLimit(1000);
        setUnits({});
        RawSession raw(m_server->port());
        const Wire::Response stopped = raw.ask(readInBatch(kRunaway));
        QVERIFY(!stopped.ok);
        QVERIFY2(stopped.error.contains(QStringLiteral("超过了 1 秒的限制")) &&
                     stopped.error.contains(QStringLiteral("Server.ini [server] 的 statement_timeout")),
                 qPrintable(stopped.error));
        QCOMPARE(raw.fetch(QStringLiteral("select count(*) from dianwei"), 0).packet.rows,
                 QList<QVariantList>({{0}}));

        QVERIFY(raw.ask(transactionStep(Wire::Op::Begin)).ok);
        QVERIFY(raw.ask(insertUnit(QStringLiteral("箱"))).ok);
        QCOMPARE(raw.ask(readInBatch(kRunaway)).error, stopped.error);
        const Wire::Response behind = raw.ask(insertUnit(QStringLiteral("袋")));
        QVERIFY2(behind.error.contains(stopped.error) && behind.error.contains(QStringLiteral("回滚")),
                 qPrintable(behind.error));
        QVERIFY(raw.ask(transactionStep(Wire::Op::Rollback)).ok);
        QCOMPARE(units(), QStringList());
        QVERIFY(!runawayRuns(0));
    }

    // The server ends promptly while a session runs a query that never ends: the query is stopped.
    void theServerEndsWhileARunawayQueryRuns() {
        RawSession raw(m_server->port());
        raw.send(readInBatch(kRunaway));
        QVERIFY(runawayRuns());
        QElapsedTimer ending;
        ending.start();
        m_server.reset();
        // Generous for a busy machine: without the stop it would never end.
        QVERIFY2(ending.elapsed() < 20000, qPrintable(QString::number(ending.elapsed())));
        QVERIFY(!runawayRuns(0));
    }

    // A statement under which the database connection breaks (an administrator ending a runaway query's
    // session) is answered as lost and never run again on the new connection.
    void aStatementIsNotRunAgainAfterItsConnectionBroke() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        if (kind != DbSettings::Kind::Postgres)
            QSKIP("a SQLite database is a file: its connection does not break");
        RawSession raw(m_server->port());
        raw.send(readInBatch(kRunaway));
        QVERIFY(runawayRuns());
        QCOMPARE(
            scalar(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity where ") +
                   kServersStatements)
                .toInt(),
            1);
        const Wire::Response answer = raw.receive();
        QVERIFY(!answer.ok);
        QCOMPARE(answer.error, Sedran::connectionLostMessage());
        QVERIFY2(!runawayRuns(1000), "the query was started again on a new connection");
        // The session serves its next request on the new connection.
        QVERIFY(raw.fetch(QStringLiteral("select count(*) from dianwei"), 0).ok);
    }

    // A table changed under a running session (a column added) is read with its new columns: the statement
    // the session kept is prepared again and its new field definitions sent, also inside a transaction.
    void aTableChangedUnderASessionIsReadAnew() {
        sql(QStringLiteral("drop table if exists kv_changing"));
        sql(QStringLiteral("create table kv_changing (名称 varchar(20))"));
        sql(QStringLiteral("insert into kv_changing (名称) values ('箱')"));
        const auto dropped = qScopeGuard([this] { sql(QStringLiteral("drop table if exists kv_changing")); });
        RawSession raw(m_server->port());
        const QString all = QStringLiteral("select * from kv_changing");
        const Wire::Response before = raw.fetch(all, 0);
        QVERIFY2(before.ok, qPrintable(before.error));
        QCOMPARE(before.packet.fields.size(), 1);

        sql(QStringLiteral("alter table kv_changing add column 数量 integer default 7"));
        const Wire::Response after = raw.fetch(all, before.fieldsId);
        QVERIFY2(after.ok, qPrintable(after.error));
        QVERIFY(!after.fieldsLeftOut);
        QVERIFY(after.fieldsId != before.fieldsId);
        QCOMPARE(after.packet.fields.size(), 2);
        QCOMPARE(after.packet.rows.value(0).value(1).toInt(), 7);

        // Changed again before the transaction (where writers take turns, its begin holds the table).
        sql(QStringLiteral("alter table kv_changing add column 单价 integer default 3"));
        QVERIFY(raw.ask(transactionStep(Wire::Op::Begin)).ok);
        const Wire::Response inside = raw.fetch(all, after.fieldsId);
        QVERIFY2(inside.ok, qPrintable(inside.error));
        QCOMPARE(inside.packet.fields.size(), 3);
        QVERIFY(raw.ask(insertUnit(QStringLiteral("袋"))).ok);
        QVERIFY(raw.ask(transactionStep(Wire::Op::Commit)).ok);
        QVERIFY(units().contains(QStringLiteral("袋")));
    }

    // A refusal tells the database's message (and its detail), never the statement the server ran for it
    // (PostgreSQL's "LINE 1: PREPARE ..." under a prepared or joined statement).
    void aRefusalSaysTheDatabasesMessageNotTheStatement_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("a read") << QStringLiteral("read");
        QTest::newRow("a statement") << QStringLiteral("statement");
        QTest::newRow("a write held back in a batch") << QStringLiteral("batch");
    }
    void aRefusalSaysTheDatabasesMessageNotTheStatement() {
        QFETCH(QString, how);
        setUnits({});
        RawSession raw(m_server->port());
        const Wire::Request bad = statement(QStringLiteral("update dianwei set\n  no_such_column = 1"));
        const Wire::Response refused =
            how == u"read"
                ? raw.ask(readInBatch(QStringLiteral("select 名称,\n no_such_column from dianwei")))
            : how == u"statement"
                ? raw.ask(bad)
                : raw.batch({transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("箱")), bad,
                             readInBatch(QStringLiteral("select count(*) from dianwei")),
                             transactionStep(Wire::Op::Commit)});
        QVERIFY(!refused.ok);
        QVERIFY2(refused.error.contains(QStringLiteral("no_such_column")), qPrintable(refused.error));
        for (const char* statementText :
             {"LINE", "PREPARE", "^", "kv_joined", "qpsqlpstmt", "update", "select"})
            QVERIFY2(!refused.error.contains(QLatin1String(statementText)), qPrintable(refused.error));
        QCOMPARE(units(), QStringList());
    }

    // Where the writes of a batch wait to go with its next answered statement or its commit, one that fails
    // there refuses the batch in the words it has alone, stores nothing, and leaves the session able to
    // run the same statements again.
    void aWriteSentWithTheCommitFailsAsAlone_data() {
        QTest::addColumn<Wire::Request>("failing");
        QTest::newRow("refused by the database")
            << statement(QStringLiteral("insert into no_such_table values (1)"));
        Wire::Request overlong = statement(QStringLiteral("update dianwei set 名称 = ? where 名称 = '个'"));
        overlong.params = {Param{QString(), FieldType::Text, QString(30, u'长')}};
        QTest::newRow("a text over its width") << overlong;
    }
    void aWriteSentWithTheCommitFailsAsAlone() {
        QFETCH(Wire::Request, failing);
        setUnits({QStringLiteral("个")});
        RawSession raw(m_server->port());
        const QString alone = raw.ask(failing).error;
        QVERIFY(!alone.isEmpty());
        const Wire::Request read = readInBatch(QStringLiteral("select count(*) from dianwei"));
        for (int round = 0; round < 2; ++round) {
            const Wire::Response answer =
                raw.batch({transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("箱")), read,
                           insertUnit(QStringLiteral("袋")), failing, transactionStep(Wire::Op::Commit)});
            QVERIFY(!answer.ok);
            // The database's words; where it quotes the statement, the quote is of the statement as run.
            QCOMPARE(answer.error.section(u'\n', 0, 0), alone.section(u'\n', 0, 0));
            QCOMPARE(answer.error.section(u'\n', -1), alone.section(u'\n', -1));
            QCOMPARE(units(), QStringList{QStringLiteral("个")});
        }
        const Wire::Response stored = raw.batch(
            {transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("箱")), read,
             insertUnit(QStringLiteral("袋")),
             statement(QStringLiteral("insert into dianwei (名称) values ('盒') -- 一盒; 不是两盒")),
             transactionStep(Wire::Op::Commit)});
        QVERIFY2(stored.ok, qPrintable(stored.error));
        QCOMPARE(stored.reads, (QList<QVariantList>{{qint64(2)}}));
        QCOMPARE(units(), QStringList({QStringLiteral("个"), QStringLiteral("盒"), QStringLiteral("箱"),
                                       QStringLiteral("袋")}));
    }

    // A read between writes, which only a later request of its batch needs, may wait and go with them
    // (PostgreSQL, once the session knows the read's fields): it reads what they wrote, its row comes back
    // as a read run at once gives it, and one that finds no row refuses the batch with its message.
    void aReadWaitingWithTheWritesGivesItsRow() {
        setUnits({});
        RawSession raw(m_server->port());
        for (const QString& name : {QStringLiteral("箱"), QStringLiteral("盒")}) {
            const Wire::Response answer = saveUnitReadBack(raw, name, name);
            QVERIFY2(answer.ok, qPrintable(answer.error));
            QCOMPARE(answer.reads, (QList<QVariantList>{{name + QStringLiteral("袋"), qint64(1)}}));
            QCOMPARE(answer.reads.value(0).value(1).typeId(), QMetaType::LongLong);
        }
        const Wire::Response refused = saveUnitReadBack(raw, QStringLiteral("个"), QStringLiteral("件"));
        QCOMPARE(refused.error, QStringLiteral("没有这个单位"));
        QCOMPARE(units(), QStringList({QStringLiteral("盒"), QStringLiteral("盒袋"), QStringLiteral("箱"),
                                       QStringLiteral("箱袋")}));
    }

    // A session that sends more different texts than it prepares for joining runs the others as before.
    void aSessionOfManyTextsStoresEveryOne() {
        setUnits({});
        RawSession raw(m_server->port());
        QStringList expected;
        for (int i = 0; i < 70; ++i) {
            const QString name = QStringLiteral("U%1").arg(i, 2, 10, QLatin1Char('0'));
            const Wire::Response answer = raw.batch(
                {transactionStep(Wire::Op::Begin), insertUnit(name), transactionStep(Wire::Op::Commit)});
            QVERIFY2(answer.ok, qPrintable(answer.error));
            expected << name;
        }
        QCOMPARE(units(), expected);
    }

    // A read in a batch keeps its first row for the requests after it, in its batch and in the later
    // batches of the transaction, and comes back with the answer.
    void aBatchReadsForTheRequestsAfterIt() {
        setUnits({QStringLiteral("箱")});
        RawSession raw(m_server->port());
        const Wire::Response first =
            raw.batch({transactionStep(Wire::Op::Begin),
                       readInBatch(QStringLiteral("select 名称 || '袋' from dianwei")),
                       insertUnitNamed(earlierValue(0, 0))});
        QVERIFY2(first.ok, qPrintable(first.error));
        QCOMPARE(first.reads, (QList<QVariantList>{{QStringLiteral("箱袋")}}));
        Wire::Request suffixed =
            statement(QStringLiteral("insert into dianwei (名称) values (cast(? as text) || '子')"));
        suffixed.params = {Param{QString(), FieldType::Text, earlierValue(0, 0)}};
        const Wire::Response second =
            raw.batch({readInBatch(QStringLiteral(
                           "select 名称 || '盒', count(*) from dianwei where 名称 = '箱' group by 名称")),
                       insertUnitNamed(earlierValue(1, 0)), suffixed, transactionStep(Wire::Op::Commit)});
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.reads.size(), 1);
        QCOMPARE(second.reads[0].value(0), QVariant(QStringLiteral("箱盒")));
        QCOMPARE(units(), QStringList({QStringLiteral("箱"), QStringLiteral("箱盒"), QStringLiteral("箱袋"),
                                       QStringLiteral("箱袋子")}));
    }

    // A read that finds nothing where something must be, or a value of a read not made, refuses the
    // whole batch with its message: nothing of the transaction is stored.
    void aBatchReadFailsItWhole_data() {
        QTest::addColumn<Wire::Request>("request");
        QTest::addColumn<QString>("error");
        QTest::newRow("no row") << readInBatch(QStringLiteral("select 名称 from dianwei where 名称 = '件'"),
                                               QStringLiteral("没有这个单位"))
                                << QStringLiteral("没有这个单位");
        QTest::newRow("a null first value")
            << readInBatch(QStringLiteral("select max(名称) from dianwei where 名称 = '件'"),
                           QStringLiteral("没有这个单位"))
            << QStringLiteral("没有这个单位");
        QTest::newRow("a read not made")
            << insertUnitNamed(earlierValue(2, 0)) << QStringLiteral("请求引用了事务中没有的读取 2");
    }
    void aBatchReadFailsItWhole() {
        QFETCH(Wire::Request, request);
        QFETCH(QString, error);
        setUnits({});
        RawSession raw(m_server->port());
        const Wire::Response answer =
            raw.batch({transactionStep(Wire::Op::Begin), insertUnit(QStringLiteral("箱")),
                       readInBatch(QStringLiteral("select 名称 from dianwei")), request,
                       transactionStep(Wire::Op::Commit)});
        QVERIFY(!answer.ok);
        QCOMPARE(answer.error, error);
        QCOMPARE(units(), QStringList());
    }

    // Saves that arrive whole while another session writes are stored together once it ends, where one
    // transaction writes at a time; each stands alone all the same: one that fails, or whose client left
    // before the commit (the first of them, which leads the others), is undone without the others.
    void savesArrivingTogetherEachStandAlone() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        setUnits({});
        auto writing = m_server->connectClient();
        writing->beginTransaction();
        writing->execute(Rules::Providers::kAnySql,
                         QStringLiteral("insert into dianwei (名称) values ('个')"), {});
        const auto save = [](const QList<Wire::Request>& writes) {
            return QList<Wire::Request>{transactionStep(Wire::Op::Begin)} + writes +
                   QList<Wire::Request>{transactionStep(Wire::Op::Commit)};
        };
        RawSession gone(m_server->port()), failing(m_server->port()), stored(m_server->port());
        QVERIFY(m_server->waitForSessionCount(4));
        gone.sendBatch(save({insertUnit(QStringLiteral("箱"))}));
        failing.sendBatch(save({insertUnit(QStringLiteral("袋")),
                                statement(QStringLiteral("insert into no_such_table values (1)"))}));
        stored.sendBatch(
            save({readInBatch(QStringLiteral("select count(*) from dianwei where 名称 in ('箱', '袋')")),
                  insertUnitNamed(earlierValue(0, 0))}));
        if (kind == DbSettings::Kind::Sqlite)
            QVERIFY(QTest::qWaitFor([] { return GroupCommit::waiting() == 3; }, 10000));
        gone.leave();
        QTest::qWait(50);
        writing->commitTransaction();
        QVERIFY(!failing.receive().ok);
        const Wire::Response answer = stored.receive();
        QVERIFY2(answer.ok, qPrintable(answer.error));
        // What the saves before it did, undone, is not there for it to read.
        QCOMPARE(answer.reads.value(0).value(0).toInt(), 0);
        QCOMPARE(units(), QStringList({QStringLiteral("0"), QStringLiteral("个")}));
    }

    void aDroppedConnectionRollsBack() {
        setUnits({});
        auto a = m_server->connectClient();
        auto b = m_server->connectClient();
        QVERIFY(m_server->waitForSessionCount(2));
        a->beginTransaction();
        a->execute(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values ('箱')"), {});
        a->Close();
        QVERIFY(m_server->waitForSessionCount(1));
        QCOMPARE(units(), QStringList());
        // the write lock went with it
        b->execute(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values ('袋')"), {});
        QCOMPARE(units(), QStringList{QStringLiteral("袋")});
    }

    void errorsKeepTheSessionUsable() {
        auto a = m_server->connectClient();
        const QString message = sessionMessageOf(
            [&] { a->fetch(Rules::Providers::kAnySql, QStringLiteral("select * from kuchunx"), {}); });
        QVERIFY2(message.contains(QStringLiteral("kuchunx")), qPrintable(message));
        QCOMPARE(sessionMessageOf([&] { a->fetch(QStringLiteral("DataSetProvider46"), std::nullopt, {}); }),
                 QStringLiteral("数据服务器没有名为 DataSetProvider46 的数据提供者"));
        QVERIFY(a->fetch(QStringLiteral("dataSetProvider12"), std::nullopt, {}).rows.size() >= 1);
    }

    // apply, execute (whatever computes the value) and the procedures' own writes refuse alike a text over
    // its column's declared width (dianwei 名称: 20 bytes), and store nothing.
    void everyWritePathRefusesAnOverlongText_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");
        const QString longText(10000, u'x');
        QTest::newRow("apply") << QString() << QVariantList{longText};
        QTest::newRow("insert, bound")
            << QStringLiteral("insert into dianwei (名称) values (?)") << QVariantList{longText};
        QTest::newRow("update, bound")
            << QStringLiteral("update dianwei set 名称 = ? where 名称 = '个'") << QVariantList{longText};
        QTest::newRow("insert, literal")
            << QStringLiteral("insert into dianwei (名称) values ('%1')").arg(longText) << QVariantList();
        QTest::newRow("update, computed")
            << QStringLiteral("update dianwei as d set 名称 = ? || substr(?, 1) -- x;")
            << QVariantList{longText.left(4000), longText.left(6000)};
        QTest::newRow("insert after with")
            << QStringLiteral("with v as (select ? as n) insert into dianwei (名称) select n from v")
            << QVariantList{longText};
        QTest::newRow("insert, every column")
            << QStringLiteral("insert into dianwei values (?)") << QVariantList{longText};
        QTest::newRow("procedure") << QStringLiteral("procedure") << QVariantList{longText};
    }
    void everyWritePathRefusesAnOverlongText() {
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        setUnits({QStringLiteral("个")});
        const QString expected =
            QStringLiteral("字段“名称”的内容过长: 最多 20 个字节 (10 个汉字), 现有 10000 个字节");
        auto a = m_server->connectClient();
        if (statement.isEmpty()) {
            const QList<ApplyFailure> failed =
                a->apply(Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), -1, unitFields(),
                         {insertOf(values)});
            QCOMPARE(failed.size(), 1);
            QCOMPARE(failed[0].message, expected);
        } else if (statement == u"procedure") {
            Sedran::SqlRunner runner(m_direct);
            TransactionGuard guard(m_direct, Sedran::SqlDialect::of(m_direct), false);
            QCOMPARE(
                sessionMessageOf([&] { runner.run(QStringLiteral("UPDATE dianwei SET 名称 = ?"), values); }),
                expected);
        } else {
            QList<Param> params;
            for (const QVariant& v : std::as_const(values))
                params.append(Param{QString(), FieldType::Text, v});
            QCOMPARE(sessionMessageOf([&] { a->execute(Rules::Providers::kAnySql, statement, params); }),
                     expected);
            // inside the session's transaction the transaction fails with it: nothing more of it runs
            a->beginTransaction();
            a->execute(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values (?)"),
                       {Param{QString(), FieldType::Text, QStringLiteral("盒")}});
            QCOMPARE(sessionMessageOf([&] { a->execute(Rules::Providers::kAnySql, statement, params); }),
                     expected);
            const QString refused = sessionMessageOf([&] {
                a->execute(Rules::Providers::kAnySql, QStringLiteral("insert into dianwei (名称) values (?)"),
                           {Param{QString(), FieldType::Text, QStringLiteral("袋")}});
            });
            QVERIFY2(refused.contains(expected) && refused.contains(QStringLiteral("回滚")),
                     qPrintable(refused));
            a->rollbackTransaction();
            QCOMPARE(units(), QStringList({QStringLiteral("个")}));
            return;
        }
        QCOMPARE(units(), QStringList{QStringLiteral("个")});
    }

    // A write inside a WITH returns nothing that could be checked: one that writes a declared-width text
    // is refused before the database sees it; one that writes numbers only is the database's to run
    // (PostgreSQL runs it, SQLite knows no such statement).
    void writesInsideWith_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a text with a declared width")
            << QStringLiteral("WITH u AS (UPDATE dianwei SET 名称 = ? RETURNING 1) SELECT count(*) FROM u")
            << true;
        QTest::newRow("numbers only")
            << QStringLiteral("WITH u AS (UPDATE baobiao SET i16 = coalesce(i16, 0) + ? RETURNING 1) "
                              "SELECT count(*) FROM u")
            << false;
    }
    void writesInsideWith() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        QFETCH(QString, statement);
        QFETCH(bool, refused);
        const QString uncheckable =
            QStringLiteral("无法检查该SQL语句写入的文本长度: 请用单独的 INSERT 或 UPDATE 语句写入");
        Sedran::SqlRunner runner(m_direct);
        TransactionGuard guard(m_direct, Sedran::SqlDialect::of(m_direct), false);
        const QString message = sessionMessageOf([&] { runner.run(statement, {QStringLiteral("1")}); });
        if (refused)
            QCOMPARE(message, uncheckable);
        else if (kind == DbSettings::Kind::Postgres)
            QCOMPARE(message, QString());
        else
            QVERIFY2(!message.isEmpty() && message != uncheckable, qPrintable(message));
    }

    // A procedure's write refused because the database is read-only says so in words a shop can act on,
    // as the server's own writes do, and stores nothing.
    void aProcedureOnAReadOnlyDatabaseSaysSo() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        setUnits({QStringLiteral("个")});
        const bool sqlite = kind == DbSettings::Kind::Sqlite;
        sql(sqlite ? QStringLiteral("pragma query_only = 1")
                   : QStringLiteral("set default_transaction_read_only = on"));
        const auto writable = qScopeGuard([&] {
            sql(sqlite ? QStringLiteral("pragma query_only = 0")
                       : QStringLiteral("set default_transaction_read_only = off"));
        });
        Sedran::SqlRunner runner(m_direct);
        QCOMPARE(sessionMessageOf([&] {
                     runner.run(QStringLiteral("UPDATE dianwei SET 名称 = ?"), {QStringLiteral("盒")});
                 }),
                 QStringLiteral("数据库是只读的, 无法保存: 请检查数据库文件或数据库的写权限"));
        QCOMPARE(units(), QStringList{QStringLiteral("个")});
    }

    // What fits once its trailing blanks are dropped is stored, on every path alike; rows are counted.
    void trailingBlanksMakeATextFit() {
        setUnits({QStringLiteral("个")});
        auto a = m_server->connectClient();
        const QString padded = QStringLiteral("盒") + QString(40, u' ');
        QCOMPARE(a->execute(Rules::Providers::kAnySql, QStringLiteral("update dianwei set 名称 = ?"),
                            {Param{QString(), FieldType::Text, padded}})
                     .rowsAffected,
                 1);
        QCOMPARE(units(), QStringList{QStringLiteral("盒")});
        QVERIFY(a->apply(Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), -1, unitFields(),
                         {insertOf({padded})})
                    .isEmpty());
        QCOMPARE(units(), QStringList({QStringLiteral("盒"), QStringLiteral("盒")}));
    }

    void hooksRunOnTheSessionsConnection() {
        m_server->host().setSessionInitHook([](QSqlDatabase& db) {
            QSqlQuery(db).exec(QStringLiteral("create temporary table kv_hooked (a int)"));
        });
        m_server->host().setAfterApplyHook(Rules::Providers::kAnySql, [](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("update dianwei set 名称 = 名称 || '!'")))
                throw DataError(QStringLiteral("hook failed"));
        });
        setUnits({});
        auto a = m_server->connectClient();
        QCOMPARE(
            a->fetch(Rules::Providers::kAnySql, QStringLiteral("select a from kv_hooked"), {}).rows.size(),
            0);
        QVERIFY(a->apply(Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), -1, unitFields(),
                         {insertOf({QStringLiteral("箱")})})
                    .isEmpty());
        QCOMPARE(units(), QStringList{QStringLiteral("箱!")});
        m_server->host().setAfterApplyHook(Rules::Providers::kAnySql, [](QSqlDatabase&) {
            throw DataError(QStringLiteral("图片文件不存在"));
        });
        auto b = m_server->connectClient();
        QCOMPARE(sessionMessageOf([&] {
                     b->apply(Rules::Providers::kAnySql, QStringLiteral("select * from dianwei"), -1,
                              unitFields(), {insertOf({QStringLiteral("袋")})});
                 }),
                 QStringLiteral("图片文件不存在"));
    }

    // A session connects to the database with the first request that needs it: one that only answers a
    // hello (as the one the dispatcher activates before it hands the client's connection over) holds none.
    void aSessionConnectsWithItsFirstRequest() {
        std::atomic<int> connections = 0;
        m_server->host().setSessionInitHook([&connections](QSqlDatabase&) { ++connections; });
        auto greeter = m_server->connectClient();
        auto worker = m_server->connectClient();
        QVERIFY(m_server->waitForSessionCount(2));
        QCOMPARE(connections.load(), 0);
        QVERIFY(worker->fetch(Rules::Providers::kCounters, std::nullopt, {}).rows.size() >= 1);
        worker->fetch(Rules::Providers::kCounters, std::nullopt, {});
        QCOMPARE(connections.load(), 1);
        greeter->Close();
        QVERIFY(m_server->waitForSessionCount(1));
        QCOMPARE(connections.load(), 1);
        m_server->host().setSessionInitHook({});
    }

    void procedureProvidersRunTheirProcedure() {
        sql(QStringLiteral("insert into gonyinshan (供应商名称) values ('大华')"));
        auto a = m_server->connectClient();
        auto check = [&](const QString& name) {
            return a->fetch(
                Rules::Providers::kStock, std::nullopt,
                {Param{QStringLiteral("@RETURN_VALUE"), FieldType::Int, QVariant(),
                       ParamDirection::ReturnValue},
                 Param{QStringLiteral("@minchen"), FieldType::Text, name + QString(36, u' ')},
                 Param{QStringLiteral("@dianliexin"), FieldType::Text, QStringLiteral("gyedit")}});
        };
        QVERIFY(check(QStringLiteral("大华")).rows.size() >= 1);
        QCOMPARE(check(QStringLiteral("小华")).rows.size(), 0);
    }

    void helloNamesTheServer() {
        TSocketConnection other;
        other.Port = m_server->port();
        other.ServerName = QStringLiteral("Other.server");
        QCOMPARE(sessionMessageOf([&] { other.Open(); }), QStringLiteral("服务器 Other.server 没有注册"));
        auto a = m_server->connectClient();
        QCOMPARE(a->ServerVersion(), QStringLiteral("1.1"));
        // One transaction writes at a time on SQLite only.
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        QCOMPARE(a->writersTakeTurns(), kind == DbSettings::Kind::Sqlite);
    }

    // A peer that does not speak the protocol is cut off; the others go on.
    void aBrokenStreamEndsOnlyItsSession() {
        auto a = m_server->connectClient();
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(raw.waitForConnected(3000));
        QVERIFY(m_server->waitForSessionCount(2));
        raw.write(QByteArray::fromHex("00000003") + QByteArray("abc"));
        QVERIFY(QTest::qWaitFor([&] { return raw.state() == QAbstractSocket::UnconnectedState; }, 5000));
        QVERIFY(m_server->waitForSessionCount(1));
        QVERIFY(a->fetch(Rules::Providers::kCounters, std::nullopt, {}).rows.size() >= 1);
    }

    // The server program hands the sessions local sockets that the dispatcher relays to.
    void localSocketSessionsSpeakTheSameProtocol() {
        setUnits({QStringLiteral("个")});
        struct Server : QLocalServer {
            Sedran::SessionHost* host = nullptr;
            void incomingConnection(quintptr descriptor) override { host->startLocalSession(descriptor); }
        } server;
        server.host = &m_server->host();
        const QString name = QStringLiteral("kv-test-%1").arg(QCoreApplication::applicationPid());
        QLocalServer::removeServer(name);
        QVERIFY(server.listen(name));
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(3000));
        Wire::Request fetch;
        fetch.id = 7;
        fetch.op = Wire::Op::Fetch;
        fetch.provider = Rules::Providers::kAnySql;
        fetch.sql = QStringLiteral("select 名称 from dianwei");
        socket.write(Wire::encodeFrame(Wire::encodeRequest(fetch)));
        Wire::FrameReader reader;
        std::optional<QByteArray> answer;
        QVERIFY(QTest::qWaitFor(
            [&] {
                reader.append(socket.readAll());
                answer = reader.next();
                return answer.has_value();
            },
            5000));
        const Wire::Response r = Wire::decodeResponse(*answer);
        QCOMPARE(r.id, 7);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(column(r.packet), QStringList{QStringLiteral("个")});
        QVERIFY(m_server->waitForSessionCount(1));
        socket.disconnectFromServer();
        QVERIFY(m_server->waitForSessionCount(0));
    }

    void aSessionWithoutDatabaseAnswersWithTheConnectionError() {
        DbSettings broken = m_db->settings();
        broken.sqliteFile = QStringLiteral("/nonexistent-folder/x.db");
        broken.pgPort = 1;
        LiveServer server(broken);
        auto a = server.connectClient(); // the session starts all the same
        QVERIFY(sessionMessageOf([&] {
                    a->fetch(Rules::Providers::kCounters, std::nullopt, {});
                }).startsWith(QStringLiteral("无法连接数据库")));
        // The begin goes with the transaction's first request, which reports it.
        a->beginTransaction();
        QVERIFY(sessionMessageOf([&] {
                    a->fetch(Rules::Providers::kCounters, std::nullopt, {});
                }).startsWith(QStringLiteral("无法连接数据库")));
        a->rollbackTransaction();
    }

    // A missing database file is reported, not created empty behind the operator's back.
    void aMissingDatabaseFileIsNotCreated() {
        if (m_db->settings().kind != DbSettings::Kind::Sqlite)
            QSKIP("a file of the embedded database");
        QTemporaryDir dir;
        DbSettings missing = m_db->settings();
        missing.sqliteFile = dir.filePath(QStringLiteral("vkrjxc06.db"));
        LiveServer server(missing);
        auto a = server.connectClient();
        QCOMPARE(sessionMessageOf([&] { a->fetch(Rules::Providers::kCounters, std::nullopt, {}); }),
                 QStringLiteral("无法连接数据库: 数据库文件“%1”不存在，请先用 sedran-setup 建立数据库")
                     .arg(missing.sqliteFile));
        QVERIFY(!QFileInfo::exists(missing.sqliteFile));
    }
};

KV_TEST_CORE(RemoteSessions)
#include "tst_sessions.moc"
