// The main menu on a main window without a server: its items, the codes they write, how they open
// windows (raise or create, the one-bill-window rule, modal dialogs) and the window menu.

#include "backoffice/shell/menu/childwindows.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/ui/messagecapture.h"
#include "tests/menu/menufixture.h"
#include "tests/runner/windowtest.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace Kavrel;
using namespace Platform;
using MenuTest::Frame;

namespace {

// Lists a menu's captions the way the data rows expect them. Hidden actions are skipped and each
// visible separator becomes "-", so items declared invisible never appear in the expected lists.
QStringList visibleCaptions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible())
            captions << (action->isSeparator() ? u"-"_qs : action->text());
    }
    return captions;
}

} // namespace

class TestMainMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<Frame> f;

private slots:
    // Each test gets a fresh Frame, and cleanup destroys it, so windows opened and codes written
    // by one test never reach the next.
    void init() { f = std::make_unique<Frame>(); }
    void cleanup() { f.reset(); }

    void installedOnceOnEveryMainWindow() {
        QVERIFY(f->menu);
        // Installing a second time hands back the menu already on the window instead of adding
        // another, and the bar still has exactly seven top menus.
        QCOMPARE(&installMainMenu(*f->form), f->menu);
        QCOMPARE(f->form->MainMenu1->actions().size(), 7);
    }

    void topMenusInOrder() {
        QStringList titles;
        for (QAction* top : f->form->MainMenu1->actions())
            titles << top->text();
        // The order matters: index 6, the last, is the window menu that windowListNamesTheChildren
        // reaches through actions().last().
        QCOMPARE(titles, (QStringList{u"日常业务"_qs, u"基本资料"_qs, u"数据查询"_qs, u"统计分析"_qs,
                                      u"会员管理"_qs, u"系统维护"_qs, u"窗口"_qs}));
    }

    // Each row gives a top menu's index in MainMenu1 and its visible captions; 数据查询 and 统计分析,
    // indexes 2 and 3, have no row here.
    void visibleItemsOfMenus_data() {
        QTest::addColumn<int>("menu");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("日常业务") << 0 << QStringList{u"销售订单"_qs,   u"销售单"_qs,     u"批发销售单"_qs,
                                                      u"销售退货单"_qs, u"-"_qs,          u"采购订单"_qs,
                                                      u"进货单"_qs,     u"进货退货单"_qs, u"-"_qs,
                                                      u"报损单"_qs,     u"盘点单"_qs,     u"调拨单"_qs,
                                                      u"调价单"_qs,     u"-"_qs,          u"收款单"_qs,
                                                      u"付款单"_qs,     u"-"_qs,          u"收入单"_qs,
                                                      u"费用单"_qs,     u"-"_qs,          u"维修单"_qs};
        QTest::newRow("基本资料") << 1
                                  << QStringList{u"商品资料"_qs,   u"仓库资料"_qs,     u"-"_qs,
                                                 u"供应商资料"_qs, u"客户资料"_qs,     u"内部职员"_qs,
                                                 u"-"_qs,          u"促销特价商品"_qs, u"客户促销设置"_qs,
                                                 u"-"_qs,          u"收支类型"_qs,     u"基础数据"_qs,
                                                 u"-"_qs};
        QTest::newRow("会员管理") << 4 << QStringList{u"制卡"_qs,
                                                      u"会员登记"_qs,
                                                      u"会员等级设置"_qs,
                                                      u"会员礼品设置"_qs,
                                                      u"会员卡管理"_qs,
                                                      u"会员明细"_qs,
                                                      u"-"_qs,
                                                      u"会员卡充值"_qs};
        QTest::newRow("系统维护") << 5
                                  << QStringList{u"权限设置"_qs, u"修改密码"_qs, u"退出系统"_qs,
                                                 u"版本信息"_qs};
        QTest::newRow("窗口") << 6 << QStringList{u"图形导航"_qs, u"-"_qs,          u"层叠"_qs,    u"平铺"_qs,
                                                  u"排列图标"_qs, u"全部最小化"_qs, u"全部关闭"_qs};
    }
    void visibleItemsOfMenus() {
        QFETCH(int, menu);
        QTEST(visibleCaptions(f->form->MainMenu1->actions().at(menu)->menu()), "captions");
    }

    // Visibility and enabled state are independent. N96, N104, N76, N102, N112 and N94 are hidden
    // yet enabled, so their handlers still run when called by name, while N95, N32 and N101 are
    // both hidden and disabled.
    void declaredStates_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("报价单") << u"N95"_qs << false << false;
        QTest::newRow("住院清单") << u"N96"_qs << false << true;
        QTest::newRow("报溢单") << u"N32"_qs << false << false;
        QTest::newRow("进货待定价单") << u"N104"_qs << false << true;
        QTest::newRow("病人资料") << u"N101"_qs << false << false;
        QTest::newRow("车辆资料") << u"N76"_qs << false << true;
        QTest::newRow("自动调价") << u"N102"_qs << false << true;
        QTest::newRow("尺码设置") << u"N112"_qs << false << true;
        QTest::newRow("商品销售数量汇总") << u"N94"_qs << false << true;
        QTest::newRow("销售单") << u"N2"_qs << true << true;
    }
    void declaredStates() {
        QFETCH(QString, component);
        // Items are QAction children named by their component, the same name their handler slots
        // are built from.
        QAction* action = f->form->MainMenu1->findChild<QAction*>(component);
        QVERIFY(action);
        QTEST(action->isVisible(), "visible");
        // The enabled state is read from the menu, not from the action.
        QTEST(f->menu->IsItemEnabled(component), "enabled");
    }

    // Other windows call the items by their handlers' names.
    void everyItemHasItsHandler() {
        int items = 0;
        for (const MenuItemDef& def : MenuItems()) {
            if (def.isSeparator())
                continue;
            ++items;
            // indexOfSlot needs the parentheses, e.g. N2 gives "N2Click()"; an item without its
            // handler fails with that signature as the message.
            const QByteArray slot = (def.component + u"Click()"_qs).toLatin1();
            QVERIFY2(f->menu->metaObject()->indexOfSlot(slot) >= 0, slot.constData());
        }
        // Separators are skipped, so 86 counts only the items that have handlers.
        QCOMPARE(items, 86);
    }

    void codes_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<int>("code");
        QTest::newRow("销售单") << u"N2"_qs << 1;
        QTest::newRow("调拨单") << u"N106"_qs << 109;
        QTest::newRow("调价单") << u"N114"_qs << 77;
        QTest::newRow("收入单") << u"N40"_qs << 10;
        QTest::newRow("商品资料") << u"N8"_qs << 24;
        QTest::newRow("客户促销设置") << u"N109"_qs << 12;
        QTest::newRow("销售明细") << u"N19"_qs << 32;
        QTest::newRow("收支明细") << u"N18"_qs << 18;
        QTest::newRow("班别查询") << u"N63"_qs << 39;
        QTest::newRow("客户销售汇总") << u"N86"_qs << 107;
        QTest::newRow("客户商品销售汇总") << u"N108"_qs << 105;
        QTest::newRow("会员等级设置") << u"N55"_qs << 43;
        QTest::newRow("会员卡充值") << u"N59"_qs << 48;
        QTest::newRow("权限设置") << u"N25"_qs << 41;
        QTest::newRow("图形导航") << u"N12"_qs << 50;
        QTest::newRow("住院清单, declared invisible") << u"N96"_qs << 92;
        QTest::newRow("车辆资料, declared invisible") << u"N76"_qs << 76;
    }
    void codes() {
        QFETCH(QString, component);
        MessageCapture capture;
        // No handler writes -7, so a handler that wrote no code would leave it there and fail the
        // comparison.
        f->form->FormModeTag = -7;
        // The slot is called by name, as other windows call it, which is why every handler must be
        // a slot.
        QMetaObject::invokeMethod(f->menu, (component + u"Click"_qs).toLatin1().constData());
        QTEST(f->form->FormModeTag, "code");
        // Writing the code shows no message, even for the declared-invisible rows N96 and N76.
        QVERIFY(capture.shown.isEmpty());
    }

    void choosingAnItemRunsItsHandler() {
        // Triggering the action reaches the same handler as calling N19Click and writes 销售明细's 32.
        f->form->MainMenu1->findChild<QAction*>(u"N19"_qs)->trigger();
        QCOMPARE(f->form->FormModeTag, 32);
    }

    // N111 and N52 write no code, so the 33 placed beforehand survives both calls.
    void itemsWithoutCodeLeaveTheRegister() {
        f->form->FormModeTag = 33;
        f->menu->N111Click(); // 颜色设置
        f->menu->N52Click();  // 排列图标
        QCOMPARE(f->form->FormModeTag, 33);
    }

    void refusalOfTheOneBillWindowRule() {
        MessageCapture capture;
        f->menu->N3Click(); // 进货单
        // children() counts the MDI children; 进货单 is the only bill window open.
        QCOMPARE(f->children().size(), 1);
        QCOMPARE(f->children().first()->windowTitle(), u"进货单"_qs);

        f->menu->N2Click(); // 销售单
        // With 进货单 open, opening 销售单 is refused with one plain message that names both captions.
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Plain);
        QCOMPARE(capture.last().text, u"请先关闭进货单,再打开销售单"_qs);
        QCOMPARE(f->children().size(), 1);
        // The code 1 is written even though the window is refused, so FormModeTag is set before
        // the one-bill-window check runs.
        QCOMPARE(f->form->FormModeTag, 1);
    }

    void ownBillRaisedAndStaysMinimised() {
        f->menu->N2Click();
        QWidget* sales = f->child(u"销售单"_qs);
        QVERIFY(sales);
        // Minimising through the child's sub-window frame and then opening 商品资料 leaves 销售单 neither
        // active nor shown.
        f->frameOf(sales)->showMinimized();
        f->menu->N8Click(); // 商品资料 becomes the active child
        QCOMPARE(f->activeChild()->windowTitle(), u"商品资料"_qs);

        // Clicking 销售单 again raises the existing window instead of opening a second, and raising
        // it does not restore it from minimised.
        f->menu->N2Click();
        QCOMPARE(f->children().size(), 2);
        QCOMPARE(f->activeChild(), sales);
        QVERIFY(f->frameOf(sales)->isMinimized());
    }

    void transferOpensAndRaises() {
        f->menu->N106Click();
        // The transfer window is captioned 调拔单 and is the current TForm9, the class that serves
        // the bill items.
        QWidget* transfer = f->child(u"调拔单"_qs);
        QVERIFY(transfer);
        QCOMPARE(WindowRegistry::Current(u"TForm9"_qs), transfer);
        f->menu->N8Click();
        QVERIFY(f->activeChild() != transfer);

        // The second click raises the existing transfer window over 商品资料 instead of creating a new
        // one.
        f->menu->N106Click();
        QCOMPARE(f->children().size(), 2);
        QCOMPARE(f->activeChild(), transfer);
    }

    void raiseOrCreateByCaption() {
        f->menu->N8Click();
        QWidget* goods = f->child(u"商品资料"_qs);
        QVERIFY(goods);
        // 商品资料 opens maximised.
        QVERIFY(f->frameOf(goods)->isMaximized());
        f->menu->N2Click();
        // The open 商品资料 is found by its caption and raised over 销售单 rather than duplicated, so two
        // children remain.
        f->menu->N8Click();
        QCOMPARE(f->children().size(), 2);
        QCOMPARE(f->activeChild(), goods);
    }

    void windowsNotBuiltYetOpenNothing() {
        MessageCapture capture;
        // The code 27 is written, but with no class to create, no window opens and no message is
        // shown.
        f->menu->N61Click(); // 基础数据: no window class registered in this test
        QCOMPARE(f->form->FormModeTag, 27);
        QVERIFY(f->children().isEmpty());
        QVERIFY(capture.shown.isEmpty());
    }

    void modalDialogEachTime() {
        MessageCapture capture;
        QList<QWidget*> parents;
        // The hook records each dialog's parent while the capture runs that dialog.
        capture.onDialog = [&](QDialog& dialog) { parents << dialog.parentWidget(); };
        f->menu->N55Click();
        f->menu->N55Click();
        // Each click builds a new Form34 dialog, and both are parented to the main window.
        QCOMPARE(capture.dialogs, (QStringList{u"Form34"_qs, u"Form34"_qs}));
        QCOMPARE(parents, (QList<QWidget*>{f->form.get(), f->form.get()}));
        // No TForm34 is left alive once the dialogs have run, and none was added as an MDI child.
        QCOMPARE(TForm34::alive, 0);
        QCOMPARE(f->form->FormModeTag, 43);
        QVERIFY(f->children().isEmpty());
    }

    // One item of each kind: a bill window, a list window and a modal dialog.
    void disabledItemDoesNothingWhoeverCalls_data() {
        QTest::addColumn<QString>("component");
        QTest::newRow("bill item") << u"N2"_qs;
        QTest::newRow("list item") << u"N8"_qs;
        QTest::newRow("modal item") << u"N55"_qs;
    }
    void disabledItemDoesNothingWhoeverCalls() {
        QFETCH(QString, component);
        MessageCapture capture;
        // Disabling through the menu must stop both routes below: the slot called by name and the
        // action triggered.
        f->menu->SetItemEnabled(component, false);
        f->form->FormModeTag = 0;
        QMetaObject::invokeMethod(f->menu, (component + u"Click"_qs).toLatin1().constData());
        f->menu->Item(component)->trigger();
        // FormModeTag is still 0, which shows the handler returns before writing its code; no
        // window or dialog was made.
        QCOMPARE(f->form->FormModeTag, 0);
        QVERIFY(f->children().isEmpty());
        QVERIFY(capture.dialogs.isEmpty());
    }

    void declaredDisabledItemDoesNothing() {
        f->form->FormModeTag = 0;
        // N98 is disabled by its declaration alone, with no SetItemEnabled call.
        f->menu->N98Click(); // 医生资料, declared disabled
        QCOMPARE(f->form->FormModeTag, 0);
    }

    // A window that borrows a list opens it whatever the operator's menu rights.
    void pickOpeningsIgnoreRights() {
        f->menu->SetItemEnabled(u"N9"_qs, false);
        // ShowChildByCaption writes the given code, here 362, and opens 客户资料 as TForm5 even though
        // its item N9 is disabled.
        QWidget* list = ShowChildByCaption(*f->form, 362, u"客户资料"_qs, u"TForm5"_qs);
        QVERIFY(list);
        QCOMPARE(f->form->FormModeTag, 362);
        // A second call with another code finds the open window by its caption and returns it, so
        // there is still one child.
        QCOMPARE(ShowChildByCaption(*f->form, 22, u"客户资料"_qs, u"TForm5"_qs), list);
        QCOMPARE(f->children().size(), 1);
    }

    void orderInquiryImportGoesThroughTheItem() {
        // The import names its window by caption; 订单查询 goes through its item, which writes 75 and
        // opens the window.
        f->form->OpenImportQuery(u"订单查询"_qs);
        QCOMPARE(f->form->FormModeTag, 75);
        QVERIFY(f->child(u"订单查询"_qs));
    }

    void exitAsksTheFrameQuestion() {
        MessageCapture capture;
        // The queued IdNo answers the single question, so the main window stays visible.
        capture.answers << IdNo;
        f->form->FormModeTag = 0;
        f->menu->N27Click();
        // Only the frame's exit question is asked; no other message appears.
        QCOMPARE(capture.texts(), QStringList{u"确实要退出系统吗?"_qs});
        QVERIFY(f->form->isVisible());
    }

    // 层叠 tiles and 平铺 cascades.
    void tileAndCascadeSwapped() {
        openThreeChildren();
        // After N50 (层叠), no pair of sub-windows overlaps; every pair is checked.
        f->menu->N50Click();
        const QList<QMdiSubWindow*> subs = f->form->MdiArea->subWindowList();
        for (int i = 0; i < subs.size(); ++i) {
            for (int j = i + 1; j < subs.size(); ++j)
                QVERIFY(!subs[i]->geometry().intersects(subs[j]->geometry()));
        }
        f->menu->N51Click();
        // In stacking order, each cascaded window overlaps the one before it and sits lower than
        // it.
        const QList<QMdiSubWindow*> cascaded = f->form->MdiArea->subWindowList(QMdiArea::StackingOrder);
        for (int i = 1; i < cascaded.size(); ++i) {
            QVERIFY(cascaded[i]->geometry().intersects(cascaded[i - 1]->geometry()));
            QVERIFY(cascaded[i]->y() > cascaded[i - 1]->y());
        }
    }

    // HorizontalTiles splits a 900 by 600 area. In these rows, up to three windows share one
    // full-width column of equal rows, while four and five use two columns 450 wide. With five,
    // the first column holds two rows of 300 and the last column takes the remaining three rows of
    // 200.
    void horizontalTiles_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRect>>("tiles");
        QTest::newRow("one") << 1 << QList<QRect>{{0, 0, 900, 600}};
        QTest::newRow("two, one above the other") << 2 << QList<QRect>{{0, 0, 900, 300}, {0, 300, 900, 300}};
        QTest::newRow("three full-width rows")
            << 3 << QList<QRect>{{0, 0, 900, 200}, {0, 200, 900, 200}, {0, 400, 900, 200}};
        QTest::newRow("four in two columns")
            << 4
            << QList<QRect>{{0, 0, 450, 300}, {0, 300, 450, 300}, {450, 0, 450, 300}, {450, 300, 450, 300}};
        QTest::newRow("five, the last column takes the rest") << 5
                                                              << QList<QRect>{{0, 0, 450, 300},
                                                                              {0, 300, 450, 300},
                                                                              {450, 0, 450, 200},
                                                                              {450, 200, 450, 200},
                                                                              {450, 400, 450, 200}};
    }
    void horizontalTiles() {
        QFETCH(int, count);
        // Tiles are compared in order: down the first column, then down the next.
        QTEST(HorizontalTiles(QRect(0, 0, 900, 600), count), "tiles");
    }

    // 层叠 lays the three children out as full-width rows, the active one on top.
    void tileGivesFullWidthRows() {
        openThreeChildren();
        QWidget* active = f->activeChild();
        f->menu->N50Click();
        // The row width is the MDI viewport's width, not the main window's.
        const int width = f->form->MdiArea->viewport()->width();
        QSet<int> tops;
        for (QMdiSubWindow* sub : f->form->MdiArea->subWindowList()) {
            QCOMPARE(sub->x(), 0);
            QCOMPARE(sub->width(), width);
            tops.insert(sub->y());
        }
        // Three distinct tops mean three separate rows, none placed on another.
        QCOMPARE(tops.size(), 3);
        // The child that was active before tiling gets the top row, at y 0.
        QCOMPARE(f->frameOf(active)->y(), 0);
    }

    // A maximised child is restored and takes its row; a minimised one keeps its strip at the bottom.
    void tileRestoresMaximisedAndLeavesIcons() {
        f->menu->N2Click();
        // 客户资料 is opened by caption with code 22 and class TForm5, the same call openThreeChildren
        // uses.
        ShowChildByCaption(*f->form, 22, u"客户资料"_qs, u"TForm5"_qs);
        f->frameOf(f->child(u"客户资料"_qs))->showMinimized();
        f->menu->N8Click(); // 商品资料 opens maximised
        QMdiSubWindow* goods = f->frameOf(f->child(u"商品资料"_qs));
        QVERIFY(goods->isMaximized());
        f->menu->N50Click();
        QMdiSubWindow* sales = f->frameOf(f->child(u"销售单"_qs));
        QMdiSubWindow* customers = f->frameOf(f->child(u"客户资料"_qs));
        QVERIFY(!goods->isMaximized());
        QVERIFY(customers->isMinimized());
        QCOMPARE(goods->geometry().top(), 0);
        // QRect::bottom() is top plus height minus one, so adding 1 places 销售单 directly below
        // 商品资料.
        QCOMPARE(sales->geometry().top(), goods->geometry().bottom() + 1);
        QCOMPARE(goods->width(), f->form->MdiArea->viewport()->width());
        // The tiled rows end above the strip of the minimised 客户资料 at the viewport's bottom.
        QVERIFY(sales->geometry().bottom() < f->form->MdiArea->viewport()->height() - customers->height());
    }

    void minimiseAllAndArrangeIcons() {
        openThreeChildren();
        // N53 minimises every child.
        f->menu->N53Click();
        QSet<int> lefts;
        for (QMdiSubWindow* sub : f->form->MdiArea->subWindowList())
            QVERIFY(sub->isMinimized());
        f->menu->N52Click();
        const int bottom = f->form->MdiArea->viewport()->height();
        for (QMdiSubWindow* sub : f->form->MdiArea->subWindowList()) {
            // After N52, each icon's bottom edge sits at the viewport's bottom; three distinct
            // lefts mean the icons are side by side.
            QCOMPARE(sub->geometry().bottom() + 1, bottom);
            lefts.insert(sub->x());
        }
        QCOMPARE(lefts.size(), 3);
    }

    void closeAllGoesOnPastARefusal() {
        openThreeChildren();
        auto* customers = qobject_cast<TForm5*>(f->child(u"客户资料"_qs));
        // 客户资料 refuses to close, but N54 must still close the other two.
        customers->refuseClose = true;
        f->menu->N54Click();
        // Flushing deferred deletes removes the windows already closed before children() is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f->children(), QList<QWidget*>{customers});
    }

    void windowListNamesTheChildren() {
        openThreeChildren();
        QMenu* windowMenu = f->form->MainMenu1->actions().last()->menu();
        // The window list is rebuilt when the menu is about to show; the test emits the signal
        // itself because the menu never pops up.
        emit windowMenu->aboutToShow();
        const QStringList captions = visibleCaptions(windowMenu);
        // After the seven fixed captions come a separator and one numbered entry per child, in the
        // order the children were opened.
        QCOMPARE(captions.mid(7),
                 (QStringList{u"-"_qs, u"&1 销售单"_qs, u"&2 客户资料"_qs, u"&3 商品资料"_qs}));
        emit windowMenu->aboutToShow(); // rebuilt, not appended
        QCOMPARE(visibleCaptions(windowMenu).size(), captions.size());
        // Triggering the entry &1 activates 销售单.
        windowMenu->actions().at(8)->trigger();
        QCOMPARE(f->activeChild()->windowTitle(), u"销售单"_qs);
    }

private:
    // Opens 销售单, 客户资料 and 商品资料, then restores each to normal from maximised or minimised so the
    // layout tests start from ordinary windows.
    void openThreeChildren() {
        f->menu->N2Click();
        ShowChildByCaption(*f->form, 22, u"客户资料"_qs, u"TForm5"_qs);
        f->menu->N8Click();
        for (QMdiSubWindow* sub : f->form->MdiArea->subWindowList())
            sub->showNormal();
        QCOMPARE(f->children().size(), 3);
    }
};

KV_WINDOW_TEST(TestMainMenu)
#include "tst_mainmenu.moc"
