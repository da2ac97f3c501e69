// The save of a 20-line sales bill end to end: the client's requests over loopback through the socket
// dispatcher to the data server (sockserver and sedran as installed), on SQLite and PostgreSQL; beside it,
// taking turns with it, the same rows written straight into the database in one transaction. Then the bills
// per second that eight client programs save at once, beside one client alone.

#include "bench/clientprograms.h"
#include "bench/figures.h"
#include "bench/shopdata.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/heaptuning.h"
#include "platform/remote/socketconnection.h"
#include "rules/bills/billsave.h"
#include "rules/bills/postingrows.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/support/roundtripserver.h"
#include "tests/support/tempdatabase.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <tuple>

using namespace Rules;
using Sedran::DbSettings;

Q_DECLARE_METATYPE(Sedran::DbSettings::Kind)

namespace {

constexpr int kLines = 20;
constexpr int kBills = 300;
constexpr int kWarmUp = 20;
constexpr int kClients = 8;
constexpr int kBillsPerClient = 40;
const QString kCustomer = QStringLiteral("零售客户");

QString goodsName(int i) {
    return QStringLiteral("商品%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Each client sells its own twenty goods (client 0 those of the single-client runs), as tills do.
BillDocument makeBill(int client = 0) {
    BillDocument b;
    b.header.billType = QStringLiteral("销售单");
    b.header.partnerKind = QStringLiteral("客户");
    b.header.partner = kCustomer;
    b.header.billDate = QDateTime::currentDateTime();
    b.header.warehouse = QStringLiteral("主仓");
    b.header.operatorName = QStringLiteral("管理员");
    for (int i = 0; i < kLines; ++i) {
        BillLine line;
        line.code = QStringLiteral("C%1").arg(client * kLines + i);
        line.name = goodsName(client * kLines + i);
        line.unit = QStringLiteral("瓶");
        line.quantity = 2;
        line.price = 3.5;
        line.amount = 7;
        b.lines << line;
        b.header.total += line.amount;
    }
    b.header.received = b.header.total;
    return b;
}

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Counts the round trips of a save (the requests that wait for an answer; what is held back goes with
// them) and the time each kind takes.
class CountingServer : public TestSupport::RoundTripServer {
public:
    using RoundTripServer::RoundTripServer;
    int roundTrips = 0;
    QMap<QString, double> msByKind;

protected:
    void roundTrip(const QString& kind, const std::function<void()>& call) override {
        ++roundTrips;
        QElapsedTimer timer;
        timer.start();
        const auto add = qScopeGuard([&] { msByKind[kind] += timer.nsecsElapsed() / 1e6; });
        call();
    }
};

// The rows the save writes, straight into the database in one transaction.
class DirectWrites {
public:
    // The history rows as the save stores them: every column the save sets, with its values.
    explicit DirectWrites(QSqlDatabase db) : m_db(db) {
        const BillDocument b = makeBill();
        // Each bill writes its own number into the rows (write below).
        const Rules::RowsToAppend history = Rules::historyRows(b, *Rules::postingRuleFor(b.header.billType),
                                                               {QStringLiteral("D0"), 1, 140.0});
        for (const QVariantList& row : history.rows) {
            QStringList names;
            HistoryRow stored;
            for (qsizetype c = 0; c < row.size(); ++c) {
                const QVariant& v = row.at(c);
                if (v.isNull())
                    continue;
                if (history.fields.at(c).name == u"单据号")
                    stored.billNumberAt = stored.values.size();
                names << history.fields.at(c).name;
                // Bit columns are stored as numbers, as the server binds them.
                stored.values << (v.typeId() == QMetaType::Bool ? QVariant(int(v.toBool())) : v);
            }
            stored.sql =
                QStringLiteral("insert into shanchaxin (%1) values (%2)")
                    .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u','));
            m_history.append(stored);
        }
    }

    void write(int bill) {
        if (!m_db.transaction())
            qFatal("begin: %s", qPrintable(m_db.lastError().text()));
        run(QStringLiteral("update baobiao set i1 = coalesce(i1, 0) + 1"));
        run(QStringLiteral("update neibuzenyuan set 客户单号 = coalesce(客户单号, 0) + 1 where 姓名 = ?"),
            {kCustomer});
        for (int i = 0; i < kLines; ++i) {
            run(QStringLiteral("update kuchun set kushulian = coalesce(kushulian, 0) - 2, 最近销价 = 3.5 "
                               "where 名称 = ?"),
                {goodsName(i)});
            run(QStringLiteral("update fact_kuchun set 库存数量 = coalesce(库存数量, 0) - 2, 最近销价 = 3.5 "
                               "where 名称 = ? and "
                               "(仓库 is null or 仓库 = '主仓')"),
                {goodsName(i)});
        }
        run(QStringLiteral("update neibuzenyuan set F1 = F1 + 140, F3 = F3 + 140, F4 = F5 where 姓名 = ?"),
            {kCustomer});
        run(QStringLiteral(
                "insert into kehumin (此单金额, 此单实收, 单据编号, 客户名称, 日期, 客户单号, f5, 销售金额, "
                "销退金额, 实收金额, f4, 单据类型) values (140, 140, ?, ?, '2024-05-07 10:00:00', '1', 0, "
                "140, 0, 140, 0, '销售单')"),
            {QStringLiteral("D%1").arg(bill), kCustomer});
        for (HistoryRow& row : m_history) {
            row.values[row.billNumberAt] = QStringLiteral("D%1").arg(bill);
            run(row.sql, row.values);
        }
        run(QStringLiteral(
                "update kehuchaxin set 销售金额 = 销售金额 + 140, 实收 = 实收 + 140 where 往来单位 = ? "
                "and 日期 = '2024-05-07'"),
            {kCustomer});
        if (!m_db.commit())
            qFatal("commit: %s", qPrintable(m_db.lastError().text()));
    }

private:
    void run(const QString& sql, const QVariantList& values = {}) {
        auto it = m_queries.find(sql);
        if (it == m_queries.end()) {
            auto q = std::make_shared<QSqlQuery>(m_db);
            if (!q->prepare(sql))
                qFatal("%s: %s", qPrintable(sql), qPrintable(q->lastError().text()));
            it = m_queries.insert(sql, q);
        }
        QSqlQuery& q = **it;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

    struct HistoryRow {
        QString sql;
        QVariantList values;
        qsizetype billNumberAt = 0;
    };

    QSqlDatabase m_db;
    QList<HistoryRow> m_history;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_queries;
};

// One bill of a client program, with its own goods.
void saveClientBill(Platform::TSocketConnection& c) {
    BillDocument b = makeBill(Bench::clientNumber());
    const SaveOutcome outcome = saveBill(c, b, true);
    if (outcome.status != SaveStatus::Saved)
        throw Platform::DataError(outcome.message);
}

} // namespace

class BenchBillSave : public QObject {
    Q_OBJECT
private slots:
    void twentyLineBill_data() {
        QTest::addColumn<DbSettings::Kind>("kind");
        QTest::newRow("sqlite") << DbSettings::Kind::Sqlite;
        if (TestSupport::postgresAvailable())
            QTest::newRow("postgres") << DbSettings::Kind::Postgres;
    }

    void twentyLineBill() {
        QFETCH(DbSettings::Kind, kind);
        auto database = TestSupport::TempDatabase::create(kind);
        E2e::Installation installation;
        installation.useDatabase(database->settings());
        {
            const QString connection = QStringLiteral("bench-seed");
            QSqlDatabase db = database->connect(connection);
            exec(db,
                 QStringLiteral(
                     "insert into neibuzenyuan (姓名, F1, F2, F3, F4, F5, 客户单号) values (?, 0, 0, "
                     "0, 0, 0, 0)"),
                 {kCustomer});
            exec(db,
                 QStringLiteral(
                     "insert into kehuchaxin (日期, 往来单位, 销售金额, 实收) values ('2024-05-07', "
                     "?, 0, 0)"),
                 {kCustomer});
            for (int i = 0; i < 500; ++i) {
                exec(db,
                     QStringLiteral(
                         "insert into kuchun (编号, 名称, 单位, kushulian) values (?, ?, '瓶', 1000000)"),
                     {QStringLiteral("C%1").arg(i), goodsName(i)});
                exec(db,
                     QStringLiteral(
                         "insert into fact_kuchun (编号, 名称, 单位, 库存数量) values (?, ?, '瓶', 1000000)"),
                     {QStringLiteral("C%1").arg(i), goodsName(i)});
                exec(db,
                     QStringLiteral(
                         "insert into fact_kuchun (编号, 名称, 单位, 库存数量, 仓库) values (?, ?, '瓶', "
                         "1000000, '主仓')"),
                     {QStringLiteral("C%1").arg(i), goodsName(i)});
            }
            Bench::gatherStatistics(db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-seed"));
        QVERIFY(installation.registerServer());
        QVERIFY(installation.startDispatcher());
        const quint16 port = installation.port();

        Bench::Samples saves, direct, requests;
        int roundTripsPerSave = 0;
        QMap<QString, double> msByKind;
        {
            Platform::TSocketConnection client;
            client.Port = port;
            client.Open();
            CountingServer counting(client);
            QSqlDatabase db = database->connect(QStringLiteral("bench-direct"));
            DirectWrites writes(db);
            int bill = 0;
            int saved = 0;
            // The bill is the save's input, as the bare writes' rows are theirs: made before the clock.
            const BillDocument filled = makeBill();
            // The save and its bare writes take turns, so that both meet the machine alike.
            std::tie(saves, direct) = Bench::timeInTurns(
                kBills, kWarmUp, 10,
                [&] {
                    BillDocument b = filled;
                    counting.roundTrips = 0;
                    const SaveOutcome outcome = saveBill(counting, b, true);
                    if (outcome.status != SaveStatus::Saved)
                        qFatal("%s", qPrintable(outcome.message));
                    roundTripsPerSave = counting.roundTrips;
                    ++saved;
                },
                [&] { writes.write(bill++); });
            msByKind = counting.msByKind;
            for (auto it = msByKind.begin(); it != msByKind.end(); ++it)
                it.value() /= std::max(1, saved);
            // One request that the database answers at once: what each of the save's requests costs at least.
            requests = Bench::timeEach(kBills, kWarmUp, [&] {
                client.fetch(Rules::Providers::kCounters, QStringLiteral("select i1 from baobiao"), {});
            });
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-direct"));
        // One client and eight take turns, five times, so that both see the same load; the medians count.
        Bench::Samples one, eight;
        for (int round = 0, n = Bench::smokeRun() ? 1 : 5; round < n; ++round) {
            one.add(Bench::worksPerSecond(port, 1, Bench::repetitions(kClients * kBillsPerClient / 2)));
            eight.add(Bench::worksPerSecond(port, kClients, Bench::repetitions(kBillsPerClient)));
        }

        const QString tag = Bench::databaseName(kind);
        qInfo("%s: %d round trips a save", qPrintable(tag), roundTripsPerSave);
        Bench::print(Bench::figure(QStringLiteral("%1-line sales bill saved, %2").arg(kLines).arg(tag), saves,
                                   QStringLiteral("its writes in one bare transaction"), direct));
        Bench::print(
            Bench::figure(QStringLiteral("one small request through the dispatcher, %1").arg(tag), requests));
        Bench::Figure throughput;
        throughput.operation = QStringLiteral("%1 clients saving bills at once, %2 (%3 cores)")
                                   .arg(kClients)
                                   .arg(tag)
                                   .arg(QThread::idealThreadCount());
        throughput.unit = QStringLiteral("bills/s");
        throughput.median = eight.median();
        throughput.rawOperation = QStringLiteral("one client alone");
        throughput.rawMedian = one.median();
        Bench::print(throughput);
        QStringList split;
        for (auto it = msByKind.cbegin(); it != msByKind.cend(); ++it)
            split << QStringLiteral("%1 %2").arg(it.key()).arg(it.value(), 0, 'f', 2);
        qInfo("  mean ms per save by round trip: %s", qPrintable(split.join(QStringLiteral(", "))));
    }
};

int main(int argc, char** argv) {
    Platform::keepFreedMemoryForRequests(); // as the client programs do
    QCoreApplication app(argc, argv);
    if (Bench::isClientProgram())
        return Bench::runClientProgram(saveClientBill);
    BenchBillSave bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_billsave.moc"
