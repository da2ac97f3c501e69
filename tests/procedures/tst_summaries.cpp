// The period summaries: exactly the columns each report names, one row per key, each bill-type column
// the sum of that type's line amounts (quantities for "shanpinhui") within the text range, each line less its
// share of its bill's 优惠.

#include "platform/dataset/dataerror.h"
#include "tests/procedures/billfixture.h"
#include "tests/procedures/proccase.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace ProcTest;

namespace {
// The column list shared by the day and month sales summaries; names splits on single blanks, so
// no column name may hold one.
const char* const kSalesDay = "日期 销售金额 批发销售单 销售单 维修单 Pos销售 Pos退货 销售退货单";

// Turns a blank-separated UTF-8 list into the expected column names, in order.
QStringList names(const char* columns) {
    return QString::fromUtf8(columns).split(QLatin1Char(' '));
}
} // namespace

class TestSummaries : public ProcCase {
    Q_OBJECT

private slots:
    // Each case gives the procedure, the @liexin mode (none when null), the range's first day, the
    // exact columns in order, the keys expected in the first column, one key whose row is checked,
    // and that row's figures.
    void summary_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QString>("firstDay");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("expected");
        struct Case {
            const char* tag;
            const char* procedure;
            const char* mode;
            const char* firstDay;
            const char* columns;
            QStringList keys;
            const char* key;
            QVariantMap expected;
        };
        // Traced: on 2024-03-05 销售金额 124 = 20 + 9 + 100 less 5 of 销售退货单, on 2024-03-04 it is 10 +
        // 30 = 40; the month adds its days, so 2024-03 has 销售单 10 + 20 = 30 and 销售金额 40 + 124 =
        // 164.
        const Case cases[] = {
            {"日销售汇总",
             "rihui",
             nullptr,
             "2024-03-04",
             kSalesDay,
             {"2024-03-04", "2024-03-05"},
             "2024-03-05",
             {{"销售单", 20},
              {"批发销售单", 9},
              {"维修单", 100},
              {"销售退货单", 5},
              {"Pos销售", 0},
              {"销售金额", 124}}},
            {"日销售汇总 first day",
             "rihui",
             nullptr,
             "2024-03-04",
             kSalesDay,
             {"2024-03-04", "2024-03-05"},
             "2024-03-04",
             {{"销售单", 10}, {"Pos销售", 30}, {"销售金额", 40}}},
            {"日进货汇总",
             "rihui",
             "rijin",
             "2024-03-04",
             "日期 进货单 进货退货单",
             {"2024-03-04", "2024-03-05"},
             "2024-03-05",
             {{"进货单", 0}, {"进货退货单", 4}}},
            {"商品销售数量汇总",
             "rihui",
             "shanpinhui",
             "2024-03-04",
             "名称 销售单 销售退货单 销售金额 批发销售单 维修单 Pos销售 Pos退货 日期",
             {"机油", "可乐", "雪碧"},
             "可乐",
             {{"销售单", 8}, {"Pos销售", 12}, {"销售退货单", 1}, {"销售金额", 55}, {"日期", "2024-03-05"}}},
            {"月销售汇总",
             "monhui",
             nullptr,
             "2024-02-01",
             kSalesDay,
             {"2024-02", "2024-03"},
             "2024-03",
             {{"销售单", 30},
              {"Pos销售", 30},
              {"批发销售单", 9},
              {"维修单", 100},
              {"销售退货单", 5},
              {"销售金额", 164}}},
            {"月进货汇总",
             "monhui",
             "monjin",
             "2024-02-01",
             "日期 进货单 进货退货单",
             {"2024-03"},
             "2024-03",
             {{"进货单", 48}, {"进货退货单", 4}}},
            {"客户销售汇总",
             "kehui",
             nullptr,
             "2024-03-04",
             "客户名称 销售单 批发销售单 维修单 Pos销售 Pos退货 销售退货单 日期",
             {"李四", "零售客户", "张三"},
             "张三",
             {{"销售单", 30}, {"维修单", 100}, {"销售退货单", 5}, {"日期", "2024-03-05"}}},
            {"供应商进货汇总",
             "kehui",
             "gonhui",
             "2024-03-04",
             "供应商名称 进货单 进货退货单",
             {"华丰"},
             "华丰",
             {{"进货单", 48}, {"进货退货单", 4}}},
            {"业务员销售汇总",
             "yewuhui",
             nullptr,
             "2024-03-04",
             "业务员 销售单 批发销售单 维修单 Pos销售 Pos退货 销售退货单 日期",
             {"", "丙", "甲"},
             "甲",
             {{"销售单", 30}, {"批发销售单", 9}, {"销售退货单", 5}, {"维修单", 0}}},
            {"业务员进货汇总",
             "yewuhui",
             "yehui",
             "2024-03-04",
             "业务员 进货单 进货退货单 日期",
             {"乙"},
             "乙",
             {{"进货单", 48}, {"进货退货单", 4}}},
            {"品牌汇总",
             "liehui",
             "pinhui",
             "2024-03-04",
             "品牌名 销售单 批发销售单 Pos销售 Pos退货 销售退货单 毛利 日期",
             {"甲牌", "乙牌"},
             "甲牌",
             {{"销售单", 30}, {"Pos销售", 30}, {"销售退货单", 5}, {"毛利", 13}}},
            {"类别汇总",
             "liehui",
             "liehui",
             "2024-03-04",
             "类别 销售单 批发销售单 Pos销售 Pos退货 销售退货单 毛利 日期",
             {"饮料"},
             "饮料",
             {{"销售单", 30}, {"批发销售单", 9}, {"毛利", 16}}},
        };
        // The lambda streams the fields in the order of the addColumn calls; a nullptr mode
        // becomes a null QVariant, and the key goes through fromUtf8 because keys are Chinese
        // while procedure and mode are Latin-1.
        for (const Case& c : cases) {
            addDatabaseRows(c.tag, [&](QTestData& r) {
                r << QString::fromLatin1(c.procedure)
                  << (c.mode ? QVariant(QString::fromLatin1(c.mode)) : QVariant())
                  << QString::fromLatin1(c.firstDay) << names(c.columns) << c.keys << QString::fromUtf8(c.key)
                  << c.expected;
            });
        }
    }
    void summary() {
        QFETCH(QString, database);
        QFETCH(QString, procedure);
        QFETCH(QVariant, mode);
        QFETCH(QString, firstDay);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QFETCH(QVariantMap, expected);
        PROC_DB(dbs, database);
        addSampleBills(db);
        // The range runs from the start of firstDay to the end of 2024-03-05, so the month cases
        // starting 2024-02-01 take in February as well.
        const auto result = call(db, procedure,
                                 {{"@RETURN_VALUE", 0},
                                  {"@ri1", firstDay + QStringLiteral(" 00:00:00")},
                                  {"@ri2", QStringLiteral("2024-03-05 23:59:59")},
                                  {"@liexin", mode}});
        QStringList fields;
        for (const auto& f : result.rows.fields)
            fields.append(f.name);
        // Column names must match in count, order and spelling, not merely be present.
        QCOMPARE(fields, columns);
        QStringList found;
        int row = -1;
        // The key's row index is taken before the sort, which serves only the order-free check of
        // the keys; order itself is tested in keysInChineseOrder.
        for (int i = 0; i < result.rows.rows.size(); ++i) {
            found.append(result.rows.rows.at(i).at(0).toString());
            if (found.last() == key)
                row = i;
        }
        found.sort();
        keys.sort();
        QCOMPARE(found, keys);
        QVERIFY(row >= 0);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant got = value(result.rows, row, it.key());
            // Text expectations such as 日期 compare as strings, the rest as doubles, so an int 20
            // in the map matches a stored 20.0.
            if (it.value().typeId() == QMetaType::QString)
                QCOMPARE(got.toString(), it.value().toString());
            else
                QCOMPARE(got.toDouble(), it.value().toDouble());
        }
    }

    // A bill's 优惠 (stored on its last line) comes off the bill's amounts, as the customer's ledger takes
    // it; by a line's category, each line's share of it (60 and 40 share 5 as 3 and 2) comes off the line,
    // and off a sale's profit, and is given back less by a return.
    void wholeBillDiscount_data() {
        // Each row gives the procedure, the key its single result row must carry, and that row's
        // figures.
        addDatabaseColumn();
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantMap>("expected");
        const auto add = [this](const char* tag, const char* procedure, const char* key,
                                QVariantMap expected) {
            addDatabaseRows(tag, [&](QTestData& r) {
                r << QString::fromLatin1(procedure) << QString::fromUtf8(key) << expected;
            });
        };
        // Traced: 销售单 100 − 5 = 95, 销售退货单 10 − 1 = 9, and 销售金额 95 − 9 = 86.
        add("by day", "rihui", "2024-03-07", {{"销售单", 95}, {"销售退货单", 9}, {"销售金额", 86}});
        add("by month", "monhui", "2024-03", {{"销售单", 95}, {"销售退货单", 9}, {"销售金额", 86}});
        add("by customer", "kehui", "王五", {{"销售单", 95}, {"销售退货单", 9}});
        add("by salesman", "yewuhui", "丁", {{"销售单", 95}, {"销售退货单", 9}});
        // The lines' 毛利 are a quarter of their amounts, 15, 10 and 2.5, and the expected 23.5
        // equals 15 + 10 − 5 + 2.5 + 1 with the two bills' 优惠.
        add("by category", "liehui", "零食", {{"销售单", 95}, {"销售退货单", 9}, {"毛利", 23.5}});
    }
    void wholeBillDiscount() {
        QFETCH(QString, database);
        QFETCH(QString, procedure);
        QFETCH(QString, key);
        QFETCH(QVariantMap, expected);
        PROC_DB(dbs, database);
        // Every line is dated 2024-03-07 with one piece; 优惠金额 is set only when nonzero, so in bill
        // L only the last line carries it.
        const auto line = [&](const char* bill, const char* type, double amount, double discount) {
            QVariantMap row{{"单据号", QString::fromLatin1(bill)},
                            {"日期", QStringLiteral("2024-03-07 10:00:00")},
                            {"单据类型", QString::fromUtf8(type)},
                            {"名称", QStringLiteral("薯片")},
                            {"数量", 1},
                            {"金额", amount},
                            {"毛利", amount / 4},
                            {"业务员", QStringLiteral("丁")},
                            {"往来单位", QStringLiteral("王五")},
                            {"类别", QStringLiteral("零食")}};
            if (discount != 0)
                row.insert(QStringLiteral("优惠金额"), discount);
            addBillLine(db, row);
        };
        // Bill L is a sale of 60 and 40 whose last line holds 5 of 优惠, bill M a return of 10
        // holding 1; all lines share day, salesman, customer and category.
        line("L", "销售单", 60, 0);
        line("L", "销售单", 40, 5);
        line("M", "销售退货单", 10, 1);
        const auto result = call(db, procedure,
                                 {{"@RETURN_VALUE", 0},
                                  {"@ri1", QStringLiteral("2024-03-07 00:00:00")},
                                  {"@ri2", QStringLiteral("2024-03-07 23:59:59")},
                                  {"@liexin", QVariant()}});
        // A single row, keyed by the day, month, customer, salesman or category, shows both bills
        // were folded together.
        QCOMPARE(result.rows.rows.size(), 1);
        QCOMPARE(result.rows.rows.at(0).at(0).toString(), key);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(value(result.rows, 0, it.key()).toDouble(), it.value().toDouble());
    }

    // Keys come in the order of Chinese that the text columns keep (by pinyin), not by character code.
    void keysInChineseOrder_data() {
        // Each row gives the procedure, its mode (empty meaning none), the bill column that
        // becomes the key, and the keys in the expected pinyin order.
        addDatabaseColumn();
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("keys");
        const auto add = [](const char* tag, const char* procedure, const char* mode, const char* column,
                            const char* keys) {
            addDatabaseRows(tag, [&](QTestData& r) {
                r << QString::fromLatin1(procedure) << QString::fromLatin1(mode) << QString::fromUtf8(column)
                  << QString::fromUtf8(keys).split(QLatin1Char(' '));
            });
        };
        add("类别汇总", "liehui", "liehui", "类别", "调料 粮油 日用 烟草");
        add("品牌汇总", "liehui", "pinhui", "品牌名", "东方 乐家 万和 中华");
        add("客户销售汇总", "kehui", "", "往来单位", "陈明 李四 王五 张三");
        add("业务员销售汇总", "yewuhui", "", "业务员", "白 黑 红 绿");
    }
    void keysInChineseOrder() {
        QFETCH(QString, database);
        QFETCH(QString, procedure);
        QFETCH(QString, mode);
        QFETCH(QString, column);
        QFETCH(QStringList, keys);
        PROC_DB(dbs, database);
        // Written in character-code order, the order a plain text sort gives.
        QStringList written = keys;
        std::sort(written.begin(), written.end());
        // This guards the data itself: were pinyin order the same as code order, the test could
        // not tell them apart.
        QVERIFY(written != keys);
        // All keys go on lines of one bill S1 with amount 1, differing only in the key column, so
        // only the sort decides their order.
        for (const QString& key : written)
            addBillLine(db, {{"单据号", QStringLiteral("S1")},
                             {"日期", QStringLiteral("2024-03-07 10:00:00")},
                             {"单据类型", QStringLiteral("销售单")},
                             {"名称", QStringLiteral("薯片")},
                             {"数量", 1},
                             {"金额", 1},
                             {column, key}});
        // An empty mode is sent as a null @liexin, as in the summary cases without one.
        const auto result = call(db, procedure,
                                 {{"@RETURN_VALUE", 0},
                                  {"@ri1", QStringLiteral("2024-03-07 00:00:00")},
                                  {"@ri2", QStringLiteral("2024-03-07 23:59:59")},
                                  {"@liexin", mode.isEmpty() ? QVariant() : QVariant(mode)}});
        QStringList found;
        for (const auto& row : result.rows.rows)
            found.append(row.at(0).toString());
        // Compared in order here, unlike summary, which sorts both lists first.
        QCOMPARE(found, keys);
    }

    void unknownModeIsRefused_data() {
        addDatabaseColumn();
        // The tag names the procedure and the mode it is handed; the row carries nothing beyond
        // the database.
        addDatabaseRows("rihui yehui", [](QTestData&) {});
    }
    void unknownModeIsRefused() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        // rihui must refuse yehui, the mode used with yewuhui above, with DataError.
        QVERIFY_THROWS_EXCEPTION(
            Platform::DataError,
            call(db, QStringLiteral("rihui"),
                 {{"@ri1", "2024-03-04 00:00:00"}, {"@ri2", "2024-03-05 23:59:59"}, {"@liexin", "yehui"}}));
    }
};

KV_TEST_CORE(TestSummaries)
#include "tst_summaries.moc"
