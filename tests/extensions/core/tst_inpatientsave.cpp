// The inpatient fee list saved through the shared save against a live server on SQLite and PostgreSQL:
// history rows of the type 住院清单, stock moved as a sale, the patient's day row, the sales counter, and
// nothing of a partner ledger.

#include "backoffice/extensions/core/inpatientbill.h"
#include "backoffice/extensions/core/inpatientfees.h"
#include "rules/bills/billsave.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

using namespace Kavrel;
using namespace Rules;
using namespace PostingTest;
using namespace Qt::StringLiterals;
using Sedran::DbSettings;

namespace {

// A fee line with its amount as the line set calculates it.
BillLine fee(const QString& name, double quantity, double price, const QString& unit = u"支"_s) {
    // The line's code is its name behind "C-", and its amount is whatever FeeLineAmountsOf returns
    // for the quantity and price with the other three arguments at zero. The expected totals rest
    // on that, e.g. 2 × 3.5 gives 7.0.
    BillLine line;
    line.code = u"C-"_s + name;
    line.name = name;
    line.unit = unit;
    line.quantity = quantity;
    line.price = price;
    line.amount = FeeLineAmountsOf(quantity, price, 0, 0, 0).amount;
    return line;
}

// Every list in this test uses the same fixed admission time. That is why the bill numbers can be
// written out in full and the day row's date is known ahead.
InpatientHeader patient(const QString& name) {
    return {name, QDateTime(QDate(2024, 5, 7), QTime(10, 15)), u"主仓"_s, u"管理员"_s};
}

} // namespace

class TestInpatientSave : public QObject {
    Q_OBJECT
    LiveDatabase live;

private slots:
    // addDatabaseRows adds one global row per database kind, so each test below runs once per
    // kind, and init reads the kind back with QFETCH_GLOBAL.
    void initTestCase_data() { addDatabaseRows(); }
    // Each test starts from a freshly prepared database holding 100 of 针剂 and 50 of 葡萄糖 in 主仓. The
    // sales counter i1 is set to 7, so the first save takes number 8 (…XS00008) and the next takes
    // 9.
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        live.addGoods(u"针剂"_s, u"支"_s, 100, u"主仓"_s, 60);
        live.addGoods(u"葡萄糖"_s, u"瓶"_s, 50, u"主仓"_s, 50);
        live.setCounter(u"i1"_s, 7);
    }
    void cleanupTestCase() { live.tearDown(); }

    // The total is 2 × 3.5 + 1 × 12.5 = 19.5. The third, default-built line adds nothing to it
    // and, as checked below, stores no history row either.
    void listStoresHistoryStockDayRowAndCounter() {
        BillDocument list = InpatientBill(patient(u"王小明"_s),
                                          {fee(u"针剂"_s, 2, 3.5), fee(u"葡萄糖"_s, 1, 12.5, u"瓶"_s), {}});
        QCOMPARE(list.header.total, 19.5);
        const SaveOutcome outcome = saveBill(live.client(), list, true);
        QVERIFY2(outcome.status == SaveStatus::Saved, qPrintable(outcome.message));
        QCOMPARE(list.header.billNumber, u"20240507XS00008"_s);
        QCOMPARE(live.value(u"select i1 from baobiao"_s).toInt(), 8);

        const auto history =
            live.rows(u"select 名称, 数量, 单价, 金额, 单据类型, 往来单位, 客户类型, 单据号, 仓库 "
                      "from shanchaxin order by 名称"_s);
        QCOMPARE(history.size(), 2); // the blank line stores nothing
        // The indices follow the query's order by 名称, which puts 葡萄糖 at index 0 and 针剂 at index 1.
        QCOMPARE(history[1].mid(0, 4), (QVariantList{u"针剂"_s, 2.0, 3.5, 7.0}));
        QCOMPARE(history[0].mid(0, 4), (QVariantList{u"葡萄糖"_s, 1.0, 12.5, 12.5}));
        for (const QVariantList& row : history)
            QCOMPARE(row.mid(4), (QVariantList{u"住院清单"_s, u"王小明"_s, u"客户(F2)"_s,
                                               u"20240507XS00008"_s, u"主仓"_s}));

        // The stock goes down by each line's quantity: 100 − 2 = 98 and 50 − 1 = 49.
        QCOMPARE(live.goodsStock(u"针剂"_s), 98.0);
        QCOMPARE(live.goodsStock(u"葡萄糖"_s), 49.0);
        QCOMPARE(live.rows(u"select 日期, 往来单位, 客户类型 from kehuchaxin"_s),
                 (QList<QVariantList>{{u"2024-05-07"_s, u"王小明"_s, u"客户(F2)"_s}}));
        QCOMPARE(live.count(u"kehumin"_s), 0);
        QCOMPARE(live.count(u"gonyinshanmin"_s), 0);
    }

    // Two lists for the same patient on the same day each take a number (8, then 9) and each move
    // stock (100 − 1 − 1 = 98), but they leave a single kehuchaxin day row.
    void aSecondListTheSameDayAddsNoDayRow() {
        BillDocument first = InpatientBill(patient(u"王小明"_s), {fee(u"针剂"_s, 1, 3.5)});
        QVERIFY(saveBill(live.client(), first, true).status == SaveStatus::Saved);
        BillDocument second = InpatientBill(patient(u"王小明"_s), {fee(u"针剂"_s, 1, 3.5)});
        QVERIFY(saveBill(live.client(), second, true).status == SaveStatus::Saved);
        QCOMPARE(second.header.billNumber, u"20240507XS00009"_s);
        QCOMPARE(live.count(u"kehuchaxin"_s), 1);
        QCOMPARE(live.goodsStock(u"针剂"_s), 98.0);
    }

    void noPatientOrNoLinesStoresNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withLine");
        // A name of blanks only counts as no patient, just as an empty line list does; either way
        // the save stops.
        QTest::newRow("no patient") << u"  "_s << true;
        QTest::newRow("no lines") << u"王小明"_s << false;
    }
    void noPatientOrNoLinesStoresNothing() {
        QFETCH(QString, name);
        QFETCH(bool, withLine);
        BillDocument list = InpatientBill(patient(name), withLine ? QList<BillLine>{fee(u"针剂"_s, 1, 3.5)}
                                                                  : QList<BillLine>{});
        // A stopped save touches nothing: the counter stays at 7, no history row is written and
        // the stock stays at 100.
        QCOMPARE(saveBill(live.client(), list, true).status, SaveStatus::Stopped);
        QCOMPARE(live.value(u"select i1 from baobiao"_s).toInt(), 7);
        QCOMPARE(live.count(u"shanchaxin"_s), 0);
        QCOMPARE(live.goodsStock(u"针剂"_s), 100.0);
    }
};

KV_TEST_CORE(TestInpatientSave)
#include "tst_inpatientsave.moc"
