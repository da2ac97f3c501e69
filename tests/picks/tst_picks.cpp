// Every pick of the back office from the window that asks to the list that answers, as a person makes it:
// the asking window opened from the menu beside another open list, its button or menu item, a double-click
// on the chosen row. The value lands in the asking window, the list closes, and the asking window is the
// active one, in front, also once the events that follow the activation have run.

#include "backoffice/listwindows/masterlistwindow.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QToolButton>
#include <optional>

using namespace Kavrel;
using namespace Qt::StringLiterals;

class TestPicks : public QObject {
    Q_OBJECT
    MasterFixture fx;

    QMdiSubWindow* active() const { return fx.form->MdiArea->activeSubWindow(); }
    QWidget* open(const QString& component) {
        OpenMenuItem(*fx.form, *FindMenuItem(component));
        QTest::qWait(20); // the activation's own queued work runs, as it would between two clicks
        return active() ? active()->widget() : nullptr;
    }
    // A button of the window, or an item of one of its menus.
    // The asking window opened, with another list open beside it, created first (the one the frame would
    // take next), and its button pressed: the list it asked for is the active window.
    void askForList(const QString& asker, const QString& ask, QPointer<QWidget>& asking,
                    QPointer<MasterListWindow>& list) {
        QVERIFY(open(u"N4"_s));
        asking = open(asker);
        QVERIFY(asking);
        QVERIFY2(press(*asking, ask), qPrintable(ask));
        QTest::qWait(20);
        QVERIFY(active());
        list = qobject_cast<MasterListWindow*>(active()->widget());
    }
    static bool press(QWidget& window, const QString& name) {
        if (auto* button = window.findChild<QAbstractButton*>(name)) {
            button->click();
            return true;
        }
        if (auto* item = window.findChild<QAction*>(name)) {
            item->trigger();
            return true;
        }
        return false;
    }
    // "Edit2" is a line edit's text; "ClientDataSet1.商品名称" a field of a dataset holding it in some row.
    static QString landed(QWidget& window, const QString& target, const QString& expected) {
        const QStringList parts = target.split(u'.');
        if (parts.size() == 1) {
            const auto* edit = window.findChild<QLineEdit*>(target);
            return edit ? edit->text() : u"(no %1)"_s.arg(target);
        }
        auto* data = window.findChild<Platform::ClientDataSet*>(parts[0]);
        if (!data || !data->FindField(parts[1]))
            return u"(no %1)"_s.arg(target);
        return data->Locate(parts[1], expected) ? expected : u"(no row %1)"_s.arg(expected);
    }

private slots:
    void initTestCase() {
        QVERIFY(fx.start(u"picks"_s));
        fx.form->SetCurrentOperator(u"管理员"_s);
        fx.form->resize(1024, 768);
        fx.form->show();
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, F5) values ('K1', '张三', 'zs', 12.5)"_s);
        fx.sql(
            u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码, F5) values ('G1', '可口公司', 'kk', 30)"_s);
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 单价, 拼音码) values ('101', '可乐', '瓶', 3.5, 'kl')"_s);
        fx.sql(u"insert into yuangon (编号, 姓名) values ('Y1', '赵强')"_s);
        fx.sql(u"insert into shouzhileixin (项目编号, 项目名称) values ('01', '房租')"_s);
        fx.sql(
            u"insert into vipcard (卡号, 名称, 卡状态, 对应客户) values ('8001', '金卡', '已开通', '张三')"_s);
    }
    void cleanup() {
        Platform::MessageCapture capture; // lists with an unsent row ask before they close
        capture.answers = {Platform::IdYes, Platform::IdYes, Platform::IdYes};
        fx.form->MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fx.form->FormModeTag = 0;
    }
    void cleanupTestCase() { fx.stop(); }

    void pickLandsInTheAskingWindowInFront_data() {
        QTest::addColumn<QString>("asker");     // the menu item that opens the asking window
        QTest::addColumn<QString>("ask");       // its button or menu item that opens the list
        QTest::addColumn<QString>("listClass"); // the list that answers
        QTest::addColumn<QString>("key");       // the list's field naming the row chosen
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lands"); // target=text: where the choice shows in the asking window
        const QString customer = u"张三"_s;
        const QString supplier = u"可口公司"_s;
        const auto row = [](const char* name, const char* asker, const char* ask, const char* list,
                            const char* key, const QString& value, const QStringList& lands) {
            QTest::newRow(name) << QString::fromUtf8(asker) << QString::fromUtf8(ask)
                                << QString::fromUtf8(list) << QString::fromUtf8(key) << value << lands;
        };
        row("销售单 customer", "N2", "SpeedButton9", "TForm5", "姓名", customer,
            {u"Edit2=张三"_s, u"Edit5=12.50"_s});
        row("进货单 supplier", "N3", "SpeedButton9", "TForm3", "供应商名称", supplier,
            {u"Edit2=可口公司"_s, u"Edit5=30.00"_s});
        row("销售单 card", "N2", "SpeedButton13", "TForm37", "卡号", u"8001"_s, {u"Edit11=8001"_s});
        row("收款单 customer", "N28", "SpeedButton9", "TForm5", "姓名", customer,
            {u"Edit1=张三"_s, u"Edit6=12.50"_s});
        row("付款单 supplier", "N29", "SpeedButton9", "TForm3", "供应商名称", supplier,
            {u"Edit1=可口公司"_s});
        row("收入单 item type", "N40", "SpeedButton9", "TForm30", "项目名称", u"房租"_s, {u"Edit1=房租"_s});
        row("单据查询 customer", "N35", "N1", "TForm5", "姓名", customer, {u"Edit1=张三"_s});
        row("单据查询 supplier", "N35", "N2", "TForm3", "供应商名称", supplier, {u"Edit1=可口公司"_s});
        row("往来单位查询 customer", "N36", "N1", "TForm5", "姓名", customer, {u"Edit1=张三"_s});
        row("往来单位查询 supplier", "N36", "N2", "TForm3", "供应商名称", supplier, {u"Edit1=可口公司"_s});
        row("客户明细", "N46", "SpeedButton1", "TForm5", "姓名", customer, {u"Edit1=张三"_s});
        row("供应商明细", "N47", "SpeedButton1", "TForm3", "供应商名称", supplier, {u"Edit1=可口公司"_s});
        row("订单查询 customer", "N75", "N1", "TForm5", "姓名", customer, {u"Edit1=张三"_s});
        row("订单查询 supplier", "N75", "N2", "TForm3", "供应商名称", supplier, {u"Edit1=可口公司"_s});
        row("会员登记 customer", "N44", "SpeedButton1", "TForm5", "姓名", customer, {u"Edit31=张三"_s});
        row("会员礼品设置 goods", "N45", "SpeedButton1", "TForm7", "名称", u"可乐"_s,
            {u"ClientDataSet1.商品名称=可乐"_s});
        row("促销特价商品 goods", "N67", "SpeedButton1", "TForm7", "名称", u"可乐"_s,
            {u"ClientDataSet1.商品名称=可乐"_s});
        row("权限设置 staff", "N25", "N1", "TForm26", "姓名", u"赵强"_s, {u"ClientDataSet1.姓名=赵强"_s});
    }
    void pickLandsInTheAskingWindowInFront() {
        QFETCH(QString, asker);
        QFETCH(QString, ask);
        QFETCH(QString, listClass);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QStringList, lands);
        Platform::MessageCapture capture;
        QPointer<QWidget> asking;
        QPointer<MasterListWindow> list;
        askForList(asker, ask, asking, list);
        QVERIFY(list);
        QCOMPARE(WindowRegistry::ClassName(*list->metaObject()), listClass);

        QVERIFY(list->ClientDataSet1->Locate(key, value));
        const QModelIndex chosen = list->DBGrid1->model()->index(list->ClientDataSet1->RecNo() - 1, 0);
        list->DBGrid1->scrollTo(chosen);
        const QPoint at = list->DBGrid1->visualRect(chosen).center();
        QTest::mouseClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, at); // a double-click's first press
        QTest::mouseDClick(list->DBGrid1->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(list.isNull());
        QTest::qWait(50); // what the activations left queued has run

        QVERIFY(asking);
        QCOMPARE(active(), asking->parentWidget());
        QCOMPARE(fx.form->MdiArea->subWindowList(QMdiArea::StackingOrder).last(), asking->parentWidget());
        for (const QString& land : lands) {
            const QString target = land.section(u'=', 0, 0);
            const QString expected = land.section(u'=', 1);
            QCOMPARE(landed(*asking, target, expected), expected);
        }
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // A list closed without a pick gives the work back to the window that asked, as a pick does: by its
    // 关闭 or by its frame, the asking window is the active one, in front of the list the frame would
    // take next.
    void listClosedWithoutAPickLeavesTheAskingWindowInFront_data() {
        QTest::addColumn<QString>("asker");
        QTest::addColumn<QString>("ask");
        QTest::addColumn<bool>("byFrame"); // the list's frame closes (its ×, Ctrl+F4) instead of 关闭
        QTest::newRow("销售单 customer") << u"N2"_s << u"SpeedButton9"_s << false;
        QTest::newRow("销售单 card") << u"N2"_s << u"SpeedButton13"_s << false;
        QTest::newRow("销售单 customer, frame") << u"N2"_s << u"SpeedButton9"_s << true;
        QTest::newRow("进货单 supplier") << u"N3"_s << u"SpeedButton9"_s << false;
        QTest::newRow("收款单 customer") << u"N28"_s << u"SpeedButton9"_s << false;
        QTest::newRow("会员礼品设置 goods") << u"N45"_s << u"SpeedButton1"_s << false;
        QTest::newRow("权限设置 staff") << u"N25"_s << u"N1"_s << false;
    }
    void listClosedWithoutAPickLeavesTheAskingWindowInFront() {
        QFETCH(QString, asker);
        QFETCH(QString, ask);
        QFETCH(bool, byFrame);
        Platform::MessageCapture capture;
        QPointer<QWidget> asking;
        QPointer<MasterListWindow> list;
        askForList(asker, ask, asking, list);
        QVERIFY(list);
        if (byFrame)
            active()->close();
        else
            list->SpeedButton7->click();
        QTRY_VERIFY(list.isNull());
        QTest::qWait(50);

        QVERIFY(asking);
        QCOMPARE(active(), asking->parentWidget());
        QCOMPARE(fx.form->MdiArea->subWindowList(QMdiArea::StackingOrder).last(), asking->parentWidget());
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // The clerk asks twice from a box of the window and comes back, each time, to where the window goes on
    // after its list (the bill to its goods search, 收款单 to its lines after a new partner), or else to the
    // box that asked: the window left for the list passed its cursor on to its next box, one further on each
    // visit, and the bill's step to its search was dropped whenever its activation read from the server.
    void focusComesBackWhereTheClerkGoesOn_data() {
        QTest::addColumn<QString>("asker");
        QTest::addColumn<QString>("ask");  // its button or menu item, or F2 typed in the box
        QTest::addColumn<QString>("box");  // where the cursor is when the clerk asks
        QTest::addColumn<bool>("pick");    // a row double-clicked; otherwise the list's 关闭
        QTest::addColumn<QString>("back"); // where the cursor is after each return
        QTest::newRow("销售单 customer") << u"N2"_s << u"SpeedButton9"_s << u"Edit2"_s << true << u"Edit3"_s;
        QTest::newRow("销售单 customer, 关闭")
            << u"N2"_s << u"SpeedButton9"_s << u"Edit2"_s << false << u"Edit3"_s;
        QTest::newRow("进货单 F2 from 条码") << u"N3"_s << u"F2"_s << u"Edit9"_s << true << u"Edit3"_s;
        QTest::newRow("销售单 card") << u"N2"_s << u"SpeedButton13"_s << u"Edit11"_s << true << u"Edit3"_s;
        QTest::newRow("收款单 customer")
            << u"N28"_s << u"SpeedButton9"_s << u"Edit1"_s << true << u"DBGrid1"_s;
        QTest::newRow("客户明细") << u"N46"_s << u"SpeedButton1"_s << u"DateTimePicker2"_s << true
                                  << u"DateTimePicker2"_s;
        QTest::newRow("会员登记, 关闭")
            << u"N44"_s << u"SpeedButton1"_s << u"Edit11"_s << false << u"Edit11"_s;
    }
    void focusComesBackWhereTheClerkGoesOn() {
        QFETCH(QString, asker);
        QFETCH(QString, ask);
        QFETCH(QString, box);
        QFETCH(bool, pick);
        QFETCH(QString, back);
        Platform::MessageCapture capture;
        QVERIFY(open(u"N4"_s));
        QPointer<QWidget> asking = open(asker);
        QVERIFY(asking);
        auto* start = asking->findChild<QWidget*>(box);
        QVERIFY(start);
        start->setFocus();
        for (int visit = 1; visit <= 2; ++visit) {
            if (ask == u"F2"_s)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
            else
                QVERIFY(press(*asking, ask));
            QTest::qWait(20);
            QPointer<MasterListWindow> list = qobject_cast<MasterListWindow*>(active()->widget());
            QVERIFY(list);
            if (pick)
                list->DBGrid1DblClick();
            else
                list->SpeedButton7->click();
            QTRY_VERIFY(list.isNull());
            QTest::qWait(50); // what the activation left queued has run
            QVERIFY(asking);
            const QWidget* focus = QApplication::focusWidget();
            QCOMPARE(focus ? focus->objectName() : QString(), back);
            QVERIFY(asking->isAncestorOf(focus));
        }
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    // A clerk borrows a list from the sale to pick whatever his rights over it, and keeps those rights
    // there: without the list's 修改 he picks, but nothing stores, as in the list opened from the menu
    // with 查看 alone (新增, 保存 and 删除 off, 编辑 shows the record without 确定). The card list's
    // 编辑 opens 会员登记, which he has no right over either, and the button brings the list back.
    void borrowedListKeepsTheClerksRights_data() {
        QTest::addColumn<QString>("ask");
        QTest::addColumn<QString>("listItem"); // the list's menu item, whose rights row the clerk gets
        QTest::addColumn<bool>("adds");        // SpeedButton1 is its 新增 (the card list's is 查询)
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("view");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("lands");
        const auto row = [](const char* name, const char* ask, const char* item, bool edit, bool view,
                            const char* key, const QString& value, const char* lands) {
            const bool adds = QByteArray(item) == "N9";
            QTest::newRow(name) << QString::fromUtf8(ask) << QString::fromUtf8(item) << adds << edit << view
                                << QString::fromUtf8(key) << value << QString::fromUtf8(lands);
        };
        row("客户资料 without a right", "SpeedButton9", "N9", false, false, "姓名", u"张三"_s, "Edit2");
        row("客户资料 查看", "SpeedButton9", "N9", false, true, "姓名", u"张三"_s, "Edit2");
        row("客户资料 修改", "SpeedButton9", "N9", true, true, "姓名", u"张三"_s, "Edit2");
        row("会员卡管理 without a right", "SpeedButton13", "N56", false, false, "卡号", u"8001"_s, "Edit11");
        row("会员卡管理 修改", "SpeedButton13", "N56", true, true, "卡号", u"8001"_s, "Edit11");
    }
    void borrowedListKeepsTheClerksRights() {
        QFETCH(QString, ask);
        QFETCH(QString, listItem);
        QFETCH(bool, adds);
        QFETCH(bool, edit);
        QFETCH(bool, view);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, lands);
        fx.logInWithRights(u"王五"_s, {{FindMenuItem(u"N2"_s)->rightsRow, {true, true}},
                                       {FindMenuItem(listItem)->rightsRow, {edit, view}}});
        const auto administratorAgain = qScopeGuard([this] {
            fx.form->SetCurrentOperator(u"管理员"_s);
            MainMenu::Of(*fx.form)->ApplyMenuRights();
        });
        Platform::MessageCapture capture;
        QPointer<QWidget> sale = open(u"N2"_s);
        QVERIFY(sale);
        QVERIFY(press(*sale, ask));
        QTest::qWait(20);
        QPointer<MasterListWindow> list = qobject_cast<MasterListWindow*>(active()->widget());
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), FindMenuItem(listItem)->windowCaption);
        QCOMPARE(list->SpeedButton1->isEnabled(), edit || !adds);
        QCOMPARE(list->SpeedButton3->isEnabled(), edit);
        QCOMPARE(list->SpeedButton5->isEnabled(), edit);
        QVERIFY(list->ClientDataSet1->Locate(key, value));

        QVERIFY(list->SpeedButton2->isEnabled());
        std::optional<bool> confirms;
        capture.onDialog = [&](QDialog& box) {
            if (auto* confirm = box.findChild<QAbstractButton*>(u"Button1"_s))
                confirms = confirm->isEnabled();
        };
        list->SpeedButton2->click();
        if (adds) {
            QVERIFY(confirms.has_value());
            QCOMPARE(*confirms, edit);
        } else {
            QWidget* registration = active()->widget();
            QCOMPARE(WindowRegistry::ClassName(*registration->metaObject()), u"TForm36"_s);
            QVERIFY(Platform::IsViewOnly(registration));
            registration->parentWidget()->close();
            QVERIFY(press(*sale, ask)); // the open card list again, picking once more
        }

        list->DBGrid1DblClick();
        QTRY_VERIFY(list.isNull());
        QVERIFY(sale);
        QCOMPARE(sale->findChild<QLineEdit*>(lands)->text(), value);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }
};

KV_WINDOW_TEST(TestPicks)
#include "tst_picks.moc"
