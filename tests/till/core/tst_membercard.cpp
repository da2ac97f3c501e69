// The member card's rules: the card the box finds and the gifts offered on a live server (SQLite, and
// PostgreSQL when the test cluster runs), the verdict and message of each card state, and the points the
// gift hint looks gifts up by.

#include "platform/dataset/clientdataset.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "till/core/membercard.h"

#include <QTest>

using namespace Tolvin;
using namespace Platform;
using namespace Qt::StringLiterals;
using Sedran::DbSettings;

namespace {

// A one-row dataset of numbers, or one without rows.
void fill(ClientDataSet& data, const QList<std::pair<QString, QVariant>>& values, bool withRow = true) {
    // Each name becomes a Float field before CreateDataSet builds the dataset. Unless withRow is
    // false, one row is then appended with the values and posted, and a QVariant() value leaves
    // its field empty.
    for (const auto& [name, value] : values)
        data.AddField(name, FieldType::Float);
    data.CreateDataSet();
    if (!withRow)
        return;
    data.Append();
    for (const auto& [name, value] : values)
        data.FieldByName(name)->SetValue(value);
    data.Post();
}

} // namespace

// Each test function runs once per database kind, and init prepares that database before every
// data row. The tests that build datasets in memory only fill and read those datasets.
class TestMemberCard : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    // The box text is trimmed and must equal a whole card number. An empty or blank box finds the
    // card whose 备注 is kSystemMark, as typing that card's own number does.
    void cardOfTheBox_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("number") << u" 8001 "_s << QStringList{u"8001"_s};
        QTest::newRow("the whole number only") << u"800"_s << QStringList();
        QTest::newRow("the system card's number typed") << u"********"_s << QStringList{u"********"_s};
        QTest::newRow("empty: the system card") << u"  "_s << QStringList{u"********"_s};
        QTest::newRow("a mark is no number") << u"系统增加"_s << QStringList();
    }
    void cardOfTheBox() {
        QFETCH(QString, box);
        QFETCH(QStringList, found);
        // 8002 carries a different 备注, so an empty box finds only the kSystemMark card, not any
        // card with a note.
        live.insertRows(u"vipcard"_s, {u"卡号"_s, u"备注"_s},
                        {{u"8001"_s, QVariant()}, {u"8002"_s, u"老会员"_s}, {u"********"_s, kSystemMark}});
        QCOMPARE(live.listed(CardQuery(box), u"卡号"_s), found);
    }

    // States are compared exactly: 已开通 with a trailing blank is Ignored, like 挂失, and neither gets
    // a message. A number not found is NotFound whatever the state. The verdict column holds ints,
    // which are cast back to CardVerdict for CardMessage.
    void verdicts_data() {
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened binds") << true << u"已开通"_s << int(CardVerdict::Bind) << QString();
        QTest::newRow("not opened") << true << u"未开通"_s << int(CardVerdict::NotOpened)
                                    << u"该卡未开通，请按F5会员登记开通。"_s;
        QTest::newRow("void") << true << u"作废"_s << int(CardVerdict::Void) << u"该卡已作废，不能使用。"_s;
        QTest::newRow("expired") << true << u"过期"_s << int(CardVerdict::Expired)
                                 << u"该卡已过期，不能使用。"_s;
        QTest::newRow("another state: silent") << true << u"挂失"_s << int(CardVerdict::Ignored) << QString();
        QTest::newRow("states compare exactly")
            << true << u"已开通 "_s << int(CardVerdict::Ignored) << QString();
        QTest::newRow("unknown number")
            << false << QString() << int(CardVerdict::NotFound) << u"卡号不存在。"_s;
    }
    void verdicts() {
        QFETCH(bool, found);
        QFETCH(QString, state);
        QFETCH(int, verdict);
        QFETCH(QString, message);
        QCOMPARE(int(CardVerdictOf(found, state)), verdict);
        // Bind and Ignored both give an empty message.
        QCOMPARE(CardMessage(CardVerdict(verdict)), message);
    }

    // The lookup is the card's 当前积分 plus what amountDue earns at the level's rate, rounded to a
    // whole number: 99 + 0.5 = 99.5 looks up 100, and 99.49 looks up 99. The level's 积分 is rounded
    // first, halves to even, so 2.5 × 10 gives 20 and 3.5 × 10 gives 40. Earnings are rounded to
    // the cent first, so 0.4951 becomes 0.50 and then 1. A 消费 of 0 earns nothing, and a return
    // subtracts: 10 − 20 = −10.
    void giftLookupPoints_data() {
        QTest::addColumn<double>("cardPoints");
        QTest::addColumn<double>("spend");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("amountDue");
        QTest::addColumn<qint64>("lookup");
        QTest::newRow("99.5 looks up 100") << 99.0 << 1.0 << 1.0 << 0.5 << qint64(100);
        QTest::newRow("99.49 looks up 99") << 99.0 << 1.0 << 1.0 << 0.49 << qint64(99);
        QTest::newRow("level points 2.5 count 2") << 0.0 << 1.0 << 2.5 << 10.0 << qint64(20);
        QTest::newRow("level points 3.5 count 4") << 0.0 << 1.0 << 3.5 << 10.0 << qint64(40);
        QTest::newRow("spend 0: no points earned") << 7.0 << 0.0 << 5.0 << 100.0 << qint64(7);
        QTest::newRow("earned points to the cent first") << 0.0 << 1.0 << 1.0 << 0.4951 << qint64(1);
        QTest::newRow("a return lowers the projection") << 10.0 << 1.0 << 1.0 << -20.0 << qint64(-10);
    }
    void giftLookupPoints() {
        QFETCH(double, cardPoints);
        QFETCH(double, spend);
        QFETCH(double, points);
        QFETCH(double, amountDue);
        QFETCH(qint64, lookup);
        ClientDataSet cards;
        ClientDataSet levels;
        fill(cards, {{u"当前积分"_s, cardPoints}});
        fill(levels, {{u"消费"_s, spend}, {u"积分"_s, points}});
        QCOMPARE(GiftLookupPoints(cards, levels, amountDue), lookup);
    }

    // With no card row and no level row the lookup is 0 whatever the amount due. The 50 given for
    // the card is never stored, because no row is appended.
    void noLevelNoCard() {
        ClientDataSet cards;
        ClientDataSet levels;
        fill(cards, {{u"当前积分"_s, 50}}, false);
        fill(levels, {{u"消费"_s, 1}, {u"积分"_s, 1}}, false);
        QCOMPARE(GiftLookupPoints(cards, levels, 500), qint64(0));
    }

    // An open member card whose level is not stored earns no points: the hint line says so, for that card
    // alone.
    void cardLevelHint_data() {
        // A hint appears only for an opened card, other than the system card, whose level has no
        // row. An empty level gives the no-level hint, and a named level is quoted trimmed, 银卡
        // without its blank. A card not opened, or the system card, gets no hint here.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("levelStored");
        QTest::addColumn<QString>("hint");
        QTest::newRow("level stored") << u"8001"_s << u"已开通"_s << u"金卡"_s << true << QString();
        QTest::newRow("no level") << u"8001"_s << u"已开通"_s << QString() << false
                                  << u"提示：该卡没有卡等级，本单不积分。"_s;
        QTest::newRow("level deleted since")
            << u"8001"_s << u"已开通"_s << u"银卡 "_s << false
            << u"提示：该卡的卡等级“银卡”不存在，本单不积分。请在后台会员等级设置中添加该等级。"_s;
        QTest::newRow("not opened: refused by its own message")
            << u"8001"_s << u"未开通"_s << QString() << false << QString();
        QTest::newRow("the system card") << QString() << u"已开通"_s << QString() << false << QString();
    }
    void cardLevelHint() {
        QFETCH(QString, number);
        QFETCH(QString, state);
        QFETCH(QString, level);
        QFETCH(bool, levelStored);
        ClientDataSet cards;
        for (const QString& name : {u"卡号"_s, u"备注"_s, u"卡状态"_s, u"卡等级"_s})
            cards.AddField(name, FieldType::Text);
        cards.CreateDataSet();
        cards.Append();
        cards.FieldByName(u"卡号"_s)->SetAsString(number);
        // An empty number marks the system card's row, so only that row gets kSystemMark in 备注.
        cards.FieldByName(u"备注"_s)->SetAsString(number.isEmpty() ? kSystemMark : QString());
        cards.FieldByName(u"卡状态"_s)->SetAsString(state);
        cards.FieldByName(u"卡等级"_s)->SetAsString(level);
        cards.Post();
        ClientDataSet levels;
        // levelStored decides whether the levels dataset holds a row at all.
        fill(levels, {{u"消费"_s, 1}, {u"积分"_s, 1}}, levelStored);
        QTEST(CardLevelHint(cards, levels), "hint");
    }

    // The gifts offered for the points looked up: those whose range holds them, both ends included.
    void giftsOfThePoints_data() {
        // Both ends of a range count. 100 is the top of 毛巾's range and the bottom of 水杯's, so both
        // are offered. Below 50, above 200 or negative, no gift is offered.
        QTest::addColumn<qint64>("points");
        QTest::addColumn<QStringList>("gifts");
        QTest::newRow("below every range") << qint64(49) << QStringList();
        QTest::newRow("the lower end") << qint64(50) << QStringList{u"毛巾"_s};
        QTest::newRow("the upper end") << qint64(100) << QStringList{u"毛巾"_s, u"水杯"_s};
        QTest::newRow("inside one") << qint64(150) << QStringList{u"水杯"_s};
        QTest::newRow("above every range") << qint64(201) << QStringList();
        QTest::newRow("negative points") << qint64(-10) << QStringList();
    }
    void giftsOfThePoints() {
        QFETCH(qint64, points);
        live.insertRows(u"liping"_s, {u"商品名称"_s, u"开始积分"_s, u"结束积分"_s},
                        {{u"毛巾"_s, 50, 100}, {u"水杯"_s, 100, 200}});
        QTEST(live.listed(GiftQuery(points), u"商品名称"_s), "gifts");
    }

    // A gift's points: 增减积分, or where it is empty or 0, 增加积分 less 减少积分.
    void giftPointsChange_data() {
        // 增减积分 decides when it is neither empty nor 0. Otherwise the change is 增加积分 minus 减少积分, an
        // empty one counting as 0: 0, 3 and 10 give 3 − 10 = −7, and all empty gives 0.
        QTest::addColumn<QVariant>("change");
        QTest::addColumn<QVariant>("added");
        QTest::addColumn<QVariant>("taken");
        QTest::addColumn<int>("points");
        QTest::newRow("增减积分") << QVariant(-50) << QVariant() << QVariant() << -50;
        QTest::newRow("增减积分 before the others") << QVariant(-50) << QVariant(5) << QVariant(10) << -50;
        QTest::newRow("only 减少积分") << QVariant() << QVariant() << QVariant(10) << -10;
        QTest::newRow("增减积分 0: the others") << QVariant(0) << QVariant(3) << QVariant(10) << -7;
        QTest::newRow("none: free of points") << QVariant() << QVariant() << QVariant() << 0;
    }
    void giftPointsChange() {
        QFETCH(QVariant, change);
        QFETCH(QVariant, added);
        QFETCH(QVariant, taken);
        ClientDataSet gifts;
        fill(gifts, {{u"增减积分"_s, change}, {u"增加积分"_s, added}, {u"减少积分"_s, taken}});
        QTEST(GiftPointsChange(gifts), "points");
    }

    // True gives the pending-gift hint pointing to F7. False gives the key-help line, which is
    // checked only by its start and one part.
    void giftHint() {
        QCOMPARE(GiftHint(true), u"提示：该会员有待赠送礼品。按F7查看。"_s);
        QVERIFY(GiftHint(false).startsWith(u"提示: F2条码 F3卡号"_s));
        QVERIFY(GiftHint(false).contains(u"Page Down 取单"_s));
    }
};

KV_TEST_CORE(TestMemberCard)
#include "tst_membercard.moc"
