// Which governed items an operator's rights rows enable, without a server.

#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "svr/schema/rightcaptions.h"
#include "tests/runner/testentry.h"

#include <QSet>
#include <QTest>

using namespace Kavrel;

class TestMenuRights : public QObject {
    Q_OBJECT
private slots:
    // Row i of an operator's rights governs the item whose caption the installation gives row i.
    void governedItemsFollowTheRightsRows() {
        const QStringList& governed = GovernedComponents();
        const QStringList& captions = Sedran::operatorRightCaptions();
        QCOMPARE(governed.size(), kGovernedItemCount);
        QCOMPARE(captions.size(), kGovernedItemCount);
        for (int i = 0; i < kGovernedItemCount; ++i) {
            const MenuItemDef* item = FindMenuItem(governed[i]);
            QVERIFY2(item, qPrintable(QString::number(i)));
            QCOMPARE(item->caption, captions[i]);
        }
        QCOMPARE(QSet<QString>(governed.begin(), governed.end()).size(), kGovernedItemCount);
    }

    void ungovernedItems_data() {
        QTest::addColumn<QString>("component");
        for (const char* component :
             {"N106", "N114", "N109", "N108", "N107", "N26", "N27", "N68", "N12", "N50"})
            QTest::newRow(component) << QString::fromLatin1(component);
    }
    void ungovernedItems() {
        QFETCH(QString, component);
        QVERIFY(!GovernedComponents().contains(component));
    }

    void states_data() {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QList<bool>>("rows");
        QTest::addColumn<QList<int>>("enabled");

        QList<bool> none(kGovernedItemCount, false);
        QList<bool> onlySales = none;
        onlySales[1] = true;
        QList<bool> customerSummary = none;
        customerSummary[42] = true;
        QList<bool> extra(kGovernedItemCount + 3, true);
        QList<int> all;
        for (int i = 0; i < kGovernedItemCount; ++i)
            all << i;

        QTest::newRow("administrator keeps all") << true << none << all;
        QTest::newRow("administrator without rows") << true << QList<bool>{} << all;
        QTest::newRow("no rows grant nothing") << false << QList<bool>{} << QList<int>{};
        QTest::newRow("only 销售单") << false << onlySales << QList<int>{1};
        QTest::newRow("row 42 alone") << false << customerSummary << QList<int>{42};
        QTest::newRow("short list denies the rest")
            << false << QList<bool>{true, false, true} << QList<int>{0, 2};
        QTest::newRow("rows beyond the last change nothing") << false << extra << all;
    }
    void states() {
        QFETCH(bool, administrator);
        QFETCH(QList<bool>, rows);
        QFETCH(QList<int>, enabled);
        const QList<bool> states = GovernedItemStates(administrator, rows);
        QCOMPARE(states.size(), kGovernedItemCount);
        QList<int> actual;
        for (int i = 0; i < states.size(); ++i) {
            if (states[i])
                actual << i;
        }
        QCOMPARE(actual, enabled);
    }
};

KV_TEST_APPLESS(TestMenuRights)
#include "tst_menurights.moc"
