// The membership rules: the batch's boxes, validity and call, the card checks of registration and
// recharge, the question over a card's deletion, the balance after a recharge, the cards the card search and
// the number find on a live server (SQLite, and PostgreSQL when the test cluster runs), the holder data
// written into a card row, and a registration stored with its attempt in one transaction.

#include "backoffice/membership/core/cardbatch.h"
#include "backoffice/membership/core/carddelete.h"
#include "backoffice/membership/core/cardsearch.h"
#include "backoffice/membership/core/recharge.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/saveattempt.h"
#include "rules/membership/cardlevel.h"
#include "rules/membership/cardrecord.h"
#include "rules/membership/registration.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Sedran::DbSettings;

// Registers the three check enums with Qt's meta-type system so they can serve as QTest data
// columns.
Q_DECLARE_METATYPE(Rules::CardLevelCheck)
Q_DECLARE_METATYPE(Rules::RegistrationCheck)
Q_DECLARE_METATYPE(Kavrel::RechargeCheck)

namespace {

// A card dataset holding one card of that state (none for an empty state) and stored-value flag.
void loadCard(ClientDataSet& card, const QString& state, bool storedValue = true) {
    // An empty state returns after CreateDataSet, leaving a set with no row, which the checks read
    // as no card.
    DeclareCardRecord(card);
    card.CreateDataSet();
    if (state.isEmpty())
        return;
    card.Append();
    // Every loaded card is numbered 8001.
    card.FieldByName(u"卡号"_s)->SetAsString(u"8001"_s);
    card.FieldByName(u"卡状态"_s)->SetAsString(state);
    card.FieldByName(u"是否储值"_s)->SetAsBoolean(storedValue);
    card.Post();
}

// The value of the first parameter with this name as text, or <missing> when none has it, so a
// lost parameter fails its comparison visibly.
QString paramText(const QList<Platform::Param>& params, const QString& name) {
    for (const Platform::Param& p : params)
        if (p.name == name)
            return p.value.toString();
    return u"<missing>"_s;
}

} // namespace

// Each slot runs once per database kind; only the search, find and registration slots touch the
// live database.
class TestMembershipRules : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    // The default validity starts at now cut to whole seconds and ends a year on at the same time;
    // a start on 29 February ends on 28 February, as 2025 has no 29th.
    void defaultValidity_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("to");
        // The 700 milliseconds are dropped from both ends.
        QTest::newRow("a year on") << QDateTime(QDate(2024, 3, 5), QTime(10, 15, 20, 700))
                                   << QDateTime(QDate(2025, 3, 5), QTime(10, 15, 20));
        QTest::newRow("29 February") << QDateTime(QDate(2024, 2, 29), QTime(8, 0))
                                     << QDateTime(QDate(2025, 2, 28), QTime(8, 0));
    }
    void defaultValidity() {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, to);
        const auto [from, until] = DefaultCardValidity(now);
        QCOMPARE(from,
                 QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())));
        QCOMPARE(until, to);
    }

    // PrepareCardBatch says whether the batch can run and rewrites the boxes: a blank last number
    // becomes the first, so one card is made, and a step of 0 or below becomes 1. A blank first
    // number stops it before any rewrite, so the last and step keep their typed 1005 and 0.
    void prepareBatch_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("lastAfter");
        QTest::addColumn<QString>("stepAfter");
        QTest::newRow("range") << "1001"
                               << "1003"
                               << "1" << true << "1003"
                               << "1";
        QTest::newRow("no last number: one card") << "1001"
                                                  << " "
                                                  << "2" << true << "1001"
                                                  << "2";
        QTest::newRow("step 0 becomes 1") << "1001"
                                          << "1005"
                                          << "0" << true << "1005"
                                          << "1";
        QTest::newRow("negative step becomes 1") << "1001"
                                                 << "1005"
                                                 << "-4" << true << "1005"
                                                 << "1";
        QTest::newRow("no first number: nothing") << "  "
                                                  << "1005"
                                                  << "0" << false << "1005"
                                                  << "0";
    }
    void prepareBatch() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, step);
        QFETCH(bool, runs);
        // The fourth box holds 0 and the level, name and dates stay empty; only first, last and
        // step matter here.
        CardBatchBoxes boxes{first, last, step, u"0"_s, {}, {}, {}, {}};
        QCOMPARE(PrepareCardBatch(boxes), runs);
        QTEST(boxes.last, "lastAfter");
        QTEST(boxes.step, "stepAfter");
    }
    void batchStepMustBeWhole_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("empty") << "";
        QTest::newRow("decimal") << "1.5";
    }
    // An empty or decimal step is no whole number and throws Platform::DataError rather than
    // returning false.
    void batchStepMustBeWhole() {
        QFETCH(QString, step);
        CardBatchBoxes boxes{u"1001"_s, u"1002"_s, step, u"0"_s, {}, {}, {}, {}};
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, PrepareCardBatch(boxes));
    }

    // A card's level must be stored, or its sales earn no points: the batch names why it makes none.
    void cardLevel_data() {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<CardLevelCheck>("check");
        QTest::addColumn<QString>("refusal");
        const QStringList levels{u"金卡"_s, u"银卡"_s};
        const QString setUpFirst = u"还没有会员等级，请先在“会员等级设置”中设置会员等级，再制卡。"_s;
        QTest::newRow("stored") << u"银卡"_s << levels << CardLevelCheck::Known << QString();
        QTest::newRow("blanks dropped")
            << u" 金卡 "_s << QStringList{u"金卡  "_s} << CardLevelCheck::Known << QString();
        QTest::newRow("letter case, as the database compares")
            << u"vip"_s << QStringList{u"VIP"_s} << CardLevelCheck::Known << QString();
        QTest::newRow("left empty") << u"  "_s << levels << CardLevelCheck::Empty
                                    << u"卡等级不能为空，请选择卡等级。"_s;
        // The refusal names the level trimmed: 钻石卡 without its leading blank.
        QTest::newRow("not stored") << u" 钻石卡"_s << levels << CardLevelCheck::Missing
                                    << u"卡等级“钻石卡”不存在，请从列表中选择卡等级。"_s;
        QTest::newRow("a shop without levels")
            << QString() << QStringList() << CardLevelCheck::NoLevels << setUpFirst;
        QTest::newRow("a name typed on a shop without levels")
            << u"金卡"_s << QStringList{u" "_s} << CardLevelCheck::NoLevels << setUpFirst;
    }
    void cardLevel() {
        QFETCH(QString, level);
        QFETCH(QStringList, levels);
        QFETCH(CardLevelCheck, check);
        QCOMPARE(CheckCardLevel(level, levels), check);
        // Known has an empty refusal; the other checks each have their own text, and both no-level
        // rows share one.
        QTEST(CardLevelRefusal(check, level), "refusal");
    }

    // CardBatchParams builds fifteen parameters in a fixed order, the return value first. The
    // entry time @lurishijian is the third argument, 10:16:00, while @kairiqi is the box's start,
    // 10:15:20; the state is 未开通 though no box holds it.
    void batchParams() {
        const CardBatchBoxes boxes{u" 0098"_s,
                                   u"0101 "_s,
                                   u"1"_s,
                                   u"0"_s,
                                   u"金卡"_s,
                                   u"会员卡"_s,
                                   QDateTime(QDate(2024, 3, 5), QTime(10, 15, 20)),
                                   QDateTime(QDate(2025, 3, 5), QTime(0, 0))};
        const QList<Platform::Param> params =
            CardBatchParams(boxes, u"管理员"_s, QDateTime(QDate(2024, 3, 5), QTime(10, 16, 0)));
        QStringList names;
        for (const Platform::Param& p : params)
            names << p.name;
        QCOMPARE(names, (QStringList{u"@RETURN_VALUE"_s, u"@kahao1"_s, u"@kahao2"_s, u"@minchen"_s,
                                     u"@jinhe"_s, u"@lurishijian"_s, u"@chaominchen"_s, u"@kairiqi"_s,
                                     u"@jieriqi"_s, u"@jiange"_s, u"@kadenji"_s, u"@kazhuantai"_s,
                                     u"@zhekon"_s, u"@chuzhi"_s, u"@jifen"_s}));
        // Each checked text parameter carries these 30 blanks after its value: 会员卡 becomes 33
        // characters, 金卡 32.
        const QString blanks(30, u' ');
        QCOMPARE(paramText(params, u"@kahao1"_s), u" 0098"_s); // numbers go untrimmed
        QCOMPARE(paramText(params, u"@kahao2"_s), u"0101 "_s);
        QCOMPARE(paramText(params, u"@minchen"_s), u"会员卡"_s + blanks);
        QCOMPARE(paramText(params, u"@chaominchen"_s), u"管理员"_s + blanks);
        QCOMPARE(paramText(params, u"@kadenji"_s), u"金卡"_s + blanks);
        QCOMPARE(paramText(params, u"@kazhuantai"_s), u"未开通"_s + blanks);
        // @jinhe takes the fourth box, 0, as it is.
        QCOMPARE(paramText(params, u"@jinhe"_s), u"0"_s);
        QCOMPARE(paramText(params, u"@lurishijian"_s), u"2024-03-05 10:16:00"_s);
        QCOMPARE(paramText(params, u"@kairiqi"_s), u"2024-03-05 10:15:20"_s);
        QCOMPARE(paramText(params, u"@jieriqi"_s), u"2025-03-05"_s); // midnight: the date only
        // The last three are checked by position: true, false, true.
        QCOMPARE(params.at(12).value, QVariant(true));
        QCOMPARE(params.at(13).value, QVariant(false));
        QCOMPARE(params.at(14).value, QVariant(true));
    }

    // With changing true an open card is accepted, while a void card is refused either way. An
    // empty state means no row, so the card is not found; accepted checks carry an empty message.
    void registrationCheck_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("changing");
        QTest::addColumn<RegistrationCheck>("check");
        QTest::addColumn<QString>("message");
        QTest::newRow("not opened") << "未开通" << false << RegistrationCheck::Accept << "";
        QTest::newRow("no card") << "" << false << RegistrationCheck::NotFound << "会员卡号不存在。";
        QTest::newRow("open") << "已开通" << false << RegistrationCheck::AlreadyOpen << "会员卡号已登记。";
        QTest::newRow("open, changed") << "已开通" << true << RegistrationCheck::Accept << "";
        QTest::newRow("void") << "作废" << false << RegistrationCheck::Void << "该卡已作废，不能使用。";
        QTest::newRow("void, changed")
            << "作废" << true << RegistrationCheck::Void << "该卡已作废，不能使用。";
        QTest::newRow("expired") << "过期" << false << RegistrationCheck::Expired << "该卡已过期，不能使用。";
    }
    void registrationCheck() {
        QFETCH(QString, state);
        QFETCH(bool, changing);
        ClientDataSet card;
        loadCard(card, state);
        const RegistrationCheck check = CheckCardForRegistration(card, changing);
        QTEST(check, "check");
        QTEST(RegistrationRefusal(check), "message");
    }

    // Only an open card passes the state check: a void card reports the same NotOpened as one
    // never opened, and an open card without stored value is refused as not a stored-value card.
    void rechargeCheck_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("storedValue");
        QTest::addColumn<RechargeCheck>("check");
        QTest::addColumn<QString>("message");
        QTest::newRow("open stored-value card") << "已开通" << true << RechargeCheck::Accept << "";
        QTest::newRow("no card") << "" << true << RechargeCheck::NotFound << "会员卡号不存在。";
        QTest::newRow("not opened") << "未开通" << true << RechargeCheck::NotOpened << "会员卡号未开通。";
        QTest::newRow("void") << "作废" << true << RechargeCheck::NotOpened << "会员卡号未开通。";
        QTest::newRow("no stored value")
            << "已开通" << false << RechargeCheck::NotStoredValue << "不是储值卡。";
    }
    void rechargeCheck() {
        QFETCH(QString, state);
        QFETCH(bool, storedValue);
        ClientDataSet card;
        loadCard(card, state, storedValue);
        const RechargeCheck check = CheckRechargeCard(card);
        QTEST(check, "check");
        QTEST(RechargeRefusal(check), "message");
    }

    // The question trims the number 8001, shows the balance with two decimals and points whole,
    // and one sentence names both when both are held. 0.004 and 0.4, under a cent and under a
    // point, give the plain question, as do negative points; no row is refused.
    void cardDeleteQuestion_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("question");
        QTest::newRow("nothing held") << 0.0 << 0.0 << "确实要删除此记录吗?";
        QTest::newRow("less than a cent") << 0.004 << 0.4 << "确实要删除此记录吗?";
        QTest::newRow("stored value")
            << 100.1 << 0.0 << "会员卡“8001”尚有余额 100.10 元，删除后余额也将删除。确实要删除吗?";
        QTest::newRow("points") << 0.0 << 35.0
                                << "会员卡“8001”尚有积分 35，删除后积分也将删除。确实要删除吗?";
        QTest::newRow("both")
            << 20.0 << 7.0
            << "会员卡“8001”尚有余额 20.00 元、积分 7，删除后余额和积分也将删除。确实要删除吗?";
        QTest::newRow("points below 0 are owed by the member") << 0.0 << -89.0 << "确实要删除此记录吗?";
    }
    void cardDeleteQuestion() {
        QFETCH(double, balance);
        QFETCH(double, points);
        const DeleteStep step = CardDeleteStep(u"8001 "_s, balance, points);
        QVERIFY(!step.refused);
        QTEST(step.text, "question");
    }

    // RechargedBalanceText adds the recharge to the balance and prints two decimals; an empty box
    // counts as zero, and text that is no number gives no result, shown here as -. 100.1 plus 0.2
    // must print 100.30 and 1234567.89 plus 0.01 1234567.90, with no floating-point drift in the
    // cents.
    void balanceAfterRecharge_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("after"); // "-": no number
        QTest::newRow("to the cent") << "100.1"
                                     << "0.2"
                                     << "100.30";
        QTest::newRow("large balance keeps its cents") << "1234567.89"
                                                       << "0.01"
                                                       << "1234567.90";
        QTest::newRow("no balance") << ""
                                    << "50"
                                    << "50.00";
        QTest::newRow("no amount") << "20"
                                   << ""
                                   << "20.00";
        QTest::newRow("two points") << "20"
                                    << "1.2.3"
                                    << "-";
        QTest::newRow("letters") << "x"
                                 << "5"
                                 << "-";
    }
    void balanceAfterRecharge() {
        QFETCH(QString, before);
        QFETCH(QString, amount);
        QFETCH(QString, after);
        const std::optional<QString> sum = RechargedBalanceText(before, amount);
        QCOMPARE(sum.value_or(u"-"_s), after);
    }

    // " 1'0% " typed: each card holds it in one column; the last holds "1'05" in each, and it as holder.
    void cardSearch_data() {
        // The text is trimmed to 1'0% and matched as literal text anywhere in the chosen column:
        // C2 holds it after b, C3 before -1, C4 after x. C1'05 holds 1'05 in every column and
        // would match if % were a wildcard; its holder is exactly 1'0%, but 持有人 falls back to 卡号.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("卡号") << u"卡号"_s << QStringList{u"A1'0%"_s};
        QTest::newRow("名称") << u"名称"_s << QStringList{u"C2"_s};
        QTest::newRow("电话") << u"电话"_s << QStringList{u"C3"_s};
        QTest::newRow("手机") << u"手机"_s << QStringList{u"C4"_s};
        QTest::newRow("any other column searches 卡号") << u"持有人"_s << QStringList{u"A1'0%"_s};
    }
    void cardSearch() {
        QFETCH(QString, column);
        // Absent values are stored as null.
        live.insertRows(u"vipcard"_s, {u"卡号"_s, u"名称"_s, u"电话"_s, u"手机"_s, u"持有人"_s},
                        {{u"A1'0%"_s, u"甲"_s, QVariant(), QVariant(), QVariant()},
                         {u"C2"_s, u"b1'0%卡"_s, QVariant(), QVariant(), QVariant()},
                         {u"C3"_s, u"丙"_s, u"1'0%-1"_s, QVariant(), QVariant()},
                         {u"C4"_s, u"丁"_s, QVariant(), u"x1'0%"_s, QVariant()},
                         {u"C1'05"_s, u"1'05"_s, u"1'05"_s, u"1'05"_s, u"1'0%"_s}});
        QTEST(live.listed(CardSearchQuery(column, u" 1'0% "_s), u"卡号"_s), "cards");
    }

    // CardByNumber trims the typed text and matches the whole number: 800 finds neither 8001 nor
    // 80011, and blanks find nothing, not even the card stored with an empty number.
    void cardByNumber_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("the number, blanks dropped") << u" 8001 "_s << QStringList{u"8001"_s};
        QTest::newRow("the whole number only") << u"800"_s << QStringList();
        QTest::newRow("blanks: no card, not the one without a number") << u"  "_s << QStringList();
    }
    void cardByNumber() {
        QFETCH(QString, typed);
        live.insertRows(u"vipcard"_s, {u"卡号"_s, u"持有人"_s},
                        {{u"8001"_s, u"王五"_s}, {u"80011"_s, u"赵六"_s}, {QString(u""_s), u"无号"_s}});
        QTEST(live.listed(CardByNumber(typed), u"卡号"_s), "cards");
    }

    // What registration writes refuses a box that does not fit its column, and leaves the row unchanged.
    void holderValuesRefused_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("sex") << "性别"
                             << "男女";
        QTest::newRow("height") << "身高"
                                << "1.75";
        QTest::newRow("registration date") << "发卡日期"
                                           << "昨天";
        QTest::newRow("no such day") << "生日"
                                     << "2024-02-30";
        QTest::newRow("time out of range") << "发卡日期"
                                           << "2024-03-05 25:00:00";
    }
    // Though the holder entry comes before the bad one, the refused registration leaves the state
    // 未开通 and 持有人 null.
    void holderValuesRefused() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        ClientDataSet card;
        loadCard(card, u"未开通"_s);
        HolderData data;
        data.entries = {{u"持有人"_s, u"王五"_s}, {u"对应客户"_s, u"张三"_s}, {column, text}};
        const RegistrationOutcome outcome = StoreRegistration(card, data, true);
        QVERIFY(!outcome.stored);
        QVERIFY(outcome.message.startsWith(kRegistrationFailed));
        QCOMPARE(card.FieldByName(u"卡状态"_s)->AsString(), u"未开通"_s);
        QVERIFY(card.FieldByName(u"持有人"_s)->IsNull());
    }

    // A blank holder and an empty customer each give their own message and the box to focus,
    // compared as int because the data column is int.
    void holderRequired_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        QTest::newRow("no holder") << " "
                                   << "张三"
                                   << "持有人不能为空。" << int(RegistrationFocus::Holder);
        QTest::newRow("no customer") << "王五"
                                     << ""
                                     << "对应客户名称不能为空。" << int(RegistrationFocus::Customer);
    }
    void holderRequired() {
        QFETCH(QString, holder);
        QFETCH(QString, customer);
        ClientDataSet card;
        loadCard(card, u"未开通"_s);
        HolderData data;
        data.entries = {{u"持有人"_s, holder}, {u"对应客户"_s, customer}};
        const RegistrationOutcome outcome = StoreRegistration(card, data, true);
        QVERIFY(!outcome.stored);
        QTEST(outcome.message, "message");
        QTEST(int(outcome.focus), "focus");
    }

    // A registration stores its attempt's row in the card's transaction: a card row the server refuses
    // (registered elsewhere since it was read) or a write before it that fails stores neither. The outcome
    // names the attempt, which finds the registration exactly when it was stored.
    void registrationStoresItsAttempt_data() {
        QTest::addColumn<QString>("fault"); // "": none
        QTest::newRow("stored") << "";
        QTest::newRow("registered elsewhere since it was read") << "elsewhere";
        QTest::newRow("a write before the card refused") << "before";
    }
    void registrationStoresItsAttempt() {
        QFETCH(QString, fault);
        const bool stored = fault.isEmpty();
        // Card 8001 starts unopened on the server.
        live.insertRows(u"vipcard"_s, {u"卡号"_s, u"卡状态"_s}, {{u"8001"_s, u"未开通"_s}});
        ClientDataSet card;
        DeclareCardRecord(card);
        // Bound to the cards provider and the live client, then opened on card 8001, so the row
        // the registration stores comes from the server.
        card.ProviderName = Providers::kCards;
        card.SetRemoteServer(&live.client());
        Platform::OpenQuery(card, CardByNumber(u"8001"_s));
        // Changes the server row after it was read, so the row the dataset holds no longer matches
        // it.
        if (fault == u"elsewhere"_s)
            live.exec(u"update vipcard set 持有人 = '李四' where 卡号 = '8001'"_s);
        HolderData data;
        data.entries = {{u"持有人"_s, u"王五"_s}, {u"对应客户"_s, u"张三"_s}};
        // The attempt is made before storing, so the test can look it up whatever the outcome.
        RegistrationSave save{newSaveAttempt()};
        if (fault == u"before"_s)
            save.alsoPost = [](Platform::AppServer& server) {
                server.execute(Providers::kAnySql, u"insert into no_such_table values (1)"_s, {});
            };
        const RegistrationOutcome outcome = StoreRegistration(card, data, true, save);
        QCOMPARE(outcome.stored, stored);
        // The outcome names the same attempt in all three rows.
        QCOMPARE(outcome.attempt, save.attempt);
        QCOMPARE(findSaveAttempt(live.client(), save.attempt).has_value(), stored);
        // baocun holds the attempt's row only when stored; a refused card or failed write leaves
        // it empty, and the card keeps 未开通 even where its holder was changed directly.
        QCOMPARE(live.count(u"baocun"_s), stored ? 1 : 0);
        QCOMPARE(live.value(u"select 卡状态 from vipcard where 卡号 = '8001'"_s).toString(),
                 stored ? u"已开通"_s : u"未开通"_s);
    }
};

KV_TEST_CORE(TestMembershipRules)
#include "tst_membershiprules.moc"
