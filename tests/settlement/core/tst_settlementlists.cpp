// The searches of the settlement lists against a live server on SQLite and PostgreSQL: the account
// detail's precedence of bill number over name and days, the overdue customers, and the detail lists'
// range whose first day is compared bare.

#include "backoffice/settlement/core/accountledger.h"
#include "backoffice/settlement/core/cashdetail.h"
#include "backoffice/settlement/core/overduebalances.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "rules/providers/catalogue.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

using namespace Kavrel;
using namespace Rules;
using namespace PostingTest;
using Sedran::DbSettings;

namespace {

// The ledger and cash rows are dated within these four days, some as bare dates and some as
// date-times, so the tests can see how each kind compares with a day range.
const QDate kMay7(2024, 5, 7), kMay8(2024, 5, 8), kMay9(2024, 5, 9), kMay10(2024, 5, 10);
// The moment the overdue tests take as now.
const QDateTime kNow(QDate(2024, 6, 1), QTime(12, 0, 0));

} // namespace

// Each test function runs once for every database kind that addDatabaseRows supplies. init
// prepares the live database for that kind before each function and data row, then seeds the two
// ledgers, so a row's result never depends on an earlier row.
class TestSettlementLists : public QObject {
    Q_OBJECT
    LiveDatabase live;

    // The values of one column of the rows the query lists, sorted.
    QStringList listed(const QString& provider, const BoundQuery& query, const QString& column) {
        // Opens a ClientDataSet on the live server's client under the given provider, walks it
        // from First to Eof collecting one column as text, and sorts the values so the comparison
        // ignores the server's row order.
        Platform::ClientDataSet rows;
        rows.SetRemoteServer(&live.client());
        rows.ProviderName = provider;
        OpenQuery(rows, query);
        QStringList values;
        for (rows.First(); !rows.Eof(); rows.Next())
            values << rows.FieldByName(column)->AsString();
        values.sort();
        return values;
    }
    void addLedgerRow(const QString& table, const QString& name, const QString& bill, const QString& date) {
        // kehumin rows keep the partner in 客户名称, rows of any other table in 供应商名称; each row's 此单金额
        // is fixed at 10.
        const QString nameColumn =
            table == QStringLiteral("kehumin") ? QStringLiteral("客户名称") : QStringLiteral("供应商名称");
        // The table and column names are placed into the statement text, while the name, bill and
        // date are bound as parameters.
        live.exec(QStringLiteral("insert into %1 (%2, 单据编号, 日期, 此单金额) values (?, ?, ?, 10)")
                      .arg(table, nameColumn),
                  {name, bill, date});
    }
    // A null QVariant deadline stores no huankuanriqi; the balance goes into F5.
    void addCustomer(const QString& code, const QString& name, const QVariant& deadline, double balance) {
        live.exec(
            QStringLiteral("insert into neibuzenyuan (编号, 姓名, huankuanriqi, F5) values (?, ?, ?, ?)"),
            {code, name, deadline, balance});
    }
    void addLine(const QString& table, const QString& date, const QString& number, const QString& partner,
                 const QString& item) {
        // shoukuan rows keep their item in 收款项目, other tables in 收入项目; every 金额 is 5.
        const QString itemColumn =
            table == QStringLiteral("shoukuan") ? QStringLiteral("收款项目") : QStringLiteral("收入项目");
        live.exec(QStringLiteral("insert into %1 (日期, 单号, 客户名, %2, 金额) values (?, ?, ?, ?, 5)")
                      .arg(table, itemColumn),
                  {date, number, partner, item});
    }

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    void init() {
        // The kind comes from the global data row, so the same seeding runs on SQLite and
        // PostgreSQL.
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
        // 张三 has XS01 at 10:00 on May 7 and SK02 as the bare date May 9. 李四 has XS03 on May 8. The
        // supplier has JH04 at the last second of May 8 and HK05 at the first second of May 10.
        addLedgerRow(QStringLiteral("kehumin"), QStringLiteral("张三"), QStringLiteral("XS01"),
                     QStringLiteral("2024-05-07 10:00:00"));
        addLedgerRow(QStringLiteral("kehumin"), QStringLiteral("张三"), QStringLiteral("SK02"),
                     QStringLiteral("2024-05-09"));
        addLedgerRow(QStringLiteral("kehumin"), QStringLiteral("李四"), QStringLiteral("XS03"),
                     QStringLiteral("2024-05-08 09:00:00"));
        addLedgerRow(QStringLiteral("gonyinshanmin"), QStringLiteral("甲供应商"), QStringLiteral("JH04"),
                     QStringLiteral("2024-05-08 23:59:59"));
        addLedgerRow(QStringLiteral("gonyinshanmin"), QStringLiteral("甲供应商"), QStringLiteral("HK05"),
                     QStringLiteral("2024-05-10 00:00:00"));
        // The cash tables are only emptied here; cashDetailRange inserts its own lines for each
        // row.
        for (const char* table : {"shoukuan", "shouri"})
            live.exec(QStringLiteral("delete from ") + QString::fromLatin1(table));
    }
    void cleanupTestCase() { live.tearDown(); }

    void ledgerSearchPrecedence_data() {
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("billNumber");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("bills");
        QTest::newRow("both empty") << false << ""
                                    << "" << kMay7 << kMay10 << QStringList{};
        QTest::newRow("both blanks") << false << "  "
                                     << "  " << kMay7 << kMay10 << QStringList{};
        // XS03 is 李四's bill dated May 8, yet it is listed for the name 张三 and the day range May 7
        // to May 7, so a bill number sets both the name and the days aside.
        QTest::newRow("bill number wins over the name") << false << "张三"
                                                        << "XS03" << kMay7 << kMay7 << QStringList{"XS03"};
        QTest::newRow("bill number with a blank name") << false << "  "
                                                       << "XS01" << kMay10 << kMay10 << QStringList{"XS01"};
        // A single blank is a non-empty bill number, so it takes precedence over 张三 and matches
        // nothing, while "both blanks" lists nothing either.
        QTest::newRow("blanks are a bill number") << false << "张三"
                                                  << " " << kMay7 << kMay10 << QStringList{};
        QTest::newRow("name and days") << false << "张三"
                                       << "" << kMay7 << kMay9 << QStringList{"SK02", "XS01"};
        QTest::newRow("the name is compared whole") << false << "张"
                                                    << "" << kMay7 << kMay9 << QStringList{};
        // SK02 is stored as "2024-05-09" and is found with a first day of May 9, so a bare date
        // counts as that day's midnight rather than falling before the range.
        QTest::newRow("a bare date is its day's midnight") << false << "张三"
                                                           << "" << kMay9 << kMay10 << QStringList{"SK02"};
        // With the range May 8 to May 9, SK02 on the last day is found and XS01 of May 7 is not.
        QTest::newRow("a bare date is found up to its own day")
            << false << "张三"
            << "" << kMay8 << kMay9 << QStringList{"SK02"};
        // A first day after the last day lists nothing; the days are not swapped.
        QTest::newRow("reversed days") << false << "张三"
                                       << "" << kMay9 << kMay7 << QStringList{};
        // JH04 at 23:59:59 falls inside May 8 to May 8, and HK05 at 00:00:00 falls inside May 10
        // to May 10, so a range runs from the first day's midnight to the last day's final second.
        QTest::newRow("supplier, last second of the day") << true << "甲供应商"
                                                          << "" << kMay8 << kMay8 << QStringList{"JH04"};
        QTest::newRow("supplier, first second of the day") << true << "甲供应商"
                                                           << "" << kMay10 << kMay10 << QStringList{"HK05"};
        QTest::newRow("supplier bill number") << true << ""
                                              << "HK05" << kMay7 << kMay7 << QStringList{"HK05"};
        // The supplier ledger searches only its own table, so the customer bill XS01 is not found
        // even across all days.
        QTest::newRow("a customer's bill is no supplier's") << true << ""
                                                            << "XS01" << kMay7 << kMay10 << QStringList{};
    }
    void ledgerSearchPrecedence() {
        QFETCH(bool, supplier);
        QFETCH(QString, name);
        QFETCH(QString, billNumber);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, bills);
        const AccountLedger& ledger =
            accountLedger(supplier ? PartnerLedger::Supplier : PartnerLedger::Customer);
        QCOMPARE(listed(ledger.provider, LedgerSearchQuery(ledger, {name, billNumber, first, last}),
                        QStringLiteral("单据编号")),
                 bills);
    }

    void nameLookupListsEveryDay() {
        const AccountLedger& ledger = accountLedger(PartnerLedger::Customer);
        // LedgerNameQuery takes no days: both of 张三's bills are listed, and an unknown name gives
        // an empty list.
        QCOMPARE(listed(ledger.provider, LedgerNameQuery(ledger, QStringLiteral("张三")),
                        QStringLiteral("单据编号")),
                 (QStringList{"SK02", "XS01"}));
        QCOMPARE(listed(ledger.provider, LedgerNameQuery(ledger, QStringLiteral("王五")),
                        QStringLiteral("单据编号")),
                 QStringList{});
    }

    void ledgersByMenuCode() {
        // Codes 39 and 40 select the customer and supplier tables; code 0 gives the caption 客户明细.
        QCOMPARE(accountLedgerByCode(39).table, QStringLiteral("kehumin"));
        QCOMPARE(accountLedgerByCode(40).table, QStringLiteral("gonyinshanmin"));
        QCOMPARE(accountLedgerByCode(0).caption, QStringLiteral("客户明细"));
        QCOMPARE(accountLedgerByCode(40).caption, QStringLiteral("供应商明细"));
    }

    void ledgerDay_data() {
        // LedgerDay takes the day from a date-time or a bare date and ignores surrounding blanks.
        // It gives no value for text that is not a date, for empty text, or for a day that does
        // not exist, such as 30 February.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("moment") << "2024-05-07 10:00:00" << kMay7;
        QTest::newRow("date") << "2024-05-09" << kMay9;
        QTest::newRow("blanks around") << " 2024-05-08 " << kMay8;
        QTest::newRow("no date") << "昨天" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("impossible day") << "2024-02-30" << QDate();
    }
    void ledgerDay() {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        // value_or(QDate()) turns a missing day into a null QDate, so a single column covers both
        // outcomes.
        QCOMPARE(LedgerDay(text).value_or(QDate()), day);
    }

    // The earliest and the latest day, whatever the order of the rows: a bill dated back comes last.
    void ledgerSpan_data() {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("in order") << QStringList{"2024-05-07 10:00:00", "2024-05-09"} << kMay7 << kMay9;
        // The rows are dated May 8, May 10 and May 7; the span is May 7 to May 10, the smallest
        // and largest days, not the first and last rows.
        QTest::newRow("dated back, posted last")
            << QStringList{"2024-05-08 09:00:00", "2024-05-10 11:00:00", "2024-05-07 16:00:00"} << kMay7
            << kMay10;
        QTest::newRow("one row") << QStringList{"2024-05-09 08:00:00"} << kMay9 << kMay9;
    }
    void ledgerSpan() {
        QFETCH(QStringList, dates);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const std::optional<LedgerDays> span = LedgerSpan(dates);
        QVERIFY(span);
        QCOMPARE(span->first, first);
        QCOMPARE(span->last, last);
    }
    void ledgerSpanOfNothingOrABadDate() {
        // An empty list gives no span, and a list with an unreadable date throws
        // Platform::DataError instead of skipping that date.
        QVERIFY(!LedgerSpan({}));
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, LedgerSpan({"2024-05-07", "昨天"}));
    }

    void overdueCustomers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // With now at 12:00 on June 1, only two customers are overdue. K01 owes 100 with a May 1
        // deadline, and K02 owes 0.01 with a deadline at 08:00 that morning. K03's 18:00 deadline
        // is still ahead, K04 has none, and K05 at 0 and K06 at -5 owe nothing.
        QTest::newRow("opening") << QString() << QStringList{"上月甲", "今早乙"};
        QTest::newRow("empty text") << "" << QStringList{"上月甲", "今早乙"};
        QTest::newRow("by name") << "甲" << QStringList{"上月甲"};
        // Lower-case "k02" finds code K02, and " 乙 " is trimmed before it is matched.
        QTest::newRow("by code, any case") << "k02" << QStringList{"今早乙"};
        QTest::newRow("blanks around") << " 乙 " << QStringList{"今早乙"};
        QTest::newRow("wildcards match themselves") << "%" << QStringList{};
        // 丙 is in K03's name, but K03 is not overdue, so the search stays within overdue
        // customers.
        QTest::newRow("no match") << "丙" << QStringList{};
    }
    void overdueCustomers() {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        addCustomer(QStringLiteral("K01"), QStringLiteral("上月甲"), QStringLiteral("2024-05-01 00:00:00"),
                    100);
        addCustomer(QStringLiteral("K02"), QStringLiteral("今早乙"), QStringLiteral("2024-06-01 08:00:00"),
                    0.01);
        addCustomer(QStringLiteral("K03"), QStringLiteral("今晚丙"), QStringLiteral("2024-06-01 18:00:00"),
                    100);
        addCustomer(QStringLiteral("K04"), QStringLiteral("无期限丁"), QVariant(), 100);
        addCustomer(QStringLiteral("K05"), QStringLiteral("结清戊"), QStringLiteral("2024-01-01 00:00:00"),
                    0);
        addCustomer(QStringLiteral("K06"), QStringLiteral("多付己"), QStringLiteral("2024-01-01 00:00:00"),
                    -5);
        // Only the "opening" row uses OverdueQuery; the "empty text" row passes "" through
        // OverdueSearchQuery and must list the same two customers.
        const BoundQuery query = QTest::currentDataTag() == QByteArray("opening")
                                     ? OverdueQuery(kNow)
                                     : OverdueSearchQuery(text, kNow);
        QCOMPARE(listed(Rules::Providers::kCustomers, query, QStringLiteral("姓名")), names);
    }

    void cashDetailRange_data() {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("counterpart");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("numbers");
        const QStringList all{"01", "02", "03", "04"};
        // May 7 to May 7 finds 01, stored bare, and 02 at 08:00. May 8 to May 8 finds 03 at
        // 23:59:59 but not 04 at midnight on May 9.
        QTest::newRow("a bare date is found on the first day") << false << kMay7 << kMay7 << ""
                                                               << "" << QStringList{"01", "02"};
        QTest::newRow("the last day to its last second") << false << kMay8 << kMay8 << ""
                                                         << "" << QStringList{"03"};
        QTest::newRow("all days") << false << kMay7 << kMay9 << ""
                                  << "" << all;
        QTest::newRow("reversed days") << false << kMay9 << kMay7 << ""
                                       << "" << QStringList{};
        // "供应" matches 乙供应商 and 甲供应商 wherever it appears in 客户名, so customers and suppliers are
        // searched alike.
        QTest::newRow("counterpart anywhere, customers and suppliers") << false << kMay7 << kMay9 << "供应"
                                                                       << "" << QStringList{"02", "04"};
        // The item 货款 also matches 预收货款 on 03, so the item is matched as part of the text.
        QTest::newRow("item") << false << kMay7 << kMay9 << ""
                              << "货款" << QStringList{"01", "03", "04"};
        QTest::newRow("counterpart and item") << false << kMay7 << kMay9 << "甲"
                                              << "货款" << QStringList{"04"};
        QTest::newRow("blanks are no filter") << false << kMay7 << kMay9 << "  "
                                              << "   " << all;
        // "_" and "%" are taken as plain characters, not wildcards, so they match nothing here.
        QTest::newRow("wildcards match themselves") << false << kMay7 << kMay9 << "_"
                                                    << "" << QStringList{};
        QTest::newRow("income by item") << true << kMay7 << kMay9 << ""
                                        << "房" << QStringList{"11"};
        // The income list is unaffected by a counterpart that matches none of its lines and still
        // lists 11 and 12.
        QTest::newRow("income ignores a counterpart") << true << kMay7 << kMay9 << "无此类型"
                                                      << "" << QStringList{"11", "12"};
        QTest::newRow("income, bare first day") << true << kMay7 << kMay7 << ""
                                                << "" << QStringList{"11"};
    }
    void cashDetailRange() {
        QFETCH(bool, income);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, counterpart);
        QFETCH(QString, item);
        QFETCH(QStringList, numbers);
        const QString shoukuan = QStringLiteral("shoukuan"), shouri = QStringLiteral("shouri");
        addLine(shoukuan, QStringLiteral("2024-05-07"), QStringLiteral("01"), QStringLiteral("张三"),
                QStringLiteral("货款"));
        addLine(shoukuan, QStringLiteral("2024-05-07 08:00:00"), QStringLiteral("02"),
                QStringLiteral("乙供应商"), QStringLiteral("运费"));
        addLine(shoukuan, QStringLiteral("2024-05-08 23:59:59"), QStringLiteral("03"), QStringLiteral("李四"),
                QStringLiteral("预收货款"));
        addLine(shoukuan, QStringLiteral("2024-05-09 00:00:00"), QStringLiteral("04"),
                QStringLiteral("甲供应商"), QStringLiteral("货款"));
        addLine(shouri, QStringLiteral("2024-05-07"), QStringLiteral("11"), QStringLiteral("房租"),
                QStringLiteral("房租"));
        addLine(shouri, QStringLiteral("2024-05-08 10:00:00"), QStringLiteral("12"), QStringLiteral("水电费"),
                QStringLiteral("电费"));
        const CashDetailList& list =
            cashDetailList(income ? CashDetailKind::IncomeExpenses : CashDetailKind::ReceiptsPayments);
        QCOMPARE(listed(list.provider, CashDetailQuery(list, {first, last, counterpart, item}),
                        QStringLiteral("单号")),
                 numbers);
    }
};

KV_TEST_CORE(TestSettlementLists)
#include "tst_settlementlists.moc"
