// yewukehu: salesman and customer statements, the totals of the statement a session ran last, and the
// rewrite of a stored bill's header.

#include "platform/dataset/dataerror.h"
#include "tests/procedures/billfixture.h"
#include "tests/procedures/proccase.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace ProcTest;

namespace {
// The statement window's call: the last day followed directly by "23:59:59".
QVariantMap statement(const QString& mode, const QString& name = {}, const QString& goods = {},
                      int namePad = 19, int goodsPad = 40) {
    // Name and goods arrive with trailing blanks, 19 and 40 by default, and @riqi2 glues the time
    // to the date, so every call here also relies on the procedure coping with both.
    return {{"@RETURN_VALUE", 0},
            {"@riqi1", "2024-03-04 00:00:00"},
            {"@riqi2", "2024-03-0523:59:59"},
            {"@yewu", name + blanks(namePad)},
            {"@liexin", mode},
            {"@pinmin", goods + blanks(goodsPad)}};
}

// Reads the named column of every row as text, in row order, through value.
QStringList columnValues(const Platform::DataPacket& packet, const QString& name) {
    QStringList values;
    for (int i = 0; i < packet.rows.size(); ++i)
        values.append(value(packet, i, name).toString());
    return values;
}

// Gives -1 when no row's 名称 equals name, so callers check the index before using it.
int rowOf(const Platform::DataPacket& packet, const QString& name) {
    return int(columnValues(packet, QStringLiteral("名称")).indexOf(name));
}

// The heji mode reads back the totals of the statement the session ran last; value(0) yields an
// empty list when no row comes back.
QVariantList totals(const QSqlDatabase& db) {
    return call(db, QStringLiteral("yewukehu"), {{"@RETURN_VALUE", 0}, {"@liexin", "heji"}})
        .rows.rows.value(0);
}
} // namespace

class TestYewukehu : public ProcCase {
    Q_OBJECT

private slots:
    // Qt runs init before each test function and data row; forgetting each available backend's
    // session keeps one test's last statement out of another's heji totals.
    void init() {
        dbs.begin();
        for (const char* backend : {"sqlite", "postgres"})
            if (dbs.available(QString::fromLatin1(backend)))
                Sedran::forgetSession(dbs.db(QString::fromLatin1(backend)).connectionName());
    }

    // Each row gives the detail mode, the salesman or customer, an optional goods filter, and the
    // bills expected, in order.
    void detailLinesIncludeTheLastDay_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QStringList>("bills");
        addDatabaseRows("salesman", [](QTestData& r) {
            r << "minxiyewu" << QStringLiteral("甲") << QString() << QStringList{"A", "J", "E", "K", "D"};
        });
        // Adding 雪碧 as goods narrows 甲's five bills to the one bill E.
        addDatabaseRows("salesman and goods", [](QTestData& r) {
            r << "minxiyewu" << QStringLiteral("甲") << QStringLiteral("雪碧") << QStringList{"E"};
        });
        addDatabaseRows("customer", [](QTestData& r) {
            r << "minxikehu" << QStringLiteral("张三") << QString() << QStringList{"A", "J", "F", "K", "D"};
        });
        // minxikehuhuizh lists 李四's bills, here only E.
        addDatabaseRows("customer of the summary", [](QTestData& r) {
            r << "minxikehuhuizh" << QStringLiteral("李四") << QString() << QStringList{"E"};
        });
    }
    void detailLinesIncludeTheLastDay() {
        QFETCH(QString, database);
        QFETCH(QString, mode);
        QFETCH(QString, name);
        QFETCH(QString, goods);
        QFETCH(QStringList, bills);
        PROC_DB(dbs, database);
        addSampleBills(db);
        const auto result = call(db, QStringLiteral("yewukehu"), statement(mode, name, goods));
        // Bills are compared in order, and each column named below must exist; the name goes to
        // QVERIFY2 so a failure says which is missing.
        QCOMPARE(columnValues(result.rows, QStringLiteral("单据号")), bills);
        for (const char* name : {"单据号", "日期", "合计金额", "songhuoren", "赠品", "车号", "型号"})
            QVERIFY2(column(result.rows, QString::fromUtf8(name)) >= 0, name);
    }

    void salesmanSummaryAndTotals_data() {
        addDatabaseColumn();
        addDatabaseRows("yewu", [](QTestData&) {});
    }
    void salesmanSummaryAndTotals() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addSampleBills(db);
        // The detail runs first, so the heji totals below must follow the later yewu summary, the
        // one in view.
        call(db, QStringLiteral("yewukehu"), statement("minxiyewu", QStringLiteral("甲")));
        const auto result = call(db, QStringLiteral("yewukehu"), statement("yewu", QStringLiteral("甲")));
        QStringList fields;
        for (const auto& f : result.rows.fields)
            fields.append(f.name);
        QCOMPARE(
            fields,
            QString::fromUtf8(
                "编号 名称 单位 销售数量 销售金额 退货数量 退货金额 赠品数量 赠品金额 毛利 辅助单位 辅助数量")
                .split(QLatin1Char(' ')));
        // 甲's summary holds two goods, 可乐 among them.
        QCOMPARE(result.rows.rows.size(), 2);
        const int cola = rowOf(result.rows, QStringLiteral("可乐"));
        QVERIFY(cola >= 0);
        const struct {
            const char* column;
            QVariant expected;
        } checks[] = {{"编号", QStringLiteral("C-可乐")},
                      {"单位", QStringLiteral("瓶")},
                      {"销售数量", 6.0},
                      {"销售金额", 30.0},
                      {"退货数量", 1.0},
                      {"退货金额", 5.0},
                      {"赠品数量", 2.0},
                      {"赠品金额", 4.0},
                      {"毛利", 7.0},
                      {"辅助单位", QStringLiteral("箱")},
                      {"辅助数量", 12.0}};
        // Values compare as text, so a stored 6 and the expected 6.0 both read "6".
        for (const auto& c : checks)
            QCOMPARE(value(result.rows, cola, QString::fromUtf8(c.column)).toString(), c.expected.toString());
        // 实计数量, 实计金额, 赠品数量, 毛利 of the summary in view.
        const QVariantList t = totals(db);
        // heji returns four figures in one row.
        QCOMPARE(t.size(), 4);
        QCOMPARE(t.at(0).toDouble(), 8.0);
        QCOMPARE(t.at(1).toDouble(), 34.0);
        QCOMPARE(t.at(2).toDouble(), 2.0);
        QCOMPARE(t.at(3).toDouble(), 10.0);
    }

    // A sale of 60 and 40 less 5 优惠 and a return of 10 less 1: a goods item's figures take its lines'
    // shares of the bills' 优惠 (3 of the sale), shared over the whole bill before the goods is picked.
    void billDiscountSharedOverItsLines_data() {
        addDatabaseColumn();
        addDatabaseRows("yewu", [](QTestData&) {});
    }
    void billDiscountSharedOverItsLines() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        const auto line = [&](const char* bill, const char* type, const char* goods, double amount,
                              double profit, double discount) {
            QVariantMap row{{"单据号", QString::fromLatin1(bill)},
                            {"日期", QStringLiteral("2024-03-04 10:00:00")},
                            {"单据类型", QString::fromUtf8(type)},
                            {"名称", QString::fromUtf8(goods)},
                            {"数量", 1},
                            {"金额", amount},
                            {"毛利", profit},
                            {"业务员", QStringLiteral("乙")},
                            {"往来单位", QStringLiteral("王五")}};
            if (discount != 0) // on the bill's last line only
                row.insert(QStringLiteral("优惠金额"), discount);
            addBillLine(db, row);
        };
        // P sells 薯片 60 and 饼干 40 with 5 of 优惠, shared as 3 and 2, and Q returns 薯片 10 with 1;
        // only 薯片 is asked for, so 饼干's 2 must not reach the result.
        line("P", "销售单", "薯片", 60, 15, 0);
        line("P", "销售单", "饼干", 40, 10, 5);
        line("Q", "销售退货单", "薯片", 10, -2.5, 1);
        const auto result = call(db, QStringLiteral("yewukehu"),
                                 statement("yewu", QStringLiteral("乙"), QStringLiteral("薯片")));
        QCOMPARE(result.rows.rows.size(), 1);
        // Traced: 57 = 60 − 3, 9 = 10 − 1, and 毛利 10.5 = 15 − 3 − 2.5 + 1.
        QCOMPARE(value(result.rows, 0, QStringLiteral("销售金额")).toDouble(), 57.0);
        QCOMPARE(value(result.rows, 0, QStringLiteral("退货金额")).toDouble(), 9.0);
        QCOMPARE(value(result.rows, 0, QStringLiteral("毛利")).toDouble(), 10.5);
        const QVariantList t = totals(db);
        // The totals follow the same goods: 实计金额 48 = 57 − 9, and 毛利 again 10.5.
        QCOMPARE(t.at(1).toDouble(), 48.0);
        QCOMPARE(t.at(3).toDouble(), 10.5);
    }

    void customerSummaryTotalsSurviveItsDetail_data() {
        addDatabaseColumn();
        addDatabaseRows("kehuhuizh", [](QTestData&) {});
    }
    void customerSummaryTotalsSurviveItsDetail() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addSampleBills(db);
        // The customer summary takes no name or goods, so both parameters are dropped.
        QVariantMap summary = statement("kehuhuizh");
        summary.remove(QStringLiteral("@yewu"));
        summary.remove(QStringLiteral("@pinmin"));
        const auto result = call(db, QStringLiteral("yewukehu"), summary);
        // Three customers appear; 张三's row carries 编号 K1 and 130 of 销售金额.
        QCOMPARE(columnValues(result.rows, QStringLiteral("名称")).size(), 3);
        const int zhang = rowOf(result.rows, QStringLiteral("张三"));
        QVERIFY(zhang >= 0);
        QCOMPARE(value(result.rows, zhang, QStringLiteral("编号")).toString(), QStringLiteral("K1"));
        QCOMPARE(value(result.rows, zhang, QStringLiteral("销售金额")).toDouble(), 130.0);
        // The detail of 张三 then runs with 21 blanks of padding, and the heji figures read after it
        // are checked against the values below.
        call(db, QStringLiteral("yewukehu"), statement("minxikehuhuizh", QStringLiteral("张三"), {}, 21));
        const QVariantList t = totals(db);
        QCOMPARE(t.at(0).toDouble(), 21.0);
        QCOMPARE(t.at(1).toDouble(), 164.0);
        QCOMPARE(t.at(2).toDouble(), 2.0);
        QCOMPARE(t.at(3).toDouble(), 56.0);
    }

    // A customer's goods and the customers come in the order of Chinese that the text columns keep.
    void rowsInChineseOrder_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("names");
        // For kehu the key column is 名称, the goods; for kehuhuizh it is 往来单位, and the report still
        // shows the customers under 名称.
        addDatabaseRows("客户商品销售汇总", [](QTestData& r) {
            r << "kehu" << QStringLiteral("名称")
              << QStringList{QStringLiteral("东北大米"), QStringLiteral("乐事薯片"),
                             QStringLiteral("万年青饼干"), QStringLiteral("中华牙膏")};
        });
        addDatabaseRows("客户销售汇总", [](QTestData& r) {
            r << "kehuhuizh" << QStringLiteral("往来单位")
              << QStringList{QStringLiteral("阿里"), QStringLiteral("东风"), QStringLiteral("万家"),
                             QStringLiteral("中原")};
        });
    }
    void rowsInChineseOrder() {
        QFETCH(QString, database);
        QFETCH(QString, mode);
        QFETCH(QString, column);
        QFETCH(QStringList, names);
        PROC_DB(dbs, database);
        // Written in character-code order, the order a plain text sort gives.
        QStringList written = names;
        std::sort(written.begin(), written.end());
        // The guard ensures pinyin order differs from code order, or a plain sort would pass
        // unnoticed.
        QVERIFY(written != names);
        for (const QString& name : written) {
            QVariantMap line{{"单据号", QStringLiteral("S1")},
                             {"日期", QStringLiteral("2024-03-04 10:00:00")},
                             {"单据类型", QStringLiteral("销售单")},
                             {"名称", QStringLiteral("可乐")},
                             {"往来单位", QStringLiteral("张三")},
                             {"数量", 1},
                             {"金额", 1}};
            // insert replaces the default, so under kehuhuizh each line gets its own customer
            // instead of 张三.
            line.insert(column, name);
            addBillLine(db, line);
        }
        QVariantMap call_ = statement(mode, QStringLiteral("张三"));
        // As in the summary test above, kehuhuizh takes no @yewu or @pinmin.
        if (mode == u"kehuhuizh") {
            call_.remove(QStringLiteral("@yewu"));
            call_.remove(QStringLiteral("@pinmin"));
        }
        QCOMPARE(columnValues(call(db, QStringLiteral("yewukehu"), call_).rows, QStringLiteral("名称")),
                 names);
    }

    void noModeGivesTheEmptySummary_data() {
        addDatabaseColumn();
        addDatabaseRows("no salesman chosen yet", [](QTestData&) {});
    }
    void noModeGivesTheEmptySummary() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addSampleBills(db);
        // Because init forgot the session, heji before any statement gives 0.
        QCOMPARE(totals(db).at(1).toDouble(), 0.0);
        // With a null @liexin the procedure returns the twelve summary columns and no rows, and
        // heji's first figure stays 0.
        QVariantMap call1 = statement(QString());
        call1[QStringLiteral("@liexin")] = QVariant();
        const auto result = call(db, QStringLiteral("yewukehu"), call1);
        QCOMPARE(result.rows.fields.size(), 12);
        QCOMPARE(result.rows.rows.size(), 0);
        QCOMPARE(totals(db).at(0).toDouble(), 0.0);
        // The mode kehuhui is refused with DataError.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                 call(db, QStringLiteral("yewukehu"), statement("kehuhui")));
    }

    void rewriteBillHeader_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("accepted");
        // "midnight" sends a bare date and "no date" a month 13.
        addDatabaseRows("with time", [](QTestData& r) { r << "2024-03-07 14:20:00" << true; });
        addDatabaseRows("midnight", [](QTestData& r) { r << "2024-03-07" << true; });
        addDatabaseRows("no date", [](QTestData& r) { r << "2024-13-07" << false; });
    }
    void rewriteBillHeader() {
        QFETCH(QString, database);
        QFETCH(QString, date);
        QFETCH(bool, accepted);
        PROC_DB(dbs, database);
        // Bill 20240305XS00007 gets two lines with 备注 旧 and bill 20240305XS00008 one line, so the
        // rewrite must reach both lines of its bill and nothing else.
        for (int i = 0; i < 2; ++i)
            addBillLine(db, {{"单据号", "20240305XS00007"},
                             {"日期", "2024-03-05 09:00:00"},
                             {"往来单位", "张三"},
                             {"业务员", "甲"},
                             {"备注", "旧"},
                             {"单据类型", "销售单"}});
        addBillLine(db, {{"单据号", "20240305XS00008"}, {"日期", "2024-03-05 09:00:00"}, {"业务员", "甲"}});
        const QString pad = blanks(55);
        // The parameter names are lowercase and each text carries 55 trailing blanks; @yewu is
        // blanks only and must store an empty 业务员, and @pinmin carries the new 备注.
        const QVariantMap params{{"@return_value", 0},
                                 {"@danhao", "20240305XS00007"},
                                 {"@wanlaidianwei", QStringLiteral("张三") + pad},
                                 {"@riqi1", date},
                                 {"@yewu", pad},
                                 {"@pinmin", QStringLiteral("改过") + pad},
                                 {"@liexin", "xiugai"}};
        if (!accepted) {
            // A refused date throws, and both lines still hold 备注 旧, so neither was rewritten.
            QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                     call(db, QStringLiteral("yewukehu"), params, false));
            QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM shanchaxin WHERE 备注 = '旧'")).toInt(),
                     2);
            return;
        }
        // rowsAffected counts both lines; the query then checks every header field on both, the
        // date bound as the text that was sent.
        QCOMPARE(call(db, QStringLiteral("yewukehu"), params, false).rowsAffected, 2);
        QCOMPARE(scalar(db,
                        QStringLiteral(
                            "SELECT count(*) FROM shanchaxin WHERE 单据号 = '20240305XS00007' AND 日期 = ? "
                            "AND 往来单位 = '张三' AND 业务员 = '' AND 备注 = '改过'"),
                        {date})
                     .toInt(),
                 2);
        // Bill 20240305XS00008, with the same date and salesman, keeps 甲, so the rewrite stays
        // within the one bill number.
        QCOMPARE(scalar(db, QStringLiteral("SELECT 业务员 FROM shanchaxin WHERE 单据号 = '20240305XS00008'"))
                     .toString(),
                 QStringLiteral("甲"));
    }
};

KV_TEST_CORE(TestYewukehu)
#include "tst_yewukehu.moc"
