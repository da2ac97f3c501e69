// Bill numbers and recall without a server: the number shown for a new bill and the partner's running
// number, stepping to the previous and next bill, the key and statement a stored bill is found by, and
// what a stored row writes into the header and a line.

#include "backoffice/bills/core/billrecall.h"
#include "platform/dataset/clientdataset.h"
#include "rules/bills/billnumber.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Kavrel;
using namespace Rules;
using namespace Qt::StringLiterals;

namespace {

// Checks the bill-number and recall rules as plain functions. Each _data slot lays out rows of
// inputs and expected results, and the slot of the same name fetches one row at a time and runs
// the rule. A new number goes through numberSourcesFor, then numberSourcesQuery for the SQL that
// reads the stored values, then nextNumbers, which turns those values into the shown numbers;
// stepBillNumber, recallModeFor and recallQuery are checked on their own. StoredRow builds a
// one-row dataset that recalledHeader, recalledBoxes and recalledLine read, and lineValue and the
// at lambda inspect what recalledLine writes. kMay7 is the day given to nextNumbers, so every
// number it yields begins 20240507.
const QDate kMay7(2024, 5, 7);

// A stored history row with the columns the recall reads.
struct StoredRow {
    // The dataset the recall functions read; once the constructor returns it holds one posted row.
    Platform::ClientDataSet rows;
    // Text columns get a size of 60 and all others 0. Each key in values must name one of the
    // columns listed here, because the field FieldByName returns is used at once; columns left out
    // of values are never set, which the tests for empty dates and a zero balance rely on.
    explicit StoredRow(const QVariantMap& values) {
        using Platform::FieldType;
        const QList<std::pair<const char*, FieldType>> columns{
            {"单据号", FieldType::Text},        {"单号", FieldType::Int},
            {"日期", FieldType::Text},          {"收款日期", FieldType::Text},
            {"业务员", FieldType::Text},        {"songhuoren", FieldType::Text},
            {"客户类型", FieldType::Text},      {"往来单位", FieldType::Text},
            {"F3", FieldType::Money},           {"F4", FieldType::Money},
            {"卡号", FieldType::Text},          {"chehaoma", FieldType::Text},
            {"操作员", FieldType::Text},        {"车号", FieldType::Text},
            {"优惠金额", FieldType::Money},     {"仓库", FieldType::Text},
            {"仓库1", FieldType::Text},         {"编号", FieldType::Text},
            {"单位", FieldType::Text},          {"名称", FieldType::Text},
            {"类别", FieldType::Text},          {"数量", FieldType::Float},
            {"备注", FieldType::Text},          {"路径", FieldType::Text},
            {"品牌名", FieldType::Text},        {"单价", FieldType::Float},
            {"折扣", FieldType::Float},         {"赠品", FieldType::Bool},
            {"fujiashulian", FieldType::Float}, {"进货均价", FieldType::Float},
            {"条码", FieldType::Text},          {"规格", FieldType::Text},
            {"提成比率", FieldType::Money},     {"毛利", FieldType::Float},
        };
        for (const auto& [name, type] : columns)
            rows.AddField(QString::fromUtf8(name), type, type == FieldType::Text ? 60 : 0);
        // The fields are added before the dataset is created, the single row is appended before
        // any value is set, and Post ends that edit before a reader runs.
        rows.CreateDataSet();
        rows.Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            rows.FieldByName(it.key())->SetValue(it.value());
        rows.Post();
    }
};

// Returns the first value written for field, or the marker text when recalledLine did not write
// it, so a row can expect a field to be absent, as the sale line does for 毛利.
QVariant lineValue(const QList<std::pair<QString, QVariant>>& line, const QString& field) {
    for (const auto& [name, value] : line)
        if (name == field)
            return value;
    return u"<not written>"_s;
}

} // namespace

class TestBillNumber : public QObject {
    Q_OBJECT
private slots:
    void nextNumber_data() {
        QTest::addColumn<QString>("billType");
        QTest::addColumn<QString>("partnerKind");
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("number");    // "" : none
        QTest::addColumn<int>("partnerNumber"); // -1: none
        // Counter 11 becomes 12, padded to five digits after the date and the XS prefix, and
        // partner number 3 becomes 4.
        QTest::newRow("sale from counter 11")
            << u"销售单"_s << u"客户"_s << QVariantList{11, 3} << u"20240507XS00012"_s << 4;
        // The counter is padded to five digits but never cut, so 99999 + 1 shows as 100000 and the
        // number grows to sixteen characters.
        QTest::newRow("99999 gives six digits")
            << u"销售单"_s << u"客户"_s << QVariantList{99999, 0} << u"20240507XS100000"_s << 1;
        // A null stored value counts as no number yet: a null partner value gives 1 here, and a
        // null counter in the next row gives 00001.
        QTest::newRow("partner without a row")
            << u"进货单"_s << u"供应商"_s << QVariantList{4, QVariant()} << u"20240507JH00005"_s << 1;
        QTest::newRow("no counter yet")
            << u"采购订单"_s << u"供应商"_s << QVariantList{QVariant(), 7} << u"20240507CD00001"_s << 8;
        // Only the counter is read for this bill type, so the list has one entry and no partner
        // number is expected; 41 gives 00042.
        QTest::newRow("transfer on the stock-taking counter")
            << u"调拔单"_s << u"调拔"_s << QVariantList{41} << u"20240507PD00042"_s << -1;
        QTest::newRow("loss has no running number")
            << u"报损单"_s << u"报损"_s << QVariantList{0} << u"20240507BS00001"_s << -1;
        // An empty list means no query is built and nothing is shown.
        QTest::newRow("price adjustment has no number")
            << u"调价单"_s << u"调价"_s << QVariantList{} << u""_s << -1;
        QTest::newRow("untyped window") << u""_s << u"客户(F2)"_s << QVariantList{} << u""_s << -1;
    }
    void nextNumber() {
        QFETCH(QString, billType);
        QFETCH(QString, partnerKind);
        QFETCH(QVariantList, stored);
        QFETCH(QString, number);
        QFETCH(int, partnerNumber);
        const NumberSources sources = numberSourcesFor(billType, partnerKind);
        // The name is passed with blanks around it to check that it is trimmed before it is bound.
        const std::optional<Platform::BoundQuery> query = numberSourcesQuery(sources, u" 张三 "_s);
        // A query exists exactly when the row expects stored values, and it has one subselect per
        // value. Rows with a partner also expect the trimmed name as the only bound value, which
        // needs the query to exist.
        QCOMPARE(query.has_value(), !stored.isEmpty());
        if (query) // one column per value read, the partner's name bound and trimmed
            QCOMPARE(query->sql.count(u"(select "_s), stored.size());
        if (sources.partner)
            QCOMPARE(query->values, QVariantList{u"张三"_s});
        // The stored values come in the order the query reads them, counter first and partner
        // number second: {null, 7} gives 00001 and 8.
        const ShownNumbers shown = nextNumbers(billType, sources, kMay7, stored);
        QCOMPARE(shown.billNumber.value_or(QString()), number);
        QCOMPARE(shown.partnerNumber.value_or(-1), partnerNumber);
    }

    void transferReadsTheStockTakingCounter() {
        // The transfer bill reads the i9 counter and no partner column, so an empty name is passed
        // and the SQL is compared whole.
        QCOMPARE(numberSourcesFor(u"调拔单"_s, u"调拔"_s).counter, u"i9"_s);
        QCOMPARE(numberSourcesQuery(numberSourcesFor(u"调拔单"_s, u"调拔"_s), {})->sql,
                 u"select (select i9 from baobiao limit 1)"_s);
    }

    // The expected rows fit a counter that moves by step, is held at no less than 1 and then at no
    // more than lastIssued. Previous stays on only above 1, and next only below lastIssued. With
    // lastIssued 20, 00020 + 1 stays 00020 with next off. With lastIssued 0, 00001 - 1 drops to
    // 00000 and both are off.
    void step_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("step");
        QTest::addColumn<qint64>("lastIssued");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("back one") << u"20240507XS00012"_s << -1 << qint64(20) << u"20240507XS00011"_s << true
                                  << true;
        QTest::newRow("forward one") << u"20240507XS00012"_s << 1 << qint64(20) << u"20240507XS00013"_s
                                     << true << true;
        QTest::newRow("first keeps 1")
            << u"20240507XS00001"_s << -1 << qint64(20) << u"20240507XS00001"_s << false << true;
        QTest::newRow("onto the first")
            << u"20240507XS00002"_s << -1 << qint64(20) << u"20240507XS00001"_s << false << true;
        QTest::newRow("latest keeps it")
            << u"20240507XS00020"_s << 1 << qint64(20) << u"20240507XS00020"_s << true << false;
        QTest::newRow("fresh window, counter 0")
            << u"20240507XS00001"_s << -1 << qint64(0) << u"20240507XS00000"_s << false << false;
        // Only the counter changes; the date part is copied from the shown number, not taken from
        // today.
        QTest::newRow("the date stays")
            << u"20230101JH00005"_s << 1 << qint64(9) << u"20230101JH00006"_s << true << true;
        // Padding goes back to five digits once the counter fits, so 100000 - 1 shows as 99999,
        // and 99999 is still below lastIssued, so next stays on.
        QTest::newRow("six digits back to five")
            << u"20240507XS100000"_s << -1 << qint64(100000) << u"20240507XS99999"_s << true << true;
    }
    void step() {
        QFETCH(QString, shown);
        QFETCH(int, step);
        QFETCH(qint64, lastIssued);
        QFETCH(QString, number);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        const std::optional<SteppedNumber> stepped = stepBillNumber(shown, step, lastIssued);
        QVERIFY(stepped);
        QCOMPARE(stepped->number, number);
        QCOMPARE(stepped->previousEnabled, previous);
        QCOMPARE(stepped->nextEnabled, next);
    }

    // None of these has a plain run of digits after the first ten characters (eight for the date,
    // two for the prefix), so no step is offered.
    void noCounterPartToStep_data() {
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString();
        QTest::newRow("ten characters") << u"20240507XS"_s;
        QTest::newRow("letters after the prefix") << u"20240507XSABCDE"_s;
        QTest::newRow("a sign") << u"20240507XS-0001"_s;
        // Twenty nines are more than a qint64, the type lastIssued uses, can hold.
        QTest::newRow("too many digits") << u"20240507XS99999999999999999999"_s;
    }
    void noCounterPartToStep() {
        QFETCH(QString, shown);
        // Both directions must refuse the same input.
        QVERIFY(!stepBillNumber(shown, -1, 10));
        QVERIFY(!stepBillNumber(shown, 1, 10));
    }

    // Each text maps to a mode, and recallModeText maps it back to the same text; the two flags
    // say whether the bill opens for viewing only and whether the stored header is filled in.
    void recallModes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<bool>("fillsHeader");
        QTest::newRow("view") << u"引入查看单据"_s << true << true;
        QTest::newRow("previous and next") << u"原始凭证"_s << true << true;
        QTest::newRow("new bill") << u"新单引入单据"_s << false << false;
        QTest::newRow("order") << u"订单查询"_s << false << true;
    }
    void recallModes() {
        QFETCH(QString, text);
        QFETCH(bool, viewOnly);
        QFETCH(bool, fillsHeader);
        const std::optional<RecallMode> mode = recallModeFor(text);
        QVERIFY(mode);
        QCOMPARE(recallModeText(*mode), text);
        QCOMPARE(recallViewOnly(*mode), viewOnly);
        QCOMPARE(recallFillsHeader(*mode), fillsHeader);
        // A text with no mode gives nothing; this is checked again on every row.
        QVERIFY(!recallModeFor(u"单据查询"_s));
    }

    // The key drops the eight-character date and keeps the prefix and counter. After trimming, the
    // number must be fifteen or sixteen characters long, and the date part is not checked.
    void recallKey_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("key"); // "" : finds nothing
        QTest::newRow("five digits") << u"20240507XS00012"_s << u"XS00012"_s;
        QTest::newRow("six digits") << u"20240507XS100000"_s << u"XS100000"_s;
        QTest::newRow("blanks around") << u" 20240507XS00012  "_s << u"XS00012"_s;
        QTest::newRow("any date") << u"19990101XS00012"_s << u"XS00012"_s;
        // Fourteen characters are too short here, and seventeen are too long in the next row.
        QTest::newRow("too short") << u"20240507XS0001"_s << u""_s;
        QTest::newRow("too long") << u"20240507XS1000000"_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }
    void recallKey() {
        QFETCH(QString, number);
        QFETCH(QString, key);
        // Both modes bind the same key; only Order reads from shanding and ends by sorting on 行号.
        for (RecallMode mode : {RecallMode::View, RecallMode::Order}) {
            const std::optional<Platform::BoundQuery> query = recallQuery(mode, number);
            QCOMPARE(query.has_value(), !key.isEmpty());
            if (!query)
                continue;
            QCOMPARE(query->values, QVariantList{key});
            QCOMPARE(query->sql.contains(u"from shanding"_s), mode == RecallMode::Order);
            QCOMPARE(query->sql.endsWith(u"order by 行号"_s), mode == RecallMode::Order);
        }
    }

    // The stored int 4 comes back as the text 4. Received keeps 120.5 as stored, while balance is
    // rounded to two places, so 50.456 shows as 50.46. A collection date with no time reads as
    // midnight.
    void storedRowIntoTheHeader() {
        StoredRow stored({{u"单据号"_s, u"20240507XS00012"_s},
                          {u"单号"_s, 4},
                          {u"日期"_s, u"2024-05-07 10:11:12"_s},
                          {u"收款日期"_s, u"2024-05-09"_s},
                          {u"业务员"_s, u"王五"_s},
                          {u"songhuoren"_s, u"赵六"_s},
                          {u"客户类型"_s, u"客户"_s},
                          {u"往来单位"_s, u"张三"_s},
                          {u"F3"_s, 120.5},
                          {u"F4"_s, 50.456},
                          {u"卡号"_s, u"8001"_s},
                          {u"操作员"_s, u"管理员"_s},
                          {u"车号"_s, u"湘A1234"_s},
                          {u"优惠金额"_s, 2.5},
                          {u"仓库"_s, u"总仓"_s},
                          {u"仓库1"_s, u"分仓"_s}});
        const RecalledHeader h = recalledHeader(stored.rows);
        QCOMPARE(h.billNumber, u"20240507XS00012"_s);
        QCOMPARE(h.partnerNumber, u"4"_s);
        QCOMPARE(h.date, std::optional(QDateTime(kMay7, QTime(10, 11, 12))));
        QCOMPARE(h.collectionDate, std::optional(QDateTime(QDate(2024, 5, 9), QTime(0, 0))));
        QCOMPARE(h.salesman, u"王五"_s);
        QCOMPARE(h.deliverer, u"赵六"_s);
        QCOMPARE(h.partnerKind, u"客户"_s);
        QCOMPARE(h.partner, u"张三"_s);
        QCOMPARE(h.received, u"120.5"_s);
        QCOMPARE(h.balance, u"50.46"_s);
        QCOMPARE(h.cardNumber, u"8001"_s);
        QCOMPARE(h.operatorName, u"管理员"_s);
        QCOMPARE(h.carNumber, u"湘A1234"_s);
        const RecalledBoxes boxes = recalledBoxes(stored.rows);
        QCOMPARE(boxes.discountAmount, std::optional(u"2.5"_s));
        QCOMPARE(boxes.warehouse, u"总仓"_s);
        QCOMPARE(boxes.targetWarehouse, u"分仓"_s);
    }

    void storedDatesThatAreNoDates() {
        // 07.05.2024 is not read as a date, the unset 收款日期 gives no date, a discount of 0 gives no
        // text, and the unset F4 balance shows as 0.00.
        StoredRow stored({{u"日期"_s, u"07.05.2024"_s}, {u"优惠金额"_s, 0}});
        QVERIFY(!recalledHeader(stored.rows).date);
        QVERIFY(!recalledHeader(stored.rows).collectionDate);
        QVERIFY(!recalledBoxes(stored.rows).discountAmount);
        QCOMPARE(recalledHeader(stored.rows).balance, u"0.00"_s);
    }

    // Some stored columns land under other line names: 数量 is written as 领取数量 and fujiashulian as
    // 附加数量, while 毛利 is not written at all.
    void storedRowIntoALine_data() {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QVariantMap>("line");
        QTest::newRow("sale line") << QVariantMap{{u"编号"_s, u"A01"_s},     {u"单位"_s, u"箱"_s},
                                                  {u"数量"_s, 2.5},          {u"单价"_s, 40.0},
                                                  {u"折扣"_s, 90.0},         {u"赠品"_s, false},
                                                  {u"fujiashulian"_s, 12.0}, {u"毛利"_s, 7.0}}
                                   << QVariantMap{{u"编号"_s, u"A01"_s}, {u"单位"_s, u"箱"_s},
                                                  {u"领取数量"_s, 2.5},  {u"单价"_s, 40.0},
                                                  {u"折扣"_s, 90.0},     {u"赠品"_s, false},
                                                  {u"附加数量"_s, 12.0}, {u"毛利"_s, u"<not written>"_s}};
        // A discount of 0 is written as a null value, and a gift stays a bool.
        QTest::newRow("discount 0 comes back empty, a gift as a flag")
            << QVariantMap{{u"折扣"_s, 0.0}, {u"赠品"_s, true}, {u"数量"_s, 3.0}}
            << QVariantMap{{u"折扣"_s, QVariant()}, {u"赠品"_s, true}, {u"领取数量"_s, 3.0}};
    }
    void storedRowIntoALine() {
        QFETCH(QVariantMap, stored);
        QFETCH(QVariantMap, line);
        StoredRow row(stored);
        const QList<std::pair<QString, QVariant>> written = recalledLine(row.rows);
        for (auto it = line.begin(); it != line.end(); ++it)
            QCOMPARE(lineValue(written, it.key()), it.value());
        // 名称 goes before 单价: the price a name change looks up is replaced by the stored one.
        const auto at = [&](const QString& field) {
            // Index of the first write to field, or -1 when recalledLine did not write it.
            for (int i = 0; i < written.size(); ++i)
                if (written[i].first == field)
                    return i;
            return -1;
        };
        QVERIFY(at(u"名称"_s) < at(u"单价"_s));
        QVERIFY(at(u"领取数量"_s) < at(u"单价"_s));
    }
};

KV_TEST_CORE(TestBillNumber)
#include "tst_billnumber.moc"
