// What a client reads inside its transaction to write back (the next suspended-sale number) no other
// client reads meanwhile, on SQLite and PostgreSQL, once the transaction holds the counters' row: SQLite
// lets one transaction write at a time, PostgreSQL makes the second wait for the row. Two tills park a
// sale at the same instant: the first stops right after its read until the second has read too, or for a
// second when the second cannot read meanwhile (it waits for the row); either way they must draw two
// numbers.

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/clienttransaction.h"
#include "rules/bills/countersrow.h"
#include "rules/bills/postingsql.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/forwardingserver.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"
#include "till/core/saledatasets.h"
#include "till/core/suspendedsales.h"

#include <QSemaphore>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <functional>

using Sedran::DbSettings;

namespace {

constexpr int kPauseMs = 1000;

// Hands every request on; after a read it says so and, when told to, waits for the other till's read.
class ReadSignallingServer : public TestSupport::ForwardingServer {
public:
    ReadSignallingServer(Platform::AppServer& target, QSemaphore& read, QSemaphore* otherRead)
        : ForwardingServer(target), m_read(read), m_otherRead(otherRead) {}

    Platform::DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                               const QList<Platform::Param>& params) override {
        Platform::DataPacket packet = ForwardingServer::fetch(provider, sql, params);
        m_read.release();
        if (m_otherRead)
            m_otherRead->tryAcquire(1, kPauseMs);
        return packet;
    }

private:
    QSemaphore& m_read;
    QSemaphore* m_otherRead;
};

using Park = std::function<qint64(Platform::AppServer&, const QString& customer)>;

// The till's own suspension of a one-line sale.
qint64 suspendSale(Platform::AppServer& server, const QString& customer) {
    Platform::ClientDataSet lines;
    Tolvin::DeclareSaleLines(lines, false);
    lines.CreateDataSet();
    lines.Append();
    lines.FieldByName(QStringLiteral("编号"))->SetValue(QStringLiteral("C-可乐"));
    lines.FieldByName(QStringLiteral("名称"))->SetValue(QStringLiteral("可乐"));
    lines.FieldByName(QStringLiteral("领取数量"))->SetValue(1.0);
    lines.Post();
    Tolvin::SuspendedHeader header;
    header.date = QDateTime::currentDateTime();
    header.customer = customer;
    header.billType = QStringLiteral("Pos销售");
    return Tolvin::SuspendSale(server, lines, header);
}

// The pattern in its plainest form: the counters' row held, then the next number read and written back.
qint64 readAndWriteBack(Platform::AppServer& server, const QString& customer) {
    Rules::PostingSql sql(server);
    Platform::ClientTransaction transaction(server);
    Rules::HoldCountersRow(server);
    const qint64 number = sql.firstRow(Rules::Providers::kParkedSales,
                                       QStringLiteral("select coalesce(max(挂单单号), 0) + 1 from kuadan"))
                              .value(0)
                              .toLongLong();
    sql.execute(Rules::Providers::kParkedSales,
                QStringLiteral("insert into kuadan (挂单单号, 对应客户) values (?, ?)"), {number, customer});
    transaction.commit();
    return number;
}

} // namespace

Q_DECLARE_METATYPE(Park)

class TestClientTurns : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void cleanupTestCase() { m_databases.clear(); }

    void twoTillsParkingAtOnceDrawTwoNumbers_data() {
        QTest::addColumn<Park>("park");
        QTest::newRow("suspended sale") << Park(suspendSale);
        QTest::newRow("read and written back") << Park(readAndWriteBack);
    }
    void twoTillsParkingAtOnceDrawTwoNumbers() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        QFETCH(Park, park);
        TestSupport::TempDatabase& db = m_databases.of(kind);
        TestSupport::LiveServer server(db.settings());
        QSemaphore firstRead, secondRead;
        qint64 numbers[2] = {0, 0};
        QString errors[2];
        const auto till = [&](int t) {
            return QThread::create([&, t] {
                try {
                    auto connection = server.connectClient();
                    if (t == 1)
                        firstRead.acquire(); // the second till starts once the first has read
                    ReadSignallingServer signalling(*connection, t == 0 ? firstRead : secondRead,
                                                    t == 0 ? &secondRead : nullptr);
                    numbers[t] = park(signalling, QStringLiteral("客户%1").arg(t));
                } catch (const Platform::DataError& e) {
                    errors[t] = e.message();
                }
            });
        };
        std::unique_ptr<QThread> tills[2] = {std::unique_ptr<QThread>(till(0)),
                                             std::unique_ptr<QThread>(till(1))};
        for (auto& t : tills)
            t->start();
        QVERIFY(QTest::qWaitFor([&] { return tills[0]->isFinished() && tills[1]->isFinished(); }, 60000));
        QCOMPARE(errors[0], QString());
        QCOMPARE(errors[1], QString());
        QCOMPARE(numbers[0], 1);
        QCOMPARE(numbers[1], 2);

        QSqlDatabase direct = db.connect(QStringLiteral("turns_check"));
        QSqlQuery q(direct);
        QVERIFY(q.exec(QStringLiteral("select 挂单单号, 对应客户 from kuadan order by 挂单单号")));
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        QCOMPARE(stored, QStringList({QStringLiteral("1 客户0"), QStringLiteral("2 客户1")}));
        q.exec(QStringLiteral("delete from kuadan"));
        q = QSqlQuery();
        direct.close();
        direct = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("turns_check"));
    }
};

KV_TEST_CORE(TestClientTurns)
#include "tst_clientturns.moc"
