/*
 * A test fixture that keeps one temporary database, live server and connected client for each
 * database kind, reused across tests. prepare must run first: it picks the current kind and either
 * builds that kind's set or wipes the posting tables and zeroes the counters. The helpers write
 * and read that database directly through a named Qt SQL connection, while listed reads through
 * the client the way the application does. runClients runs concurrent clients on threads. The add*
 * seeders, goodsLine and bill build the data and documents the posting tests post.
 */
#include "tests/rules/bills/tst_postingfixture.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "tests/support/bindvalues.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

using Sedran::DbSettings;

namespace PostingTest {

// try_emplace creates an instance only on the first use of a kind. m_current points into the map,
// and that element stays valid as other kinds are added. A new instance returns early because its
// database starts empty.
void LiveDatabase::prepare(DbSettings::Kind kind) {
    const auto [it, made] = m_instances.try_emplace(kind);
    m_current = &it->second;
    if (made) {
        m_current->db = TestSupport::TempDatabase::create(kind);
        m_current->server = std::make_unique<TestSupport::LiveServer>(m_current->db->settings());
        m_current->client = m_current->server->connectClient();
        m_current->connection = QStringLiteral("posting-test-%1").arg(int(kind));
        return;
    }
    for (const char* table :
         {"kuchun", "fact_kuchun", "neibuzenyuan", "gonyinshan", "kehumin", "gonyinshanmin", "kehuchaxin",
          "shanchaxin", "shanding", "vipcard", "vipdenji", "vipminxi", "liping", "car", "baocun"})
        exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    // A test may have taken the counters' row away.
    exec(QStringLiteral("insert into baobiao (i1) select 0 where not exists (select 1 from baobiao)"));
    // Builds one statement, "i1 = 0, i2 = 0, …, i16 = 0", covering all sixteen counter columns.
    QStringList counters;
    for (int i = 1; i <= 16; ++i)
        counters << QStringLiteral("i%1 = 0").arg(i);
    exec(QStringLiteral("update baobiao set ") + counters.join(QStringLiteral(", ")));
}

// Releases the client before the server that serves it, and the server before its database. The
// named connection is closed, and its temporary handle goes out of scope before removeDatabase
// drops the name.
void LiveDatabase::tearDown() {
    for (auto& [kind, instance] : m_instances) {
        instance.client.reset();
        instance.server.reset();
        QSqlDatabase::database(instance.connection, false).close();
        QSqlDatabase::removeDatabase(instance.connection);
        instance.db.reset();
    }
    m_instances.clear();
    m_current = nullptr;
}

// Reuses the named connection once it is registered, otherwise has the temporary database open it
// under that name. m_current must already be set by prepare.
QSqlDatabase LiveDatabase::db() const {
    if (QSqlDatabase::contains(m_current->connection))
        return QSqlDatabase::database(m_current->connection);
    return m_current->db->connect(m_current->connection);
}

// A failed prepare or exec records a test failure with the SQL and the error. The QVERIFY macros
// return only from this helper, so the calling test carries on.
void LiveDatabase::exec(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(db());
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    TestSupport::bindAll(q, values);
    QVERIFY2(q.exec(), qPrintable(sql + QStringLiteral(": ") + q.lastError().text()));
}

// Makes one placeholder per column, so columns (a, b, c) give "insert into t (a, b, c) values (?,
// ?, ?)". The statement is then run once per row, with that row's values bound.
void LiveDatabase::insertRows(const QString& table, const QStringList& columns,
                              const QList<QVariantList>& rows) const {
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (const QVariantList& row : rows)
        exec(sql, row);
}

// Opens the query through the current client under the given provider, reading each row's column
// as text. The values are sorted so a comparison does not depend on the order the server returns.
QStringList LiveDatabase::listed(const Platform::BoundQuery& query, const QString& column,
                                 const QString& provider) {
    Platform::ClientDataSet rows;
    rows.SetRemoteServer(m_current->client.get());
    rows.ProviderName = provider;
    Platform::OpenQuery(rows, query);
    QStringList values;
    for (rows.First(); !rows.Eof(); rows.Next())
        values << rows.FieldByName(column)->AsString();
    values.sort();
    return values;
}

// Unlike exec, a failure here only warns and yields an empty list, so value then gives an empty
// QVariant and count gives 0.
QList<QVariantList> LiveDatabase::rows(const QString& sql, const QVariantList& values) const {
    QSqlQuery q(db());
    q.prepare(sql);
    TestSupport::bindAll(q, values);
    if (!q.exec())
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

// Returns the first column of the first row, or an empty QVariant when nothing matched.
QVariant LiveDatabase::value(const QString& sql, const QVariantList& values) const {
    const QList<QVariantList> found = rows(sql, values);
    return found.isEmpty() ? QVariant() : found.first().value(0);
}

// The filter is optional: count("kuchun", "名称 = ?", {"可乐"}) runs "select count(*) from kuchun
// where 名称 = ?". An empty filter counts the whole table.
int LiveDatabase::count(const QString& table, const QString& where, const QVariantList& values) const {
    return value(QStringLiteral("select count(*) from ") + table +
                     (where.isEmpty() ? QString() : QStringLiteral(" where ") + where),
                 values)
        .toInt();
}

// Reads only the base-unit row, where fujia is null, so the rows that addExtraUnit adds are
// skipped. Goods that are not found read as 0.
double LiveDatabase::goodsStock(const QString& name) const {
    return value(QStringLiteral("select kushulian from kuchun where 名称 = ? and fujia is null"), {name})
        .toDouble();
}

double LiveDatabase::warehouseStock(const QString& name, const QString& warehouse) const {
    return value(QStringLiteral("select 库存数量 from fact_kuchun where 名称 = ? and 仓库 = ?"),
                 {name, warehouse})
        .toDouble();
}

// Each thread connects its own client and writes only its own slot in failures, so no lock is
// needed. Only DataError is caught. It returns false if the threads have not all finished within
// timeoutMs; otherwise every non-empty message is appended to errors.
bool LiveDatabase::runClients(int clients, const std::function<void(Platform::TSocketConnection&, int)>& work,
                              int timeoutMs, QStringList& errors) {
    QList<QString> failures(clients);
    QList<QThread*> threads;
    for (int c = 0; c < clients; ++c) {
        threads << QThread::create([&, c] {
            try {
                work(*connectClient(), c);
            } catch (const Platform::DataError& e) {
                failures[c] = e.message();
            }
        });
        threads.last()->start();
    }
    const bool ended = QTest::qWaitFor(
        [&] {
            return std::all_of(threads.cbegin(), threads.cend(), [](QThread* t) { return t->isFinished(); });
        },
        timeoutMs);
    if (!ended)
        return false;
    qDeleteAll(threads);
    for (const QString& f : failures)
        if (!f.isEmpty())
            errors << f;
    return true;
}

// Adds three rows per good: the goods row with a unit price of 10, a fact_kuchun row without a
// warehouse holding the full stock, and a row for the named warehouse holding its share.
void LiveDatabase::addGoods(const QString& name, const QString& unit, double stock, const QString& warehouse,
                            double warehouseStock) {
    exec(QStringLiteral("insert into kuchun (编号, 名称, 单位, kushulian, 单价) values (?, ?, ?, ?, 10)"),
         {QStringLiteral("C-") + name, name, unit, stock});
    exec(QStringLiteral("insert into fact_kuchun (编号, 名称, 单位, 库存数量) values (?, ?, ?, ?)"),
         {QStringLiteral("C-") + name, name, unit, stock});
    exec(QStringLiteral("insert into fact_kuchun (编号, 名称, 单位, 库存数量, 仓库) values (?, ?, ?, ?, ?)"),
         {QStringLiteral("C-") + name, name, unit, warehouseStock, warehouse});
}

// Copies the goods' base row with the new unit, puts the factor in 库存数量 and marks the row with
// fujia = 1. addGoods must have run first; otherwise the select finds nothing and no row is
// inserted.
void LiveDatabase::addExtraUnit(const QString& name, const QString& unit, double factor) {
    exec(QStringLiteral("insert into kuchun (编号, 名称, 单位, 库存数量, fujia, kushulian) "
                        "select 编号, 名称, ?, ?, 1, kushulian from kuchun where 名称 = ?"),
         {unit, factor, name});
}

void LiveDatabase::addCustomer(const QString& name, double f3, double f5) {
    exec(QStringLiteral(
             "insert into neibuzenyuan (姓名, F1, F2, F3, F4, F5, 客户单号) values (?, 0, 0, ?, 0, ?, 0)"),
         {name, f3, f5});
}

void LiveDatabase::addSupplier(const QString& name, double f3, double f5) {
    exec(QStringLiteral("insert into gonyinshan (供应商名称, F1, F2, F3, F4, F5, 供应商单号) values (?, 0, "
                        "0, ?, 0, ?, 0)"),
         {name, f3, f5});
}

void LiveDatabase::addLevel(const QString& name, double spending, double points) {
    exec(QStringLiteral("insert into vipdenji (等级名称, 消费, 积分) values (?, ?, ?)"),
         {name, spending, points});
}

void LiveDatabase::addCard(const QString& number, const QString& level, int points, const QString& holder) {
    exec(
        QStringLiteral("insert into vipcard (卡号, 卡等级, 当前积分, 总积分, 持有人) values (?, ?, ?, ?, ?)"),
        {number, level, points, points, holder});
}

// The column name is pasted into the SQL while the value is bound. The update touches every
// baobiao row, which prepare keeps to one.
void LiveDatabase::setCounter(const QString& column, int value) {
    exec(QStringLiteral("update baobiao set %1 = ?").arg(column), {value});
}

// The unit is passed in rather than chosen from the factor, and the amount is quantity times
// price.
Rules::BillLine goodsLine(const QString& name, double quantity, double price, double factor,
                          const QString& unit) {
    Rules::BillLine line;
    line.code = QStringLiteral("C-") + name;
    line.name = name;
    line.unit = unit;
    line.quantity = quantity;
    line.factor = factor;
    line.price = price;
    line.amount = quantity * price;
    return line;
}

// The bill is dated 2024-05-07 09:30 in 主仓, and the totals are summed from the given lines: 2 ×
// 4.5 and 1 × 5 give a total of 14 and a quantity of 3, all of it received. Editing the lines
// afterwards does not update the totals.
Rules::BillDocument bill(const QString& billType, const QString& partnerKind, const QString& partner,
                         const QList<Rules::BillLine>& lines) {
    Rules::BillDocument b;
    b.header.billType = billType;
    b.header.partnerKind = partnerKind;
    b.header.partner = partner;
    b.header.billDate = QDateTime(QDate(2024, 5, 7), QTime(9, 30));
    b.header.collectionDate = QDateTime(QDate(2024, 5, 7), QTime(0, 0));
    b.header.warehouse = QStringLiteral("主仓");
    b.header.operatorName = QStringLiteral("管理员");
    b.lines = lines;
    for (const Rules::BillLine& line : lines) {
        b.header.total += line.amount;
        b.header.totalQuantity += line.quantity;
    }
    b.header.received = b.header.total;
    return b;
}

} // namespace PostingTest
