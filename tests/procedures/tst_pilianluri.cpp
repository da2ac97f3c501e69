// pilianluri: the figures of a cashier's open shift, the hand-over and the member-card batch.

#include "platform/dataset/dataerror.h"
#include "platform/remote/fieldvalues.h"
#include "tests/procedures/proccase.h"
#include "tests/runner/testentry.h"

#include <QSqlQuery>
#include <QTest>

using namespace ProcTest;

namespace {
// Drives the pilianluri procedure through its three uses: reading the figures of a cashier's open
// shift (mode "11"), handing that shift over (mode "22"), and making a batch of member cards.
// shiftCall and batch build the parameter maps in the till's text form. addJournal and addShifts
// seed the journal table vipminxi so that kCashier has one open shift beside an older shift that
// is already handed over, and another cashier has an open shift of his own. Each test seeds its
// rows, calls the procedure, then checks the returned rows and what was or was not written to
// vipminxi, banbei and vipcard.
const QString kCashier = QStringLiteral("小王");

// The till's call: every value as text, the cashier with 30 blanks.
QVariantMap shiftCall(const QString& mode, const QString& cashier = kCashier, const QString& due = "0",
                      const QString& handedIn = "0") {
    const QString now = QStringLiteral("2024-03-05 18:00:00");
    // Between calls only the mode, the cashier, the amount due and the amount handed in vary; the
    // card, flag and date parameters keep fixed values.
    return {{"@return_value", 0},
            {"@kahao1", "1"},
            {"@kahao2", "0"},
            {"@minchen", "0"},
            {"@jinhe", due},
            {"@lurishijian", now},
            {"@chaominchen", cashier + blanks(30)},
            {"@kairiqi", now},
            {"@jieriqi", now},
            {"@jiange", handedIn},
            {"@kadenji", "0"},
            {"@kazhuantai", mode},
            {"@zhekon", 0},
            {"@chuzhi", 0},
            {"@jifen", 0}};
}

// Operator, date and the 交班 flag are always written, followed by any extra columns. Names and
// values are appended in the same loop, so each placeholder lines up with its value. QVariantMap
// yields its keys sorted, which changes only the column order. A null QVariant for handedOver
// stores NULL.
void addJournal(const QSqlDatabase& db, const QString& cashier, const QString& date,
                const QVariant& handedOver, const QVariantMap& columns) {
    QStringList names{QStringLiteral("操作员"), QStringLiteral("日期"), QStringLiteral("交班")};
    QVariantList values{cashier, date, handedOver};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names.append(it.key());
        values.append(it.value());
    }
    // One placeholder per column: 3 fixed columns plus 2 extras give "?, ?, ?, ?, ?".
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    exec(db,
         QStringLiteral("INSERT INTO vipminxi (%1) VALUES (%2)")
             .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         values);
}

// 小王 opened with 50.00 in the drawer, sold two bills (the second with a gift row, which has no 交班),
// took one return; an earlier shift is handed over; 小李 has a shift of his own.
void addShifts(const QSqlDatabase& db) {
    // The shift of the day before logged in with 30 and sold 999, with 交班 1 on both rows, so none
    // of it may reach the open shift's figures.
    addJournal(db, kCashier, QStringLiteral("2024-03-04 08:00:00"), 1,
               {{"备注", "开始登录"}, {"登录金额", 30}});
    addJournal(db, kCashier, QStringLiteral("2024-03-04 09:00:00"), 1,
               {{"单据号", "X0"}, {"单据类型", "Pos销售"}, {"Pos销售", 999}, {"实收金额", 999}});
    addJournal(db, kCashier, QStringLiteral("2024-03-05 08:00:00"), 0,
               {{"备注", "开始登录"}, {"登录金额", 50}});
    // The two sales add up to 80.5 + 119.5 = 200, the value expected for both sales and amount
    // received.
    addJournal(db, kCashier, QStringLiteral("2024-03-05 09:00:00"), 0,
               {{"单据号", "A1"}, {"单据类型", "Pos销售"}, {"Pos销售", 80.5}, {"实收金额", 80.5}});
    addJournal(db, kCashier, QStringLiteral("2024-03-05 10:00:00"), 0,
               {{"单据号", "A2"}, {"单据类型", "Pos销售"}, {"Pos销售", 119.5}, {"实收金额", 119.5}});
    // A second row of bill A2 with 交班 NULL and no money, only points. The hand-over must still
    // close it, because the later check counts NULL as open.
    addJournal(db, kCashier, QStringLiteral("2024-03-05 10:00:00"), QVariant(),
               {{"单据号", "A2"}, {"单据类型", "Pos销售"}, {"备注", "赠送礼品"}, {"增加积分", 5}});
    addJournal(db, kCashier, QStringLiteral("2024-03-05 11:00:00"), 0,
               {{"单据号", "A3"}, {"单据类型", "Pos退货"}, {"Pos退货", 20}, {"实付金额", 20}});
    // Another cashier's shift on the same day. Its 7 in Pos销售 must not leak into kCashier's
    // figures, and its row must stay open after kCashier hands over.
    addJournal(db, QStringLiteral("小李"), QStringLiteral("2024-03-05 08:30:00"), 0,
               {{"备注", "开始登录"}, {"登录金额", 10}, {"Pos销售", 7}});
}

// This is the first result row, or an empty list when the procedure returns no row.
QVariantList figures(const Sedran::ProcedureResult& result) {
    return result.rows.rows.value(0);
}

// The table name is concatenated into the SQL, so only fixed table names from this file are
// passed.
int pilianCount(const QSqlDatabase& db, const QString& table) {
    return scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

// @kahao1 and @kahao2 bound the card numbers and @jiange is the step. @minchen, @kadenji and
// @kazhuantai carry name, level and card state, padded with 30 blanks like the till's values. The
// three booleans are the discount, stored-value and points flags.
QVariantMap batch(const QString& first, const QString& last, const QString& step) {
    return {{"@RETURN_VALUE", 0},
            {"@kahao1", first},
            {"@kahao2", last},
            {"@minchen", QStringLiteral("金卡") + blanks(30)},
            {"@jinhe", "0"},
            {"@lurishijian", "2024-03-05 10:15:20"},
            {"@chaominchen", QStringLiteral("管理员") + blanks(30)},
            {"@kairiqi", "2024-03-05 10:15:20"},
            {"@jieriqi", "2025-03-05"},
            {"@jiange", step},
            {"@kadenji", QStringLiteral("白金") + blanks(30)},
            {"@kazhuantai", QStringLiteral("未开通") + blanks(30)},
            {"@zhekon", true},
            {"@chuzhi", false},
            {"@jifen", true}};
}
} // namespace

class TestPilianluri : public ProcCase {
    Q_OBJECT

private slots:
    void openShiftFigures_data() {
        addDatabaseColumn();
        addDatabaseRows("11", [](QTestData&) {});
    }
    void openShiftFigures() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addShifts(db);
        const int journal = pilianCount(db, QStringLiteral("vipminxi"));
        // Mode "11" only reads. The first four columns come out as 200, 200, 20 and 20, the sales
        // and refunds of the open shift only. column6 is the shift's login time and column8 its
        // opening amount of 50.
        const auto result = call(db, QStringLiteral("pilianluri"), shiftCall(QStringLiteral("11")));
        QCOMPARE(result.rows.rows.size(), 1);
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(result.rows.fields.at(i - 1).name, QStringLiteral("column%1").arg(i));
        const QVariantList row = figures(result);
        QCOMPARE(row.at(0).toDouble(), 200.0);
        QCOMPARE(row.at(1).toDouble(), 200.0);
        QCOMPARE(row.at(2).toDouble(), 20.0);
        QCOMPARE(row.at(3).toDouble(), 20.0);
        QCOMPARE(row.at(4).toInt(), 4); // three bills + 1
        QCOMPARE(row.at(5).toString(), QStringLiteral("2024-03-05 08:00:00"));
        QCOMPARE(row.at(7).toDouble(), 50.0);
        // The callers' amount due: column2 - column4 + column8.
        QCOMPARE(row.at(1).toDouble() - row.at(3).toDouble() + row.at(7).toDouble(), 230.0);
        // Reading writes nothing: vipminxi keeps its row count and banbei gets no row.
        QCOMPARE(pilianCount(db, QStringLiteral("vipminxi")), journal);
        QCOMPARE(pilianCount(db, QStringLiteral("banbei")), 0);
    }

    void noOpenShiftGivesColumn5NotAbove0_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("cashier");
        addDatabaseRows("never logged in", [](QTestData& r) { r << QStringLiteral("小张"); });
        addDatabaseRows("handed over", [](QTestData& r) { r << QStringLiteral("小赵"); });
    }
    void noOpenShiftGivesColumn5NotAbove0() {
        QFETCH(QString, database);
        QFETCH(QString, cashier);
        PROC_DB(dbs, database);
        addShifts(db);
        // This cashier did log in, but the login row already has 交班 1, so a handed-over shift must
        // read like no login at all.
        addJournal(db, QStringLiteral("小赵"), QStringLiteral("2024-03-05 08:00:00"), 1,
                   {{"备注", "开始登录"}, {"登录金额", 10}});
        const QVariantList row = figures(call(db, QStringLiteral("pilianluri"), shiftCall("11", cashier)));
        // Only an upper bound is checked, so zero and negative values both pass; the sales figure
        // must be exactly 0.
        QVERIFY(row.at(4).toDouble() <= 0);
        QCOMPARE(row.at(0).toDouble(), 0.0);
    }

    void handOverClosesTheShift_data() {
        addDatabaseColumn();
        addDatabaseRows("22", [](QTestData&) {});
    }
    void handOverClosesTheShift() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addShifts(db);
        // Hand-over with 230.00 due and 200 handed in, both as text. The row written should show
        // 230 - 200 = 30 still owed, and the 50 opening amount as the drawer amount.
        call(db, QStringLiteral("pilianluri"), shiftCall("22", kCashier, "230.00", "200"));
        QSqlQuery q(db);
        QVERIFY(
            q.exec(QStringLiteral("SELECT 操作员, 结束时间, Pos销售, 实收金额, Pos退货, 实付金额, 应交金额, "
                                  "实交金额, 欠交金额, 钱箱金额 FROM banbei")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), kCashier);
        // The end time's value is not fixed by the test, only its 19-character length.
        QVERIFY(q.value(1).toString().size() == 19);
        const double expected[] = {200, 200, 20, 20, 230, 200, 30, 50};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(q.value(i + 2).toDouble(), expected[i]);
        // Exactly one banbei row is expected.
        QVERIFY(!q.next());
        // Every kCashier journal row must now be closed, including the gift row whose 交班 was NULL.
        QCOMPARE(scalar(db,
                        QStringLiteral(
                            "SELECT count(*) FROM vipminxi WHERE 操作员 = ? AND (交班 = 0 OR 交班 IS NULL)"),
                        {kCashier})
                     .toInt(),
                 0);
        // The other cashier's open row must be untouched.
        QCOMPARE(
            scalar(db, QStringLiteral("SELECT count(*) FROM vipminxi WHERE 操作员 = '小李' AND 交班 = 0"))
                .toInt(),
            1);

        // After the hand-over kCashier has no open shift left.
        QVERIFY(figures(call(db, QStringLiteral("pilianluri"), shiftCall("11"))).at(4).toDouble() <= 0);
        // A second hand-over with nothing open must not write another banbei row.
        call(db, QStringLiteral("pilianluri"), shiftCall("22", kCashier, "0.00", "0"));
        QCOMPARE(pilianCount(db, QStringLiteral("banbei")), 1);
    }

    // 小王 also wrote member bills in the back office: their journal rows carry his name and 交班 false, but
    // the money is the office's. They stay out of his till shift's figures and its hand-over, and alone
    // they open no shift.
    void backOfficeMemberBillsStayOutOfTheShift_data() {
        addDatabaseColumn();
        addDatabaseRows("office bills", [](QTestData&) {});
    }
    void backOfficeMemberBillsStayOutOfTheShift() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addShifts(db);
        const QString office = QStringLiteral("小孙");
        // Both kCashier and an operator with no till rows get a 销售单 of 300 and a 销售退货单 of 40, bill
        // types that differ from the Pos ones.
        for (const QString& operatorName : {kCashier, office}) {
            addJournal(db, operatorName, QStringLiteral("2024-03-05 12:00:00"), 0,
                       {{"单据号", "XS1"}, {"单据类型", "销售单"}, {"Pos销售", 300}, {"实收金额", 300}});
            addJournal(db, operatorName, QStringLiteral("2024-03-05 13:00:00"), 0,
                       {{"单据号", "XT1"}, {"单据类型", "销售退货单"}, {"Pos退货", 40}, {"实付金额", 40}});
        }
        // The office operator has only these rows, so no shift is open for him.
        QVERIFY(figures(call(db, QStringLiteral("pilianluri"), shiftCall("11", office))).at(4).toDouble() <=
                0);

        // kCashier's figures are the same as in openShiftFigures, with the 300 and the 40 left
        // out.
        const QVariantList row = figures(call(db, QStringLiteral("pilianluri"), shiftCall("11")));
        const double shown[] = {200, 200, 20, 20, 4};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(row.at(i).toDouble(), shown[i]);
        QCOMPARE(row.at(5).toString(), QStringLiteral("2024-03-05 08:00:00"));

        // The hand-over must also sum only the till bills: 200 received and 20 paid out, not 500
        // and 60.
        call(db, QStringLiteral("pilianluri"), shiftCall("22", kCashier, "230.00", "230.00"));
        QCOMPARE(scalar(db, QStringLiteral("SELECT 实收金额 FROM banbei")).toDouble(), 200.0);
        QCOMPARE(scalar(db, QStringLiteral("SELECT 实付金额 FROM banbei")).toDouble(), 20.0);
        // All four office rows, two per operator, keep 交班 0 after the hand-over.
        QCOMPARE(scalar(db, QStringLiteral("SELECT count(*) FROM vipminxi WHERE 交班 = 0 AND 单据号 IN "
                                           "('XS1', 'XT1')"))
                     .toInt(),
                 4);
    }

    void handOverRefusesAnAmountThatIsNoNumber_data() {
        addDatabaseColumn();
        addDatabaseRows("1.2.3", [](QTestData&) {});
    }
    void handOverRefusesAnAmountThatIsNoNumber() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        addShifts(db);
        // A handed-in amount that doesn't parse as a number must throw.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, call(db, QStringLiteral("pilianluri"),
                                                           shiftCall("22", kCashier, "230.00", "1.2.3")));
        // Nothing is written, and the shift stays open with its column5 of 4.
        QCOMPARE(pilianCount(db, QStringLiteral("banbei")), 0);
        QCOMPARE(figures(call(db, QStringLiteral("pilianluri"), shiftCall("11"))).at(4).toInt(), 4);
    }

    void cardBatch_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("cards");
        // The card 1002 that cardBatch seeds lies in this range, and a step of 2 from 1001 never
        // reaches it.
        addDatabaseRows("1001 to 1005 step 2", [](QTestData& r) {
            r << "1001"
              << "1005"
              << "2" << QStringList{"1001", "1003", "1005"};
        });
        // The width of the first number is kept: 0098 to 0101 stays four digits across the carry
        // to 0100.
        addDatabaseRows("leading zeros", [](QTestData& r) {
            r << "0098"
              << "0101"
              << "1" << QStringList{"0098", "0099", "0100", "0101"};
        });
        // An empty last number makes a single card.
        addDatabaseRows("no last number", [](QTestData& r) {
            r << "2001"
              << ""
              << "1" << QStringList{"2001"};
        });
        // A step of 0 never advances, so it is expected to behave like 1.
        addDatabaseRows("step 0 counts as 1", [](QTestData& r) {
            r << "3001"
              << "3002"
              << "0" << QStringList{"3001", "3002"};
        });
    }
    void cardBatch() {
        QFETCH(QString, database);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, step);
        QFETCH(QStringList, cards);
        PROC_DB(dbs, database);
        // A level with discount 85 and no flags set, plus an existing card 1002 that the batch
        // must leave alone.
        exec(db, QStringLiteral("INSERT INTO vipdenji (等级名称, 折扣率) VALUES ('白金', 85)"));
        exec(db, QStringLiteral("INSERT INTO vipcard (卡号, 卡状态) VALUES ('1002', '已开通')"));
        const auto result = call(db, QStringLiteral("pilianluri"), batch(first, last, step));
        QStringList returned;
        for (int i = 0; i < result.rows.rows.size(); ++i)
            returned.append(value(result.rows, i, QStringLiteral("卡号")).toString());
        QCOMPARE(returned, cards);
        QVERIFY(column(result.rows, QStringLiteral("联系地址")) >= 0);
        // One row per new card plus the existing 1002: 3 + 1 = 4 in the step-2 case.
        QCOMPARE(pilianCount(db, QStringLiteral("vipcard")), cards.size() + 1);
        // The first card's text fields come back without the padding blanks. The discount comes
        // from the level, the flags arrive as sent, and the expiry date gains 00:00:00.
        QCOMPARE(value(result.rows, 0, QStringLiteral("卡状态")).toString(), QStringLiteral("未开通"));
        QCOMPARE(value(result.rows, 0, QStringLiteral("名称")).toString(), QStringLiteral("金卡"));
        QCOMPARE(value(result.rows, 0, QStringLiteral("卡等级")).toString(), QStringLiteral("白金"));
        QCOMPARE(value(result.rows, 0, QStringLiteral("操作员")).toString(), QStringLiteral("管理员"));
        QCOMPARE(value(result.rows, 0, QStringLiteral("折扣率")).toDouble(), 85.0);
        QCOMPARE(value(result.rows, 0, QStringLiteral("是否折扣")).toBool(), true);
        QCOMPARE(value(result.rows, 0, QStringLiteral("是否储值")).toBool(), false);
        QCOMPARE(value(result.rows, 0, QStringLiteral("是否积分")).toBool(), true);
        QCOMPARE(value(result.rows, 0, QStringLiteral("制卡日期")).toString(),
                 QStringLiteral("2024-03-05 10:15:20"));
        QCOMPARE(value(result.rows, 0, QStringLiteral("失效日期")).toString(),
                 QStringLiteral("2025-03-05 00:00:00"));
    }

    // A level that holds stored value makes cards that can be topped up; the window's fixed flags would not.
    void cardBatchTakesTheLevelsFlags_data() {
        addDatabaseColumn();
        addDatabaseRows("stored value, no points", [](QTestData&) {});
    }
    void cardBatchTakesTheLevelsFlags() {
        QFETCH(QString, database);
        PROC_DB(dbs, database);
        // The level's flags are bound through Platform::bitValue: stored value on and points off,
        // the opposite of what batch sends.
        exec(db,
             QStringLiteral(
                 "INSERT INTO vipdenji (等级名称, 折扣率, 是否储值, 是否积分) VALUES ('白金', 85, ?, ?)"),
             {Platform::bitValue(true), Platform::bitValue(false)});
        const auto result = call(db, QStringLiteral("pilianluri"), batch("2001", "2001", "1"));
        QCOMPARE(value(result.rows, 0, QStringLiteral("是否储值")).toBool(), true);
        QCOMPARE(value(result.rows, 0, QStringLiteral("是否积分")).toBool(), false);
        // The level sets no discount flag, and the card still comes out with discount on.
        QCOMPARE(value(result.rows, 0, QStringLiteral("是否折扣")).toBool(), true);
    }

    void cardBatchRefusedBeforeWriting_data() {
        addDatabaseColumn();
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // 1000 to 1004 covers the existing 1002.
        addDatabaseRows("an existing number", [](QTestData& r) {
            r << "1000"
              << "1004";
        });
        addDatabaseRows("reversed range", [](QTestData& r) {
            r << "1010"
              << "1005";
        });
        addDatabaseRows("not a number", [](QTestData& r) {
            r << "10a1"
              << "1005";
        });
        addDatabaseRows("no first number", [](QTestData& r) {
            r << ""
              << "";
        });
    }
    void cardBatchRefusedBeforeWriting() {
        QFETCH(QString, database);
        QFETCH(QString, first);
        QFETCH(QString, last);
        PROC_DB(dbs, database);
        exec(db, QStringLiteral("INSERT INTO vipcard (卡号, 卡状态) VALUES ('1002', '已开通')"));
        // Each bad range must throw. vipcard still holding only 1002 shows that no card of the
        // batch stayed written.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError,
                                 call(db, QStringLiteral("pilianluri"), batch(first, last, "1")));
        QCOMPARE(pilianCount(db, QStringLiteral("vipcard")), 1);
    }
};

// The class is declared in this .cpp file, so its moc output is included after this registration.
KV_TEST_CORE(TestPilianluri)
#include "tst_pilianluri.moc"
