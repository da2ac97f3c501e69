// Fact_ku lookups and goods upkeep: the unit list and unit row, the duplicate checks, deleting goods,
// following the goods box, dropping an order's lines and a stock-take's book.

#include "platform/dataset/dataerror.h"
#include "tests/procedures/proccase.h"
#include "tests/runner/testentry.h"

#include <QSqlQuery>
#include <QTest>

using namespace ProcTest;

namespace {
// Builds the parameters of a Fact_ku lookup: the mode goes in @dianliexin, and the name and unit
// each carry pad trailing blanks, 53 by default. An empty unit still gets its padding.
QVariantMap lookup(const QString& mode, const QString& name, const QString& unit = {}, int pad = 53) {
    return {{"@RETURN_VALUE", 0},
            {"@minchen", name + blanks(pad)},
            {"@dianwei", unit + blanks(pad)},
            {"@dianliexin", mode}};
}

int count(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    // A failing query counts as 0, because scalar returns null and toInt turns null into 0.
    return scalar(db, sql, values).toInt();
}
} // namespace

// Each _data slot adds one sqlite row and one postgres row. PROC_DB skips the postgres row without
// a cluster, and the ProcCase rollback removes every row a case inserts.
class TestFactKuLookup : public ProcCase {
    Q_OBJECT

private slots:
    void unitListHasTheBaseUnitFirst_data() {
        addDatabaseColumn();
        QTest::addColumn<QStringList>("extraUnits");
        QTest::addColumn<QStringList>("expected");
        addDatabaseRows("no extra unit", [](QTestData& r) { r << QStringList() << QStringList{"瓶"}; });
        addDatabaseRows("two extra units", [](QTestData& r) {
            // The expected list has the base unit 瓶 first, followed by the extra units, and not in
            // the order they were added: 箱 is inserted before 排 but listed after it.
            r << QStringList{"箱", "排"} << QStringList{"瓶", "排", "箱"};
        });
    }
    void unitListHasTheBaseUnitFirst() {
        QFETCH(QString, database);
        QFETCH(QStringList, extraUnits);
        QFETCH(QStringList, expected);
        PROC_DB(dbs, database);
        addGoods(db, QStringLiteral("可乐"), QStringLiteral("瓶"), 10);
        // 雪碧 is other goods, so none of its rows may show up in 可乐's unit list.
        addGoods(db, QStringLiteral("雪碧"), QStringLiteral("罐"), 10);
        for (const QString& unit : extraUnits)
            addExtraUnit(db, QStringLiteral("可乐"), unit, unit == QStringLiteral("箱") ? 24 : 6, 10);
        // Running the call twice on one connection shows whether the first call leaves state
        // behind that changes the second result.
        for (int run = 0; run < 2; ++run) { // executed, then opened
            const auto result =
                call(db, QStringLiteral("Fact_ku"), lookup(QStringLiteral("dianweishu"), "可乐", "瓶"));
            QStringList units;
            for (int i = 0; i < result.rows.rows.size(); ++i)
                units.append(value(result.rows, i, QStringLiteral("单位")).toString());
            QCOMPARE(units, expected);
        }
    }

    void unitRowOfTheGoodsInThatUnit_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("price");
        // 箱 returns the extra-unit row, whose 库存数量 is its factor 12 and 单价 its 55. 瓶 returns the
        // goods row, whose 库存数量 is null (read as 0.0) and 单价 is the 5 from addGoods. A unit the
        // goods lacks returns no row.
        addDatabaseRows("extra unit", [](QTestData& r) { r << QStringLiteral("箱") << 1 << 12.0 << 55.0; });
        addDatabaseRows("base unit", [](QTestData& r) { r << QStringLiteral("瓶") << 1 << 0.0 << 5.0; });
        addDatabaseRows("missing unit", [](QTestData& r) { r << QStringLiteral("吨") << 0 << 0.0 << 0.0; });
    }
    void unitRowOfTheGoodsInThatUnit() {
        QFETCH(QString, database);
        QFETCH(QString, unit);
        QFETCH(int, rows);
        QFETCH(double, factor);
        QFETCH(double, price);
        PROC_DB(dbs, database);
        addGoods(db, QStringLiteral("可乐"), QStringLiteral("瓶"), 30);
        addExtraUnit(db, QStringLiteral("可乐"), QStringLiteral("箱"), 12, 30);
        const auto result =
            call(db, QStringLiteral("Fact_ku"), lookup(QStringLiteral("chudianwei"), "可乐", unit));
        QCOMPARE(result.rows.rows.size(), rows);
        if (rows == 0)
            return;
        // Every column a caller reads has to be present by name, whichever row is returned.
        for (const char* name :
             {"名称", "单价", "销价1", "销价2", "销价3", "销价4", "会员价", "dianweizhekou", "规格", "条码",
              "进货均价", "最近销价", "最近进价", "库存数量", "kushulian"})
            QVERIFY2(column(result.rows, QString::fromUtf8(name)) >= 0, name);
        QCOMPARE(value(result.rows, 0, QStringLiteral("单位")).toString(), unit);
        QCOMPARE(value(result.rows, 0, QStringLiteral("库存数量")).toDouble(), factor);
        QCOMPARE(value(result.rows, 0, QStringLiteral("单价")).toDouble(), price);
        // kushulian is 30 in both rows because addExtraUnit was given the same stock as the goods.
        QCOMPARE(value(result.rows, 0, QStringLiteral("kushulian")).toDouble(), 30.0);
    }

    void duplicateChecksFindStoredNames_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("rows");
        const auto add = [](const char* tag, const char* mode, const char* parameter, QString sent,
                            int rows) {
            addDatabaseRows(tag, [=](QTestData& r) {
                r << QString::fromLatin1(mode) << QString::fromLatin1(parameter) << sent << rows;
            });
        };
        // Trailing blanks are trimmed before the compare, and case is ignored: "abc Trading" finds
        // "ABC trading". A bare prefix such as 华丰 does not find 华丰食品. Cars are looked up through
        // @pianhao rather than @minchen.
        add("supplier + 36 blanks", "gyedit", "@minchen", QStringLiteral("华丰食品") + blanks(36), 1);
        add("supplier in other case", "gyedit", "@minchen", QStringLiteral("abc Trading"), 1);
        add("no such supplier", "gyedit", "@minchen", QStringLiteral("华丰") + blanks(36), 0);
        add("customer + 36 blanks", "khedit", "@minchen", QStringLiteral("张三") + blanks(36), 1);
        add("no such customer", "khedit", "@minchen", QStringLiteral("李四") + blanks(36), 0);
        add("goods + 56 blanks", "spedit", "@minchen", QStringLiteral("可乐") + blanks(56), 1);
        // 雪碧 exists only as a row with fujia set, and such a row does not count as goods of its
        // own.
        add("extra unit is no goods of its own", "spedit", "@minchen", QStringLiteral("雪碧"), 0);
        add("car + 36 blanks", "caredit", "@pianhao", QStringLiteral("粤A12345") + blanks(36), 1);
        add("no such car", "caredit", "@pianhao", QStringLiteral("粤B00000"), 0);
    }
    void duplicateChecksFindStoredNames() {
        QFETCH(QString, database);
        QFETCH(QString, mode);
        QFETCH(QString, parameter);
        QFETCH(QString, sent);
        QFETCH(int, rows);
        PROC_DB(dbs, database);
        exec(db, QStringLiteral("INSERT INTO gonyinshan (供应商编号, 供应商名称) VALUES ('G1', '华丰食品'), "
                                "('G2', 'ABC trading')"));
        exec(db, QStringLiteral("INSERT INTO neibuzenyuan (编号, 姓名) VALUES ('K1', '张三')"));
        exec(db, QStringLiteral("INSERT INTO car (车牌号码, 车型) VALUES ('粤A12345', '轿车')"));
        addGoods(db, QStringLiteral("可乐"), QStringLiteral("瓶"), 0);
        exec(db, QStringLiteral("INSERT INTO kuchun (名称, 单位, fujia) VALUES ('雪碧', '箱', 1)"));
        // Counting kuchun before and after shows that the duplicate checks insert no rows.
        const int before = count(db, QStringLiteral("SELECT count(*) FROM kuchun"));
        // Only the mode and the one parameter are given; every other declared parameter is sent
        // without a value.
        const auto result = call(db, QStringLiteral("Fact_ku"), {{"@dianliexin", mode}, {parameter, sent}});
        QCOMPARE(result.rows.rows.size(), rows);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kuchun")), before);
    }

    void deleteRemovesGoodsUnitsAndStock_data() {
        addDatabaseColumn();
        addDatabaseRows("del", [](QTestData&) {});
    }
    void deleteRemovesGoodsUnitsAndStock() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addGoods(db, QStringLiteral("可乐"), QStringLiteral("瓶"), 10);
        addExtraUnit(db, QStringLiteral("可乐"), QStringLiteral("箱"), 12, 10);
        addStockRow(db, QStringLiteral("可乐"), QStringLiteral("主仓"), 10);
        addStockRow(db, QStringLiteral("可乐"), QVariant(), 10);
        addGoods(db, QStringLiteral("雪碧"), QStringLiteral("瓶"), 5);
        addStockRow(db, QStringLiteral("雪碧"), QVariant(), 5);
        // The name comes with 34 blanks. The delete removes the goods row, its extra unit and both
        // of 可乐's fact_kuchun rows, including the one with a null warehouse, and leaves every row
        // of 雪碧.
        call(db, QStringLiteral("Fact_ku"),
             {{"@oldminchen", QStringLiteral("可乐") + blanks(34)}, {"@dianliexin", "del"}}, false);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kuchun WHERE 名称 = '可乐'")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 名称 = '可乐'")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kuchun WHERE 名称 = '雪碧'")), 1);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 名称 = '雪碧'")), 1);
        // Deleting goods that are already gone throws DataError.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                 call(db, QStringLiteral("Fact_ku"),
                                      {{"@oldminchen", QStringLiteral("可乐")}, {"@dianliexin", "del"}},
                                      false));

        // A row that has only a name and a 子路径 is deleted as well. The doubled backslash in the
        // C++ literal stores a single backslash.
        exec(db, QStringLiteral("INSERT INTO kuchun (名称, 子路径) VALUES ('饮料类', '饮料\\')"));
        call(db, QStringLiteral("Fact_ku"),
             {{"@oldminchen", QStringLiteral("饮料类")}, {"@dianliexin", "del"}}, false);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kuchun WHERE 名称 = '饮料类'")), 0);

        // F2 on goods without a goods row of the same name leaves an extra-unit row of its own.
        addExtraUnit(db, QStringLiteral("芬达"), QStringLiteral("箱"), 12, 0);
        addStockRow(db, QStringLiteral("芬达"), QVariant(), 0);
        // Here the name matches only the extra-unit row and the stock row, and both are removed.
        call(db, QStringLiteral("Fact_ku"),
             {{"@oldminchen", QStringLiteral("芬达") + blanks(34)}, {"@dianliexin", "del"}}, false);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kuchun WHERE 名称 = '芬达'")), 0);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 名称 = '芬达'")), 0);
    }

    void baseFollowsTheSavedGoods_data() {
        addDatabaseColumn();
        QTest::addColumn<bool>("renamed");
        addDatabaseRows("edited in place", [](QTestData& r) { r << false; });
        addDatabaseRows("renamed", [](QTestData& r) { r << true; });
    }
    void baseFollowsTheSavedGoods() {
        QFETCH(QString, database);
        QFETCH(bool, renamed);
        PROC_DB(dbs, database);
        const QString name = renamed ? QStringLiteral("百事可乐") : QStringLiteral("可乐");
        // The goods row already carries the saved name, which is the new name when renamed, while
        // the extra unit and both stock rows still carry 可乐.
        addGoods(db, name, QStringLiteral("瓶"), 10); // the goods box has stored the goods row
        addExtraUnit(db, QStringLiteral("可乐"), QStringLiteral("箱"), 12, 10);
        addStockRow(db, QStringLiteral("可乐"), QStringLiteral("主仓"), 10);
        addStockRow(db, QStringLiteral("可乐"), QVariant(), 10);
        const QString pad = blanks(74);
        QVariantMap params{
            {"@pianhao", QStringLiteral("P-9") + pad}, {"@minchen", name + pad},
            {"@leibei", QStringLiteral("汽水") + pad}, {"@dianwei", QStringLiteral("瓶") + pad},
            {"@guige", QStringLiteral("500ml") + pad}, {"@pinpai", QStringLiteral("乙牌") + pad},
            {"@tiaoma", QStringLiteral("6901") + pad}, {"@dianliexin", "base"},
            {"@dianjie", QStringLiteral("6.5")},       {"@gonyinshan", QStringLiteral("华丰") + pad}};
        // Only a rename sends the old name, which is still the name stored on the extra-unit and
        // stock rows.
        if (renamed)
            params[QStringLiteral("@oldminchen")] = QStringLiteral("可乐") + pad;
        // After the call both stock rows and the extra unit carry the saved name and the sent
        // fields with their blanks trimmed. The text "6.5" in @dianjie is stored as the number 6.5
        // in 单价.
        call(db, QStringLiteral("Fact_ku"), params, false);
        QCOMPARE(
            count(db,
                  QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 名称 = ? AND 编号 = 'P-9' AND "
                                 "类别 = '汽水' AND 规格 = '500ml' AND 品牌名 = '乙牌' AND 条码 = '6901' "
                                 "AND 供应商 = '华丰' AND 单价 = 6.5"),
                  {name}),
            2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM kuchun WHERE 名称 = ? AND fujia IS NOT NULL"),
                       {name}),
                 1);
        // No stock row takes a 销价1 value, even though the goods row has 4.5.
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM fact_kuchun WHERE 销价1 IS NOT NULL")), 0);
        // The stock stays as it was: 10 in 主仓 plus 10 in the row without a warehouse.
        QCOMPARE(scalar(db, QStringLiteral("SELECT sum(库存数量) FROM fact_kuchun WHERE 名称 = ?"), {name})
                     .toDouble(),
                 20.0);
    }

    void dropOrderLinesRemovesThatOrderOnly_data() {
        addDatabaseColumn();
        addDatabaseRows("dingdandiao", [](QTestData&) {});
    }
    void dropOrderLinesRemovesThatOrderOnly() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        // Order ...00001 has two lines and ...00002 has one. The mode itself is padded with 43
        // blanks, so the mode compare has to trim as well.
        for (const char* number : {"20240305XD00001", "20240305XD00001", "20240305XD00002"})
            exec(db, QStringLiteral("INSERT INTO shanding (单据号, 名称, 状态) VALUES (?, '可乐', '未处理')"),
                 {QString::fromLatin1(number)});
        const auto result = call(db, QStringLiteral("Fact_ku"),
                                 {{"@minchen", QStringLiteral("20240305XD00001") + blanks(43)},
                                  {"@dianliexin", QStringLiteral("dingdandiao") + blanks(43)}},
                                 false);
        // rowsAffected counts the two removed lines of that order.
        QCOMPARE(result.rowsAffected, 2);
        QCOMPARE(count(db, QStringLiteral("SELECT count(*) FROM shanding")), 1);
    }

    // A stock-take's book: the stock of the warehouse named (the goods row's own without one), 0 where
    // the goods has no such row, and in the line's unit of so many base units.
    void stockTakeBookOfTheWarehouse_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<double>("perUnit");
        QTest::addColumn<double>("book");
        QTest::addColumn<double>("inUnit");
        // book is the 库存数量 of the chosen stock row. inUnit is book divided by perUnit when perUnit
        // is set, for example 18 / 6 = 3 or 30 / 12 = 2.5; a perUnit of 0 leaves book unchanged.
        addDatabaseRows("warehouse",
                        [](QTestData& r) { r << QStringLiteral("主仓") << 0.0 << 18.0 << 18.0; });
        addDatabaseRows("warehouse, in cases of 6",
                        [](QTestData& r) { r << QStringLiteral("主仓") << 6.0 << 18.0 << 3.0; });
        // 二仓 holds a row of 雪碧 but none of 可乐, so the book is 0 and the row of other goods in that
        // warehouse is not used.
        addDatabaseRows("no stock row there",
                        [](QTestData& r) { r << QStringLiteral("二仓") << 6.0 << 0.0 << 0.0; });
        // An empty warehouse, even padded with 10 blanks, reads the row whose warehouse is null,
        // which is 30 rather than 主仓's 18.
        addDatabaseRows("no warehouse: the goods' own",
                        [](QTestData& r) { r << QString() << 12.0 << 30.0 << 2.5; });
    }
    void stockTakeBookOfTheWarehouse() {
        QFETCH(QString, database);
        QFETCH(QString, warehouse);
        QFETCH(double, perUnit);
        QFETCH(double, book);
        QFETCH(double, inUnit);
        PROC_DB(dbs, database);
        addGoods(db, QStringLiteral("可乐"), QStringLiteral("瓶"), 30);
        addStockRow(db, QStringLiteral("可乐"), QStringLiteral("主仓"), 18);
        addStockRow(db, QStringLiteral("可乐"), QVariant(), 30);
        addGoods(db, QStringLiteral("雪碧"), QStringLiteral("瓶"), 7);
        addStockRow(db, QStringLiteral("雪碧"), QStringLiteral("二仓"), 7);
        // The mode runs once with rows wanted and once without. Only the first run is checked, and
        // the second shows that the mode also runs when no rows are read. The row is read by
        // position: first the book, then the value in the line's unit.
        for (const bool opened : {true, false}) {
            const auto result = call(db, QStringLiteral("Fact_ku"),
                                     {{"@RETURN_VALUE", 0},
                                      {"@minchen", QStringLiteral("可乐") + blanks(20)},
                                      {"@xiaojie1", perUnit},
                                      {"@chanku", warehouse + blanks(10)},
                                      {"@dianliexin", QStringLiteral("zhangmian")}},
                                     opened);
            if (!opened)
                continue;
            QCOMPARE(result.rows.rows.size(), 1);
            QCOMPARE(result.rows.rows.at(0).value(0).toDouble(), book);
            QCOMPARE(result.rows.rows.at(0).value(1).toDouble(), inUnit);
        }
    }
};

KV_TEST_CORE(TestFactKuLookup)
#include "tst_factku_lookup.moc"
