// The inquiries' rules without a server: which lines are tinted, the bill inquiry's sums and status
// texts, the bill type a viewed bill sets the bill window up with.

#include "backoffice/inquiries/core/inquiryimport.h"
#include "backoffice/inquiries/core/inquirytotals.h"
#include "platform/dataset/clientdataset.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::FieldType;

// Checks the inquiries' pure rules against in-memory data only: row tinting for bill lines and
// orders, the totals panels built from a ClientDataSet, and the bill type code set up for a viewed
// bill. Each *_data slot fills a table that its matching slot reads through QFETCH and QTEST by
// column name, so those names must agree. It runs under QTEST_GUILESS_MAIN, without widgets.
class InquiryRulesTest : public QObject {
    Q_OBJECT
private slots:
    void billLinesTintedByTheirCounter_data() {
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("partnerNumber");
        QTest::addColumn<QString>("billNumber");
        QTest::addColumn<bool>("tinted");
        // With no partner, the running number alone decides: 3 is odd and tinted, even though the
        // bill number ends in 4.
        QTest::newRow("odd running number") << QString() << u"3"_s << u"20240301XS00004"_s << true;
        QTest::newRow("even running number") << QString() << u"4"_s << u"20240301XS00005"_s << false;
        QTest::newRow("no running number") << QString() << QString() << u"20240301XS00005"_s << false;
        // Once a partner is typed, even as blanks, the digits at the end of the bill number decide
        // instead: 00004 is not tinted, while 00005 and the six-digit 100001 are.
        QTest::newRow("partner typed: the bill's counter")
            << u"张三"_s << u"3"_s << u"20240301XS00004"_s << false;
        QTest::newRow("blanks count as typed") << u" "_s << u"4"_s << u"20240301XS00005"_s << true;
        QTest::newRow("a counter of six digits") << u"张三"_s << QString() << u"20240301XS100001"_s << true;
        // Without a bill number the line is never tinted, even with a partner.
        QTest::newRow("no bill number") << u"张三"_s << u"3"_s << QString() << false;
    }
    void billLinesTintedByTheirCounter() {
        QFETCH(QString, partner);
        QFETCH(QString, partnerNumber);
        QFETCH(QString, billNumber);
        QTEST(billRowTinted(partner, partnerNumber, billNumber), "tinted");
    }

    void ordersTintedUnlessUnprocessed_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("tinted");
        // Only 未处理 leaves an order untinted, with trailing blanks ignored; an empty state is
        // tinted.
        QTest::newRow("未处理") << u"未处理"_s << false;
        QTest::newRow("未处理 and blanks") << u"未处理  "_s << false;
        QTest::newRow("已处理") << u"已处理"_s << true;
        QTest::newRow("empty") << QString() << true;
    }
    void ordersTintedUnlessUnprocessed() {
        QFETCH(QString, state);
        QTEST(orderRowTinted(state), "tinted");
    }

    void sumsOfEveryRowKeepTheCurrentRow() {
        ClientDataSet rows;
        for (const char16_t* name : {u"数量", u"金额", u"毛利"})
            rows.AddField(QString::fromUtf16(name), FieldType::Float);
        rows.CreateDataSet();
        // The sums are 3.5, 30.305 and 0.5, expected as 4 with no decimals, 30.31 and 0.50.
        const double values[][3] = {{2.5, 10.005, 1.0}, {1, 20.1, -0.5}, {0, 0.2, 0}};
        for (const auto& v : values) {
            rows.Append();
            for (int i = 0; i < 3; ++i)
                rows.Fields().at(i)->SetAsFloat(v[i]);
            rows.Post();
        }
        // Moves the cursor off the first row, so the test can check that the sum puts it back.
        rows.SetRecNo(2);
        const InquiryTotals totals = inquiryTotals(rows);
        QCOMPARE(rows.RecNo(), 2);
        // REC shows the row count of 3, not the current record 2, and the fourth and fifth panels
        // stay empty.
        QCOMPARE(totalsPanels(totals), (QStringList{u"合计数量：4"_s, u"合计金额：30.31"_s,
                                                    u"合计毛利：0.50"_s, QString(), QString(), u"REC：3"_s}));
    }

    void noRowsGiveZeros() {
        ClientDataSet rows;
        // The set has no 金额 or 毛利 field, yet those panels still read 0.00.
        rows.AddField(u"数量"_s, FieldType::Float);
        rows.CreateDataSet();
        QCOMPARE(totalsPanels(inquiryTotals(rows)),
                 (QStringList{u"合计数量：0"_s, u"合计金额：0.00"_s, u"合计毛利：0.00"_s, QString(),
                              QString(), u"REC：0"_s}));
    }

    void viewedBillTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("code"); // 0: none
        // Types with code 0 are expected to return no value, which value_or turns into 0.
        const std::pair<const char16_t*, int> cases[] = {
            {u"销售单", 1},     {u"销售退货单", 3}, {u"批发销售单", 73}, {u"进货单", 2},
            {u"进货退货单", 4}, {u"报损单", 7},     {u"盘点单", 9},      {u"Pos销售", 0},
            {u"Pos退货", 0},    {u"维修单", 0},     {u"调拔单", 0},
        };
        for (const auto& [type, code] : cases)
            QTest::newRow(QString::fromUtf16(type).toUtf8()) << QString::fromUtf16(type) << code;
    }
    void viewedBillTypes() {
        QFETCH(QString, type);
        QFETCH(int, code);
        QCOMPARE(viewBillTypeCode(type).value_or(0), code);
    }
};

QTEST_GUILESS_MAIN(InquiryRulesTest)
#include "tst_inquiryrules.moc"
