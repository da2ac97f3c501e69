// The data path as a client goes: the back office's and the till's requests through the socket dispatcher
// to the data server (sockserver and sedran as installed), each beside the bare database statement it
// stands on: a fetch of 200 goods, a barcode lookup at the till, and a 10,000-row fetch straight to the
// server object and through the dispatcher (what the dispatcher adds); and the fetches per second of eight
// client programs at once beside one alone, and beside eight sessions of the data server's session host
// reached straight, on the same database. On SQLite and, when the test cluster is there, PostgreSQL.

#include "bench/clientprograms.h"
#include "bench/figures.h"
#include "bench/frameclient.h"
#include "bench/seededshop.h"
#include "platform/comreg/classobject.h"
#include "platform/dataset/boundquery.h"
#include "platform/remote/heaptuning.h"
#include "platform/remote/socketconnection.h"
#include "rules/providers/catalogue.h"
#include "svr/comtestclass.h"
#include "tests/support/liveserver.h"
#include "till/core/goodsentry.h"

#include <QLocalSocket>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

using namespace Platform;
using Sedran::DbSettings;

Q_DECLARE_METATYPE(Sedran::DbSettings::Kind)

namespace {

// Fewer in a smoke run, which only sees that every step works.
const int kGoods = Bench::smokeRun() ? 500 : 10000;
const QString kTwoHundred =
    QStringLiteral("select * from kuchun where fujia is null order by 编号 limit 200");
const QString kAllGoods = QStringLiteral("select * from kuchun");

} // namespace

class BenchDataPath : public QObject {
    Q_OBJECT
    std::unique_ptr<Bench::SeededShop> m_shop;
    std::unique_ptr<TSocketConnection> m_client;
    QString m_tag;

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_tag = Bench::databaseName(kind);
        m_shop = std::make_unique<Bench::SeededShop>(kind, kGoods);
        QVERIFY(m_shop->started());
        m_client = std::make_unique<TSocketConnection>();
        m_client->Port = m_shop->port();
        m_client->Open();
    }
    void cleanup() {
        m_client.reset();
        m_shop.reset();
    }

    void fetchTwoHundredGoods() {
        QCOMPARE(m_client->fetch(Rules::Providers::kGoods, kTwoHundred, {}).rows.size(), 200);
        QCOMPARE(m_shop->bare().readAll(kTwoHundred), 200);
        const Bench::Samples fetch =
            Bench::timeEach(300, 20, [&] { m_client->fetch(Rules::Providers::kGoods, kTwoHundred, {}); });
        const Bench::Samples raw = Bench::timeEach(300, 20, [&] { m_shop->bare().readAll(kTwoHundred); });
        Bench::print(Bench::figure(QStringLiteral("fetch of 200 goods, %1").arg(m_tag), fetch,
                                   QStringLiteral("the bare query"), raw));
    }

    // Eight client programs through the dispatcher against the same eight straight to a session host
    // (sedran's own, in this process) on the same database, same statement and number of fetches: what
    // the dispatcher's path costs when it is busy. The two take turns, seven times, so that both see the
    // same load; the medians count.
    void eightClientsFetching() {
        TestSupport::LiveServer straight(m_shop->settings());
        const int each = Bench::repetitions(300);
        Bench::Samples viaDispatcher, direct; // fetches per second of each round
        for (int round = 0, n = Bench::smokeRun() ? 1 : 7; round < n; ++round) {
            viaDispatcher.add(Bench::worksPerSecond(m_shop->port(), 8, each));
            direct.add(Bench::worksPerSecond(straight.port(), 8, each));
        }
        const double one = Bench::worksPerSecond(m_shop->port(), 1, Bench::repetitions(600));
        const QString cores = QString::number(QThread::idealThreadCount());
        Bench::Figure f;
        f.operation = QStringLiteral("8 clients fetching 200 goods at once, %1 (%2 cores)").arg(m_tag, cores);
        f.unit = QStringLiteral("fetches/s");
        f.median = viaDispatcher.median();
        f.rawOperation = QStringLiteral("one client alone");
        f.rawMedian = one;
        Bench::print(f);
        f.operation = QStringLiteral("the same through the dispatcher, %1 (%2 cores)").arg(m_tag, cores);
        f.rawOperation = QStringLiteral("8 clients straight to the data server's sessions");
        f.rawMedian = direct.median();
        Bench::print(f);
    }

    // The till's own statement for a scanned barcode, a different goods row each time.
    void barcodeLookup() {
        int n = 0;
        const auto next = [&] { return Tolvin::CodeLookupQuery(Bench::goodsBarcode((n++ * 7919) % kGoods)); };
        const BoundQuery first = next();
        QCOMPARE(m_client->fetch(Rules::Providers::kGoods, first.sql, BoundParams(first.values)).rows.size(),
                 1);
        const Bench::Samples lookup = Bench::timeEach(500, 20, [&] {
            const BoundQuery q = next();
            m_client->fetch(Rules::Providers::kGoods, q.sql, BoundParams(q.values));
        });
        const Bench::Samples raw = Bench::timeEach(500, 20, [&] {
            const BoundQuery q = next();
            m_shop->bare().readAll(q.sql, q.values);
        });
        Bench::print(Bench::figure(QStringLiteral("barcode lookup at the till, %1").arg(m_tag), lookup,
                                   QStringLiteral("the bare select"), raw));
    }

    // The same client and requests, once to the dispatcher and once to a server object of the running
    // data server (which the open client keeps running), alternately so that both see the same load.
    void relayShareOfLargeFetch() {
        QTcpSocket viaTcp;
        viaTcp.connectToHost(QHostAddress::LocalHost, m_shop->port());
        QVERIFY(viaTcp.waitForConnected(5000));
        viaTcp.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Bench::FrameClient via(viaTcp);
        via.hello(Sedran::kComtestProgId, Sedran::kComtestClsid);
        QLocalSocket directSocket;
        directSocket.connectToServer(classObjectName(Sedran::kComtestClsid));
        QVERIFY(directSocket.waitForConnected(5000));
        Bench::FrameClient direct(directSocket);
        direct.hello(Sedran::kComtestProgId, Sedran::kComtestClsid);

        Wire::Request fetch;
        fetch.op = Wire::Op::Fetch;
        fetch.provider = Rules::Providers::kGoods;
        fetch.sql = kAllGoods;
        QCOMPARE(via.call(fetch).packet.rows.size(), kGoods);
        QCOMPARE(direct.call(fetch).packet.rows.size(), kGoods);
        const qsizetype before = via.bytesRead();
        via.call(fetch);
        const qsizetype answerBytes = via.bytesRead() - before;
        Bench::Samples throughDispatcher, straight, raw;
        for (int i = 0, n = Bench::repetitions(40); i < n; ++i) {
            throughDispatcher.add(Bench::msOf([&] { via.call(fetch); }));
            straight.add(Bench::msOf([&] { direct.call(fetch); }));
            raw.add(Bench::msOf([&] { m_shop->bare().readAll(kAllGoods); }));
        }
        qInfo("%s: a 10,000-row answer is %.1f MiB", qPrintable(m_tag), answerBytes / 1048576.0);
        Bench::print(Bench::figure(
            QStringLiteral("fetch of 10,000 goods through the dispatcher, %1").arg(m_tag), throughDispatcher,
            QStringLiteral("the same straight to the data server"), straight));
        Bench::print(
            Bench::figure(QStringLiteral("fetch of 10,000 goods straight to the data server, %1").arg(m_tag),
                          straight, QStringLiteral("the bare query"), raw));
    }
};

int main(int argc, char** argv) {
    keepFreedMemoryForRequests(); // as the client programs do
    QCoreApplication app(argc, argv);
    if (Bench::isClientProgram())
        return Bench::runClientProgram(
            [](TSocketConnection& c) { c.fetch(Rules::Providers::kGoods, kTwoHundred, {}); });
    BenchDataPath bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_datapath.moc"
