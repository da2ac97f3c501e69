// The recharge against a live server on SQLite and PostgreSQL: the amount lands on the card with its
// journal row, refused cards and amounts change nothing, two recharges of one card read at the same time
// are both counted, a journal row that cannot be written takes the balance back with it, and a recharge
// whose answer was lost is found by its attempt, an equal recharge not taken for it.

#include "backoffice/membership/core/recharge.h"
#include "platform/dataset/dataerror.h"
#include "rules/bills/saveattempt.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "tests/support/forwardingserver.h"

using namespace Kavrel;
using namespace PostingTest;
using namespace Qt::StringLiterals;
using Sedran::DbSettings;

namespace {

const QDateTime kMoment(QDate(2024, 3, 5), QTime(10, 15, 20));

// Refuses every packet of rows, as a server that cannot write the journal would.
class JournalRefusingServer : public TestSupport::ForwardingServer {
public:
    using ForwardingServer::ForwardingServer;
    QList<Platform::ApplyFailure> apply(const QString&, const QString&, int, const QList<Platform::FieldDef>&,
                                        const QList<Platform::Change>&) override {
        throw Platform::DataError(u"连接中断"_s);
    }
};

// A stored moment as either database gives it back.
QDateTime storedMoment(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return QDateTime::fromString(value.toString(), u"yyyy-MM-dd HH:mm:ss"_s);
    return value.toDateTime();
}

RechargeEntry entry(const QString& card, const QString& amount, const QString& remark = {}) {
    return {card, amount, remark, u"管理员"_s, kMoment};
}

} // namespace

class TestRecharge : public QObject {
    Q_OBJECT
    LiveDatabase live;

    double balance(const QString& card) {
        return live.value(u"select 当前余额 from vipcard where 卡号 = ?"_s, {card}).toDouble();
    }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        live.exec(
            u"insert into vipcard (卡号, 卡状态, 是否储值, 当前余额, 当前积分, 持有人, 对应客户) values "
            "('8001', '已开通', 1, 100, 7, '王五', '张三'), "
            "('8002', '已开通', 0, 100, 0, '赵六', '张三'), "
            "('8003', '未开通', 1, 100, 0, null, null)"_s);
    }
    void cleanupTestCase() { live.tearDown(); }

    void storesTheAmountWithItsJournalRow() {
        const RechargeOutcome outcome =
            StoreRecharge(live.client(), entry(u" 8001 "_s, u"50.5"_s, u"现金"_s));
        QVERIFY2(outcome.stored, qPrintable(outcome.message));
        QCOMPARE(outcome.balance, 150.5);
        QCOMPARE(balance(u"8001"_s), 150.5);
        const QList<QVariantList> journal = live.rows(
            u"select 日期, 卡号, 对应客户, 单据类型, 操作员, 持有人, 充值金额, 当前余额, 当前积分, 备注 "
            "from vipminxi"_s);
        QCOMPARE(journal.size(), 1);
        const QVariantList row = journal.first();
        QCOMPARE(storedMoment(row.at(0)), kMoment);
        QCOMPARE(row.at(1).toString(), u"8001"_s);
        QCOMPARE(row.at(2).toString(), u"张三"_s);
        QCOMPARE(row.at(3).toString(), u"充值"_s);
        QCOMPARE(row.at(4).toString(), u"管理员"_s);
        QCOMPARE(row.at(5).toString(), u"王五"_s);
        QCOMPARE(row.at(6).toDouble(), 50.5);
        QCOMPARE(row.at(7).toDouble(), 150.5);
        QCOMPARE(row.at(8).toDouble(), 7.0);
        QCOMPARE(row.at(9).toString(), u"现金"_s);
    }

    void refusedChangesNothing_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("amount");
        QTest::newRow("no stored value") << "8002"
                                         << "10";
        QTest::newRow("not opened") << "8003"
                                    << "10";
        QTest::newRow("no such card") << "9999"
                                      << "10";
        QTest::newRow("negative amount") << "8001"
                                         << "-10";
        QTest::newRow("no number") << "8001"
                                   << "1.2.3";
    }
    void refusedChangesNothing() {
        QFETCH(QString, card);
        QFETCH(QString, amount);
        const RechargeOutcome outcome = StoreRecharge(live.client(), entry(card, amount));
        QVERIFY(!outcome.stored);
        QVERIFY(!outcome.message.isEmpty());
        for (const QString& number : {u"8001"_s, u"8002"_s, u"8003"_s})
            QCOMPARE(balance(number), 100.0);
        QCOMPARE(live.count(u"vipminxi"_s), 0);
    }

    // Both offices read the balance 100 before either stores: each amount is added to what is stored.
    void twoRechargesAtOnceAreBothCounted() {
        auto other = live.connectClient();
        QCOMPARE(balance(u"8001"_s), 100.0);
        QVERIFY(StoreRecharge(live.client(), entry(u"8001"_s, u"50"_s)).stored);
        const RechargeOutcome second = StoreRecharge(*other, entry(u"8001"_s, u"30"_s));
        QVERIFY(second.stored);
        QCOMPARE(second.balance, 180.0);
        QCOMPARE(balance(u"8001"_s), 180.0);
        QCOMPARE(live.value(u"select sum(充值金额) from vipminxi where 卡号 = '8001'"_s).toDouble(), 80.0);
        QCOMPARE(live.value(u"select max(当前余额) from vipminxi"_s).toDouble(), 180.0);
    }

    void noBalanceWithoutItsJournalRow() {
        JournalRefusingServer server(live.client());
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, StoreRecharge(server, entry(u"8001"_s, u"50"_s)));
        QCOMPARE(balance(u"8001"_s), 100.0);
        QCOMPARE(live.count(u"vipminxi"_s), 0);
        QVERIFY(StoreRecharge(live.client(), entry(u"8001"_s, u"1"_s)).stored); // the session goes on
    }

    // A recharge whose answer went with the connection is found by its attempt, whose row the recharge
    // stores with it; an equal recharge (the same card, amount, operator and moment) is another attempt.
    void findsAStoredRechargeByItsAttempt_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("sameAttempt");
        QTest::newRow("the attempt") << "8001"
                                     << "50.5" << true;
        QTest::newRow("the attempt, the card typed with blanks") << " 8001 "
                                                                 << "50.50" << true;
        QTest::newRow("an equal recharge, another attempt") << "8001"
                                                            << "50.5" << false;
    }
    void findsAStoredRechargeByItsAttempt() {
        QFETCH(QString, card);
        QFETCH(QString, amount);
        QFETCH(bool, sameAttempt);
        RechargeEntry first = entry(u"8001"_s, u"50.5"_s);
        first.attempt = Rules::newSaveAttempt();
        QVERIFY(StoreRecharge(live.client(), first).stored);
        RechargeEntry asked = entry(card, amount);
        asked.attempt = sameAttempt ? first.attempt : Rules::newSaveAttempt();
        const std::optional<Rules::StoredAttempt> stored =
            Rules::findSaveAttempt(live.client(), asked.attempt);
        QCOMPARE(stored.has_value(), sameAttempt);
        if (sameAttempt) {
            QCOMPARE(stored->balance.toDouble(), 150.5);
            QCOMPARE(
                LostRechargeStoredNote(asked, stored->balance.toDouble()),
                u"上次充值时连接断开，但会员卡 8001 已充值 50.50 元（充值后金额 150.50），没有再次充值。"_s);
        }
    }
};

KV_TEST_CORE(TestRecharge)
#include "tst_recharge.moc"
