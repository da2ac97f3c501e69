// The special prices TForm44, the promotion targets TForm65 and the price rule TForm62 against a live
// server: goods picks cached and sent, 刷新 sending cached rows, the search, the rule's grid, and the
// promotion targets under their operator's right.

#include "backoffice/masterdata/goods/wupin.h"
#include "backoffice/masterdata/pricing/kehuchuxiao.h"
#include "backoffice/masterdata/pricing/pricerule.h"
#include "backoffice/masterdata/pricing/tejieshanpin.h"
#include "backoffice/masterdata/pricing/tiaojia.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/menuitems.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/lists/windowfixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace Kavrel;
using Platform::MessageCapture;

// Each test creates its window, shows it as a child of the fixture's main form, and closes it with
// SpeedButton7Click followed by processDeletes, so that no window stays open for the next test.
class TestPricingWindows : public QObject {
    Q_OBJECT
    ListsWindowFixture fx;

    // The name is spliced in as a literal; only one row named 可乐 is seeded in this file.
    std::unique_ptr<Platform::ClientDataSet> goods() {
        auto ds = std::make_unique<Platform::ClientDataSet>();
        ds->SetRemoteServer(fx.client.get());
        ds->ProviderName = Rules::Providers::kAnySql;
        ds->CommandText = u"select * from fact_kuchun where 名称 = '可乐'"_qs;
        ds->Open();
        return ds;
    }
    // Closing a window leaves it pending deletion; flushing the deferred deletes destroys it here,
    // which promotionTargetsFollowTheirRight checks through a QPointer.
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() {
        QVERIFY(fx.open(u"pricingwindows"_qs));
        // 张三 is the operator that the special price pick writes into 操作员 in the first test.
        fx.form->SetCurrentOperator(u"张三"_qs);
        QVERIFY(fx.exec(
            u"insert into fact_kuchun (编号, 名称, 单位, 单价) values ('0001', '可乐', '瓶', 3.5)"_qs));
    }
    void cleanupTestCase() { fx.close(); }

    void specialPricePickedRefreshSendsIt() {
        auto* window = new TForm44;
        fx.form->ShowChild(window);
        QCOMPARE(Form44(), window);
        auto picked = goods();
        // The pick stays cached in ClientDataSet1 as one change until SpeedButton4Click sends it,
        // after which the change count is 0 and the server holds 原单价 3.5.
        window->GoodsPick(*picked);
        QCOMPARE(window->ClientDataSet1->ChangeCount(), 1);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"操作员"_qs)->AsString(), u"张三"_qs);
        window->SpeedButton4Click();
        QCOMPARE(window->ClientDataSet1->ChangeCount(), 0);
        QCOMPARE(fx.scalar(u"select 原单价 from teshan where 商品编号 = '0001'"_qs).toDouble(), 3.5);

        // Setting the search text narrows the rows at once: "可" keeps the single 可乐 row, and 雪碧
        // leaves none.
        window->Edit1->setText(u"可"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        window->Edit1->setText(u"雪碧"_qs);
        QCOMPARE(window->ClientDataSet1->RecordCount(), 0);
        window->SpeedButton7Click();
        processDeletes();
    }

    void newBorrowsTheGoodsListWhosePickAppends() {
        // 橙汁 goes into kuchun, not fact_kuchun, and the goods list opened by SpeedButton1Click is
        // the one the test finds it in.
        QVERIFY(fx.exec(u"insert into kuchun (编号, 名称, 单价) values ('0009', '橙汁', 6.5)"_qs));
        auto* window = new TForm44;
        fx.form->ShowChild(window);
        window->SpeedButton1Click();
        // The main form's mode tag is how the goods list's double click is told to append to the
        // special prices rather than act on its own.
        QCOMPARE(fx.form->FormModeTag, kPickSpecialPrice);
        TForm7* goodsList = Form7();
        QVERIFY(goodsList);
        QVERIFY(goodsList->ClientDataSet1->Locate(u"名称"_qs, u"橙汁"_qs));
        goodsList->DBGrid1DblClick();
        QCOMPARE(window->ClientDataSet1->FieldByName(u"商品名称"_qs)->AsString(), u"橙汁"_qs);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"原单价"_qs)->AsFloat(), 6.5);
        window->SpeedButton3Click();
        QCOMPARE(fx.scalar(u"select 商品编号 from teshan where 商品名称 = '橙汁'"_qs).toString(), u"0009"_qs);
        window->SpeedButton7Click();
        processDeletes();
    }

    void promotionTargetTypedAndSaved() {
        auto* window = new TForm65;
        fx.form->ShowChild(window);
        // SpeedButton8 is hidden here, while the shared toolbar check in
        // editedInPlaceWithTheirOwnToolbar still expects eight visible buttons on TForm44.
        QVERIFY(!window->SpeedButton8->isVisibleTo(window));
        window->SpeedButton1Click();
        window->ClientDataSet1->FieldByName(u"商品名称"_qs)->SetAsString(u"可乐"_qs);
        window->ClientDataSet1->FieldByName(u"单位"_qs)->SetAsString(u"瓶"_qs);
        window->ClientDataSet1->FieldByName(u"客户名称"_qs)->SetAsString(u"华联超市"_qs);
        window->ClientDataSet1->Post();
        window->SpeedButton3Click();
        QCOMPARE(window->ClientDataSet1->ChangeCount(), 0);
        QCOMPARE(fx.scalar(u"select 单位 from kehuchuxiao where 客户名称 = '华联超市'"_qs).toString(),
                 u"瓶"_qs);
        // The second append is left unsaved on purpose, so that closing has unsaved changes to ask
        // about.
        window->SpeedButton1Click();
        window->ClientDataSet1->FieldByName(u"客户名称"_qs)->SetAsString(u"新客户"_qs);
        // The capture takes the place of message boxes; its first queued answer, Yes, lets the
        // close go ahead, and exactly one question must have been asked.
        MessageCapture capture;
        capture.answers << Platform::IdYes;
        window->SpeedButton7Click();
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().text, u"数据已修改未保存退出吗?"_qs);
        processDeletes();
    }

    // Both windows are built as MasterListWindow and must show the same toolbar captions in layout
    // order, except that TForm65 has no 字段设置. Each window is saved as a picture next to the test
    // executable.
    void editedInPlaceWithTheirOwnToolbar() {
        const std::function<MasterListWindow*()> windows[] = {[] { return new TForm44; },
                                                              [] { return new TForm65; }};
        for (const auto& create : windows) {
            MasterListWindow* window = create();
            fx.form->ShowChild(window);
            QStringList captions;
            QLayout* bar = window->Panel1->layout();
            // Only buttons visible relative to the window are counted, so hidden toolbar buttons
            // do not appear in the caption list.
            for (int i = 0; i < bar->count(); ++i)
                if (auto* button = qobject_cast<QToolButton*>(bar->itemAt(i)->widget());
                    button && button->isVisibleTo(window))
                    captions << button->text();
            QStringList expected{u"新 增"_qs, u"编 辑"_qs, u"删 除"_qs,    u"保 存"_qs,
                                 u"刷 新"_qs, u"打 印"_qs, u"字段设置"_qs, u"关闭"_qs};
            if (window->objectName() == u"Form65"_qs)
                expected.removeOne(u"字段设置"_qs);
            QCOMPARE(captions, expected);
            QVERIFY(!window->DBGrid1->isReadOnly());
            QVERIFY(!window->ComboBox1->isVisibleTo(window));
            QCOMPARE(window->SearchLabel->text(), u"编号名称"_qs);
            window->grab().save(QCoreApplication::applicationDirPath() + u"/"_qs + window->objectName() +
                                u".png"_qs);
            window->SpeedButton7Click();
            processDeletes();
        }
    }

    void priceRuleGrid() {
        // A non-empty 调价类型1 keeps the rule row from being found as null on a modify, as in the
        // live pricing test, and 零售价 15 becomes the markup that the window shows.
        QVERIFY(fx.exec(u"update tiaojia set 调价类型1 = 'x', 零售价 = 15"_qs));
        auto* window = new TForm62;
        fx.form->ShowChild(window);
        QCOMPARE(window->windowTitle(), u"自动调价"_qs);
        QCOMPARE(ReadPriceRule(*window->ClientDataSet1).markup, 15.0);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"调价类型"_qs)->DisplayWidth, 10);
        window->SpeedButton1Click();
        window->SpeedButton4Click();
        processDeletes();
        // After the two button clicks the table must still hold exactly one rule row.
        QCOMPARE(fx.scalar(u"select count(*) from tiaojia"_qs).toInt(), 1);
    }

    // 客户促销设置 follows its own rights row: without it the item is off and opens nothing; with 查看
    // alone the list opens view-only, nothing in it to add, type, delete or save; with 修改 whole.
    void promotionTargetsFollowTheirRight_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("view");
        QTest::newRow("no right") << false << false;
        QTest::newRow("查看") << false << true;
        QTest::newRow("修改") << true << true;
    }
    // The rights rows are keyed by menu caption, one per governed component, and only N109 gets
    // the data row's edit and view flags. The menu is then reapplied for 王五; the list opens only
    // with view, and its storing buttons and grid follow edit.
    void promotionTargetsFollowTheirRight() {
        QFETCH(bool, edit);
        QFETCH(bool, view);
        // 王五's rows are cleared before each data row so that the rows of the previous data row do
        // not pile up beside the new ones.
        QVERIFY(fx.exec(u"delete from qian where Xinming = '王五'"_qs));
        for (const QString& component : GovernedComponents()) {
            const bool promotions = component == u"N109"_qs;
            QVERIFY(fx.exec(u"insert into qian (Xinming, Pianhao, Qianxian, edit, chakan, Yinxi) "
                            "values ('王五', '0009', ?, ?, ?, 0)"_qs,
                            {FindMenuItem(component)->caption, promotions && edit, promotions && view}));
        }
        fx.form->SetCurrentOperator(u"王五"_qs);
        MainMenu* menu = MainMenu::Of(*fx.form);
        QVERIFY(menu);
        menu->ApplyMenuRights();
        QCOMPARE(menu->IsItemEnabled(u"N109"_qs), view);
        menu->N109Click();
        // QPointer drops to null when the window is destroyed, so the check after closing cannot
        // read a dangling pointer.
        QPointer<TForm65> window = qobject_cast<TForm65*>(fx.form->FindChildByCaption(u"客户促销配置"_qs));
        QCOMPARE(bool(window), view);
        if (!window)
            return;
        for (const QToolButton* storing :
             {window->SpeedButton1, window->SpeedButton2, window->SpeedButton3, window->SpeedButton5})
            QCOMPARE(storing->isEnabled(), edit);
        QCOMPARE(window->DBGrid1->isReadOnly(), !edit);
        if (!edit)
            window->grab().save(QCoreApplication::applicationDirPath() + u"/Form65-viewonly.png"_qs);
        window->SpeedButton7Click();
        processDeletes();
        QVERIFY(window.isNull());
    }
};

KV_WINDOW_TEST(TestPricingWindows)
#include "tst_pricingwindows.moc"
