/*
 * Exercises ClientDataSet's text filters, indexes and sum aggregates against the fixture's goods
 * packet and a local six-row packet. A filter set with SetFilter applies only while Filtered is
 * on, and a bad expression throws DataError and leaves the previous filter in force. Indexes
 * reorder the view without moving off the current row. RecordCount, Locate and aggregates all
 * follow the filtered, ordered view.
 */
#include "datasetfixture.h"
#include "platform/dataset/clientdataset.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

namespace {

// Joins one field's values over the visible rows in view order with commas, so a whole view
// compares as one string; a null reads as an empty string.
QString column(ClientDataSet& ds, const QString& field) {
    QStringList out;
    const int index = ds.FieldByName(field)->Index();
    for (int row = 0; row < ds.RecordCount(); ++row)
        out << ds.ValueAt(row, index).toString();
    return out.join(u',');
}

// The six rows hold ties and a null so that stability, null placement and mixed directions show: 数
// ties at 2.0 for ids 1, 2, 5 and 6, and id 5 has a null 组.
DataPacket sortPacket() {
    DataPacket p;
    p.fields = {{"id", FieldType::Int, 0}, {"组", FieldType::Text, 10}, {"数", FieldType::Float, 0}};
    p.rows = {{qint64(1), "b", 2.0}, {qint64(2), "a", 2.0},        {qint64(3), "b", 1.0},
              {qint64(4), "a", 3.0}, {qint64(5), QVariant(), 2.0}, {qint64(6), "b", 2.0}};
    return p;
}

} // namespace

class TstFilterIndex : public QObject {
    Q_OBJECT
private slots:
    void filter_data() {
        QTest::addColumn<QString>("filter");
        // The expected codes are the 编号 values left in the view, in load order, and an empty
        // string means no row passes.
        QTest::addColumn<QString>("codes");
        QTest::newRow("text equal") << "名称 = 'apple'"
                                    << "03";
        QTest::newRow("text equal is case-sensitive") << "名称 = 'APPLE'"
                                                      << "";
        QTest::newRow("blanks around operator") << "编号  =  '01'"
                                                << "01";
        QTest::newRow("chinese text") << "仓库 = '总仓'"
                                      << "01";
        // The row with a null 仓库 is dropped along with empty ones, so null compares as empty text
        // here.
        QTest::newRow("not equal empty counts null as empty") << "仓库 <> ''"
                                                              << "01,03";
        QTest::newRow("number greater") << "数量 > 0"
                                        << "01,03";
        QTest::newRow("number vs quoted literal") << "单价 >= '3'"
                                                  << "03,04";
        // Row 04 has a null 数量, which fails every comparison, so only is null reaches it.
        QTest::newRow("null number never compares") << "数量 < 100"
                                                    << "01,02,03";
        QTest::newRow("is null") << "数量 is null"
                                 << "04";
        QTest::newRow("is not null") << "数量 IS NOT NULL"
                                     << "01,02,03";
        QTest::newRow("and") << "数量 > 0 and 仓库 <> ''"
                             << "01,03";
        // The and binds tighter than or, so this reads 编号 = '02' or (编号 = '03' and 数量 > 100); 03
        // fails the inner test, which leaves 02.
        QTest::newRow("or and precedence") << "编号 = '02' or 编号 = '03' and 数量 > 100"
                                           << "02";
        QTest::newRow("parentheses") << "(编号 = '02' or 编号 = '03') and 数量 >= 0"
                                     << "02,03";
        QTest::newRow("not") << "not 编号 = '01'"
                             << "02,03,04";
        QTest::newRow("like") << "名称 like '%pple'"
                              << "03,04";
        QTest::newRow("doubled quote") << "名称 = 'it''s'"
                                       << "";
        QTest::newRow("bracketed name") << "[编号] = '04'"
                                        << "04";
        QTest::newRow("empty filter") << ""
                                      << "01,02,03,04";
    }
    void filter() {
        QFETCH(QString, filter);
        ClientDataSet ds;
        ds.SetFilter(filter);
        ds.SetFiltered(true);
        // The filter is set before LoadPacket, so it is applied to the rows as they load.
        ds.LoadPacket(goodsPacket());
        QTEST(column(ds, "编号"), "codes");
    }

    void badFilterThrows_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("open quote") << "名称 = 'O'Brien'";
        QTest::newRow("unterminated") << "名称 = 'abc";
        QTest::newRow("no operator") << "名称 'abc'";
        QTest::newRow("dangling and") << "数量 > 0 and";
        QTest::newRow("unknown field") << "颜色 = 'red'";
        QTest::newRow("not a number") << "数量 > 'abc'";
    }
    void badFilterThrows() {
        QFETCH(QString, filter);
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        ds.SetFilter("数量 > 0");
        ds.SetFiltered(true);
        QVERIFY_THROWS_EXCEPTION(DataError, ds.SetFilter(filter));
        QCOMPARE(ds.Filter(), QString("数量 > 0")); // the previous filter stays in force
        // The view still holds the two rows from 数量 > 0, so the rejected filter did not rebuild
        // it.
        QCOMPARE(ds.RecordCount(), 2);
    }

    void filterAppliesOnlyWhenFiltered() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        ds.SetFilter("数量 > 0");
        QCOMPARE(ds.RecordCount(), 4);
        ds.Last();
        // The current row, 04, falls outside the filter at the moment the filter is switched on.
        ds.SetFiltered(true);
        QCOMPARE(ds.RecordCount(), 2);
        QVERIFY(ds.Locate("编号", QVariant("03")));
        QVERIFY(!ds.Locate("编号", QVariant("02"))); // Locate searches the view
        ds.SetFiltered(false);
        QCOMPARE(ds.RecordCount(), 4);
        QCOMPARE(ds.FieldByName("编号")->AsString(), QString("03")); // the current row stays
    }

    void unusedFilterMeetsTheFieldsOnlyWhenSwitchedOn() {
        ClientDataSet ds;
        ds.SetFilter("颜色 = 'red'");
        ds.LoadPacket(goodsPacket());
        QCOMPARE(ds.RecordCount(), 4);
        // Unknown field names are checked only when the filter is switched on, and the failure
        // leaves Filtered off and the view unchanged.
        QVERIFY_THROWS_EXCEPTION(DataError, ds.SetFiltered(true));
        QVERIFY(!ds.Filtered());
        QCOMPARE(ds.RecordCount(), 4);
    }

    void onFilterRecordSeesEachRow() {
        ClientDataSet ds;
        // OnFilterRecord is called with the dataset positioned on each candidate row, so field
        // reads return that row's values; only 03's 名称 begins with a lowercase a.
        ds.OnFilterRecord = [](ClientDataSet& d) {
            return d.FieldByName("名称")->AsString().startsWith(u'a');
        };
        ds.SetFiltered(true);
        ds.LoadPacket(goodsPacket());
        QCOMPARE(column(ds, "编号"), QString("03"));
    }

    void postedRowLeavesTheFilteredView() {
        ClientDataSet ds;
        ds.LoadPacket(goodsPacket());
        ds.SetFilter("数量 > 0");
        ds.SetFiltered(true);
        ds.First();
        ds.Edit();
        ds.FieldByName("数量")->SetValue(0);
        // Posting 0 makes 01 fail 数量 > 0, so 01 leaves the view and the cursor lands on 03, now
        // the only row; the edit still counts as one change.
        ds.Post();
        QCOMPARE(column(ds, "编号"), QString("03"));
        QCOMPARE(ds.RecNo(), 1);
        QCOMPARE(ds.ChangeCount(), 1);
    }

    void indexOrders_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("descending");
        QTest::addColumn<QString>("ids");
        QTest::newRow("one field, stable") << "数"
                                           << ""
                                           << "3,1,2,5,6,4";
        // Descending order also keeps ties in load order: 3.0 (id 4) comes first, then the 2.0
        // ties 1, 2, 5, 6, then 1.0 (id 3).
        QTest::newRow("descending, stable") << "数"
                                            << "数"
                                            << "4,1,2,5,6,3";
        // A null sorts before any text, so id 5 comes first, then a (2, 4), then b (1, 3, 6).
        QTest::newRow("null text first") << "组"
                                         << ""
                                         << "5,2,4,1,3,6";
        // Only 数 descends, so inside each 组 group rows go by falling 数: a gives 4 (3.0) then 2
        // (2.0), and b keeps 1 and 6 tied at 2.0 ahead of 3.
        QTest::newRow("two fields mixed") << "组;数"
                                          << "数"
                                          << "5,4,2,1,6,3";
        // With 组 descending, b comes first, then a, then the null last, with 数 ascending inside
        // each group.
        QTest::newRow("first descending") << "组;数"
                                          << "组"
                                          << "3,1,6,2,4,5";
        // Field names in both lists match without regard to case.
        QTest::newRow("case-insensitive names") << "ID"
                                                << "id"
                                                << "6,5,4,3,2,1";
    }
    void indexOrders() {
        QFETCH(QString, fields);
        QFETCH(QString, descending);
        ClientDataSet ds;
        ds.LoadPacket(sortPacket());
        ds.AddIndex("i", fields, descending);
        QCOMPARE(column(ds, "id"), QString("1,2,3,4,5,6")); // adding does not switch to it
        ds.SetIndexName("i");
        QTEST(column(ds, "id"), "ids");
    }

    void chineseTextSortsByPinyin() {
        DataPacket p;
        p.fields = {{"名称", FieldType::Text, 20}};
        for (const char* name : {"香蕉", "苹果", "梨", "白菜", "桃子"})
            p.rows.append(QVariantList{QString::fromUtf8(name)});
        ClientDataSet ds;
        ds.LoadPacket(p);
        ds.SetIndexFieldNames("名称");
        // The expected order follows pinyin (bai, li, ping, tao, xiang), not code point order.
        QCOMPARE(column(ds, "名称"), QString("白菜,梨,苹果,桃子,香蕉"));
    }

    void datesFilterAndSortWhetherTextOrEdited() {
        DataPacket p;
        p.fields = {{"id", FieldType::Int, 0}, {"日期", FieldType::DateTime, 0}};
        p.rows = {{qint64(1), "2024-03-01 09:00:00"},
                  {qint64(2), "2024-01-15"},
                  {qint64(3), "2024-02-10 18:30:00"}};
        ClientDataSet ds;
        ds.LoadPacket(p);
        ds.Locate("id", QVariant(2));
        ds.Edit();
        // Row 2 moves from 2024-01-15 to 2024-04-01, so it sorts last and passes the filter below.
        ds.FieldByName("日期")->SetValue("2024-04-01");
        ds.Post();
        ds.SetIndexFieldNames("日期");
        QCOMPARE(column(ds, "id"), QString("3,1,2"));
        ds.SetFilter("日期 >= '2024-03-01'");
        ds.SetFiltered(true);
        QCOMPARE(column(ds, "id"), QString("1,2"));
        // Locate matches a date written as text, and Value() then returns a QDateTime, which shows
        // that the loaded text was converted.
        QVERIFY(ds.Locate("日期", QVariant("2024-03-01 09:00:00")));
        QCOMPARE(ds.FieldByName("日期")->Value(), QVariant(QDateTime(QDate(2024, 3, 1), QTime(9, 0))));
    }

    void indexesAreNamedSwitchedAndDeleted() {
        ClientDataSet ds;
        ds.LoadPacket(sortPacket());
        ds.AddIndex("数Index", "数");
        ds.AddIndex("数Index1", "数", "数");
        QCOMPARE(ds.IndexNames(), QStringList({"数Index", "数Index1"}));
        // In load order RecNo 3 is id 3; under 数Index1 the order is 4,1,2,5,6,3, so the same row
        // becomes RecNo 6.
        ds.SetRecNo(3);
        ds.SetIndexName("数Index1");
        QCOMPARE(ds.FieldByName("id")->AsInteger(), qint64(3)); // the current row is kept
        QCOMPARE(ds.RecNo(), 6);
        ds.DeleteIndex("数Index1");
        QCOMPARE(ds.IndexName(), QString());
        QCOMPARE(column(ds, "id"), QString("1,2,3,4,5,6"));
        ds.DeleteIndex("数Index1"); // gone already: nothing happens
        QVERIFY_THROWS_EXCEPTION(DataError, ds.SetIndexName("nope"));
        ds.AddIndex("数Index", "id", "id"); // the same name again replaces it
        ds.SetIndexName("数Index");
        QCOMPARE(column(ds, "id"), QString("6,5,4,3,2,1"));
        // SetIndexFieldNames sets an ad hoc order and clears IndexName, and an empty list restores
        // load order.
        ds.SetIndexFieldNames("组");
        QCOMPARE(ds.IndexName(), QString());
        QCOMPARE(column(ds, "id"), QString("5,2,4,1,3,6"));
        ds.SetIndexFieldNames("");
        QCOMPARE(column(ds, "id"), QString("1,2,3,4,5,6"));
    }

    void postedRowMovesToItsPlaceInTheIndex() {
        ClientDataSet ds;
        ds.LoadPacket(sortPacket());
        ds.SetIndexFieldNames("数;id");
        ds.Append();
        ds.FieldByName("id")->SetValue(7);
        ds.FieldByName("数")->SetValue(1.5);
        ds.Post();
        // Sorted by 数 then id, the new row 7 with 1.5 lands between id 3 (1.0) and the 2.0 rows,
        // and the cursor follows it to RecNo 2.
        QCOMPARE(column(ds, "id"), QString("3,7,1,2,5,6,4"));
        QCOMPARE(ds.RecNo(), 2);
    }

    void sumAggregateFollowsTheView() {
        ClientDataSet ds;
        ds.AddSumAggregate("合计", "数量");
        ds.LoadPacket(goodsPacket());
        QCOMPARE(ds.AggregateValue("合计"), QVariant(15.0));
        ds.First();
        ds.Edit();
        ds.FieldByName("数量")->SetValue(20);
        ds.Post();
        // Raising 01's 数量 to 20 adds 10 to the sum, so 01 held 10 of the first 15.
        QCOMPARE(ds.AggregateValue("合计"), QVariant(25.0));
        ds.SetFilter("编号 = '04'");
        ds.SetFiltered(true);
        QVERIFY(ds.AggregateValue("合计").isNull()); // only nulls: no sum
        ds.SetFilter("编号 = 'none'");
        // An empty view also gives null, not zero.
        QVERIFY(ds.AggregateValue("合计").isNull());
        ds.SetFiltered(false);
        ds.Last();
        ds.Delete();
        ds.First();
        ds.Delete();
        // Deleting 04 (null 数量) and 01 (now 20) leaves 02 and 03, whose 数量 values sum to 5.
        QCOMPARE(ds.AggregateValue("合计"), QVariant(5.0));
        QVERIFY_THROWS_EXCEPTION(DataError, ds.AggregateValue("nope"));
    }
};

KV_TEST_CORE(TstFilterIndex)
#include "tst_filterindex.moc"
