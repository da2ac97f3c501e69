// Figures of the data path over loopback: a 200-row goods fetch, a 50-line apply, and eight client
// programs fetching at once against one, on 300 goods seeded as the other benchmarks seed them. Runs on
// SQLite, and on PostgreSQL when the test cluster is there.

#include "bench/clientprograms.h"
#include "bench/figures.h"
#include "bench/shopdata.h"
#include "rules/providers/catalogue.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include "platform/remote/heaptuning.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <algorithm>

using namespace Platform;
using Sedran::DbSettings;

// Registering the kind as a metatype lets QFETCH_GLOBAL in init read it from the global data rows
// that addDatabaseRows adds.
Q_DECLARE_METATYPE(Sedran::DbSettings::Kind)

namespace {

// The untimed check, the timed loop and the client programs started from main all send this same
// text, so all three measure the same fetch.
const QString kGoods = QStringLiteral("select * from kuchun where fujia is null order by 编号 limit 200");

// The list is taken by value, so sorting leaves the caller's list alone; for an even count it
// picks the upper middle, e.g. four samples give index 2, the third smallest, and nanoseconds
// become milliseconds.
double medianMs(QList<qint64> ns) {
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2] / 1e6;
}

} // namespace

class RemoteBenchmark : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> m_db;
    std::unique_ptr<TestSupport::LiveServer> m_server;

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    // Runs before each test function for each database row, so every test gets a freshly seeded
    // database with 300 goods and a server of its own.
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_db = TestSupport::TempDatabase::create(kind);
        Bench::seedGoods(m_db->connect(QStringLiteral("bench_setup")), 300);
        // The setup connection's handle was a temporary that is gone by now, so its name can be
        // freed before the server opens connections of its own.
        QSqlDatabase::removeDatabase(QStringLiteral("bench_setup"));
        m_server = std::make_unique<TestSupport::LiveServer>(m_db->settings());
    }
    void cleanup() {
        // The server goes first, so it ends before the database it serves is removed.
        m_server.reset();
        m_db.reset();
    }

    void fetch200Goods() {
        auto c = m_server->connectClient();
        // The first fetch is untimed: it checks the row count and warms the session before the
        // clock runs.
        QCOMPARE(c->fetch(Rules::Providers::kGoods, kGoods, {}).rows.size(), 200);
        QList<qint64> times;
        for (int i = 0, n = Bench::repetitions(200); i < n; ++i) {
            QElapsedTimer t;
            t.start();
            c->fetch(Rules::Providers::kGoods, kGoods, {});
            times << t.nsecsElapsed();
        }
        qInfo("200-row goods fetch: median %.3f ms", medianMs(times));
    }

    void apply50Lines() {
        auto c = m_server->connectClient();
        const QString text = QStringLiteral("select * from shanchaxin where 单据号 = '******'");
        const QList<FieldDef> fields{
            {QStringLiteral("单据号"), FieldType::Text, 20}, {QStringLiteral("名称"), FieldType::Text, 60},
            {QStringLiteral("数量"), FieldType::Float, 0},   {QStringLiteral("单价"), FieldType::Float, 0},
            {QStringLiteral("金额"), FieldType::Float, 0},   {QStringLiteral("日期"), FieldType::Text, 20}};
        QList<qint64> times;
        // Each bill gets its own bill number from the loop index, so the 50 inserted lines of one
        // repetition differ from those of the others.
        for (int bill = 0, n = Bench::repetitions(30); bill < n; ++bill) {
            QList<Change> lines;
            for (int i = 0; i < 50; ++i)
                lines.append(
                    {ChangeKind::Insert,
                     {},
                     {QStringLiteral("XS2024030500%1").arg(bill), QStringLiteral("测试商品%1号").arg(i), 2.0,
                      3.5, 7.0, QStringLiteral("2024-03-05 10:00:00")}});
            QElapsedTimer t;
            t.start();
            const QList<ApplyFailure> failed = c->apply(Rules::Providers::kHistory, text, -1, fields, lines);
            times << t.nsecsElapsed();
            // The first failure's message is shown, and the test stops at the first bill that
            // fails.
            QVERIFY2(failed.isEmpty(), failed.isEmpty() ? "" : qPrintable(failed[0].message));
        }
        qInfo("50-row apply: median %.3f ms", medianMs(times));
    }

    // Both runs do `each` fetches per session, so the ratio shows how throughput scales; e.g. 500
    // per second alone and 2000 with eight sessions print x4.00.
    void eightSessionsAtOnce() {
        const int each = Bench::repetitions(400);
        const double one = Bench::worksPerSecond(m_server->port(), 1, each);
        const double eight = Bench::worksPerSecond(m_server->port(), 8, each);
        qInfo("200-row fetches per second: 1 session %.0f, 8 sessions %.0f (x%.2f) on %d cores", one, eight,
              eight / one, QThread::idealThreadCount());
    }
};

int main(int argc, char** argv) {
    // This runs before the branch below, so the copies and the benchmark itself run with the same
    // memory setting.
    keepFreedMemoryForRequests(); // as the client programs and the server do
    QCoreApplication app(argc, argv);
    // A copy started by worksPerSecond runs only the goods fetch loop and never reaches the test
    // slots.
    if (Bench::isClientProgram())
        return Bench::runClientProgram(
            [](TSocketConnection& c) { c.fetch(Rules::Providers::kGoods, kGoods, {}); });
    RemoteBenchmark bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_remote.moc"
