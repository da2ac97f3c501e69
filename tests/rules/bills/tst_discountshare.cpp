// A line's share of its bill's 优惠 as the history rows give it, on bills stored by the save (SQLite, and
// PostgreSQL when the test cluster runs): in proportion to the lines' amounts, to the cent, adding up to
// the 优惠.

#include "rules/bills/billsave.h"
#include "rules/bills/discountshare.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

using namespace Qt::StringLiterals;
using namespace Rules;
using namespace PostingTest;
using Sedran::DbSettings;

namespace {

const QStringList kGoods{u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s};
const QString kOther = u"戊"_s;

} // namespace

class DiscountShareTest : public QObject {
    Q_OBJECT
    LiveDatabase live;

    // Each line's share by goods name, of the bills stored on 2024-05-07.
    QHash<QString, double> storedShares() {
        QHash<QString, double> byName;
        for (const QVariantList& row :
             live.rows(u"select 名称, 优惠分摊 from "_s + historyWithDiscountShares(u"s"_s),
                       {u"2024-05-07 00:00:00"_s, u"2024-05-07 23:59:59"_s}))
            byName.insert(row[0].toString(), row[1].toDouble());
        return byName;
    }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        for (const QString& name : kGoods + QStringList{kOther})
            live.addGoods(name, u"瓶"_s, 100, u"主仓"_s, 100);
        live.addCustomer(u"张三"_s, 0, 0);
    }
    void cleanupTestCase() { live.tearDown(); }

    void sharesFollowTheAmounts_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QList<double>>("amounts"); // one line of 甲, 乙, ... each
        QTest::addColumn<double>("discount");
        QTest::addColumn<QList<double>>("shares");
        const QString sale = u"销售单"_s;
        QTest::newRow("no 优惠") << sale << QList<double>{60, 40} << 0.0 << QList<double>{0, 0};
        QTest::newRow("in proportion") << sale << QList<double>{60, 40} << 10.0 << QList<double>{6, 4};
        QTest::newRow("one line takes it all") << sale << QList<double>{4.67} << 4.67 << QList<double>{4.67};
        QTest::newRow("rounded, adding up to the 优惠")
            << sale << QList<double>{10, 20, 30} << 0.1 << QList<double>{0.02, 0.03, 0.05};
        QTest::newRow("one cent among four")
            << sale << QList<double>{1, 2, 3, 4} << 0.01 << QList<double>{0, 0, 0.01, 0};
        QTest::newRow("a line of nothing shares nothing")
            << sale << QList<double>{7.3, 0, 2.7} << 0.99 << QList<double>{0.72, 0, 0.27};
        QTest::newRow("a return") << u"销售退货单"_s << QList<double>{30, 20} << 5.0 << QList<double>{3, 2};
    }
    void sharesFollowTheAmounts() {
        QFETCH(QString, billType);
        QFETCH(QList<double>, amounts);
        QFETCH(double, discount);
        QFETCH(QList<double>, shares);
        QList<BillLine> lines;
        for (qsizetype i = 0; i < amounts.size(); ++i)
            lines << goodsLine(kGoods[i], 1, amounts[i]);
        BillDocument b = bill(billType, u"客户"_s, u"张三"_s, lines);
        b.header.discountAmount = discount;
        b.header.total -= discount;
        b.header.received = b.header.total;
        QCOMPARE(saveBill(live.client(), b, true).status, SaveStatus::Saved);
        // Another bill of the day, without 优惠, shares nothing and takes nothing of this one's.
        BillDocument other = bill(billType, u"客户"_s, u"张三"_s, {goodsLine(kOther, 3, 9)});
        QCOMPARE(saveBill(live.client(), other, true).status, SaveStatus::Saved);
        const QHash<QString, double> found = storedShares();
        QCOMPARE(found.value(kOther), 0.0);
        double sum = 0;
        for (qsizetype i = 0; i < shares.size(); ++i) {
            QCOMPARE(found.value(kGoods[i]), shares[i]);
            sum += found.value(kGoods[i]);
        }
        QCOMPARE(qRound64(sum * 100), qRound64(discount * 100));
    }
};

KV_TEST_CORE(DiscountShareTest)
#include "tst_discountshare.moc"
