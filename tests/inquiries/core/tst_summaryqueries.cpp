// The summaries and the stock search against a live server, on SQLite and on PostgreSQL: a daily sales
// summary over a small history, and which stock rows each limit mode lists when limits are null.

#include "backoffice/inquiries/core/periodsummary.h"
#include "backoffice/inquiries/core/stocksearch.h"
#include "platform/dataset/clientdataset.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"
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

// Lets StockLimitMode values sit in a QTest data column.
Q_DECLARE_METATYPE(Kavrel::StockLimitMode)

namespace {

// Turns plain values into unnamed parameters: a string is bound as Text, and any other value, a
// null one included, as Float.
QList<Param> bound(const QVariantList& values) {
    QList<Param> params;
    for (const QVariant& v : values)
        params << Param{QString(), v.typeId() == QMetaType::QString ? FieldType::Text : FieldType::Float, v};
    return params;
}

} // namespace

// Each slot runs once per database kind listed by initTestCase_data, against a server that init
// starts fresh on that kind's database.
class SummaryQueriesTest : public QObject {
    Q_OBJECT
    TestSupport::DatabasePerKind m_databases;
    std::unique_ptr<TestSupport::LiveServer> m_server;
    std::unique_ptr<Platform::TSocketConnection> m_client;

    // Writes one line into shanchaxin, with the date's first ten characters as its 单据号, so lines
    // of one day share a number.
    void line(const QString& date, const QString& type, double amount) {
        m_client->execute(Rules::Providers::kAnySql,
                          u"insert into shanchaxin (单据号, 日期, 名称, 数量, 金额, 单据类型) "
                          "values (?, ?, ?, ?, ?, ?)"_s,
                          bound({date.left(10), date, u"可乐"_s, 1.0, amount, type}));
    }
    // Only the name goes through bound; the quantity and both limits are bound as Float directly,
    // so a null limit reaches the table as a typed null.
    void stockRow(const QString& name, const QVariant& quantity, const QVariant& upper,
                  const QVariant& lower) {
        QList<Param> values = bound({name});
        for (const QVariant& v : {quantity, upper, lower})
            values << Param{QString(), FieldType::Float, v};
        m_client->execute(
            Rules::Providers::kAnySql,
            u"insert into fact_kuchun (名称, 库存数量, 库存上限, 库存下限) values (?, ?, ?, ?)"_s, values);
    }

private slots:
    void initTestCase_data() { TestSupport::addDatabaseRows(); }
    void init() {
        QFETCH_GLOBAL(DbSettings::Kind, kind);
        m_server = std::make_unique<TestSupport::LiveServer>(m_databases.of(kind).settings());
        m_client = m_server->connectClient();
        // Both tables are emptied so each slot sees only the rows it writes.
        m_client->execute(Rules::Providers::kAnySql, u"delete from shanchaxin"_s, {});
        m_client->execute(Rules::Providers::kAnySql, u"delete from fact_kuchun"_s, {});
    }
    void cleanup() {
        // The client is dropped before the server it connected to, the reverse of the order in
        // init.
        m_client.reset();
        m_server.reset();
    }
    void cleanupTestCase() { m_databases.clear(); }

    // Three days of sales; the summary of the first two has one row per day, returns taken off 销售金额.
    void dailySales() {
        // Traced: on 03-01 the 销售单 lines give 10 + 5.5 = 15.5, and less the Pos退货 of 2 that makes
        // 销售金额 13.5. On 03-02 the 批发销售单 of 100 at midnight counts, while the 进货单 of 70 stays out
        // of the sales columns. The line at 03-03 00:00:01 lies past the range.
        line(u"2024-03-01 09:00:00"_s, u"销售单"_s, 10);
        line(u"2024-03-01 18:30:00"_s, u"销售单"_s, 5.5);
        line(u"2024-03-01 19:00:00"_s, u"Pos退货"_s, 2);
        line(u"2024-03-02 00:00:00"_s, u"批发销售单"_s, 100);
        line(u"2024-03-02 23:59:59"_s, u"进货单"_s, 70);
        line(u"2024-03-03 00:00:01"_s, u"销售单"_s, 1000);

        ClientDataSet summary;
        summary.SetRemoteServer(m_client.get());
        DeclareProcedureParams(summary, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
        // Mode 80 carries the caption 日销售汇总.
        const PeriodSummaryMode& mode = periodSummaryMode(80);
        SetPeriodSummaryParams(summary, mode, QDate(2024, 3, 1), QDate(2024, 3, 2));
        summary.Open();
        // Columns are applied after Open, once the result's fields exist.
        ApplyPeriodSummaryColumns(summary, mode);
        QStringList rows;
        for (summary.First(); !summary.Eof(); summary.Next())
            rows << QStringList{summary.FieldByName(u"日期"_s)->AsString().left(10),
                                QString::number(summary.FieldByName(u"销售金额"_s)->AsFloat()),
                                QString::number(summary.FieldByName(u"销售单"_s)->AsFloat()),
                                QString::number(summary.FieldByName(u"批发销售单"_s)->AsFloat()),
                                QString::number(summary.FieldByName(u"Pos退货"_s)->AsFloat())}
                        .join(u' ');
        QCOMPARE(rows, (QStringList{u"2024-03-01 13.5 15.5 0 2"_s, u"2024-03-02 100 0 100 0"_s}));
        QCOMPARE(summary.FieldByName(u"日期"_s)->DisplayWidth, 12);
        QCOMPARE(summary.FieldByName(u"Pos销售"_s)->DisplayWidth, 10);
    }

    // The sums show as money in every mode, also those whose procedure sends plain numbers.
    void sumsShownAsMoney_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("shown");
        // Both lines fall on one day, so each mode returns one row. In mode 80, 销售金额 is 361.10 −
        // 1645062.80 = −1644701.70, and mode 94 shows 1.00 under 销售单.
        QTest::newRow("类别汇总") << 93 << u"销售单"_s << u"361.10"_s;
        QTest::newRow("类别汇总 毛利") << 93 << u"毛利"_s << u"0.00"_s;
        QTest::newRow("品牌汇总") << 92 << u"Pos退货"_s << u"1645062.80"_s;
        QTest::newRow("日销售汇总") << 80 << u"销售金额"_s << u"-1644701.70"_s;
        QTest::newRow("商品销售数量汇总") << 94 << u"销售单"_s << u"1.00"_s;
    }
    void sumsShownAsMoney() {
        QFETCH(int, code);
        QFETCH(QString, column);
        line(u"2024-03-01 09:00:00"_s, u"销售单"_s, 361.1);
        line(u"2024-03-01 10:00:00"_s, u"Pos退货"_s, 1645062.8);
        ClientDataSet summary;
        summary.SetRemoteServer(m_client.get());
        DeclareProcedureParams(summary, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
        const PeriodSummaryMode& mode = periodSummaryMode(code);
        SetPeriodSummaryParams(summary, mode, QDate(2024, 3, 1), QDate(2024, 3, 1));
        summary.Open();
        ApplyPeriodSummaryColumns(summary, mode);
        QCOMPARE(summary.RecordCount(), 1);
        QTEST(summary.FieldByName(column)->DisplayText(), "shown");
    }

    // A mode whose columns the result lacks stops at the first missing one.
    void columnsTheResultLacks() {
        ClientDataSet summary;
        summary.SetRemoteServer(m_client.get());
        DeclareProcedureParams(summary, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
        // The result is opened for mode 82 and then given mode 88's columns, which it does not
        // have.
        SetPeriodSummaryParams(summary, periodSummaryMode(82), QDate(2024, 3, 1), QDate(2024, 3, 2));
        summary.Open();
        QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                 ApplyPeriodSummaryColumns(summary, periodSummaryMode(88)));
    }

    void limitModes_data() {
        QTest::addColumn<StockLimitMode>("mode");
        QTest::addColumn<QStringList>("listed");
        // Upper takes 满 (50 against 40) and 零上限 (0 against 0); Lower takes only 缺 (2 against 3);
        // Either is the union of the two. 无上下限 appears in none.
        QTest::newRow("upper") << StockLimitMode::Upper << QStringList{u"满"_s, u"零上限"_s};
        QTest::newRow("lower") << StockLimitMode::Lower << QStringList{u"缺"_s};
        QTest::newRow("either") << StockLimitMode::Either << QStringList{u"满"_s, u"零上限"_s, u"缺"_s};
    }
    // A null limit lets no row through its comparison; an upper limit of 0 lists every stock of 0 or more.
    void limitModes() {
        QFETCH(StockLimitMode, mode);
        const QVariant none;
        stockRow(u"满"_s, 50.0, 40.0, 5.0);
        stockRow(u"零上限"_s, 0.0, 0.0, none);
        stockRow(u"缺"_s, 2.0, none, 3.0);
        stockRow(u"无上下限"_s, 0.0, none, none);
        ClientDataSet rows;
        rows.SetRemoteServer(m_client.get());
        rows.ProviderName = Rules::Providers::kWarehouseStock;
        // There is no search text and the range is all warehouses, so only the limit mode narrows
        // the rows.
        Platform::OpenQuery(rows, stockSearchQuery({QString(), u"名称编号"_s, Rules::kAllWarehouses}, mode));
        QStringList names;
        for (rows.First(); !rows.Eof(); rows.Next())
            names << rows.FieldByName(u"名称"_s)->AsString();
        // The row order is not part of the check, so both lists are sorted before comparing.
        names.sort();
        QFETCH(QStringList, listed);
        listed.sort();
        QCOMPARE(names, listed);
    }
};

KV_TEST_CORE(SummaryQueriesTest)
#include "tst_summaryqueries.moc"
