// The one-bill-window rule over lists of open children, without windows.

#include "backoffice/shell/menu/billwindowrule.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Kavrel;

// Registers the list type so QTest::addColumn and QFETCH can carry it as row data.
Q_DECLARE_METATYPE(QList<Kavrel::OpenChild>)

namespace {

// The second field marks whether the open child counts as a bill window: false here, true in
// bill().
OpenChild other(const QString& caption) {
    return {caption, false};
}
OpenChild bill(const QString& caption) {
    return {caption, true};
}

} // namespace

class TestBillWindowRule : public QObject {
    Q_OBJECT
private slots:
    // Columns: the menu item's name, the open children in scan order, the expected BillDecision
    // kind as an int, the index of the child to raise (-1 when none), and the refusal text (empty
    // unless refused).
    void decision_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QList<OpenChild>>("children");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("child");
        QTest::addColumn<QString>("message");

        QTest::newRow("nothing open creates")
            << u"N2"_qs << QList<OpenChild>{} << int(BillDecision::Create) << -1 << QString();
        QTest::newRow("other windows do not count")
            << u"N2"_qs << QList<OpenChild>{other(u"商品资料"_qs), other(u"图形导航"_qs)}
            << int(BillDecision::Create) << -1 << QString();
        QTest::newRow("purchase refuses sales")
            << u"N2"_qs << QList<OpenChild>{bill(u"进货单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭进货单,再打开销售单"_qs;
        // The result is Raise at index 1: the scan passes over 商品资料 at index 0 to reach 销售单.
        QTest::newRow("own caption raises")
            << u"N2"_qs << QList<OpenChild>{other(u"商品资料"_qs), bill(u"销售单"_qs)}
            << int(BillDecision::Raise) << 1 << QString();
        QTest::newRow("transfer names the window's caption")
            << u"N106"_qs << QList<OpenChild>{bill(u"销售单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭销售单,再打开调拔单"_qs;
        QTest::newRow("transfer raises 调拔单") << u"N106"_qs << QList<OpenChild>{bill(u"调拔单"_qs)}
                                                << int(BillDecision::Raise) << 0 << QString();
        // The two wholesale rows expect different item wording in the refusal text, so the message
        // depends on which caption refused the item.
        QTest::newRow("wholesale against a sales return")
            << u"N73"_qs << QList<OpenChild>{bill(u"销售退货单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭销售退货单,再打开批销售单"_qs;
        QTest::newRow("wholesale against a purchase")
            << u"N73"_qs << QList<OpenChild>{bill(u"进货单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭进货单,再打开批发销售单"_qs;
        // The least recently active child decides: here the listed caption comes first.
        QTest::newRow("first child in scan order decides")
            << u"N2"_qs << QList<OpenChild>{other(u"盘点单"_qs), other(u"销售单"_qs)}
            << int(BillDecision::Refuse) << -1 << u"请先关闭盘点单,再打开销售单"_qs;
        // A caption outside the item's list still holds the one bill window.
        QTest::newRow("unlisted bill window refuses")
            << u"N72"_qs << QList<OpenChild>{bill(u"批发销售单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭批发销售单,再打开销售订单"_qs;
        // 报损单 is on the repair order's refusal list, so N90 refuses; the row below shows 维修单
        // itself being raised.
        QTest::newRow("repair order against a loss")
            << u"N90"_qs << QList<OpenChild>{bill(u"报损单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭报损单,再打开维修单"_qs;
        QTest::newRow("repair order raises its own") << u"N90"_qs << QList<OpenChild>{bill(u"维修单"_qs)}
                                                     << int(BillDecision::Raise) << 0 << QString();
        // The bill flag is false here, yet the listed caption still refuses, so a caption on the
        // item's list counts whatever the flag says.
        QTest::newRow("listed caption on a non-bill window refuses too")
            << u"N3"_qs << QList<OpenChild>{other(u"销售订单"_qs)} << int(BillDecision::Refuse) << -1
            << u"请先关闭销售订单,再打开进货单"_qs;
    }
    // Looks up the item's rule, failing the row if it is missing, then checks all three fields of
    // the decision. The kind is cast to int to match the column type.
    void decision() {
        QFETCH(QString, item);
        QFETCH(QList<OpenChild>, children);
        const BillItemRule* rule = FindBillItemRule(item);
        QVERIFY(rule);
        const BillDecision decision = DecideBillWindow(*rule, children);
        QTEST(int(decision.kind), "kind");
        QTEST(decision.child, "child");
        QTEST(decision.message, "message");
    }

    // Each listed rule refuses exactly the seven captions of its row, in the given order.
    void refusalLists_data() {
        // item names the rule; captions is the exact refusal list expected for it.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("销售订单") << u"N72"_qs
                                  << QStringList{u"采购订单"_qs, u"进货单"_qs,     u"进货退货单"_qs,
                                                 u"销售单"_qs,   u"销售退货单"_qs, u"报损单"_qs,
                                                 u"盘点单"_qs};
        QTest::newRow("调价单") << u"N114"_qs
                                << QStringList{u"采购订单"_qs, u"进货单"_qs,     u"进货退货单"_qs,
                                               u"销售单"_qs,   u"销售退货单"_qs, u"销售订单"_qs,
                                               u"盘点单"_qs};
        QTest::newRow("盘点单") << u"N33"_qs
                                << QStringList{u"采购订单"_qs,   u"进货单"_qs, u"进货退货单"_qs, u"销售单"_qs,
                                               u"销售退货单"_qs, u"报损单"_qs, u"销售订单"_qs};
    }
    void refusalLists() {
        QFETCH(QString, item);
        QFETCH(QStringList, captions);
        // QCOMPARE on QStringList compares element by element, so both the order and the count of
        // seven must match.
        QCOMPARE(FindBillItemRule(item)->refusedFor, captions);
    }
};

KV_TEST_APPLESS(TestBillWindowRule)
#include "tst_billwindowrule.moc"
