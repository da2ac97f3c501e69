// A save meeting a fault, on each database: the data server killed half-way, the client gone half-way,
// the client stopped half-way, the database gone read-only, the goods row held by another program past the
// data server's wait. Nothing of the broken save is stored, and the next save or read is served.

#include "backoffice/settlement/core/settlementsave.h"
#include "backoffice/settlement/core/settlementtypes.h"
#include "platform/dataset/dataerror.h"
#include "platform/settings/inifile.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "tests/e2e/installation.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <mutex>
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

// A client that stops just before its commit, the rest of its save sent, as a PC that hangs in the middle
// of a save: `stop` returns when it goes on.
class StopBeforeCommit : public TestSupport::ForwardingServer {
public:
    StopBeforeCommit(Platform::AppServer& target, std::function<void()> stop)
        : ForwardingServer(target), m_stop(std::move(stop)) {}
    void commitTransaction() override {
        m_stop();
        ForwardingServer::commitTransaction();
    }

private:
    std::function<void()> m_stop;
};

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
    // A running installation of the programs on the test's database, with the data server's limit of a
    // client transaction's silence when one is given (Server.ini [server] idle_transaction_timeout).
    std::unique_ptr<E2e::Installation> install(int idleSeconds = 0) {
        auto installation = std::make_unique<E2e::Installation>();
        installation->useDatabase(live.settings());
        if (idleSeconds > 0 &&
            !Platform::IniFile::storeValue(installation->filePath(u"Server.ini"_s), u"server"_s,
                                           u"idle_transaction_timeout"_s, QString::number(idleSeconds)))
            return {};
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

    // A back-office PC stopped in the middle of a 收款单 (hung, or without power or cable) while its
    // transaction holds what every other save needs: the bill numbers' row, and on SQLite the one turn to
    // write. Once it has been silent for the limit (1 s here) the data server rolls it back: the other
    // clients store their sales while it is still stopped, and when it goes on, its save is refused whole
    // in words that say so. Saved again, it is stored.
    void stoppedMidSave() {
        constexpr int kOthers = 3;
        constexpr int kSalesEach = 2;
        constexpr int kMostStopMs = 20000; // the others' waits for a row or the turn end within 30 s
        const auto installation = install(1);
        QVERIFY(installation);
        live.exec(u"delete from shoukuan"_s);
        Kavrel::SettlementBill receipt;
        receipt.type = Kavrel::settlementTypeByCaption(u"收款单"_s);
        receipt.partnerKind = u"客户"_s;
        receipt.partner = kFaultCustomer;
        receipt.billDate = QDateTime(QDate(2024, 5, 7), QTime(10, 0));
        receipt.lines.append({u"货款"_s, 50.0, QString()});

        std::atomic<bool> stopped = false;
        std::atomic<int> othersDone = 0;
        bool othersStoredWhileStopped = false;
        Kavrel::SettlementOutcome stoppedOutcome;
        QStringList failures;
        std::mutex failing;
        // Each client on a thread of its own, on a connection of its own.
        const auto client = [&](const std::function<void(Platform::AppServer&)>& work) {
            return QThread::create([&, work] {
                try {
                    Platform::TSocketConnection connection;
                    connection.Port = installation->port();
                    connection.Open();
                    work(connection);
                } catch (const Platform::DataError& e) {
                    std::lock_guard lock(failing);
                    failures << e.message();
                }
            });
        };
        QList<QThread*> threads{client([&](Platform::AppServer& server) {
            StopBeforeCommit stopping(server, [&] {
                stopped = true;
                const QDeadlineTimer deadline(kMostStopMs);
                while (othersDone < kOthers && !deadline.hasExpired())
                    QThread::msleep(20);
                othersStoredWhileStopped = othersDone == kOthers;
            });
            stoppedOutcome = Kavrel::saveSettlement(stopping, receipt, true);
        })};
        const auto joined = qScopeGuard([&] {
            for (QThread* t : std::as_const(threads))
                t->wait();
            qDeleteAll(threads);
        });
        threads.constFirst()->start();
        QVERIFY(QTest::qWaitFor([&] { return stopped.load(); }, 60000));
        for (int c = 0; c < kOthers; ++c) {
            threads << client([&](Platform::AppServer& server) {
                for (int n = 0; n < kSalesEach; ++n) {
                    BillDocument b = sale();
                    const SaveOutcome outcome = saveBill(server, b, true);
                    if (outcome.status != SaveStatus::Saved)
                        throw Platform::DataError(outcome.message);
                }
                ++othersDone;
            });
            threads.constLast()->start();
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(threads.cbegin(), threads.cend(),
                                   [](QThread* t) { return t->isFinished(); });
            },
            120000));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY(othersStoredWhileStopped);
        QVERIFY2(stoppedOutcome.status == Kavrel::SettlementStatus::Failed,
                 qPrintable(stoppedOutcome.message));
        QCOMPARE(stoppedOutcome.message,
                 u"本次保存超过 1 秒没有继续，数据服务器已将其全部撤销，没有保存任何内容，请重新保存。"_s);
        QCOMPARE(live.count(u"shoukuan"_s), 0);
        QCOMPARE(live.value(u"select i10 from baobiao"_s).toInt(), 0);
        QCOMPARE(live.count(u"kehumin"_s), kOthers * kSalesEach);

        Platform::TSocketConnection again;
        again.Port = installation->port();
        again.Open();
        const Kavrel::SettlementOutcome outcome = Kavrel::saveSettlement(again, receipt, true);
        QVERIFY2(outcome.status == Kavrel::SettlementStatus::Saved, qPrintable(outcome.message));
        QCOMPARE(live.count(u"shoukuan"_s), 1);
        QCOMPARE(live.value(u"select i10 from baobiao"_s).toInt(), 1);
    }

    // Clients saving a sale while another program holds its goods row longer than the data server lets a
    // save wait for it (PostgreSQL; on SQLite the data server's own saves are the only writers and take
    // turns). Each client, waiting as long as a shop's do, is told by the server that another user holds
    // the data, its connection kept: none takes its save for one whose answer was lost, nothing is stored,
    // and the sale is stored whole once the row is free. When the client's wait ended with the server's,
    // under load a crowd queued behind one held row gave up all at once, each at its own coin toss against
    // the server's answer, and the server stopped their waits as those of clients that had left.
    void rowHeldPastTheWait() {
        QFETCH_GLOBAL(Kind, kind);
        if (kind != Kind::Postgres)
            QSKIP("on SQLite no other program writes beside the data server");
        constexpr int kWaiting = 6;
        const QVariantList before = stored();
        QSqlDatabase holder = live.db();
        QSqlQuery hold(holder);
        QVERIFY(hold.exec(u"begin"_s));
        QVERIFY(hold.prepare(u"select 1 from kuchun where 名称 = ? for update"_s));
        hold.addBindValue(kFaultCola);
        QVERIFY(hold.exec());
        const auto released = qScopeGuard([&] { hold.exec(u"rollback"_s); });

        QList<SaveOutcome> outcomes(kWaiting);
        QList<bool> connected(kWaiting);
        QStringList errors;
        QVERIFY(live.runClients(
            kWaiting,
            [&](Platform::TSocketConnection& client, int c) {
                BillDocument b = sale();
                outcomes[c] = saveBill(client, b, true);
                connected[c] = client.Connected();
            },
            Platform::TSocketConnection::kDefaultTimeout + 60000, errors));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
        for (int c = 0; c < kWaiting; ++c) {
            QCOMPARE(outcomes[c].message,
                     u"其他用户正在修改同样的数据，本次保存未完成，已全部撤销，请重新保存。"_s);
            QCOMPARE(outcomes[c].status, SaveStatus::Failed);
            QVERIFY(connected[c]);
        }
        QCOMPARE(stored(), before);
        hold.exec(u"rollback"_s);
        verifyWholeSale(*live.connectClient());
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
