// The shift inquiries' rules without a server: an open shift's row from the procedure's figures, the
// finished shifts' search and the status texts of their sums.

#include "backoffice/inquiries/core/shiftinquiry.h"
#include "platform/dataset/clientdataset.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::FieldType;

class ShiftRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The expected due is drawer plus received less paid out, and the bill count is one less than
    // the bills figure: 200 + 100 − 12.5 = 287.50 with 4 bills giving 3. A bills figure of 0 means
    // no open shift, whatever the other sums.
    void openShiftRow_data() {
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("paidOut");
        QTest::addColumn<double>("bills");
        QTest::addColumn<double>("drawer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("billCount");
        QTest::addColumn<QString>("due");
        QTest::newRow("three bills") << 100.0 << 12.5 << 4.0 << 200.0 << true << u"3"_s << u"287.50"_s;
        QTest::newRow("opened, nothing sold") << 0.0 << 0.0 << 1.0 << 50.0 << true << u"0"_s << u"50.00"_s;
        QTest::newRow("returns exceed takings")
            << 10.0 << 30.0 << 3.0 << 0.0 << true << u"2"_s << u"-20.00"_s;
        QTest::newRow("no open shift") << 100.0 << 0.0 << 0.0 << 200.0 << false << QString() << QString();
    }
    void openShiftRow() {
        QFETCH(double, received);
        QFETCH(double, paidOut);
        QFETCH(double, bills);
        QFETCH(double, drawer);
        // ShiftFigures is filled by position (sales 120, received, returns 15, paid out, bills,
        // start text, drawer), so this order has to follow the struct's members.
        const ShiftFigures figures{120, received, 15, paidOut, bills, u"2026-03-01 08:00:00"_s, drawer};
        // The row's end is this moment in the same text form as the start, which the last
        // comparison checks.
        const QDateTime now(QDate(2026, 3, 1), QTime(17, 30, 5));
        const std::optional<OpenShiftRow> row = OpenShift(u"收银甲"_s, figures, now);
        QFETCH(bool, open);
        QCOMPARE(row.has_value(), open);
        if (!row)
            return;
        QTEST(QString::number(row->bills), "billCount");
        QTEST(row->due, "due");
        // Sales and returns are shown but do not enter what is due.
        QCOMPARE(row->sales, 120.0);
        QCOMPARE(row->returns, 15.0);
        QCOMPARE(row->operatorName, u"收银甲"_s);
        QCOMPARE(row->start, u"2026-03-01 08:00:00"_s);
        QCOMPARE(row->end, u"2026-03-01 17:30:05"_s);
    }

    // The columns carry neutral names, so ShiftFiguresOf can only find the figures by their place:
    // the due of 287.50 comes out only if received, paid out and drawer are read from the second,
    // fourth and eighth columns.
    void figuresReadByPosition() {
        Platform::ClientDataSet result;
        for (int i = 1; i <= 8; ++i)
            result.AddField(u"column%1"_s.arg(i), i == 6 || i == 7 ? FieldType::Text : FieldType::Float);
        result.CreateDataSet();
        // An empty result yields a bills figure of 0, which OpenShift treats as no open shift.
        QCOMPARE(ShiftFiguresOf(result).bills, 0.0); // no row: no open shift
        result.Append();
        const QVariantList values{120, 100, 15, 12.5, 4, u"2026-03-01 08:00:00"_s, u"x"_s, 200};
        for (int i = 0; i < values.size(); ++i)
            result.Fields()[i]->SetValue(values[i]);
        result.Post();
        const ShiftFigures f = ShiftFiguresOf(result);
        QCOMPARE(OpenShift(u"甲"_s, f, QDateTime::currentDateTime())->due, u"287.50"_s);
        QCOMPARE(f.sales, 120.0);
        QCOMPARE(f.returns, 15.0);
        QCOMPARE(f.start, u"2026-03-01 08:00:00"_s);
    }

    // OpenShiftParams is expected to build 15 parameters, with @kazhuantai at 11, the operator
    // name padded with 30 blanks and the day sent with a zero time.
    void openShiftParamsAskModeEleven() {
        const QList<Platform::Param> params =
            OpenShiftParams(u"甲"_s, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(params.size(), 15);
        const auto value = [&](const QString& name) {
            for (const Platform::Param& p : params)
                if (p.name == name)
                    return p.value.toString();
            return u"<none>"_s;
        };
        QCOMPARE(value(u"@kazhuantai"_s), u"11"_s);
        QCOMPARE(value(u"@chaominchen"_s), u"甲"_s + QString(30, u' '));
        QCOMPARE(value(u"@lurishijian"_s), u"2026-03-01 00:00:00"_s);
    }

    // The cashier is bound only when the column is 操作员 and the text is not null; a single blank
    // still counts as a name.
    void finishedShiftSearch_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<bool>("filtered");
        QTest::newRow("cashier typed") << u"操作员"_s << u"甲"_s << true;
        QTest::newRow("a blank is a name") << u"操作员"_s << u" "_s << true;
        QTest::newRow("nothing typed") << u"操作员"_s << QString() << false;
        QTest::newRow("other column") << u"收银台"_s << u"甲"_s << false;
    }
    void finishedShiftSearch() {
        QFETCH(QString, column);
        QFETCH(QString, cashier);
        QFETCH(bool, filtered);
        const ShiftSearch search{QDate(2026, 3, 1), QDate(2026, 3, 2), column, cashier};
        // The two dates become the first second of the first day and the last second of the second
        // day.
        QVariantList values{u"2026-03-01 00:00:00"_s, u"2026-03-02 23:59:59"_s};
        if (filtered)
            values << cashier;
        // The rows query and the sums query bind the same values in the same order, one
        // placeholder each, with no quoted literal left in the SQL.
        for (const Platform::BoundQuery& q : {FinishedShiftsQuery(search), FinishedShiftSumsQuery(search)}) {
            QCOMPARE(q.values, values);
            QCOMPARE(q.sql.count(u'?'), values.size());
            QVERIFY(!q.sql.contains(u'\'')); // every value bound
        }
    }

    // Seven panels in a fixed order, each with two decimals: 1.005 shows as 1.01 and a null sum as
    // 0.00. An empty list still ends with 欠交金额 at 0.00.
    void sumPanels() {
        const QStringList panels = ShiftSumPanels({1.005, QVariant(), 3, 4.5, 5, 6, -7.25});
        QCOMPARE(panels, (QStringList{u"Pos销售：1.01"_s, u"实收金额：0.00"_s, u"Pos退货：3.00"_s,
                                      u"实付金额：4.50"_s, u"应交金额：5.00"_s, u"实交金额：6.00"_s,
                                      u"欠交金额：-7.25"_s}));
        QCOMPARE(ShiftSumPanels({}).last(), u"欠交金额：0.00"_s);
    }
};

KV_TEST_CORE(ShiftRulesTest)
#include "tst_shiftrules.moc"
