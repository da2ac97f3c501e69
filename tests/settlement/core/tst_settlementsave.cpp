// The save of the settlement bills against a live server on SQLite and PostgreSQL: numbers, the stored
// lines, the partner's balances and ledger row for each bill type and partner kind, the day rows by
// partner and by income or expense type, and that a save stores all or nothing.

#include "backoffice/settlement/core/lostsettlement.h"
#include "backoffice/settlement/core/settlementsave.h"
#include "platform/dataset/dataerror.h"
#include "rules/bills/saveattempt.h"
#include "rules/providers/catalogue.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "tests/settlement/core/settlementstatustype.h"
#include "tests/support/forwardingserver.h"

using namespace Kavrel;
using namespace PostingTest;
using Sedran::DbSettings;

namespace {

// Saves settlement bills through a live server, once for each database kind that addDatabaseRows
// supplies, and reads the stored tables back. It checks numbering, stored lines, partner balances
// and ledger rows, the day sums by partner or by income and expense type, and recovery of a save
// whose answer was lost. Before every test, init empties the line tables and adds one customer and
// one supplier, each at 500 in F3 and 300 in F5, where the worked balances below start.
// RefusingServer makes one provider fail mid-save, and snapshot compared before and after shows
// that a refused or failed save left nothing behind.
const QString kCustomer = QStringLiteral("张三");
const QString kSupplier = QStringLiteral("甲供应商");

// Refuses the rows sent through one provider, as a server would; everything else goes through.
class RefusingServer : public TestSupport::ForwardingServer {
public:
    // Keeps the one provider to refuse; every other call reaches target through ForwardingServer.
    RefusingServer(Platform::AppServer& target, const QString& provider)
        : ForwardingServer(target), m_provider(provider) {}

    // Throws DataError with a fixed text for the chosen provider. failureOnTheWayStoresNothing
    // expects that text back as the outcome's message, so the save has to pass the server's error
    // through.
    QList<Platform::ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                        const QList<Platform::FieldDef>& fields,
                                        const QList<Platform::Change>& changes) override {
        if (provider == m_provider)
            throw Platform::DataError(QStringLiteral("连接中断"));
        return ForwardingServer::apply(provider, sql, maxErrors, fields, changes);
    }

private:
    QString m_provider;
};

// Line n gets item text and note numbered from 1, because n is raised before use, so stored rows
// can be matched back to their lines. The default moment has a non-zero time of day, which the
// stored date columns are checked against.
SettlementBill settlement(const QString& caption, const QString& kind, const QString& partner,
                          const QVariantList& amounts,
                          const QDateTime& date = QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15))) {
    SettlementBill bill;
    bill.type = settlementTypeByCaption(caption);
    bill.partnerKind = kind;
    bill.partner = partner;
    bill.billDate = date;
    int n = 0;
    for (const QVariant& amount : amounts)
        bill.lines.append({QStringLiteral("项目%1").arg(++n), amount, QStringLiteral("备注%1").arg(n)});
    return bill;
}

} // namespace

class TestSettlementSave : public QObject {
    Q_OBJECT
    LiveDatabase live;

    void verifySaved(const SettlementOutcome& outcome) {
        // Fails with the outcome's own message, so a refused or failed save shows why.
        QVERIFY2(outcome.status == SettlementStatus::Saved, qPrintable(outcome.message));
    }
    SettlementOutcome save(SettlementBill& bill) { return saveSettlement(live.client(), bill, true); }
    QString money(const QVariant& value) { return QString::number(value.toDouble(), 'f', 2); }
    QStringList balances(const QString& table, const QString& nameColumn, const QString& name) {
        // Takes F1 to F5 of the first row with that name as two-decimal text; with no such row the
        // list comes back empty.
        const QVariantList row =
            live.rows(QStringLiteral("select F1, F2, F3, F4, F5 from %1 where %2 = ?").arg(table, nameColumn),
                      {name})
                .value(0);
        QStringList out;
        for (const QVariant& v : row)
            out << money(v);
        return out;
    }
    // Everything a save may have written.
    QVariantList snapshot() {
        // Holds the receipt counter, the customer's number and F5, and the row counts of the
        // receipt lines, the customer ledger and the day rows. The supplier ledger is not in it,
        // so checksStoreNothing counts that table on its own.
        return {live.value(QStringLiteral("select i10 from baobiao")),
                live.value(QStringLiteral("select 客户单号 from neibuzenyuan where 姓名 = ?"), {kCustomer}),
                live.value(QStringLiteral("select F5 from neibuzenyuan where 姓名 = ?"), {kCustomer}),
                live.count(QStringLiteral("shoukuan")),
                live.count(QStringLiteral("kehumin")),
                live.count(QStringLiteral("kehuchaxin"))};
    }

private slots:
    // Each test runs once per database kind added here; init reads the kind with QFETCH_GLOBAL.
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        // prepare must come first so the deletes and the added partners reach this row's database.
        // The tests rely on the counters reading 0 and on the partners' starting balances.
        live.prepare(kind);
        live.exec(QStringLiteral("delete from shoukuan"));
        live.exec(QStringLiteral("delete from shouri"));
        live.addCustomer(kCustomer, 500, 300);
        live.addSupplier(kSupplier, 500, 300);
    }
    void cleanupTestCase() { live.tearDown(); }

    // A number is the bill day as yyyyMMdd, the type's prefix, then the stored counter plus one
    // padded to five digits. The padding is a minimum, so 99999 becomes 100000 with six digits,
    // and 41 on a payment becomes 00042.
    void numbers_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("number");
        QTest::newRow("first receipt") << "收款单"
                                       << "i10" << 0 << QDate(2024, 3, 5) << "20240305SK00001";
        QTest::newRow("six digits") << "收款单"
                                    << "i10" << 99999 << QDate(2024, 12, 31) << "20241231SK100000";
        QTest::newRow("payment") << "付款单"
                                 << "i11" << 41 << QDate(2024, 3, 5) << "20240305HK00042";
        QTest::newRow("income") << "收入单"
                                << "i12" << 7 << QDate(2024, 3, 5) << "20240305SR00008";
        QTest::newRow("expense") << "费用单"
                                 << "i13" << 11 << QDate(2024, 3, 5) << "20240305HY00012";
    }
    // The counter must rise by exactly one, and the number must reach the line table of the bill's
    // family. The other three counters must stay at 0, so a save touches only its own counter.
    void numbers() {
        QFETCH(QString, caption);
        QFETCH(QString, counter);
        QFETCH(int, stored);
        QFETCH(QDate, date);
        QFETCH(QString, number);
        live.setCounter(counter, stored);
        const SettlementType& type = *settlementTypeByCaption(caption);
        const bool partner = type.family == SettlementFamily::Partner;
        SettlementBill bill =
            settlement(caption, partner ? QStringLiteral("客户") : QString(),
                       partner ? kCustomer : QStringLiteral("房租"), {10.0}, QDateTime(date, QTime(8, 0)));
        verifySaved(save(bill));
        QCOMPARE(bill.billNumber, number);
        QCOMPARE(live.value(QStringLiteral("select %1 from baobiao").arg(counter)).toInt(), stored + 1);
        QCOMPARE(
            live.value(QStringLiteral("select 单号 from %1").arg(partner ? "shoukuan" : "shouri")).toString(),
            number);
        for (const char* other : {"i10", "i11", "i12", "i13"})
            if (QLatin1String(other) != counter)
                QCOMPARE(live.value(QStringLiteral("select %1 from baobiao").arg(other)).toInt(), 0);
    }

    // Every row saves 60 + 40 = 100. A customer receipt or a supplier payment settles, so F3 goes
    // 500 + 100 = 600 and F5 goes 300 - 100 = 200. The other two directions reverse, so F3 becomes
    // 400 and F5 400. In both, F4 takes the previous F5 of 300, and F1 and F2 stay 0.
    void partnerPostings_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("after"); // F1 .. F5
        const QStringList settles{"0.00", "0.00", "600.00", "300.00", "200.00"};
        const QStringList reverses{"0.00", "0.00", "400.00", "300.00", "400.00"};
        QTest::newRow("receipt from a customer") << "收款单"
                                                 << "客户" << settles;
        QTest::newRow("payment to a supplier") << "付款单"
                                               << "供应商" << settles;
        QTest::newRow("payment to a customer") << "付款单"
                                               << "客户" << reverses;
        QTest::newRow("receipt from a supplier") << "收款单"
                                                 << "供应商" << reverses;
    }
    void partnerPostings() {
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QStringList, after);
        const bool customer = kind == QStringLiteral("客户");
        const QString partner = customer ? kCustomer : kSupplier;
        const QString table = customer ? QStringLiteral("neibuzenyuan") : QStringLiteral("gonyinshan");
        const QString nameColumn = customer ? QStringLiteral("姓名") : QStringLiteral("供应商名称");
        const QString numberColumn = customer ? QStringLiteral("客户单号") : QStringLiteral("供应商单号");
        // Sets the partner number to 6 so the save must hand out 7, both on the bill and in the
        // table.
        live.exec(QStringLiteral("update %1 set %2 = 6").arg(table, numberColumn));
        SettlementBill bill = settlement(caption, kind, partner, {60.0, 40.0});
        verifySaved(save(bill));

        QCOMPARE(balances(table, nameColumn, partner), after);
        QCOMPARE(bill.partnerNumber, 7);
        QCOMPARE(money(bill.previousBalance), after[3]);
        QCOMPARE(money(bill.balance), after[4]);
        QCOMPARE(live.value(QStringLiteral("select %1 from %2").arg(numberColumn, table)).toInt(), 7);

        const QString ledger = customer ? QStringLiteral("kehumin") : QStringLiteral("gonyinshanmin");
        const QString columns =
            customer ? QStringLiteral("此单金额, 此单实收, 单据编号, 客户名称, 日期, 客户单号, F5, "
                                      "销售金额, 销退金额, 实收金额, F4, 单据类型")
                     : QStringLiteral("此单金额, 此单实付, 单据编号, 供应商名称, 日期, 供应商单号, F5, "
                                      "进货金额, 进退金额, 实付金额, F4, 单据类型");
        // The ledger row holds the total twice, the bill number, the partner, date and time as
        // text, the new partner number and the caption. It also copies the balances: its sales,
        // returns, received or paid, F4 and F5 columns line up with F1 to F5, hence the reordering
        // below.
        const QList<QVariantList> rows = live.rows(QStringLiteral("select %1 from %2").arg(columns, ledger));
        QCOMPARE(rows.size(), 1);
        const QVariantList& row = rows.first();
        QCOMPARE(money(row[0]), QStringLiteral("100.00"));
        QCOMPARE(money(row[1]), QStringLiteral("100.00"));
        QCOMPARE(row[2].toString(), bill.billNumber);
        QCOMPARE(row[3].toString(), partner);
        QCOMPARE(row[4].toString(), QStringLiteral("2024-03-05 09:30:15"));
        QCOMPARE(row[5].toString(), QStringLiteral("7"));
        QCOMPARE((QStringList{money(row[7]), money(row[8]), money(row[9]), money(row[10]), money(row[6])}),
                 after);
        QCOMPARE(row[11].toString(), caption);
        // A settlement bill writes no ledger row of the other kind.
        QCOMPARE(live.count(customer ? QStringLiteral("gonyinshanmin") : QStringLiteral("kehumin")), 0);
    }

    void storedLines() {
        // Supplier bills share the line table with customer bills; the supplier's new number 3
        // goes into the customer-number column.
        live.exec(QStringLiteral("update gonyinshan set 供应商单号 = 2"));
        SettlementBill bill =
            settlement(QStringLiteral("付款单"), QStringLiteral("供应商"), kSupplier, {25.5});
        bill.lines.append({QString(), QVariant(), QString()}); // a blank line is stored and counts 0
        verifySaved(save(bill));
        const QList<QVariantList> rows = live.rows(
            QStringLiteral("select 日期, 单号, 客户单号, 收款项目, 金额, 备注, 客户名, 单据类型, 客户类型 "
                           "from shoukuan order by 收款项目"));
        QCOMPARE(rows.size(), 2);
        // ORDER BY puts a null item first in SQLite and last in PostgreSQL, so the typed and blank
        // rows are told apart by the null check, not by position.
        const QVariantList typed = rows.value(0)[3].isNull() ? rows.value(1) : rows.value(0);
        const QVariantList blank = rows.value(0)[3].isNull() ? rows.value(0) : rows.value(1);
        QCOMPARE(typed, (QVariantList{"2024-03-05 09:30:15", "20240305HK00001", "3", "项目1", 25.5, "备注1",
                                      kSupplier, "付款单", "供应商"}));
        // The blank line keeps a null amount, not 0, and still carries the bill's number.
        QVERIFY(blank[4].isNull());
        QCOMPARE(blank[1].toString(), QStringLiteral("20240305HK00001"));
    }

    // Amounts typed beyond the cents are stored as the bill counts them: the lines of the detail list add
    // up to what moved the balance and stands in the ledger.
    void linesStoredToTheCent() {
        SettlementBill bill =
            settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {10.004, 10.004, 1.005});
        verifySaved(save(bill));
        const QList<QVariantList> rows =
            live.rows(QStringLiteral("select 金额 from shoukuan order by 收款项目"));
        QCOMPARE(rows.size(), 3);
        // 10.004 is stored as 10.00 and 1.005 as 1.01, so the ledger total is 10.00 + 10.00 + 1.01
        // = 21.01. F5 drops from 300 to 278.99, not by the unrounded 21.013.
        QCOMPARE((QVariantList{rows[0][0], rows[1][0], rows[2][0]}), (QVariantList{10.0, 10.0, 1.01}));
        QCOMPARE(money(live.value(QStringLiteral("select 此单金额 from kehumin"))), QStringLiteral("21.01"));
        QCOMPARE(balances(QStringLiteral("neibuzenyuan"), QStringLiteral("姓名"), kCustomer).value(4),
                 QStringLiteral("278.99"));
    }

    // An income bill names a type, not a partner. Its lines go to the other line table with the
    // type name in the customer-name column and no partner number. It writes no ledger row of
    // either kind and leaves the customer at F3 500 and F5 300.
    void incomeLines() {
        SettlementBill bill = settlement(QStringLiteral("收入单"), QString(), QStringLiteral("房租"),
                                         {300.0, 20.0}, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        verifySaved(save(bill));
        const QList<QVariantList> rows = live.rows(QStringLiteral(
            "select 日期, 单号, 客户单号, 收入项目, 金额, 客户名, 单据类型 from shouri order by 金额"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("2024-03-05")); // midnight: the date alone
        QVERIFY(rows[0][2].isNull());
        // Ordered by amount, the 300 line comes second; it keeps item text 1 because lines are
        // numbered in the order typed.
        QCOMPARE(rows[1].mid(3), (QVariantList{"项目1", 300.0, "房租", "收入单"}));
        QCOMPARE(live.count(QStringLiteral("kehumin")) + live.count(QStringLiteral("gonyinshanmin")), 0);
        QCOMPARE(balances(QStringLiteral("neibuzenyuan"), QStringLiteral("姓名"), kCustomer),
                 (QStringList{"0.00", "0.00", "500.00", "0.00", "300.00"}));
    }

    void exactToTheCent_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("f4");
        QTest::addColumn<QString>("f5");
        QTest::addColumn<QString>("ledgerAmount");
        // Balances must come through without drift. From F5 = 1234567.89, a receipt of 1.00 moves
        // that value to F4 and leaves 1234566.89. From F5 = 0, a customer receipt of 123456.78
        // gives -123456.78 and a supplier receipt gives +123456.78, the reversed direction.
        QTest::newRow("customer at 1234567.89") << "客户" << 1234567.89 << 1.0 << "1234567.89"
                                                << "1234566.89"
                                                << "1.00";
        QTest::newRow("customer ledger amount") << "客户" << 0.0 << 123456.78 << "0.00"
                                                << "-123456.78"
                                                << "123456.78";
        QTest::newRow("supplier ledger amount") << "供应商" << 0.0 << 123456.78 << "0.00"
                                                << "123456.78"
                                                << "123456.78";
    }
    void exactToTheCent() {
        QFETCH(QString, kind);
        QFETCH(double, balance);
        QFETCH(double, amount);
        QFETCH(QString, f4);
        QFETCH(QString, f5);
        QFETCH(QString, ledgerAmount);
        const bool customer = kind == QStringLiteral("客户");
        const QString table = customer ? QStringLiteral("neibuzenyuan") : QStringLiteral("gonyinshan");
        live.exec(QStringLiteral("update %1 set F5 = ?").arg(table), {balance});
        SettlementBill bill =
            settlement(QStringLiteral("收款单"), kind, customer ? kCustomer : kSupplier, {amount});
        verifySaved(save(bill));
        QCOMPARE(money(live.value(QStringLiteral("select F4 from %1").arg(table))), f4);
        QCOMPARE(money(live.value(QStringLiteral("select F5 from %1").arg(table))), f5);
        QCOMPARE(amountText(bill.balance), f5);
        const QVariant stored =
            live.value(QStringLiteral("select 此单金额 from %1").arg(customer ? "kehumin" : "gonyinshanmin"));
        // The stored ledger amount is compared as a double with the parsed expected text, so it
        // must hold the cents exactly.
        QCOMPARE(stored.toDouble(), ledgerAmount.toDouble());
    }

    // A negative receipt is not turned into a payment. -50 moves F3 from 500 to 450 and F5 from
    // 300 to 350, and the day row's receipt column holds -50.00.
    void negativeTotalKeepsItsSign() {
        SettlementBill bill =
            settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {-50.0});
        verifySaved(save(bill));
        QCOMPARE(balances(QStringLiteral("neibuzenyuan"), QStringLiteral("姓名"), kCustomer),
                 (QStringList{"0.00", "0.00", "450.00", "300.00", "350.00"}));
        QCOMPARE(money(live.value(QStringLiteral("select 收款 from kehuchaxin"))), QStringLiteral("-50.00"));
    }

    // The day row is keyed by date and partner, whatever the time. 100.10 and a later 0.20 make
    // 100.30 in the receipt column, a payment that day fills the payment column of the same row,
    // and an unwritten column stays null.
    void partnerDayRow() {
        const auto saveOne = [&](const QString& caption, const QString& kind, const QString& partner,
                                 double amount, const QTime& time) {
            SettlementBill bill =
                settlement(caption, kind, partner, {amount}, QDateTime(QDate(2024, 3, 5), time));
            verifySaved(save(bill));
        };
        const QString dayRow = QStringLiteral("select 日期, 往来单位, 客户类型, 收款, 付款 from kehuchaxin");
        saveOne(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, 100.10, QTime(9, 0));
        const QVariantList first = live.rows(dayRow).value(0);
        QCOMPARE(first.mid(0, 3), (QVariantList{"2024-03-05", kCustomer, "客户"}));
        QCOMPARE(money(first[3]), QStringLiteral("100.10"));
        QVERIFY(first[4].isNull());
        saveOne(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, 0.20, QTime(17, 45));
        saveOne(QStringLiteral("付款单"), QStringLiteral("客户"), kCustomer, 30.0, QTime(18, 0));
        const QList<QVariantList> rows = live.rows(dayRow);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(money(rows[0][3]), QStringLiteral("100.30"));
        QCOMPARE(money(rows[0][4]), QStringLiteral("30.00"));
        // Another day is another row.
        SettlementBill next = settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {1.0},
                                         QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
        verifySaved(save(next));
        QCOMPARE(live.count(QStringLiteral("kehuchaxin")), 2);
    }

    // Partners share a day row by name. A supplier with the customer's name adds its 20.00 payment
    // to that row, which keeps the kind of the first save.
    void customerAndSupplierOfOneNameShareTheDayRow() {
        live.addSupplier(kCustomer, 0, 0);
        SettlementBill fromCustomer =
            settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {70.0});
        verifySaved(save(fromCustomer));
        SettlementBill toSupplier =
            settlement(QStringLiteral("付款单"), QStringLiteral("供应商"), kCustomer, {20.0});
        verifySaved(save(toSupplier));
        const QList<QVariantList> rows =
            live.rows(QStringLiteral("select 往来单位, 客户类型, 收款, 付款 from kehuchaxin"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 2), (QVariantList{kCustomer, "客户"}));
        QCOMPARE((QStringList{money(rows[0][2]), money(rows[0][3])}), (QStringList{"70.00", "20.00"}));
    }

    // Income and expense bills share a day row keyed by date and type name, with the partner
    // column null. Two expense bills make 30 + 20 = 50.00, and the income of 5.50 sits in the same
    // row.
    void itemTypeDayRow() {
        const auto saveOne = [&](const QString& caption, double amount) {
            SettlementBill bill = settlement(caption, QString(), QStringLiteral("水电费"), {amount});
            verifySaved(save(bill));
        };
        saveOne(QStringLiteral("费用单"), 30.0);
        saveOne(QStringLiteral("费用单"), 20.0);
        saveOne(QStringLiteral("收入单"), 5.5);
        const QList<QVariantList> rows =
            live.rows(QStringLiteral("select 日期, 收支类型, 往来单位, 收入, 费用 from kehuchaxin"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].mid(0, 2), (QVariantList{"2024-03-05", "水电费"}));
        QVERIFY(rows[0][2].isNull());
        QCOMPARE((QStringList{money(rows[0][3]), money(rows[0][4])}), (QStringList{"5.50", "50.00"}));
    }

    // A partner and a type of the same name still get separate rows, so the receipt's 10.00 does
    // not mix with the income's 4.00.
    void partnerAndTypeOfOneNameKeepTheirRows() {
        SettlementBill receipt =
            settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {10.0});
        verifySaved(save(receipt));
        SettlementBill income = settlement(QStringLiteral("收入单"), QString(), kCustomer, {4.0});
        verifySaved(save(income));
        QCOMPARE(live.count(QStringLiteral("kehuchaxin")), 2);
        QCOMPARE(
            money(live.value(QStringLiteral("select 收款 from kehuchaxin where 往来单位 = ?"), {kCustomer})),
            QStringLiteral("10.00"));
    }

    // A bill whose save answer was lost is asked about by its attempt, whose row the save stores with it: an
    // equal bill stored (the same partner, type, moment and total) is another attempt, not taken for it.
    void lostSaveIsFoundByItsAttempt_data() {
        QTest::addColumn<bool>("sameAttempt");
        QTest::newRow("the attempt stored") << true;
        QTest::newRow("an equal bill stored") << false;
    }
    // save fills stored with its number, balances and attempt, while typed stays as entered.
    // StoredSettlement rebuilds a bill from typed and the found attempt, and ReadStoredBalances
    // adds its balances; the result must match what the save reported. A fresh attempt finds
    // nothing even with an equal bill stored.
    void lostSaveIsFoundByItsAttempt() {
        QFETCH(bool, sameAttempt);
        const SettlementBill typed =
            settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {60.0, 40.0});
        SettlementBill stored = typed;
        verifySaved(save(stored));
        QVERIFY(!stored.attempt.isEmpty());
        const std::optional<Rules::StoredAttempt> attempt =
            Rules::findSaveAttempt(live.client(), sameAttempt ? stored.attempt : Rules::newSaveAttempt());
        if (!sameAttempt) {
            QVERIFY2(!attempt, qPrintable(attempt ? attempt->billNumber : QString()));
            return;
        }
        QVERIFY(attempt);
        SettlementBill found = StoredSettlement(typed, *attempt);
        ReadStoredBalances(live.client(), found);
        QCOMPARE(found.billNumber, stored.billNumber);
        QCOMPARE(found.partnerNumber, stored.partnerNumber);
        QCOMPARE(money(found.previousBalance), money(stored.previousBalance));
        QCOMPARE(money(found.balance), money(stored.balance));
    }

    void checksStoreNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QVariantList>("amounts");
        QTest::addColumn<SettlementStatus>("status");
        QTest::addColumn<QString>("message");
        // Every row fails before anything is written. Besides the rule checks, a partner name
        // missing from the chosen kind's table is refused. The unknown kind stops with no message.
        QTest::newRow("no partner") << "客户"
                                    << "" << QVariantList{10.0} << SettlementStatus::Refused
                                    << "请选择往来单位";
        QTest::newRow("plus and minus five") << "客户" << kCustomer << QVariantList{5.0, -5.0}
                                             << SettlementStatus::Refused << kNoAmountMessage;
        QTest::newRow("no kind") << "往来" << kCustomer << QVariantList{10.0} << SettlementStatus::Stopped
                                 << "";
        // The kind switched after the partner was chosen: no supplier of that name.
        QTest::newRow("no such supplier") << "供应商" << kCustomer << QVariantList{10.0}
                                          << SettlementStatus::Refused << "供应商名不存在，请重输。";
        QTest::newRow("no such customer") << "客户" << kSupplier << QVariantList{10.0}
                                          << SettlementStatus::Refused << "客户名不存在，请重输。";
        QTest::newRow("oversized amount") << "客户" << kCustomer << QVariantList{10.0, 1e12}
                                          << SettlementStatus::Refused << "第2行的金额过大，请重输。";
    }
    void checksStoreNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, partner);
        QFETCH(QVariantList, amounts);
        QFETCH(SettlementStatus, status);
        QFETCH(QString, message);
        const QVariantList before = snapshot();
        SettlementBill bill = settlement(QStringLiteral("收款单"), kind, partner, amounts);
        const SettlementOutcome outcome = save(bill);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.message, message);
        // With snapshot unchanged, the supplier ledger still empty and no bill number, a refusal
        // uses no value of the receipt counter.
        QCOMPARE(snapshot(), before);
        QCOMPARE(live.count(QStringLiteral("gonyinshanmin")), 0);
        QVERIFY(bill.billNumber.isEmpty());
    }

    void failureOnTheWayStoresNothing_data() {
        QTest::addColumn<QString>("provider");
        // One row for each provider the save writes through, so a failure at any of these steps is
        // covered.
        QTest::newRow("lines") << Rules::Providers::kPaymentLines;
        QTest::newRow("ledger row") << Rules::Providers::kCustomerLedger;
        QTest::newRow("day row") << Rules::Providers::kDaySums;
    }
    void failureOnTheWayStoresNothing() {
        QFETCH(QString, provider);
        const QVariantList before = snapshot();
        RefusingServer server(live.client(), provider);
        SettlementBill bill = settlement(QStringLiteral("收款单"), QStringLiteral("客户"), kCustomer, {10.0});
        const SettlementOutcome outcome = saveSettlement(server, bill, true);
        // The outcome must be Failed with the server's text, and every place in snapshot must be
        // as before. Saving the same bill again through the live client then gets the first
        // number, 00001 after the prefix. So the failed try used no counter value and left the
        // session usable.
        QCOMPARE(outcome.status, SettlementStatus::Failed);
        QCOMPARE(outcome.message, QStringLiteral("连接中断"));
        QCOMPARE(snapshot(), before);
        // The session is usable again: the same bill saves.
        verifySaved(save(bill));
        QCOMPARE(bill.billNumber, QStringLiteral("20240305SK00001"));
    }
};

KV_TEST_CORE(TestSettlementSave)
#include "tst_settlementsave.moc"
