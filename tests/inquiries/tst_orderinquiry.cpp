// The order inquiry TForm54 against a live server: today's orders at every activation with the processed
// ones tinted, the types it offers, the partner picks, the column settings, 单条删除 (asked first, refused
// lines reported), and the import of an order into the bill window, asked first when the order was processed,
// whose lines are marked processed once the bill is saved.

#include "backoffice/bills/linwupin.h"
#include "backoffice/inquiries/shanding.h"
#include "backoffice/masterdata/partners/linchu.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/inquiries/inquiryfixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::IdNo;
using Platform::IdYes;
using Platform::MessageCapture;

// Drives the order inquiry over the shanding table, with master data seeded once: warehouse 总仓,
// customer 张三, supplier 可口公司 and goods 101 and 102. Before every slot, init rebuilds shanding and
// empties shanchaxin. It stores an unprocessed two-line order and a processed one-line order, and
// it resets FormModeTag. Slots reach the inquiry either from the menu or through a bill window's
// import (openForImport), and they answer message boxes through MessageCapture. They then read
// stored state back with fx.value, and cleanup closes every child window between slots.
class TestOrderInquiry : public QObject {
    Q_OBJECT
    InquiryFixture fx;
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    // Today's date followed by a running number, stored as 单据号; the two numbers end in 00001 and
    // 00002.
    const QString order = QDate::currentDate().toString(u"yyyyMMdd"_s) + u"XD00001"_s;
    const QString processed = QDate::currentDate().toString(u"yyyyMMdd"_s) + u"XD00002"_s;

    // Partner 张三, unit 瓶, warehouse 总仓 and operator 管理员 are fixed, and 金额 is quantity × price.
    // total is stored in 合计金额 and may be a null QVariant.
    void addOrderLine(const QString& number, const QString& state, const QString& type, int line,
                      const QString& name, double quantity, double price, const QVariant& total) {
        fx.sql(u"insert into shanding (状态, 单据号, 日期, 单据类型, 往来单位, 客户类型, 行号, 编号, 名称, "
               u"单位, "
               "数量, 单价, 金额, 合计金额, 仓库, 操作员) values (?, ?, ?, ?, '张三', '客户', ?, ?, ?, '瓶', "
               "?, ?, "
               "?, ?, '总仓', '管理员')"_s,
               {state, number, today + u" 10:00:00"_s, type, line, name == u"可乐"_s ? u"101"_s : u"102"_s,
                name, quantity, price, quantity * price, total});
    }
    // 75 is the order inquiry's menu entry.
    TForm54* openFromMenu() {
        return qobject_cast<TForm54*>(ShowChildByCaption(*fx.form, 75, u"订单查询"_s, u"TForm54"_s));
    }
    // The bill window of the type, with the order inquiry opened for it by 引入订单.
    std::pair<TForm9*, TForm54*> openForImport(int billType) {
        // The bill type is set before the bill window is created.
        fx.form->FormModeTag = billType;
        auto* bill = qobject_cast<TForm9*>(CreateChild(*fx.form, u"TForm9"_s));
        fx.form->ShowChild(bill);
        // The inquiry is opened from the menu first and then switched into import mode. The pair
        // returns whatever Form54() finds, not openFromMenu's result.
        openFromMenu();
        fx.form->OpenImportQuery(u"订单查询"_s);
        return {bill, Form54()};
    }
    // Empty when no line has that number and row.
    QString stateOf(const QString& number, int line) {
        return fx.value(u"select 状态 from shanding where 单据号 = ? and 行号 = ?"_s, {number, line})
            .toString();
    }

private slots:
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.open(u"orderinquiry"_s));
        // Leaves 总仓 as the only warehouse.
        fx.sql(u"delete from chancu"_s);
        fx.sql(u"insert into chancu (仓库名称) values ('总仓')"_s);
        fx.sql(
            u"insert into neibuzenyuan (编号, 姓名, 拼音码, 客户单号, F5) values ('K1', '张三', 'zs', 0, 0)"_s);
        fx.sql(
            u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码, 供应商单号) values ('G1', '可口公司', "
            "'kk', 0)"_s);
        // Each goods code also serves as its 拼音码.
        for (const auto& [code, name] : {std::pair{u"101"_s, u"可乐"_s}, std::pair{u"102"_s, u"雪碧"_s}})
            fx.sql(u"insert into kuchun (编号, 名称, 单位, 拼音码, 单价, 最近销价, 最近进价, 进货均价, "
                   u"库存数量) "
                   "values (?, ?, '瓶', ?, 3, 3, 2, 2, 100)"_s,
                   {code, name, code});
    }
    void cleanupTestCase() { fx.close(); }
    void init() {
        fx.sql(u"delete from shanding"_s);
        fx.sql(u"delete from shanchaxin"_s);
        addOrderLine(order, u"未处理"_s, u"销售订单"_s, 1, u"可乐"_s, 2, 3, {});
        addOrderLine(order, u"未处理"_s, u"销售订单"_s, 2, u"雪碧"_s, 4, 3, 18.0);
        addOrderLine(processed, u"已处理"_s, u"销售订单"_s, 1, u"雪碧"_s, 1, 3, 3.0);
        // Import changes FormModeTag (see kNewBillMode below), so each slot starts from 0.
        fx.form->FormModeTag = 0;
    }
    void cleanup() { fx.closeChildren(); }

    void opensWithTodaysOrdersProcessedOnesTinted() {
        // A fourth line, of a type the type box does not offer, which 全部单据 still lists.
        addOrderLine(u"20240101JT00001"_s, u"未处理"_s, u"进货待定价单"_s, 1, u"可乐"_s, 1, 2, 2.0);
        fx.sql(u"update shanding set 日期 = ? where 单据类型 = '进货待定价单'"_s, {today});
        TForm54* inquiry = openFromMenu();
        QVERIFY(inquiry);
        // Opened from the menu, the flag reads 单据状态; opened through a bill's import it reads 订单查询.
        QCOMPARE(inquiry->ImportModeFlag(), u"单据状态"_s);
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 4); // 全部单据: every type stored
        const QStringList types{u"全部单据"_s, u"销售订单"_s, u"采购订单"_s};
        QStringList offered;
        for (int i = 0; i < inquiry->ComboBox2->count(); ++i)
            offered << inquiry->ComboBox2->itemText(i);
        QCOMPARE(offered, types);
        // Button3 carries the query text.
        QVERIFY(inquiry->Button3->text().startsWith(u"select * from shanding where "_s));
        QVERIFY(inquiry->ClientDataSet1->FieldByName(u"状态"_s)->Visible);
        const auto* model = inquiry->DBGrid1->model();
        // Grid rows are 0-based while record numbers start at 1; only 已处理 rows get a background.
        for (int row = 0; row < inquiry->ClientDataSet1->RecordCount(); ++row) {
            inquiry->ClientDataSet1->SetRecNo(row + 1);
            const bool done = inquiry->ClientDataSet1->FieldByName(u"状态"_s)->AsString() == u"已处理"_s;
            QCOMPARE(model->data(model->index(row, 0), Qt::BackgroundRole).isValid(), done);
        }
        inquiry->MenuItem1Click();
        // The three orders 00001, 00002 and the 进货待定价单 one.
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 3); // one line per order
        inquiry->grab().save(u"/tmp/inq_orderinquiry.png"_s);
    }

    void columnSettingsDialogCallsTheWindowBack() {
        TForm54* inquiry = openFromMenu();
        QVERIFY(inquiry->DBGrid1->columnOfField(u"名称"_s) >= 0);
        // The fixture hides 名称 through the settings dialog named 订单查询表 and returns the code the
        // window was called back with.
        QCOMPARE(fx.hideThroughColumnSettings(*inquiry, u"订单查询表"_s, u"名称"_s), 954);
        QCOMPARE(inquiry->DBGrid1->columnOfField(u"名称"_s), -1);
    }

    void partnerPickedIntoThePartnerBox_data() {
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("rows");
        // Every seeded order belongs to 张三, so picking the supplier lists none.
        QTest::newRow("customer") << true << u"张三"_s << 888 << 3;
        QTest::newRow("supplier") << false << u"可口公司"_s << 999 << 0;
    }
    void partnerPickedIntoThePartnerBox() {
        QFETCH(bool, customer);
        QFETCH(QString, name);
        TForm54* inquiry = openFromMenu();
        QTEST(fx.pickPartner(*inquiry, customer, name), "code");
        QCOMPARE(inquiry->Edit1->text(), name);
        // The row count is read only after the inquiry has been raised again.
        fx.form->RaiseChild(inquiry);
        QTEST(inquiry->ClientDataSet1->RecordCount(), "rows");
    }

    void lineDeletedOnlyAfterYes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left");
        // Yes removes the 可乐 line and leaves 2 of the 3; No keeps all three.
        QTest::newRow("yes") << int(IdYes) << 2;
        QTest::newRow("no") << int(IdNo) << 3;
    }
    void lineDeletedOnlyAfterYes() {
        QFETCH(int, answer);
        TForm54* inquiry = openFromMenu();
        QVERIFY(inquiry->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        MessageCapture capture;
        capture.answers << answer;
        inquiry->N5Click();
        // Exactly one message box, the confirmation.
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_s});
        QTEST(fx.value(u"select count(*) from shanding"_s).toInt(), "left");
        QTEST(inquiry->ClientDataSet1->RecordCount(), "left");
        // No change stays pending in the dataset, whatever the answer.
        QCOMPARE(inquiry->ClientDataSet1->ChangeCount(), 0);
        // The order's total on its last line stays as it was.
        QCOMPARE(
            fx.value(u"select 合计金额 from shanding where 单据号 = ? and 行号 = 2"_s, {order}).toDouble(),
            18.0);
    }

    void refusedDeletionIsReportedAndTheLineShownAgain() {
        TForm54* inquiry = openFromMenu();
        QVERIFY(inquiry->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        // Meanwhile a bill made from the order marked it.
        fx.sql(u"update shanding set 状态 = '已处理' where 单据号 = ?"_s, {order});
        MessageCapture capture;
        capture.answers << IdYes;
        inquiry->N5Click();
        // The confirmation, then the report of the line not saved.
        QCOMPARE(capture.shown.size(), 2);
        QVERIFY(capture.last().text.startsWith(u"有1条记录未能保存"_s));
        QCOMPARE(fx.value(u"select count(*) from shanding"_s).toInt(), 3);
        QCOMPARE(inquiry->ClientDataSet1->RecordCount(), 3);
        QCOMPARE(inquiry->ClientDataSet1->ChangeCount(), 0);
        // The refused line is back, showing the state stored now.
        QVERIFY(inquiry->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        QCOMPARE(inquiry->ClientDataSet1->FieldByName(u"状态"_s)->AsString(), u"已处理"_s);
    }

    void emptyListDeletesAndImportsNothing() {
        fx.sql(u"delete from shanding"_s);
        auto [bill, inquiry] = openForImport(1);
        MessageCapture capture;
        // Neither delete nor double-click shows a message on an empty list.
        inquiry->N5Click();
        inquiry->DBGrid1DblClick();
        QVERIFY(capture.shown.isEmpty());
        // The bill keeps 无订单号, and the inquiry stays open.
        QCOMPARE(bill->Button14->text(), u"无订单号"_s);
        QVERIFY(Form54());
    }

    void importedOrderIsMarkedWhenTheBillIsSaved() {
        MessageCapture capture;
        auto [bill, inquiry] = openForImport(1);
        QCOMPARE(inquiry->ImportModeFlag(), u"订单查询"_s);
        QVERIFY(inquiry->ClientDataSet1->Locate(u"单据号"_s, order));
        inquiry->DBGrid1DblClick();
        QVERIFY(capture.shown.isEmpty()); // an order not processed is taken without a question
        QCOMPARE(bill->Button14->text(), order);
        // Importing puts the main window into the new-bill mode.
        QCOMPARE(fx.form->FormModeTag, kNewBillMode);
        // One bill line per order line.
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(bill->Edit2->text(), u"张三"_s);
        QVERIFY(bill->Edit1->text().contains(u"XS"_s)); // a sales bill of its own number
        // The inquiry closes without a synchronous return, so QTRY polls until it is gone.
        QTRY_VERIFY(!Form54());
        // Importing alone does not mark the order; only saving does.
        QCOMPARE(stateOf(order, 1), u"未处理"_s);
        // Saves the bill.
        bill->SpeedButton1Click();
        // On failure the message prints the last box shown.
        QVERIFY2(capture.shown.isEmpty(),
                 qPrintable(capture.shown.isEmpty() ? QString() : capture.last().text));
        QCOMPARE(stateOf(order, 1), u"已处理"_s);
        QCOMPARE(stateOf(order, 2), u"已处理"_s);
        // The saved bill stored one line per imported order line.
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 2);
    }

    void processedOrderImportedOnlyAfterYes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("lines");
        // Yes brings in the processed order's single line; No brings nothing, and the bill keeps
        // 无订单号.
        QTest::newRow("yes") << int(IdYes) << 1;
        QTest::newRow("no") << int(IdNo) << 0;
    }
    void processedOrderImportedOnlyAfterYes() {
        QFETCH(int, answer);
        QFETCH(int, lines);
        auto [bill, inquiry] = openForImport(1);
        QVERIFY(inquiry->ClientDataSet1->Locate(u"单据号"_s, processed));
        MessageCapture capture;
        capture.answers << answer;
        inquiry->DBGrid1DblClick();
        QCOMPARE(capture.texts(), QStringList{u"订单已处理是否再调出?"_s});
        QCOMPARE(bill->ClientDataSet1->RecordCount(), lines);
        QCOMPARE(bill->Button14->text(), lines ? processed : u"无订单号"_s);
        // The inquiry closes only when the order was taken.
        QTRY_COMPARE(Form54() != nullptr, lines == 0);
    }
};

KV_WINDOW_TEST(TestOrderInquiry)
#include "tst_orderinquiry.moc"
