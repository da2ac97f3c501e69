// The shift inquiries against a live server: TForm41 lists the finished shifts of a range, of one cashier
// or all, with their sums; TForm42 shows each front-desk operator's open shift as pilianluri "11"
// computes it.

#include "backoffice/inquiries/banbiexinxi.h"
#include "backoffice/inquiries/danbaixinxi.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagecapture.h"
#include "tests/inquiries/inquiryfixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;

// The rows are seeded once in initTestCase and shared by every test; the tests read them and put
// back the one column setting they change, and cleanup runs after each test so each one opens its
// own window.
class TestShiftInquiry : public QObject {
    Q_OBJECT
    InquiryFixture fx;
    // Formatted like the date part of the stored 结束时间 and 日期 strings, so the seeded rows fall on
    // the window's default day.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    // 欠交金额 is not passed in but derived as due − handed; for 甲's shift today that is 287.5 − 280 =
    // 7.5, which the status bar later sums.
    void addShift(const QString& cashier, const QString& end, double sales, double received, double returns,
                  double paidOut, double due, double handed, double drawer) {
        fx.sql(u"insert into banbei (操作员, 结束时间, Pos销售, 实收金额, Pos退货, 实付金额, 应交金额, "
               u"实交金额, "
               "欠交金额, 钱箱金额) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {cashier, end, sales, received, returns, paidOut, due, handed, due - handed, drawer});
    }
    // Each journal line is dated today at 10:00 with 交班 false, like the login rows seeded beside
    // it; the window's search key is not involved here.
    void addJournal(const QString& cashier, const QString& type, const QString& bill, double sales,
                    double received, double returns, double paidOut) {
        fx.sql(u"insert into vipminxi (操作员, 日期, 交班, 单据类型, 单据号, Pos销售, 实收金额, Pos退货, "
               u"实付金额) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {cashier, today + u" 10:00:00"_s, false, type, bill, sales, received, returns, paidOut});
    }
    // Menu code 39 and the caption 班别查询 select the window; the cast yields null if a window of
    // another class comes back, which finishedShiftsOfTheRange checks.
    TForm41* openFinished() {
        return qobject_cast<TForm41*>(ShowChildByCaption(*fx.form, 39, u"班别查询"_s, u"TForm41"_s));
    }
    // Walks the dataset from First to Eof, so it leaves the cursor past the last row; a caller
    // that reads fields afterwards must call First again, as openShiftsOfTheFrontDesk does.
    static QStringList cashiers(ClientDataSet& rows) {
        QStringList found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(u"操作员"_s)->AsString();
        return found;
    }
    // The texts come in the order findChildren returns the labels, and the comparisons below rely
    // on that order: index 1 is the 实收金额 panel.
    static QStringList panels(QStatusBar* bar) {
        QStringList texts;
        for (QLabel* label : bar->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

private slots:
    // Skips the whole class when the master data is on PostgreSQL and no cluster can be reached.
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.open(u"shiftinquiry"_s));
        const QString yesterday = QDate::currentDate().addDays(-1).toString(u"yyyy-MM-dd"_s);
        addShift(u"甲"_s, today + u" 12:00:00"_s, 120, 100, 15, 12.5, 287.5, 280, 200);
        addShift(u"乙"_s, today + u" 23:59:59"_s, 50, 50, 0, 0, 150, 150, 100);
        // Yesterday's shift of 甲 carries 999 in every amount, so any leak into today's range shows
        // at once in the sums; only the last query of sumsOfTheShiftsShown, over yesterday and
        // today, lists it.
        addShift(u"甲"_s, yesterday + u" 18:00:00"_s, 999, 999, 0, 0, 999, 999, 0);
        const QString op = u"insert into chaozhuoyuan (编号, 姓名, Pass, 属性) values (?, ?, '', ?)"_s;
        fx.sql(op, {u"C1"_s, u"收银甲"_s, u"前台操作员"_s});
        fx.sql(op, {u"C2"_s, u"收银乙"_s, u"前台操作员"_s});
        fx.sql(op, {u"C3"_s, u"经理"_s, u"后台操作员"_s});
        // 收银甲 opened with 200 in the drawer and made three bills, one of them a return; 收银乙 has no
        // shift; the back-office operator's journal is not read.
        fx.sql(u"insert into vipminxi (操作员, 日期, 交班, 备注, 登录金额) values (?, ?, ?, '开始登录', ?)"_s,
               {u"收银甲"_s, today + u" 08:00:00"_s, false, 200});
        addJournal(u"收银甲"_s, u"Pos销售"_s, u"A1"_s, 60, 50, 0, 0);
        addJournal(u"收银甲"_s, u"Pos销售"_s, u"A2"_s, 60, 50, 0, 0);
        addJournal(u"收银甲"_s, u"Pos退货"_s, u"A3"_s, 0, 0, 15, 12.5);
        fx.sql(u"insert into vipminxi (操作员, 日期, 交班, 备注, 登录金额) values (?, ?, ?, '开始登录', ?)"_s,
               {u"经理"_s, today + u" 08:00:00"_s, false, 10});
    }
    void cleanupTestCase() { fx.close(); }
    void cleanup() { fx.closeChildren(); }

    // Each row sets the search column and text and expects the cashiers listed and the 实收金额 panel;
    // the default range is today, so 甲 alone gives 100 and both cashiers 100 + 50 = 150.
    void finishedShiftsOfTheRange_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("received");
        QTest::newRow("every cashier")
            << u"操作员"_s << QString() << QStringList{u"甲"_s, u"乙"_s} << u"实收金额：150.00"_s;
        QTest::newRow("one cashier") << u"操作员"_s << u"甲"_s << QStringList{u"甲"_s}
                                     << u"实收金额：100.00"_s;
        // A lone space and a name with a quote each match no cashier, yet the query still runs:
        // the list is empty and the panel sums to 0.00.
        QTest::newRow("a blank is a name") << u"操作员"_s << u" "_s << QStringList{} << u"实收金额：0.00"_s;
        QTest::newRow("a quote is a name") << u"操作员"_s << u"甲'"_s << QStringList{} << u"实收金额：0.00"_s;
        // With 收银台 as the column, the text 甲 narrows nothing and both of today's shifts are
        // listed.
        QTest::newRow("another column")
            << u"收银台"_s << u"甲"_s << QStringList{u"甲"_s, u"乙"_s} << u"实收金额：150.00"_s;
    }
    void finishedShiftsOfTheRange() {
        QFETCH(QString, column);
        QFETCH(QString, cashier);
        TForm41* shifts = openFinished();
        QVERIFY(shifts);
        QCOMPARE(shifts->windowTitle(), u"班别查询"_s);
        shifts->ComboBox1->setEditText(column);
        shifts->Edit2->setText(cashier);
        // Return in Edit2 starts the query, so the column and text must be set before the key
        // press.
        QTest::keyClick(shifts->Edit2, Qt::Key_Return);
        QFETCH(QStringList, rows);
        QCOMPARE(cashiers(*shifts->ClientDataSet1), rows);
        const QStringList texts = panels(shifts->StatusBar1);
        // Seven panels whatever the rows listed, one per summed amount.
        QCOMPARE(texts.size(), 7);
        QTEST(texts[1], "received");
    }

    // Today only: 120 + 50 = 170, 100 + 50 = 150, 15, 12.5, 287.5 + 150 = 437.5, 280 + 150 = 430
    // and 7.5 + 0 = 7.5; yesterday's 999 row stays out.
    void sumsOfTheShiftsShown() {
        TForm41* shifts = openFinished();
        QCOMPARE(panels(shifts->StatusBar1),
                 (QStringList{u"Pos销售：170.00"_s, u"实收金额：150.00"_s, u"Pos退货：15.00"_s,
                              u"实付金额：12.50"_s, u"应交金额：437.50"_s, u"实交金额：430.00"_s,
                              u"欠交金额：7.50"_s}));
        // A range without finished shifts: an empty list and nothing summed.
        shifts->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
        shifts->DateTimePicker2->setDate(QDate::currentDate().addDays(1));
        // Both pickers are set first, then the query is run by hand.
        shifts->SpeedButton4Click();
        QVERIFY(shifts->ClientDataSet1->IsEmpty());
        for (const QString& text : panels(shifts->StatusBar1))
            QVERIFY2(text.endsWith(u"：0.00"_s), qPrintable(text));
        shifts->DateTimePicker1->setDate(QDate::currentDate().addDays(-1));
        shifts->DateTimePicker2->setDate(QDate::currentDate());
        shifts->SpeedButton4Click();
        // From yesterday to today all three seeded shifts are listed, 甲 twice.
        QCOMPARE(cashiers(*shifts->ClientDataSet1).size(), 3);
    }

    void columnSettingsHoldForEveryQuery() {
        // The xianshi row for 班别查询 and 欠交金额 is switched off before the window opens, so the window
        // reads it at open; a later query keeps the field hidden and leaves the others visible.
        fx.sql(u"update xianshi set 显示 = ? where 表名 = '班别查询' and 字段名 = '欠交金额'"_s, {false});
        TForm41* shifts = openFinished();
        QVERIFY(!shifts->ClientDataSet1->FieldByName(u"欠交金额"_s)->Visible);
        shifts->SpeedButton4Click();
        QVERIFY(!shifts->ClientDataSet1->FieldByName(u"欠交金额"_s)->Visible);
        QVERIFY(shifts->ClientDataSet1->FieldByName(u"操作员"_s)->Visible);
        // The setting is put back before Button2Click, which must reread it for the field to show
        // again; restoring it here also leaves the default for the other tests.
        fx.sql(u"update xianshi set 显示 = ? where 表名 = '班别查询' and 字段名 = '欠交金额'"_s, {true});
        shifts->Button2Click();
        QVERIFY(shifts->ClientDataSet1->FieldByName(u"欠交金额"_s)->Visible);
        QVERIFY(shifts->findChild<ClientDataSet*>(u"ClientDataSet3"_s));
        shifts->grab().save(u"/tmp/inq_shifts.png"_s);
    }

    void openShiftsOfTheFrontDesk() {
        auto* open =
            qobject_cast<TForm42*>(ShowChildByCaption(*fx.form, 40, u"前台当班信息"_s, u"TForm42"_s));
        QVERIFY(open);
        // The same checks run twice, the second time after SpeedButton4 refreshes the list, so a
        // refresh must rebuild the same single row.
        for (int refresh = 0; refresh < 2; ++refresh) {
            ClientDataSet& rows = *open->ClientDataSet1;
            QCOMPARE(cashiers(rows), QStringList{u"收银甲"_s});
            rows.First();
            const auto text = [&](const QString& field) { return rows.FieldByName(field)->AsString(); };
            // Three bills A1 to A3, the return included; Pos销售 is 60 + 60 = 120, and 287.50 equals
            // the 200 login amount plus 50 + 50 received minus the 12.5 paid out.
            QCOMPARE(text(u"开单张数"_s), u"3"_s);
            QCOMPARE(text(u"应交金额"_s), u"287.50"_s);
            QCOMPARE(rows.FieldByName(u"Pos销售"_s)->AsFloat(), 120.0);
            QCOMPARE(rows.FieldByName(u"实付金额"_s)->AsFloat(), 12.5);
            // The drawer amount is the login row's 登录金额; no bill carries it.
            QCOMPARE(rows.FieldByName(u"当班时钱箱金额"_s)->AsFloat(), 200.0);
            // Every amount shows as money, to the right of its cell.
            const QAbstractItemModel& grid = *open->DBGrid1->model();
            // Columns are found by header title, not by position, so a change in column order does
            // not break these checks.
            for (int column = 0; column < grid.columnCount(); ++column) {
                const QString title = grid.headerData(column, Qt::Horizontal).toString();
                const QModelIndex cell = grid.index(0, column);
                if (title == u"Pos销售"_s)
                    QCOMPARE(grid.data(cell).toString(), u"120.00"_s);
                if (title == u"应交金额"_s || title == u"实付金额"_s)
                    QCOMPARE(grid.data(cell, Qt::TextAlignmentRole).toInt(),
                             int(Qt::AlignRight | Qt::AlignVCenter));
            }
            // The start time is the login row's time; the end time is only checked to fall on
            // today.
            QCOMPARE(text(u"开始时间"_s), today + u" 08:00:00"_s);
            QVERIFY(text(u"结束时间"_s).startsWith(today));
            open->SpeedButton4->click();
        }
        open->grab().save(u"/tmp/inq_openshifts.png"_s);
    }
};

KV_WINDOW_TEST(TestShiftInquiry)
#include "tst_shiftinquiry.moc"
