// The inquiries' statement against a live server, on SQLite and on PostgreSQL: which stored lines each
// combination of days, partner, goods kind and text and bill type lets through, and 显示单条.

#include "backoffice/inquiries/core/inquiryquery.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"
#include "tests/runner/testentry.h"
#include "tests/support/databasekind.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::FieldType;
using Platform::Param;
using Sedran::DbSettings;

namespace {

// Each column is held as UTF-16 text, dates included, so bill 00002's date with no time part and
// the empty card numbers are stored as plain strings.
struct StoredLine {
    const char16_t* number;
    const char16_t* date;
    const char16_t* name;
    const char16_t* code;
    const char16_t* brand;
    const char16_t* path;
    const char16_t* card;
    const char16_t* partner;
    const char16_t* type;
    bool last; // carries the bill's 合计金额
};

// Five bills over four days; bill 00001 has two lines.
const StoredLine kLines[] = {
    {u"20240301XS00001", u"2024-03-01 10:00:00", u"可乐", u"101", u"可口", u"食品\\饮料\\", u"8001", u"张三",
     u"销售单", false},
    {u"20240301XS00001", u"2024-03-01 10:00:00", u"薯片", u"201", u"乐事", u"食品\\零食\\", u"8001", u"张三",
     u"销售单", true},
    {u"20240301XS00002", u"2024-03-01", u"雪碧", u"102", u"百事", u"食品\\饮料类\\", u"", u"李四",
     u"批发销售单", true},
    {u"20240302JH00001", u"2024-03-02 09:00:00", u"O'K 饼干", u"2101", u"好丽友", u"食品\\零食\\", u"",
     u"可口公司", u"进货单", true},
    {u"20240303XS00003", u"2024-03-03 23:59:59", u"100%果汁", u"103", u"汇源", u"食品\\饮料\\果汁\\", u"8002",
     u"张三", u"销售单", true},
    {u"20240304XS00004", u"2024-03-04 00:00:01", u"可乐", u"101", u"可口", u"食品\\饮料\\", u"", u"张三",
     u"销售单", true},
};

} // namespace

class InquiryQueryTest : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;
    // Rebuilt in init() for every test row and dropped in cleanup(), so each row starts from a
    // table refilled with kLines on the database kind of its global row.
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Platform::TSocketConnection> m_client;

    // The bill numbers the statement returns, in order, one per line.
    QStringList numbers(const Platform::BoundQuery& query) {
        ClientDataSet rows;
        rows.SetRemoteServer(m_client.get());
        rows.ProviderName = Rules::Providers::kHistory;
        // Runs the statement through the history provider on the test's own connection.
        Platform::OpenQuery(rows, query);
        QStringList found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(u"单据号"_s)->AsString();
        // Sorted, so the expected lists compare no matter what order the statement returns;
        // linesByDateBillAndLineOrder reads the rows directly to check that order.
        found.sort();
        return found;
    }

    void store(const StoredLine& l) {
        QList<Param> values;
        for (const char16_t* text :
             {l.number, l.date, l.name, l.code, l.brand, l.path, l.card, l.partner, l.type})
            values << Param{QString(), FieldType::Text, QString::fromUtf16(text)};
        // A null float on every line but the bill's last, so a bill of two lines has 合计金额 on one
        // of them only.
        values << Param{QString(), FieldType::Float, l.last ? QVariant(10.0) : QVariant()};
        m_client->execute(Rules::Providers::kAnySql,
                          u"insert into shanchaxin (单据号, 日期, 名称, 编号, 品牌名, 路径, 卡号, 往来单位, "
                          "单据类型, 合计金额) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                          values);
    }

private slots:
    // One global row per database kind; every test row below runs once for each.
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_server = std::make_unique<TestSupport::LiveServer>(m_databases.of(kind).settings());
        m_client = m_server->connectClient();
        // Emptying the table before storing kLines keeps rows stored by an earlier test, such as
        // the four extra lines of linesByDateBillAndLineOrder, out of the next one.
        m_client->execute(Rules::Providers::kAnySql, u"delete from shanchaxin"_s, {});
        for (const StoredLine& l : kLines)
            store(l);
    }
    void cleanup() {
        // The client came from the server's connectClient(), so it is released while that server
        // still exists.
        m_client.reset();
        m_server.reset();
    }
    void cleanupTestCase() { m_databases.clear(); }

    void filterLetsThrough_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("expected");
        // Bill 00004 lies one second past the end of the third day, so no row with these days
        // lists it.
        const QDate d1(2024, 3, 1), d2(2024, 3, 2), d3(2024, 3, 3);
        const QString all = kAllBillTypes, name = u"商品名称"_s;
        const QString a = u"20240301XS00001"_s, b = u"20240301XS00002"_s, c = u"20240302JH00001"_s,
                      d = u"20240303XS00003"_s;
        // Bill a has two stored lines, so it appears twice whenever both lines pass.
        QTest::newRow("days only") << d1 << d3 << QString() << name << QString() << all
                                   << QStringList{a, a, b, c, d};
        // Bill b's date has no time part, yet it still falls on the first day.
        QTest::newRow("a bill of midnight on the first day")
            << d1 << d1 << QString() << name << QString() << all << QStringList{a, a, b};
        QTest::newRow("the last second of the last day")
            << d3 << d3 << QString() << name << QString() << all << QStringList{d};
        // A range that runs backwards finds nothing; the days are not swapped.
        QTest::newRow("first day after the last")
            << d3 << d1 << QString() << name << QString() << all << QStringList();
        QTest::newRow("partner") << d1 << d3 << u"张三"_s << name << QString() << all << QStringList{a, a, d};
        // A partner of only blanks counts as no partner at all.
        QTest::newRow("partner of blanks is none")
            << d1 << d3 << u"  "_s << name << QString() << all << QStringList{a, a, b, c, d};
        // Only a's 可乐 line passes, so a appears once; 00004 also sells 可乐 to 张三 but lies after the
        // last day.
        QTest::newRow("partner and name")
            << d1 << d3 << u"张三"_s << name << u"可乐"_s << all << QStringList{a};
        // The code is matched inside the text: 101, 102, 2101 and 103 contain 10 while 201 does
        // not, so a shows once.
        QTest::newRow("code contains")
            << d1 << d3 << QString() << u"商品编号"_s << u"10"_s << all << QStringList{a, b, c, d};
        QTest::newRow("category is a whole level")
            << d1 << d3 << QString() << u"类别"_s << u"饮料"_s << all << QStringList{a, d};
        QTest::newRow("category with a longer name")
            << d1 << d3 << QString() << u"类别"_s << u"饮料类"_s << all << QStringList{b};
        // Brand 可口 finds a's line only, not bill c, whose partner 可口公司 merely contains the same
        // text.
        QTest::newRow("brand") << d1 << d3 << QString() << u"品牌名"_s << u"可口"_s << all << QStringList{a};
        // Card numbers 8001 and 8002 both contain 800; empty card numbers do not.
        QTest::newRow("card number") << d1 << d3 << QString() << u"会员卡号"_s << u"800"_s << all
                                     << QStringList{a, a, d};
        QTest::newRow("a quote in the name")
            << d1 << d3 << QString() << name << u"O'K"_s << all << QStringList{c};
        QTest::newRow("percent matches itself")
            << d1 << d3 << QString() << name << u"0%"_s << all << QStringList{d};
        QTest::newRow("Latin letters in any case")
            << d1 << d3 << QString() << name << u"o'k"_s << all << QStringList{c};
        // 规格 is not a goods kind the statement filters on, so the text x narrows nothing and only
        // the partner 李四 does.
        QTest::newRow("a kind of none compares no goods")
            << d1 << d3 << u"李四"_s << u"规格"_s << u"x"_s << all << QStringList{b};
        // The bill type is compared whole: 批发销售单 finds b only, and in the next row 销售单 does not
        // take in b.
        QTest::newRow("bill type") << d1 << d3 << QString() << name << QString() << u"批发销售单"_s
                                   << QStringList{b};
        QTest::newRow("type and goods")
            << d1 << d3 << QString() << name << u"可乐"_s << u"销售单"_s << QStringList{a};
    }
    void filterLetsThrough() {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, partner);
        QFETCH(QString, kind);
        QFETCH(QString, goods);
        QFETCH(QString, type);
        const InquiryFilter filter{first, last, partner, kind, goods, type};
        QTEST(numbers(inquiryQuery(u"shanchaxin"_s, filter)), "expected");
    }

    // Of 张三's three lines in the days, two of a and one of d, one line per bill leaves a and d;
    // the query passed in still yields all three lines afterwards.
    void lastLinesOnlyKeepsOneLinePerBill() {
        const InquiryFilter filter{QDate(2024, 3, 1), QDate(2024, 3, 3), u"张三"_s,
                                   u"商品名称"_s,     QString(),         kAllBillTypes};
        const Platform::BoundQuery query = inquiryQuery(u"shanchaxin"_s, filter);
        QCOMPARE(numbers(lastLinesOnly(query)), (QStringList{u"20240301XS00001"_s, u"20240303XS00003"_s}));
        QCOMPARE(numbers(query).size(), 3);
    }

    // Two bills stored later for the first day take their places by date and number, the lines of each
    // in the order they were written (neither by name nor by character code).
    void linesByDateBillAndLineOrder() {
        // 00006 is stored before 00005 at the same time, and its lines go in an order that is
        // neither name order nor code order (102, 101, 201).
        const StoredLine later[] = {
            {u"20240301XS00006", u"2024-03-01 12:00:00", u"雪碧", u"102", u"", u"", u"", u"", u"销售单",
             false},
            {u"20240301XS00006", u"2024-03-01 12:00:00", u"可乐", u"101", u"", u"", u"", u"", u"销售单",
             false},
            {u"20240301XS00006", u"2024-03-01 12:00:00", u"薯片", u"201", u"", u"", u"", u"", u"销售单",
             true},
            {u"20240301XS00005", u"2024-03-01 12:00:00", u"面包", u"301", u"", u"", u"", u"", u"销售单",
             true},
        };
        for (const StoredLine& l : later)
            store(l);
        // The days now reach the fourth day, so 00004 at one second past midnight is listed too.
        const InquiryFilter filter{QDate(2024, 3, 1), QDate(2024, 3, 4), QString(),
                                   u"商品名称"_s,     QString(),         kAllBillTypes};
        ClientDataSet rows;
        rows.SetRemoteServer(m_client.get());
        rows.ProviderName = Rules::Providers::kHistory;
        Platform::OpenQuery(rows, inquiryQuery(u"shanchaxin"_s, filter));
        QStringList lines;
        for (rows.First(); !rows.Eof(); rows.Next())
            lines << rows.FieldByName(u"单据号"_s)->AsString().right(2) +
                         rows.FieldByName(u"名称"_s)->AsString();
        // b comes first because its date with no time sorts before a's 10:00; at 12:00, 00005 goes
        // before 00006 by number although it was stored later.
        QCOMPARE(lines,
                 (QStringList{u"02雪碧"_s, u"01可乐"_s, u"01薯片"_s, u"05面包"_s, u"06雪碧"_s, u"06可乐"_s,
                              u"06薯片"_s, u"01O'K 饼干"_s, u"03100%果汁"_s, u"04可乐"_s}));
    }
};

KV_TEST_CORE(InquiryQueryTest)
#include "tst_inquiryquery.moc"
