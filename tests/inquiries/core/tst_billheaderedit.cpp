// 修改单据 on a live server (SQLite, and PostgreSQL when the test cluster runs): a stored bill moved to
// another date carries its ledger row and its amounts in the partner's day sums along, so that the
// ledger, the day sums and the history keep showing it on one day.

#include "backoffice/inquiries/core/billheaderedit.h"
#include "backoffice/settlement/core/settlementsave.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Sedran::DbSettings;

namespace {

// Saves a trade bill and a settlement on kDay1, moves the bill with the parameters the 修改单据 dialog
// builds, then checks what the move left behind. It checks the moved bill's ledger date, its
// history rows, the partner's day rows in kehuchaxin and the balances. The global data rows run
// everything once per database kind. init() prepares the database and adds one customer, one
// supplier and the goods. The helpers read results back as text, so QTEST can compare them with
// the data table.
const QDateTime kDay1(QDate(2024, 5, 7), QTime(9, 30));

// Holds where each partner kind keeps its name, its own row and its ledger, so one data-driven
// test covers both customers and suppliers.
struct Partner {
    QString kind;
    QString name;
    QString table;      // neibuzenyuan, gonyinshan
    QString nameColumn; // of the table
    QString ledger;     // kehumin, gonyinshanmin
    QString settlement; // the bill that settles with the partner: 收款单, 付款单
};

// Only 客户 selects the customer; every other kind, the 供应商 rows included, gets the supplier.
Partner partnerOf(const QString& kind) {
    if (kind == u"客户")
        return {kind, u"张三"_s, u"neibuzenyuan"_s, u"姓名"_s, u"kehumin"_s, u"收款单"_s};
    return {kind, u"甲供应商"_s, u"gonyinshan"_s, u"供应商名称"_s, u"gonyinshanmin"_s, u"付款单"_s};
}

} // namespace

class TestBillHeaderEdit : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

    // A bill of two bottles at 10.00 of which `received` was paid, on `date`; its number as stored.
    Rules::SaveOutcome saveTradeBill(const QString& billType, const Partner& partner, double received,
                                     const QDateTime& date, QString* number = nullptr) {
        // One line of 2 at 10 makes a bill of 20.00, the figure every expected day row is built
        // from.
        Rules::BillDocument b = PostingTest::bill(billType, partner.kind, partner.name,
                                                  {PostingTest::goodsLine(u"可乐"_s, 2, 10)});
        b.header.billDate = date;
        b.header.received = received;
        const Rules::SaveOutcome outcome = Rules::saveBill(live.client(), b, true);
        // Read after saveBill, since the test relies on the save filling in the bill number on b.
        if (number)
            *number = b.header.billNumber;
        return outcome;
    }
    SettlementOutcome saveSettlement(const Partner& partner, double amount, const QDateTime& date) {
        SettlementBill bill;
        bill.type = settlementTypeByCaption(partner.settlement);
        bill.partnerKind = partner.kind;
        bill.partner = partner.name;
        bill.billDate = date;
        // A single 货款 line, so the whole amount lands in the partner's 收款 or 付款 column.
        bill.lines.append({u"货款"_s, amount, QString()});
        return Kavrel::saveSettlement(live.client(), bill, true);
    }
    // 修改单据 as the dialog sends it.
    void moveBill(const QString& billNumber, const Partner& partner, const QDateTime& date) {
        BillHeaderEdit edit;
        edit.billNumber = billNumber;
        edit.partner = partner.name;
        edit.date = date;
        // The call's result is not inspected; the move is judged only by what it leaves in the
        // tables.
        live.client().execute(Rules::Providers::kSalesmanCustomers, std::nullopt, billHeaderEditParams(edit));
    }
    // The partner's day rows as 往来单位查询 lists them: day, then each amount column that is not zero.
    QStringList dayRows(const Partner& partner) {
        static const QStringList columns{u"销售金额"_s, u"销退金额"_s, u"进货金额"_s, u"进退金额"_s,
                                         u"实收"_s,     u"实付"_s,     u"收款"_s,     u"付款"_s};
        QStringList out;
        // Ordered by 日期 so the list follows the data table's day order; a row whose amounts are
        // all zero still yields its bare date.
        for (const QVariantList& row : live.rows(u"select 日期, "_s + columns.join(u", "_s) +
                                                     u" from kehuchaxin where 往来单位 = ? order by 日期"_s,
                                                 {partner.name})) {
            QString text = row.value(0).toString();
            for (int i = 0; i < columns.size(); ++i)
                if (row.value(i + 1).toDouble() != 0)
                    text +=
                        u' ' + columns.at(i) + u' ' + QString::number(row.value(i + 1).toDouble(), 'f', 2);
            out << text;
        }
        return out;
    }
    // Snapshots the partner's own row and every row of its ledger table, not only this partner's,
    // so any amount changed by the move shows up in the comparison.
    QList<QVariantList> balances(const Partner& partner) {
        QList<QVariantList> out = live.rows(
            u"select F1, F2, F3, F4, F5 from %1 where %2 = ?"_s.arg(partner.table, partner.nameColumn),
            {partner.name});
        out += live.rows(u"select 单据编号, F4, F5 from %1 order by 单据编号"_s.arg(partner.ledger));
        return out;
    }

private slots:
    void initTestCase_data() { PostingTest::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        // Emptied before each data row so settlement rows from an earlier row cannot mix into this
        // row's figures.
        live.exec(u"delete from shoukuan"_s);
        live.addCustomer(u"张三"_s, 0, 0);
        live.addSupplier(u"甲供应商"_s, 0, 0);
        live.addGoods(u"可乐"_s, u"瓶"_s, 100, u"主仓"_s, 100);
    }
    void cleanupTestCase() { live.tearDown(); }

    // A bill of 20.00 with 5.00 paid and a settlement of 30.00 on day 1; the bill moved, maybe onto a day
    // that already has a bill of 20.00 paid in full.
    void movedBillTakesItsPostingsAlong_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("billOnDay0");
        QTest::addColumn<QDateTime>("moveTo");
        QTest::addColumn<QStringList>("days");
        // The day before kDay1, at a time unlike any other in the test; day rows compare by date
        // alone.
        const QDateTime day0(QDate(2024, 5, 6), QTime(16, 45, 12));
        QTest::newRow("sale to a day without sums")
            << u"销售单"_s << u"客户"_s << false << day0
            << QStringList{u"2024-05-06 销售金额 20.00 实收 5.00"_s, u"2024-05-07 收款 30.00"_s};
        // The day-0 bill of 20.00, paid in full, adds to the moved one: 20 + 20 = 40.00 sold and
        // 20 + 5 = 25.00 received.
        QTest::newRow("sale to a day with sums")
            << u"销售单"_s << u"客户"_s << true << day0
            << QStringList{u"2024-05-06 销售金额 40.00 实收 25.00"_s, u"2024-05-07 收款 30.00"_s};
        QTest::newRow("sale within its day")
            << u"销售单"_s << u"客户"_s << false << QDateTime(kDay1.date(), QTime(18, 0))
            << QStringList{u"2024-05-07 销售金额 20.00 实收 5.00 收款 30.00"_s};
        // Midnight still falls on kDay1, so the bill shares one day row with the 收款 of 30.00.
        QTest::newRow("sale to midnight of its day")
            << u"销售单"_s << u"客户"_s << false << QDateTime(kDay1.date(), QTime(0, 0))
            << QStringList{u"2024-05-07 销售金额 20.00 实收 5.00 收款 30.00"_s};
        // The return's 20.00 and the 5.00 paid out land in 销退金额 and 实付, beside the day-0 sale of
        // 20.00 with 实收 20.00.
        QTest::newRow("sales return to a day with sums")
            << u"销售退货单"_s << u"客户"_s << true << day0
            << QStringList{u"2024-05-06 销售金额 20.00 销退金额 20.00 实收 20.00 实付 5.00"_s,
                           u"2024-05-07 收款 30.00"_s};
        // A move forward in time: the 付款 stays on 2024-05-07, which now sorts before the moved
        // purchase.
        QTest::newRow("purchase to a later day")
            << u"进货单"_s << u"供应商"_s << false << QDateTime(QDate(2024, 5, 8), QTime(8, 0))
            << QStringList{u"2024-05-07 付款 30.00"_s, u"2024-05-08 进货金额 20.00 实付 5.00"_s};
    }
    void movedBillTakesItsPostingsAlong() {
        QFETCH(QString, billType);
        QFETCH(QString, kind);
        QFETCH(bool, billOnDay0);
        QFETCH(QDateTime, moveTo);
        const Partner partner = partnerOf(kind);
        // Day 0's bill is the ordinary kind for the partner, including in the sales return row.
        const QString sameKindOnDay0 = kind == u"客户" ? u"销售单"_s : u"进货单"_s;
        if (billOnDay0)
            QCOMPARE(saveTradeBill(sameKindOnDay0, partner, 20, QDateTime(QDate(2024, 5, 6), QTime(11, 0)))
                         .message,
                     QString());
        QString moved;
        QCOMPARE(saveTradeBill(billType, partner, 5, kDay1, &moved).message, QString());
        // The settlement is saved at 10:30 on kDay1 and never moved, so it stays in kDay1's row in
        // every data row.
        QCOMPARE(saveSettlement(partner, 30, kDay1.addSecs(3600)).message, QString());
        const QList<QVariantList> balancesBefore = balances(partner);

        moveBill(moved, partner, moveTo);

        // The date text as the move sends it, taken from the second parameter of an identical
        // edit. The ledger and history are compared with this text rather than with moveTo.
        const QString sent =
            billHeaderEditParams({moved, partner.name, moveTo, {}, {}}).at(1).value.toString();
        QCOMPARE(
            live.value(u"select 日期 from %1 where 单据编号 = ?"_s.arg(partner.ledger), {moved}).toString(),
            sent);
        // Every history row of the moved bill must now carry the sent date.
        QCOMPARE(live.count(u"shanchaxin"_s, u"单据号 = ? and 日期 <> ?"_s, {moved, sent}), 0);
        QTEST(dayRows(partner), "days");
        // A move changes dates only, so every balance and ledger amount must equal the snapshot.
        QCOMPARE(balances(partner), balancesBefore);
    }

    // A bill without a ledger row has its history rewritten and nothing else.
    void stockBillMovesItsHistoryOnly() {
        Rules::BillDocument b =
            PostingTest::bill(u"报损单"_s, QString(), u"仓管"_s, {PostingTest::goodsLine(u"可乐"_s, 1, 10)});
        QCOMPARE(Rules::saveBill(live.client(), b, true).message, QString());
        const int dayRowsBefore = live.count(u"kehuchaxin"_s);
        // Only a name is set; the partner has no kind, table or ledger, as a stock bill posts
        // none.
        moveBill(b.header.billNumber, {QString(), u"仓管"_s, {}, {}, {}, {}},
                 QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
        QCOMPARE(live.count(u"shanchaxin"_s, u"单据号 = ? and 日期 = ?"_s,
                            {b.header.billNumber, u"2024-05-06 10:00:00"_s}),
                 1);
        // Counted over all partners, so the move may neither add nor remove any day row.
        QCOMPARE(live.count(u"kehuchaxin"_s), dayRowsBefore);
    }
};

KV_TEST_CORE(TestBillHeaderEdit)
#include "tst_billheaderedit.moc"
