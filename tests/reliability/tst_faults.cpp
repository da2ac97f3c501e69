// A save meeting a fault, on each database: the data server killed half-way, the client gone half-way,
// the database gone read-only. Nothing of the broken save is stored, and the next save or read is served.

#include "platform/dataset/dataerror.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace Rules;
using namespace PostingTest;
using Kind = Sedran::DbSettings::Kind;

namespace {

const QString kFaultCustomer = u"张三"_s;
const QString kFaultCola = u"可乐"_s;

enum class Break { ServerKilled, ClientClosed };

// Sets or clears the file's immutable flag, which holds also against root; false where the file system
// has no such flag.
bool faultsSetImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

Q_DECLARE_METATYPE(Break)

// Local to this file, like the fixture types that its members hold.
namespace {

class TestFaults : public QObject {
    Q_OBJECT
    LiveDatabase live;

    static BillDocument sale() {
        return bill(u"销售单"_s, u"客户"_s, kFaultCustomer,
                    {goodsLine(kFaultCola, 2, 30), goodsLine(kFaultCola, 3, 30)});
    }
    // What a sale writes: the counter, the customer's number and balance, the stock, the history.
    QVariantList stored() const {
        return {live.value(u"select i1 from baobiao"_s),
                live.value(u"select 客户单号 from neibuzenyuan where 姓名 = ?"_s, {kFaultCustomer}),
                live.value(u"select F5 from neibuzenyuan where 姓名 = ?"_s, {kFaultCustomer}),
                live.value(u"select kushulian from kuchun where 名称 = ?"_s, {kFaultCola}),
                live.value(u"select 库存数量 from fact_kuchun where 名称 = ? and 仓库 = ?"_s,
                           {kFaultCola, u"主仓"_s}),
                live.count(u"shanchaxin"_s),
                live.count(u"kehumin"_s),
                live.count(u"kehuchaxin"_s)};
    }
    // The sale saved whole: its number is the first, so the broken save used none up.
    void verifyWholeSale(Platform::AppServer& server) {
        BillDocument b = sale();
        const SaveOutcome outcome = saveBill(server, b, true);
        QVERIFY2(outcome.status == SaveStatus::Saved, qPrintable(outcome.message));
        QCOMPARE(b.header.billNumber, u"20240507XS00001"_s);
        QCOMPARE(live.value(u"select kushulian from kuchun where 名称 = ?"_s, {kFaultCola}).toDouble(), 95.0);
        QCOMPARE(live.count(u"shanchaxin"_s), 2);
        QCOMPARE(live.count(u"kehumin"_s), 1);
    }
    // A running installation of the programs on the test's database.
    std::unique_ptr<E2e::Installation> install() {
        auto installation = std::make_unique<E2e::Installation>();
        installation->useDatabase(live.settings());
        if (!installation->registerServer() || !installation->startDispatcher())
            return {};
        return installation;
    }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(Kind, kind);
        live.prepare(kind);
        live.addGoods(kFaultCola, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addCustomer(kFaultCustomer, 0, 0);
    }
    void cleanupTestCase() { live.tearDown(); }

    // The data server killed (kill -9), or the client's connection closed, while a save holds its
    // transaction with part of its postings sent: none of them stays, and the next client's save, on a
    // server that the dispatcher starts again where needed, goes through whole.
    void brokenMidSave_data() {
        QTest::addColumn<Break>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("server killed") << Break::ServerKilled << u"与数据服务器的连接已断开"_s;
        QTest::newRow("client closed")
            << Break::ClientClosed << u"与数据服务器的连接已关闭, 未完成的事务已撤销"_s;
    }
    void brokenMidSave() {
        QFETCH(Break, fault);
        QFETCH(QString, message);
        const auto installation = install();
        QVERIFY(installation);
        Platform::TSocketConnection client;
        client.Port = installation->port();
        client.Open();
        const QVariantList before = stored();
        StockCallFault breaking(client, 2, [&] {
            if (fault == Break::ClientClosed)
                return client.Close();
            const qint64 server = installation->runningServer();
            QVERIFY(server != 0);
            ::kill(pid_t(server), SIGKILL);
            QVERIFY(E2e::processEnds(server, 10000));
        });
        BillDocument b = sale();
        const SaveOutcome outcome = saveBill(breaking, b, true);
        QCOMPARE(breaking.stockCalls(), 2);
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QCOMPARE(outcome.message, message);
        QCOMPARE(stored(), before);

        Platform::TSocketConnection next;
        next.Port = installation->port();
        next.Open();
        verifyWholeSale(next);
    }

    // The database made read-only under a running server: a save is refused in words a person reads,
    // nothing is stored, and reads are still served.
    void readOnlyDatabase() {
        QFETCH_GLOBAL(Kind, kind);
        const QString file = live.settings().sqliteFile;
        std::function<void()> undo;
        if (kind == Kind::Sqlite) {
            if (!faultsSetImmutable(file, true))
                QSKIP("the file system cannot make a file read-only for root");
            undo = [file] { faultsSetImmutable(file, false); };
        } else {
            const QString name = live.settings().pgDatabase;
            // New sessions of the database start read-only, as on a standby.
            QVERIFY(QSqlQuery(live.db()).exec(
                u"alter database %1 set default_transaction_read_only = on"_s.arg(name)));
            undo = [this, name] {
                QSqlQuery(live.db()).exec(
                    u"alter database %1 reset default_transaction_read_only"_s.arg(name));
            };
        }
        const auto restore = qScopeGuard([&] { undo(); });
        const QVariantList before = stored();

        const auto client = live.connectClient();
        BillDocument b = sale();
        const SaveOutcome outcome = saveBill(*client, b, true);
        QCOMPARE(outcome.status, SaveStatus::Failed);
        QCOMPARE(outcome.message, u"数据库是只读的, 无法保存: 请检查数据库文件或数据库的写权限"_s);
        QCOMPARE(stored(), before);

        const Platform::DataPacket goods =
            client->fetch(Rules::Providers::kCounters, u"select 名称 from kuchun"_s, {});
        QCOMPARE(goods.rows.size(), 1);
    }
};

} // namespace

KV_TEST_CORE(TestFaults)
#include "tst_faults.moc"
