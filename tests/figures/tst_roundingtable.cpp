// One table of lines (roundingtable.h) through every path that reckons a line's amount: the one rounding
// and the line-amount rule themselves, a figure as the windows show it, the bill window's lines, the
// inpatient list's fee lines, the till's sale lines, and the bills stored on a live server (SQLite and
// PostgreSQL) as the server's summaries count them. The shift's amount due is the one figure of the till,
// the server and the shift inquiry.

#include "backoffice/extensions/core/feelines.h"
#include "backoffice/extensions/core/inpatientfees.h"
#include "backoffice/inquiries/core/periodsummary.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/decimalround.h"
#include "platform/dataset/formatfloat.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billsave.h"
#include "rules/bills/linearithmetic.h"
#include "rules/bills/shiftfigures.h"
#include "tests/figures/roundingtable.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/testentry.h"
#include "till/core/saledatasets.h"
#include "till/core/saleline.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Figures::RoundingCase;
using Platform::ClientDataSet;
using Sedran::DbSettings;

namespace {

const QDate kDay(2024, 5, 7);
constexpr double kCost = 1.0;

QString money(double value) {
    return Platform::formatFloat(u"0.00"_s, value);
}

// The line's amount as a dataset of that line record calculates it, its fields set as a clerk sets them.
QString datasetAmount(ClientDataSet& lines, double quantity, double price, double discount) {
    lines.CreateDataSet();
    lines.Append();
    lines.FieldByName(u"名称"_s)->SetValue(u"可乐"_s);
    lines.FieldByName(u"单价"_s)->SetValue(price);
    lines.FieldByName(u"折扣"_s)->SetValue(discount);
    lines.FieldByName(u"领取数量"_s)->SetValue(quantity);
    lines.Post();
    return lines.FieldByName(u"金额"_s)->DisplayText();
}

} // namespace

class TestRoundingTable : public QObject {
    Q_OBJECT
    PostingTest::LiveDatabase live;

private slots:
    void cleanupTestCase() { live.tearDown(); }

    // The rounding on the decimal value, the line-amount rule on it, and a figure shown "0.00".
    void oneRuleOneLineAmount_data() { Figures::addRoundingRows(true); }
    void oneRuleOneLineAmount() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, amount);
        const double exact = quantity * Rules::DiscountFactor(discount) * price;
        QCOMPARE(Platform::roundCents(exact), amount.toDouble());
        QCOMPARE(Rules::LineAmount(quantity, price, discount), amount.toDouble());
        QCOMPARE(money(exact), amount);
        QCOMPARE(money(Rules::LineAmount(quantity, price, discount)), amount);
    }

    // The bill window's lines, the inpatient list's fee lines and the till's sale lines: each its own line
    // record, one amount.
    void everyLineRecordShowsTheSameAmount_data() { Figures::addRoundingRows(true); }
    void everyLineRecordShowsTheSameAmount() {
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, amount);
        ClientDataSet billLines;
        Rules::BillLines bill(billLines);
        bill.SetBillType(Rules::BillTypeNamed(quantity < 0 ? u"销售退货单"_s : u"销售单"_s));
        QCOMPARE(datasetAmount(billLines, quantity, price, discount), amount);

        ClientDataSet feeLines;
        Kavrel::DeclareFeeLines(feeLines);
        QCOMPARE(datasetAmount(feeLines, quantity, price, discount), amount);
        QCOMPARE(money(Kavrel::FeeLineAmountsOf(quantity, price, discount, 0, 100).amount), amount);

        ClientDataSet saleLines;
        Tolvin::DeclareSaleLines(saleLines, quantity < 0);
        saleLines.OnCalcFields = [quantity](ClientDataSet& data) {
            Tolvin::CalculateSaleLine(data, quantity < 0);
        };
        QCOMPARE(datasetAmount(saleLines, quantity, price, discount), amount);
    }

    // The shift's amount due, as the till shows it, the server stores it and the inquiry shows it.
    void shiftAmountDueRoundsAlike_data() {
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("paidOut");
        QTest::addColumn<double>("drawer");
        QTest::addColumn<QString>("due");
        QTest::newRow("a half cent taken") << 1.005 << 0.0 << 0.0 << u"1.01"_s;
        QTest::newRow("paid out and the drawer") << 12.675 << 2.0 << 100.0 << u"110.68"_s;
        QTest::newRow("more paid out than taken") << 1.0 << 3.675 << 0.0 << u"-2.68"_s;
    }
    void shiftAmountDueRoundsAlike() {
        QFETCH(double, received);
        QFETCH(double, paidOut);
        QFETCH(double, drawer);
        QFETCH(QString, due);
        QCOMPARE(money(Rules::ShiftAmountDue(received, paidOut, drawer)), due);
        QCOMPARE(Rules::ShiftShortfall(Rules::ShiftAmountDue(received, paidOut, drawer), 0), due.toDouble());
    }

    // Each line stored as a bill of its own, a sale or (for a quantity below 0) a sales return, on a live
    // server: the history keeps the amount and the profit as the line showed them, and the server's day
    // summary (日销售汇总) and category summary (类别汇总) count them to the same cent.
    void serverSummariesCountTheSameCents_data() {
        QTest::addColumn<DbSettings::Kind>("kind");
        QTest::addColumn<int>("index");
        QList<std::pair<DbSettings::Kind, const char*>> kinds{{DbSettings::Kind::Sqlite, "sqlite"}};
        if (TestSupport::postgresAvailable())
            kinds.append({DbSettings::Kind::Postgres, "postgres"});
        for (const auto& [kind, kindName] : kinds)
            for (int i = 0; i < Figures::RoundingCases().size(); ++i)
                QTest::addRow("%s, %s", kindName, Figures::RoundingCases()[i].name) << kind << i;
    }
    void serverSummariesCountTheSameCents() {
        QFETCH(DbSettings::Kind, kind);
        QFETCH(int, index);
        const RoundingCase& c = Figures::RoundingCases()[index];
        const QString amount = QString::fromUtf8(c.amount);
        const QString profit = QString::fromUtf8(c.profit);
        live.prepare(kind);
        live.addGoods(u"可乐"_s, u"瓶"_s, 0, u"主仓"_s, 0);
        live.addCustomer(u"张三"_s, 0, 0);
        const bool sale = c.quantity > 0;
        Rules::BillLine line = PostingTest::goodsLine(u"可乐"_s, c.quantity, c.price);
        line.discount = c.discount;
        line.amount = Rules::LineAmount(c.quantity, c.price, c.discount);
        line.averageCost = kCost;
        Rules::LineCostInput cost{c.quantity, c.price, c.discount, kCost, 0};
        line.grossProfit =
            Rules::GrossProfit(sale ? Rules::ProfitKind::Sale : Rules::ProfitKind::Return, cost);
        QCOMPARE(money(*line.grossProfit), profit);
        Rules::BillDocument bill =
            PostingTest::bill(sale ? u"销售单"_s : u"销售退货单"_s, u"客户"_s, u"张三"_s, {line});
        bill.header.billDate = QDateTime(kDay, QTime(10, 0));
        const Rules::SaveOutcome saved = Rules::saveBill(live.client(), bill, true);
        QVERIFY2(saved.status == Rules::SaveStatus::Saved, qPrintable(saved.message));
        QCOMPARE(money(live.value(u"select 金额 from shanchaxin"_s).toDouble()), amount);
        QCOMPARE(money(live.value(u"select 合计金额 from shanchaxin"_s).toDouble()), amount);

        const auto summary = [&](int code, const QString& column) {
            ClientDataSet call;
            call.SetRemoteServer(&live.client());
            Kavrel::DeclareProcedureParams(call, {u"@ri1"_s, u"@ri2"_s, u"@liexin"_s});
            Kavrel::SetPeriodSummaryParams(call, Kavrel::periodSummaryMode(code), kDay, kDay);
            call.Open();
            double sum = 0;
            for (call.First(); !call.Eof(); call.Next())
                sum += call.FieldByName(column)->AsFloat();
            return money(sum);
        };
        QCOMPARE(summary(80, sale ? u"销售单"_s : u"销售退货单"_s), amount);
        if (sale)
            QCOMPARE(summary(93, u"毛利"_s), profit);
    }
};

KV_TEST_CORE(TestRoundingTable)
#include "tst_roundingtable.moc"
