// The stock-limit dialog TForm53 on a small stand-in of the stock status window (its stock rows
// ClientDataSet1, warehouse dataset ClientDataSet18 and warehouse box ComboBox2) against a live server.

#include "backoffice/masterdata/pricing/shezhishanxiaxian.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "rules/stock/stocklimits.h"
#include "tests/lists/livefixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Kavrel;
using Platform::MessageCapture;

// Before each test, init builds a new host widget holding the stock rows, a warehouse dataset and
// an editable warehouse box under the names the stock status window uses. Each TForm53 is made
// with that host as its parent and works on the host's current stock row.
class TestStockLimitDialog : public QObject {
    Q_OBJECT
    ListsLiveFixture live;
    // The host owns the datasets and the box as Qt children, so replacing it in init, or resetting
    // it in cleanupTestCase, deletes them with it.
    std::unique_ptr<QWidget> host;
    // Not owned here; it points at a child of the current host and is reset in each init.
    Platform::ClientDataSet* rows = nullptr;

    // The goods name is bound as a parameter, and column and condition are spliced in as fixed
    // texts.
    double stored(const QString& column, const QString& name, const QString& warehouseCondition) {
        return live
            .scalar(u"select %1 from fact_kuchun where 名称 = ? and %2"_qs.arg(column, warehouseCondition),
                    {name})
            .toDouble();
    }

private slots:
    void initTestCase() {
        live.start(u"stocklimitdialog"_qs);
        // Every seeded row has 库存数量 4 and 进货均价 2.5; 可乐 has one row in 总仓 and one with a null 仓库,
        // and 雪碧 has only a 总仓 row.
        QVERIFY(live.exec(u"insert into chancu (仓库编号, 仓库名称) values ('01', '总仓')"_qs));
        const QString insert =
            u"insert into fact_kuchun (编号, 名称, 库存数量, 进货均价, 库存上限, 库存下限, 仓库) "
            "values (?, ?, 4, 2.5, 0, 0, ?)"_qs;
        QVERIFY(live.exec(insert, {u"0001"_qs, u"可乐"_qs, u"总仓"_qs}));
        QVERIFY(live.exec(insert, {u"0002"_qs, u"雪碧"_qs, u"总仓"_qs}));
        QVERIFY(live.exec(insert, {u"0001"_qs, u"可乐"_qs, QVariant()}));
    }
    void cleanupTestCase() {
        host.reset();
        live.stop();
    }
    // Qt runs init before every test slot, so each dialog starts from a freshly opened dataset
    // whose current row is 可乐, the lowest 编号 in 总仓.
    void init() {
        host = std::make_unique<QWidget>();
        rows = new Platform::ClientDataSet(host.get());
        rows->setObjectName(u"ClientDataSet1"_qs);
        rows->SetRemoteServer(live.client.get());
        rows->ProviderName = Rules::Providers::kAnySql;
        rows->CommandText = u"select * from fact_kuchun where 仓库 = '总仓' order by 编号"_qs;
        rows->Open();
        auto* warehouses = new Platform::ClientDataSet(host.get());
        warehouses->setObjectName(u"ClientDataSet18"_qs);
        warehouses->SetRemoteServer(live.client.get());
        warehouses->ProviderName = Rules::Providers::kAnySql;
        auto* box = new QComboBox(host.get());
        box->setObjectName(u"ComboBox2"_qs);
        // An editable box lets the text 总仓 be set without adding any items.
        box->setEditable(true);
        box->setCurrentText(u"总仓"_qs);
    }

    // The write must touch only the current row: the 可乐 row without a warehouse and the 雪碧 row
    // keep 0, while the host's dataset shows 100 too. Button4Click then moves to 雪碧, the last row,
    // which disables Button4 and enables the write again.
    void writesTheCurrentRowsLimits() {
        TForm53 dialog(host.get());
        QCOMPARE(dialog.Edit2->text(), u"可乐"_qs);
        QCOMPARE(dialog.ComboBox1->currentText(), u"总仓"_qs);
        QCOMPARE(dialog.ComboBox1->itemText(0), Rules::kAllWarehouses);
        QVERIFY(!dialog.Button3->isEnabled());
        dialog.Edit6->setText(u"100"_qs);
        dialog.Edit7->setText(u"5"_qs);
        dialog.Button1Click();
        QCOMPARE(stored(u"库存上限"_qs, u"可乐"_qs, u"仓库 = '总仓'"_qs), 100.0);
        QCOMPARE(stored(u"库存下限"_qs, u"可乐"_qs, u"仓库 = '总仓'"_qs), 5.0);
        QCOMPARE(stored(u"库存上限"_qs, u"可乐"_qs, u"仓库 is null"_qs), 0.0);
        QCOMPARE(stored(u"库存上限"_qs, u"雪碧"_qs, u"仓库 = '总仓'"_qs), 0.0);
        QCOMPARE(rows->FieldByName(u"库存上限"_qs)->AsFloat(), 100.0);
        QVERIFY(!dialog.Button1->isEnabled());

        dialog.Button4Click();
        QCOMPARE(dialog.Edit2->text(), u"雪碧"_qs);
        QVERIFY(dialog.Button1->isEnabled());
        QVERIFY(!dialog.Button4->isEnabled());
    }

    // The lower limit of 5 left by writesTheCurrentRowsLimits is still stored, which shows that
    // the refused write changed nothing.
    void refusedForAbc() {
        TForm53 dialog(host.get());
        MessageCapture capture;
        dialog.Edit6->setText(u"abc"_qs);
        dialog.Edit7->setText(u"5"_qs);
        dialog.Button1Click();
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().text, u"库存上限必须是数字!"_qs);
        QVERIFY(dialog.Button1->isEnabled());
        QCOMPARE(stored(u"库存下限"_qs, u"可乐"_qs, u"仓库 = '总仓'"_qs), 5.0);
    }

    void allWarehousesReadsTheNullRow() {
        TForm53 dialog(host.get());
        dialog.ComboBox1->setCurrentText(Rules::kAllWarehouses);
        dialog.ComboBox1Change();
        // 10.00 is 库存数量 4 × 进货均价 2.5 from the row with a null 仓库.
        QCOMPARE(dialog.Edit5->text(), u"10.00"_qs);
        dialog.Edit6->setText(u"300"_qs);
        dialog.Edit7->setText(u"1"_qs);
        dialog.Button1Click();
        QCOMPARE(stored(u"库存上限"_qs, u"可乐"_qs, u"仓库 is null"_qs), 300.0);
    }

    // Enter on the upper limit or on the name box moves focus to the lower limit; Enter on any
    // other box moves it to Button1.
    void enterMovesToTheNextBox_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("库存上限") << u"Edit6"_qs << u"Edit7"_qs;
        QTest::newRow("名称") << u"Edit2"_qs << u"Edit7"_qs;
        QTest::newRow("库存下限") << u"Edit7"_qs << u"Button1"_qs;
        QTest::newRow("编号") << u"Edit1"_qs << u"Button1"_qs;
        QTest::newRow("库存数量") << u"Edit3"_qs << u"Button1"_qs;
        QTest::newRow("进货均价") << u"Edit4"_qs << u"Button1"_qs;
        QTest::newRow("库存金额") << u"Edit5"_qs << u"Button1"_qs;
    }
    void enterMovesToTheNextBox() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TForm53 dialog(host.get());
        // The dialog is shown so that the focus can move between its widgets.
        dialog.show();
        auto* start = dialog.findChild<QWidget*>(from);
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Return);
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QWidget*>(to));
    }

    void enterOnOkWrites() {
        TForm53 dialog(host.get());
        dialog.show();
        dialog.Edit6->setText(u"70"_qs);
        dialog.Edit7->setText(u"7"_qs);
        dialog.Edit7->setFocus();
        // Enter on the lower limit moves focus to Button1, and Enter there performs the write, the
        // same as Button1Click.
        QTest::keyClick(dialog.Edit7, Qt::Key_Return);
        QTest::keyClick(dialog.Button1, Qt::Key_Return);
        QCOMPARE(stored(u"库存上限"_qs, u"可乐"_qs, u"仓库 = '总仓'"_qs), 70.0);
        QVERIFY(!dialog.Button1->isEnabled());
    }
};

KV_WINDOW_TEST(TestStockLimitDialog)
#include "tst_stocklimitdialog.moc"
