// The journal's and the birthday reminder's queries against a live server on SQLite and PostgreSQL: the
// journal by date range, search column and bill type; birthdays by month and day, over the year's end.

#include "backoffice/membership/core/birthdays.h"
#include "backoffice/membership/core/journalquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"

using namespace Kavrel;
using namespace PostingTest;
using namespace Qt::StringLiterals;
using Sedran::DbSettings;

// Each slot runs once per database kind added by initTestCase_data, against one LiveDatabase kept
// for the whole class.
class TestMemberQueries : public QObject {
    Q_OBJECT
    LiveDatabase live;

private slots:
    void initTestCase_data() { addDatabaseRows(); }
    // Prepares the live database for the row's kind before each test row; every row then inserts
    // its own rows, and the expected lists hold each number once.
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        live.prepare(kind);
    }
    void cleanupTestCase() { live.tearDown(); }

    // Five journal rows test the edges: J1 at midnight and J2 at 23:59:59 on 5 March, J4 at 18:00
    // on 31 March, J5 at midnight on 1 April. A range ending on the 31st keeps J4 and leaves out
    // J5, so the end date covers its whole day.
    void journal_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("searchColumn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QStringList>("numbers"); // 单据号 of the rows listed
        const QDate march1(2024, 3, 1), march31(2024, 3, 31);
        QTest::newRow("every type in March") << march1 << march31 << "卡号"
                                             << "" << kAllBillTypes << QStringList{"J1", "J2", "J3", "J4"};
        QTest::newRow("one whole day") << QDate(2024, 3, 5) << QDate(2024, 3, 5) << "卡号"
                                       << "" << kAllBillTypes << QStringList{"J1", "J2"};
        // Card 8001 also owns J5, which the March range leaves out.
        QTest::newRow("by card") << march1 << march31 << "卡号"
                                 << "8001" << kAllBillTypes << QStringList{"J1", "J3"};
        QTest::newRow("by card and date") << QDate(2024, 3, 6) << march31 << "卡号"
                                          << "8001" << kAllBillTypes << QStringList{"J3"};
        // 持卡人 is the search name, and 王 finds the rows whose 持有人 is 王五: a partial match.
        QTest::newRow("by holder") << march1 << march31 << "持卡人"
                                   << "王" << kAllBillTypes << QStringList{"J1", "J3"};
        QTest::newRow("by operator") << march1 << march31 << "操作员"
                                     << "张" << kAllBillTypes << QStringList{"J2"};
        QTest::newRow("by bill number") << march1 << march31 << "单据号"
                                        << "J4" << kAllBillTypes << QStringList{"J4"};
        // Only the Pos销售 row, J2, passes this type.
        QTest::newRow("till sales only") << march1 << march31 << "卡号"
                                         << ""
                                         << "Pos销售" << QStringList{"J2"};
        // A start after the end lists nothing.
        QTest::newRow("start after end") << march31 << march1 << "卡号"
                                         << "" << kAllBillTypes << QStringList{};
        // A quote in the text matches no card and raises no error.
        QTest::newRow("a quote is text") << march1 << march31 << "卡号"
                                         << "8'" << kAllBillTypes << QStringList{};
    }
    void journal() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, searchColumn);
        QFETCH(QString, text);
        QFETCH(QString, billType);
        live.exec(u"insert into vipminxi (单据号, 日期, 卡号, 持有人, 单据类型, 操作员) values "
                  "('J1', '2024-03-05 00:00:00', '8001', '王五', '充值', '管理员'), "
                  "('J2', '2024-03-05 23:59:59', '8002', '赵六', 'Pos销售', '张三'), "
                  "('J3', '2024-03-20 12:00:00', '8001', '王五', '销售单', '管理员'), "
                  "('J4', '2024-03-31 18:00:00', '9001', '钱七', '赠送礼品', '管理员'), "
                  "('J5', '2024-04-01 00:00:00', '8001', '王五', '充值', '管理员')"_s);
        // Runs the query through the journal provider and lists 单据号; QTEST compares the lists in
        // order.
        const QStringList numbers = live.listed(JournalQuery(from, to, searchColumn, text, billType),
                                                u"单据号"_s, Rules::Providers::kJournal);
        QTEST(numbers, "numbers");
    }

    // Birthdays match by month and day only: 5 to 8 March finds 0305 and 0308 but not 0309, and 25
    // December to 5 January wraps over the year's end to take 1225, 1231 and 0105 while 1224 and
    // 0106 stay out. The card without a birthday is never listed.
    void birthdays_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("cards");
        QTest::newRow("four days of March")
            << QDate(2024, 3, 5) << QDate(2024, 3, 8) << QStringList{"0305", "0308"};
        // Spanning more than a year still takes only 5 March to 1 April, not every day.
        QTest::newRow("the years play no part")
            << QDate(2024, 3, 5) << QDate(2025, 4, 1) << QStringList{"0305", "0308", "0309", "0401"};
        QTest::newRow("over the year's end")
            << QDate(2024, 12, 25) << QDate(2025, 1, 5) << QStringList{"0105", "1225", "1231"};
        QTest::newRow("one day") << QDate(2024, 1, 5) << QDate(2024, 1, 5) << QStringList{"0105"};
    }
    void birthdays() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        live.exec(u"insert into vipcard (卡号, 生日) values ('0305', '1990-03-05 00:00:00'), "
                  "('0308', '1980-03-08 00:00:00'), ('0309', '1980-03-09 00:00:00'), "
                  "('0401', '2001-04-01 00:00:00'), ('1224', '1970-12-24 00:00:00'), "
                  "('1225', '1971-12-25 00:00:00'), ('1231', '1972-12-31 00:00:00'), "
                  "('0105', '1973-01-05 00:00:00'), ('0106', '1974-01-06 00:00:00'), ('none', null)"_s);
        // Lists 卡号 through the cards provider; the expected lists are in card-number order.
        QTEST(live.listed(BirthdayQuery(from, to), u"卡号"_s, Rules::Providers::kCards), "cards");
    }
};

KV_TEST_CORE(TestMemberQueries)
#include "tst_memberqueries.moc"
