/*
 * Sets up the databases the procedure tests run on and gives them the helpers they share. setUp
 * installs the schema into a new SQLite file and, when TestSupport reports a PostgreSQL cluster,
 * into a newly created PostgreSQL database. begin and rollback then wrap each case in a
 * transaction on every available backend, and tearDown removes the connections and drops the
 * PostgreSQL database. call builds a procedure's full declared parameter list and runs it through
 * Sedran::findProcedure, while exec, scalar and the add helpers seed and read rows on the
 * connection a case gets from db(). available, db and otherSession all rely on the names setUp
 * stores.
 */
#include "tests/procedures/procfixture.h"

#include "platform/dataset/dataerror.h"
#include "svr/schema/database.h"
#include "svr/schema/install.h"
#include "tests/support/bindvalues.h"
#include "tests/support/testcluster.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace ProcTest {

namespace {
// These two keys are the values of the "database" column, the prefixes of the row tags, and the
// strings that available, db and otherSession compare against.
const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgres");

// Runs one statement on the cluster's maintenance database.
void adminStatement(const QString& sql) {
    const QString name = QStringLiteral("proc-admin");
    {
        // The inner block destroys the QSqlDatabase and QSqlQuery handles before removeDatabase,
        // which Qt requires so that it can drop the connection cleanly. qFatal ends the whole run,
        // because no case can go on without the cluster.
        QSqlDatabase admin =
            Sedran::openConnection(TestSupport::postgresSettings(QStringLiteral("postgres")), name);
        if (!admin.isOpen())
            qFatal("cannot reach the PostgreSQL cluster: %s", qPrintable(admin.lastError().text()));
        QSqlQuery q(admin);
        if (!q.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(name);
}

// Aborts the process instead of failing one case, because a database that cannot be opened or
// installed leaves every case of the class without a schema.
void install(QSqlDatabase& db) {
    if (!db.isOpen())
        qFatal("cannot open the test database: %s", qPrintable(db.lastError().text()));
    try {
        Sedran::installDatabase(db, QStringLiteral("test-admin"));
    } catch (const Platform::DataError& e) {
        qFatal("install failed: %s", qPrintable(e.message()));
    }
}

// Each procedure's declared parameters in the callers' order.
QStringList declared(const QString& procedure) {
    // The name is compared in lower case, so "Fact_ku" and "fact_ku" get the same list. Any
    // procedure that is not named here falls back to the four-parameter list at the end.
    const QString p = procedure.toLower();
    if (p == QLatin1String("fact_ku"))
        return {"@RETURN_VALUE", "@pianhao",    "@minchen",    "@leibei",   "@dianwei",    "@dianjie",
                "@xiaojie1",     "@xiaojie2",   "@xiaojie3",   "@xiaojie4", "@huiyuanjie", "@guige",
                "@shanxian",     "@xiaxian",    "@pinyinma",   "@pinpai",   "@tiaoma",     "@chanku",
                "@shulian",      "@dianliexin", "@oldminchen", "@xinhao",   "@chanshan",   "@tupianlujin",
                "@gonyinshan",   "@chandi",     "@mashu"};
    if (p == QLatin1String("pilianluri"))
        return {"@RETURN_VALUE", "@kahao1",      "@kahao2",  "@minchen", "@jinhe",
                "@lurishijian",  "@chaominchen", "@kairiqi", "@jieriqi", "@jiange",
                "@kadenji",      "@kazhuantai",  "@zhekon",  "@chuzhi",  "@jifen"};
    if (p == QLatin1String("yewukehu"))
        return {"@RETURN_VALUE", "@riqi1",  "@riqi2",  "@yewu",
                "@liexin",       "@pinmin", "@danhao", "@wanlaidianwei"};
    return {"@RETURN_VALUE", "@ri1", "@ri2", "@liexin"};
}
} // namespace

void Databases::setUp() {
    QVERIFY(m_dir.isValid());
    // One random id names the SQLite connection, the PostgreSQL connection and the PostgreSQL
    // database. The database name also carries the process id, so separate runs against one
    // cluster are unlikely to clash.
    const quint32 id = QRandomGenerator::global()->generate();
    m_sqliteName = QStringLiteral("proc-sqlite-%1").arg(id);
    Sedran::DbSettings sqlite;
    sqlite.sqliteFile = m_dir.filePath(QStringLiteral("vkrjxc06.db"));
    QSqlDatabase lite = Sedran::openConnection(sqlite, m_sqliteName);
    install(lite);
    // Without a cluster m_pgName stays empty, and that empty name is exactly what available tests
    // for PostgreSQL.
    if (!TestSupport::postgresAvailable())
        return;
    m_pgDatabase = QStringLiteral("kvproc_%1_%2").arg(QCoreApplication::applicationPid()).arg(id);
    // The new database is created from the maintenance database before any connection to it is
    // opened.
    adminStatement(QStringLiteral("CREATE DATABASE %1").arg(m_pgDatabase));
    m_pgName = QStringLiteral("proc-pg-%1").arg(id);
    QSqlDatabase pg = Sedran::openConnection(TestSupport::postgresSettings(m_pgDatabase), m_pgName);
    install(pg);
}

void Databases::tearDown() {
    // Empty names are skipped, since the PostgreSQL name stays empty without a cluster. The
    // connections are closed and removed before the drop, because PostgreSQL refuses to drop a
    // database that still has sessions.
    for (const QString& name : {m_sqliteName, m_pgName}) {
        if (name.isEmpty())
            continue;
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    if (!m_pgDatabase.isEmpty())
        adminStatement(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
}

// A QVERIFY that fails inside the loop returns at the first backend that cannot open a
// transaction, which fails the case from init.
void Databases::begin() {
    for (const QString& backend : {kSqlite, kPostgres})
        if (available(backend))
            QVERIFY(db(backend).transaction());
}

void Databases::rollback() {
    for (const QString& backend : {kSqlite, kPostgres})
        if (available(backend))
            db(backend).rollback();
}

bool Databases::available(const QString& backend) const {
    // SQLite always counts as available. PostgreSQL counts only when setUp opened its connection.
    return backend == kSqlite || !m_pgName.isEmpty();
}

QSqlDatabase Databases::db(const QString& backend) const {
    // The false argument keeps Qt from reopening the connection; it stays open from setUp to
    // tearDown.
    return QSqlDatabase::database(backend == kSqlite ? m_sqliteName : m_pgName, false);
}

QSqlDatabase Databases::otherSession(const QString& backend, const QString& name) const {
    Sedran::DbSettings settings = TestSupport::postgresSettings(m_pgDatabase);
    // For SQLite the PostgreSQL settings are replaced by fresh ones that point at the same file.
    // The second session therefore reads what the first has committed, but not the rows of its
    // open transaction.
    if (backend == kSqlite) {
        settings = Sedran::DbSettings();
        settings.sqliteFile = m_dir.filePath(QStringLiteral("vkrjxc06.db"));
    }
    return Sedran::openConnection(settings, name);
}

QVariant Databases::readCommitted(const QString& backend, const QString& sql) const {
    // One fixed connection name is reused, so readCommitted must return before it is called again;
    // the name is removed at the end.
    const QString name = QStringLiteral("proc-reader");
    QVariant result;
    {
        QSqlDatabase reader = otherSession(backend, name);
        result = scalar(reader, sql);
        reader.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

void addDatabaseColumn() {
    QTest::addColumn<QString>("database");
}

void addDatabaseRows(const char* tag, const std::function<void(QTestData&)>& values) {
    // Each tag becomes "sqlite/tag" and "postgres/tag", and values appends the same further
    // columns to both rows. The PostgreSQL row is added even without a cluster; PROC_DB skips it
    // when the case runs.
    for (const QString& backend : {kSqlite, kPostgres}) {
        QTestData& row = QTest::addRow("%s/%s", qPrintable(backend), tag) << backend;
        values(row);
    }
}

Sedran::ProcedureResult call(const QSqlDatabase& db, const QString& procedure, const QVariantMap& values,
                             bool wantRows) {
    Sedran::ProcedureCall c;
    c.db = db;
    c.wantRows = wantRows;
    // Every declared parameter is sent, in declared order. A value fills a parameter when its key
    // matches the name ignoring case, and a key that matches no name is dropped. When two keys
    // match one name, the one later in QVariantMap order wins, and a parameter with no match keeps
    // a null QVariant.
    for (const QString& name : declared(procedure)) {
        Platform::Param p;
        p.name = name;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                p.value = it.value();
        c.params.append(p);
    }
    // Procedures are looked up under their name plus ";1". An unknown name throws the same
    // DataError that a refused call throws.
    const Sedran::ProcedureFn fn = Sedran::findProcedure(procedure + QStringLiteral(";1"));
    if (!fn)
        throw Platform::DataError(QStringLiteral("no procedure ") + procedure);
    return fn(c);
}

void exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    // QFAIL returns only from exec, so the calling case keeps running after a failed statement,
    // though it is already marked failed.
    if (!q.prepare(sql))
        QFAIL(qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
    TestSupport::bindAll(q, values);
    if (!q.exec())
        QFAIL(qPrintable(q.lastError().text() + QStringLiteral(": ") + sql));
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.prepare(sql);
    TestSupport::bindAll(q, values);
    // A failing statement only logs a warning and returns a null QVariant, which a caller cannot
    // tell from an empty result. Otherwise the result is the first column of the first row.
    if (!q.exec()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

void addGoods(const QSqlDatabase& db, const QString& name, const QString& unit, double stock,
              double average) {
    // The goods row gets the code "C-" plus its name, a fixed category and brand, prices 5, 4.5
    // and 4.8, and average as both its average and its latest purchase price. It leaves fujia
    // null, which the tests use to tell this row from extra-unit rows.
    exec(db,
         QStringLiteral(
             "INSERT INTO kuchun (编号, 名称, 单位, 类别, 品牌名, 单价, 销价1, 会员价, kushulian, "
             "进货均价, 最近进价, 最近销价) VALUES (?, ?, ?, '饮料', '甲牌', 5, 4.5, 4.8, ?, ?, ?, 0)"),
         {QStringLiteral("C-") + name, name, unit, stock, average, average});
}

void addExtraUnit(const QSqlDatabase& db, const QString& name, const QString& unit, double factor,
                  double stock) {
    // An extra-unit row has fujia set to 1, 库存数量 holding the factor (12 bottles for a case, for
    // example), kushulian holding the stock, and 单价 fixed at 55.
    exec(db,
         QStringLiteral("INSERT INTO kuchun (编号, 名称, 单位, 库存数量, fujia, kushulian, 单价) "
                        "VALUES (?, ?, ?, ?, 1, ?, 55)"),
         {QStringLiteral("C-") + name, name, unit, factor, stock});
}

void addStockRow(const QSqlDatabase& db, const QString& name, const QVariant& warehouse, double stock) {
    exec(db, QStringLiteral("INSERT INTO fact_kuchun (名称, 仓库, 库存数量) VALUES (?, ?, ?)"),
         {name, warehouse, stock});
}

void addBillLine(const QSqlDatabase& db, const QVariantMap& columns) {
    QStringList names, marks;
    QVariantList values;
    // The column names follow QVariantMap key order, with one placeholder and one value per key in
    // that same order, so each name stays paired with its value.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names.append(it.key());
        marks.append(QStringLiteral("?"));
        values.append(it.value());
    }
    exec(db,
         QStringLiteral("INSERT INTO shanchaxin (%1) VALUES (%2)")
             .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         values);
}

int column(const Platform::DataPacket& packet, const QString& name) {
    for (int i = 0; i < packet.fields.size(); ++i)
        if (packet.fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant value(const Platform::DataPacket& packet, int row, const QString& name) {
    // Returns null both for an unknown column and for a row past the end. row must not be
    // negative.
    const int c = column(packet, name);
    if (c < 0 || row >= packet.rows.size())
        return {};
    return packet.rows.at(row).at(c);
}

QString blanks(int n) {
    // Builds the trailing padding the tests add to texts, so the procedures are checked to trim
    // it.
    return QString(n, QLatin1Char(' '));
}

} // namespace ProcTest
