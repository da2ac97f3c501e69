// A member card's points as the till and the back office's bills move them, on a live server (SQLite, and
// PostgreSQL when the test cluster runs): a card closed since it was taken (not opened, void, expired) is
// refused at the save with its message and nothing of the bill is stored; an open card earns at its level's
// rate as the level stands at the save; and after a run of sales, a return and a gift the card's 当前积分
// and 总积分 are its first points and the journal's sum; a level's new discount is the one its cards show.

#include "backoffice/membership/core/levels.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "till/core/tillsave.h"

#include <QTest>

using namespace Tolvin;
using namespace Qt::StringLiterals;
using PostingTest::bill;
using PostingTest::goodsLine;
using Rules::SaveStatus;
using Sedran::DbSettings;

namespace {

const QString kCustomer = u"王五"_s;
const QString kCard = u"8001"_s;
const QString kGoods = u"可乐"_s;

bool fromTheTill(const QString& billType) {
    return billType.startsWith(u"Pos"_s);
}

} // namespace

class TestCardPoints : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

    // A bill of one line worth `amount` on the card, saved as the till or the bill window saves it.
    Rules::SaveOutcome save(const QString& billType, double amount, qint64 giftPoints = 0) {
        Rules::BillDocument b = bill(billType, u"客户"_s, kCustomer, {goodsLine(kGoods, 1, amount)});
        b.header.cardNumber = kCard;
        if (fromTheTill(billType))
            return SaveTillSale(live.client(), b, TillPoints{kCard, giftPoints}, true, {});
        return Rules::saveBill(live.client(), b, true);
    }
    QVariantList card() {
        return live.rows(u"select 当前积分, 总积分 from vipcard where 卡号 = ?"_s, {kCard}).value(0);
    }
    // What a bill may have left behind.
    QVariantList stored() {
        return {live.count(u"vipminxi"_s), live.count(u"shanchaxin"_s), live.count(u"kehumin"_s),
                live.goodsStock(kGoods), card()};
    }

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        live.addGoods(kGoods, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addCustomer(kCustomer, 0, 0);
        live.addLevel(u"金卡"_s, 1, 1);
        live.addCard(kCard, u"金卡"_s, 100, u"李四"_s);
        live.exec(u"update vipcard set 卡状态 = '已开通', 对应客户 = ?"_s, {kCustomer});
    }
    void cleanupTestCase() { live.tearDown(); }

    // The card's state as the save finds it: the office voids a card while the cashier's sale is open, or
    // the bill window keeps a card number its card box refused.
    void closedCardsEarnNothing_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::addColumn<int>("points");      // 当前积分 and 总积分 after it
        const QString voided = u"该卡已作废，不能使用。"_s;
        const QString expired = u"该卡已过期，不能使用。"_s;
        QTest::newRow("till sale, open card") << u"Pos销售"_s << u"已开通"_s << QString() << 150;
        QTest::newRow("till return, open card") << u"Pos退货"_s << u"已开通"_s << QString() << 50;
        QTest::newRow("till sale, card voided since") << u"Pos销售"_s << u"作废"_s << voided << 100;
        QTest::newRow("till return, card voided since") << u"Pos退货"_s << u"作废 "_s << voided << 100;
        QTest::newRow("till sale, expired card") << u"Pos销售"_s << u"过期"_s << expired << 100;
        QTest::newRow("till sale, card not opened")
            << u"Pos销售"_s << u"未开通"_s << u"该卡未开通，请按F5会员登记开通。"_s << 100;
        QTest::newRow("sales bill, open card") << u"销售单"_s << u"已开通"_s << QString() << 150;
        QTest::newRow("sales bill, void card") << u"销售单"_s << u"作废"_s << voided << 100;
        QTest::newRow("sales return, expired card") << u"销售退货单"_s << u"过期"_s << expired << 100;
        QTest::newRow("sales bill, card not opened")
            << u"销售单"_s << u"未开通"_s << u"该卡未开通，请在会员登记开通。"_s << 100;
    }
    void closedCardsEarnNothing() {
        QFETCH(QString, billType);
        QFETCH(QString, state);
        QFETCH(QString, refusal);
        QFETCH(int, points);
        live.exec(u"update vipcard set 卡状态 = ?"_s, {state});
        const QVariantList before = stored();
        const Rules::SaveOutcome outcome = save(billType, 50);
        QCOMPARE(outcome.message, refusal);
        QCOMPARE(card(), (QVariantList{points, points}));
        if (refusal.isEmpty()) {
            QCOMPARE(outcome.status, SaveStatus::Saved);
            QCOMPARE(live.count(u"vipminxi"_s), 1);
            return;
        }
        QVERIFY(outcome.status != SaveStatus::Saved);
        if (!fromTheTill(billType)) // the bill window puts the cursor where the card is typed
            QCOMPARE(outcome.focus, Rules::SaveFocus::Card);
        QCOMPARE(stored(), before);
    }

    // 会员卡管理 and 会员登记 show a card's 折扣率; the sales take the level's, which the owner changed.
    void cardsShowTheirLevelsDiscount() {
        live.exec(u"update vipdenji set 折扣率 = 95"_s);
        live.addLevel(u"银卡"_s, 1, 1);
        live.insertRows(u"vipcard"_s, {u"卡号"_s, u"卡等级"_s}, {{u"8002"_s, u"银卡"_s}});
        live.exec(u"update vipcard set 折扣率 = 95"_s);
        Platform::ClientDataSet levels;
        levels.ProviderName = Rules::Providers::kLevels;
        levels.SetRemoteServer(&live.client());
        Kavrel::DeclareLevelRecord(levels);
        Platform::OpenQuery(levels, {u"select * from vipdenji"_s, {}});
        QVERIFY(levels.Locate(u"等级名称"_s, u"金卡"_s));
        levels.Edit();
        levels.FieldByName(u"折扣率"_s)->SetValue(90);
        levels.Post();
        QCOMPARE(Kavrel::SaveLevels(levels), QString());
        QCOMPARE(live.rows(u"select 卡号, 折扣率 from vipcard order by 卡号"_s),
                 (QList<QVariantList>{{kCard, 90.0}, {u"8002"_s, 95.0}}));
    }

    // A card's day: sales at the till, its level earning double after the first, a gift for 100 points, and
    // a return in the office; whatever the rate, the card holds what its journal says it moved.
    void cardAgreesWithItsJournal() {
        const QList<std::tuple<QString, double, qint64>> bills{
            {u"Pos销售"_s, 50, 0}, {u"销售单"_s, 10, 0}, {u"Pos销售"_s, 5, -100}, {u"销售退货单"_s, 20, 0}};
        const QList<int> after{150, 170, 80, 40};
        for (qsizetype i = 0; i < bills.size(); ++i) {
            const auto& [billType, amount, gift] = bills[i];
            if (i == 1)
                live.exec(u"update vipdenji set 积分 = 2"_s);
            const Rules::SaveOutcome outcome = save(billType, amount, gift);
            QVERIFY2(outcome.status == SaveStatus::Saved, qPrintable(outcome.message));
            QCOMPARE(card(), (QVariantList{after[i], after[i]}));
        }
        const QVariantList journal =
            live.rows(u"select sum(coalesce(增加积分, 0)) - sum(coalesce(减少积分, 0)), count(*) "
                      "from vipminxi where 卡号 = ?"_s,
                      {kCard})
                .value(0);
        QCOMPARE(journal.value(0).toInt() + 100, after.last());
        QCOMPARE(journal.value(1).toInt(), 5); // a row per bill and the gift's own
        // The gift's row shows the card as that sale left it.
        QCOMPARE(live.value(u"select 当前积分 from vipminxi where 备注 = '赠送礼品'"_s).toInt(), 80);
    }
};

KV_TEST_CORE(TestCardPoints)
#include "tst_cardpoints.moc"
