// Which governed items an operator's rights rows enable, without a server.

#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "svr/schema/rightcaptions.h"
#include "tests/runner/testentry.h"

#include <QSet>
#include <QTest>

using namespace Kavrel;

// Registers ItemRight as a metatype so that QTest data columns and QFETCH can carry it, both alone
// and inside QList<ItemRight>.
Q_DECLARE_METATYPE(Kavrel::ItemRight)

namespace {
// 调拨单's row, the first after 权限设置's: an operator stored before it has this many rows.
constexpr int kTransferBillRow = 58;
} // namespace

class TestMenuRights : public QObject {
    Q_OBJECT
private slots:
    // Row i of an operator's rights governs the item whose caption the installation gives row i.
    void governedItemsFollowTheRightsRows() {
        // GovernedComponents is ordered by rights row, so index i pairs with the installation's
        // caption i; both lists hold kGovernedItemCount entries.
        const QStringList& governed = GovernedComponents();
        const QStringList& captions = Sedran::operatorRightCaptions();
        QCOMPARE(governed.size(), kGovernedItemCount);
        QCOMPARE(captions.size(), kGovernedItemCount);
        for (int i = 0; i < kGovernedItemCount; ++i) {
            const MenuItemDef* item = FindMenuItem(governed[i]);
            // The failure message is the index of the row whose component is not a menu item.
            QVERIFY2(item, qPrintable(QString::number(i)));
            QCOMPARE(item->caption, captions[i]);
        }
        // No component appears twice, so each row governs a different item.
        QCOMPARE(QSet<QString>(governed.begin(), governed.end()).size(), kGovernedItemCount);
    }

    void ungovernedItems_data() {
        QTest::addColumn<QString>("component");
        // These items have no rights row and stay enabled whatever an operator's rows say.
        for (const char* component : {"N104", "N105", "N108", "N107", "N26", "N27", "N68", "N12", "N50"})
            QTest::newRow(component) << QString::fromLatin1(component);
    }
    void ungovernedItems() {
        QFETCH(QString, component);
        QVERIFY(!GovernedComponents().contains(component));
    }

    // The bill window serves many items; its caption tells which one governs it.
    void billWindowsByCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("component");
        QTest::newRow("销售单") << QStringLiteral("销售单") << QStringLiteral("N2");
        QTest::newRow("调拔单") << QStringLiteral("调拔单") << QStringLiteral("N106");
        QTest::newRow("调价单") << QStringLiteral("调价单") << QStringLiteral("N114");
    }
    void billWindowsByCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, component);
        // TForm9 serves several bills, so its class alone cannot choose the item; the caption
        // does, e.g. 调价单 gives N114.
        const MenuItemDef* item = FindGovernedItem(QStringLiteral("TForm9"), caption);
        QVERIFY(item);
        QCOMPARE(item->component, component);
    }

    // 客户促销设置 has a row of its own, the last: a clerk without it no longer sets customer promotions.
    void customerPromotionsHaveTheLastRow() {
        QCOMPARE(GovernedComponents().last(), QStringLiteral("N109"));
        const MenuItemDef* item = FindGovernedItem(QStringLiteral("TForm65"), QStringLiteral("客户促销配置"));
        QVERIFY(item);
        QCOMPARE(item->component, QStringLiteral("N109"));
    }

    void states_data() {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QList<ItemRight>>("rows");
        QTest::addColumn<QList<int>>("enabled");

        // Each list has kGovernedItemCount rows, all None, with one row set in some: row 1 (N2,
        // 销售单) set to Edit, or row 42 set to View.
        QList<ItemRight> none(kGovernedItemCount, ItemRight::None);
        QList<ItemRight> onlySales = none;
        onlySales[1] = ItemRight::Edit;
        QList<ItemRight> customerSummary = none;
        customerSummary[42] = ItemRight::View;
        // Three rows more than there are governed items, all Edit.
        QList<ItemRight> extra(kGovernedItemCount + 3, ItemRight::Edit);
        const QList<ItemRight> storedBeforeTransferAndPrices(kTransferBillRow, ItemRight::Edit);
        const QList<ItemRight> storedBeforeCustomerPromotions(kGovernedItemCount - 1, ItemRight::Edit);
        QList<int> all;
        for (int i = 0; i < kGovernedItemCount; ++i)
            all << i;

        // An administrator keeps every item, whether all rows are None or there are no rows at
        // all.
        QTest::newRow("administrator keeps all") << true << none << all;
        QTest::newRow("administrator without rows") << true << QList<ItemRight>{} << all;
        QTest::newRow("no rows grant nothing") << false << QList<ItemRight>{} << QList<int>{};
        QTest::newRow("only 销售单") << false << onlySales << QList<int>{1};
        QTest::newRow("row 42 alone, 查看") << false << customerSummary << QList<int>{42};
        // Rows 0 Edit, 1 None and 2 View enable items 0 and 2; every row past the end of the list
        // counts as None.
        QTest::newRow("short list denies the rest")
            << false << QList<ItemRight>{ItemRight::Edit, ItemRight::None, ItemRight::View}
            << QList<int>{0, 2};
        QTest::newRow("rows beyond the last change nothing") << false << extra << all;
        // An operator with 58 rows keeps rows 0 to 57 and loses every later row, including the
        // last one, 客户促销设置.
        QTest::newRow("rows stored before 调拨单 and 调价单 deny them")
            << false << storedBeforeTransferAndPrices << all.first(kTransferBillRow);
        QTest::newRow("rows stored before 客户促销设置 deny it")
            << false << storedBeforeCustomerPromotions << all.first(kGovernedItemCount - 1);
    }
    void states() {
        QFETCH(bool, administrator);
        QFETCH(QList<ItemRight>, rows);
        QFETCH(QList<int>, enabled);
        const QList<ItemRight> rights = GovernedItemRights(administrator, rows);
        // The result always has one entry per governed item, however many rows are passed in.
        QCOMPARE(rights.size(), kGovernedItemCount);
        QList<int> actual;
        for (int i = 0; i < rights.size(); ++i) {
            // Any right other than None, including View, counts as enabled.
            if (rights[i] != ItemRight::None)
                actual << i;
        }
        QCOMPARE(actual, enabled);
    }

    // 修改 stores; 查看 alone only looks; the administrator stores whatever his rows say.
    void rightOfRow_data() {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("view");
        QTest::addColumn<ItemRight>("right");
        // For RightOfRow, 修改 gives Edit whatever 查看 says, 查看 alone gives View, and neither gives
        // None; an administrator ends with Edit in every case.
        QTest::newRow("修改 and 查看") << false << true << true << ItemRight::Edit;
        QTest::newRow("查看 alone") << false << false << true << ItemRight::View;
        QTest::newRow("修改, 查看 cleared afterwards") << false << true << false << ItemRight::Edit;
        QTest::newRow("neither") << false << false << false << ItemRight::None;
        QTest::newRow("administrator, 查看 alone") << true << false << true << ItemRight::Edit;
        QTest::newRow("administrator, neither") << true << false << false << ItemRight::Edit;
    }
    void rightOfRow() {
        QFETCH(bool, administrator);
        QFETCH(bool, edit);
        QFETCH(bool, view);
        QFETCH(ItemRight, right);
        QList<ItemRight> rows(kGovernedItemCount, ItemRight::None);
        // Only row 1 carries the right under test; every other row is None.
        rows[1] = RightOfRow(edit, view);
        QCOMPARE(GovernedItemRights(administrator, rows).at(1), right);
    }
};

KV_TEST_APPLESS(TestMenuRights)
#include "tst_menurights.moc"
