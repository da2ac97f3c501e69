// The bill window TForm9 against a live server: set-up per bill type, lines added from the goods list,
// by barcode and by a typed code, the totals, the save, the keys, closing and what it keeps in the
// settings file, the goods query and the quantity breakdown, and a screenshot of a sales bill.

#include "backoffice/bills/billprint.h"
#include "backoffice/bills/dangcuancha.h"
#include "backoffice/bills/fuzhukuan.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/iniconfig.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "backoffice/shell/menu/navigationwindow.h"
#include "backoffice/shell/menu/navpicture.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/viewonly.h"
#include "platform/settings/inifile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/billsave.h"
#include "rules/bills/lostsave.h"
#include "tests/bills/billwindowfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/commitbreaker.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using namespace Rules;
using Platform::ClientDataSet;
using Platform::IdNo;
using Platform::IdYes;
using Platform::MessageCapture;

class TestBillWindow : public QObject, private BillWindowFixture {
    Q_OBJECT

    void addGoods(const QString& code, const QString& name, const QString& unit, const QString& barcode,
                  double lastSale, double lastPurchase, const QVariant& factor = {},
                  const QString& category = u"饮料"_s) {
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 条码, 类别, 拼音码, 最近销价, 最近进价, 进货均价, 单价, "
            "kushulian, 库存数量, fujia) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {code, name, unit, barcode, category, code, lastSale, lastPurchase, lastPurchase + 0.5, lastSale,
             30.0, factor, factor.isNull() ? QVariant(QMetaType(QMetaType::Bool)) : QVariant(true)});
    }
    QString lineText(int row, const QString& field) {
        lines().SetRecNo(row);
        return lines().FieldByName(field)->DisplayText();
    }
    // A line typed for 张三 and not stored; `click` would replace it and asks `question`, answered 否: the
    // line stays.
    void keepUnsavedLine(MessageCapture& capture, const std::function<void()>& click, const QString& question,
                         int quantity) {
        window->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        setQuantity(quantity);
        capture.answers << IdNo;
        click();
        QCOMPARE(capture.texts(), QStringList{question});
        QCOMPARE(capture.last().flags, 36);
        QCOMPARE(lines().RecordCount(), 1);
    }
    // Finds the goods of that name in the list and adds them as a line.
    void addLine(const QString& name) {
        window->Edit3->setText(name);
        QVERIFY(window->ClientDataSet2->Locate(u"名称"_s, name));
        window->DBGrid2DblClick();
    }
    void setQuantity(double quantity) {
        if (lines().State() == Platform::DataSetState::Browse)
            lines().Edit();
        lines().FieldByName(u"领取数量"_s)->SetAsFloat(quantity);
        lines().Post();
    }
    // A 销售单 to 张三 of two 可乐 (7.00), unsaved.
    TForm9* saleOfTwoCola() {
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        setQuantity(2);
        return bill;
    }

    // Types the text where the focus is and ends it with Return, as a clerk does.
    // A sales bill for 张三, active, with the focus in its search box: keys are typed as a clerk types them.
    // None when the window did not become active.
    TForm9* openForTyping() {
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        if (!QTest::qWaitForWindowActive(fx.form.get()))
            return nullptr;
        bill->Edit3->setFocus();
        return bill;
    }
    void typeAndReturn(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // A bill of the type `code` (for `partner`, when given) with 102 typed into 查询(F9) as a clerk types it:
    // its goods in a new line, the cursor in the line's quantity. Null when the window did not come up.
    TForm9* openWithGoodsTyped(int code, const QString& partner) {
        TForm9* bill = open(code);
        if (!partner.isEmpty())
            bill->Edit2->setText(partner);
        if (!QTest::qWaitForWindowActive(fx.form.get()))
            return nullptr;
        bill->Edit3->setFocus();
        typeAndReturn(u"102"_s);
        return bill;
    }
    // 30 雪碧 in the shop: 22 in 总仓, 8 in 分仓.
    void addSpriteStock() {
        fx.sql(u"delete from fact_kuchun"_s);
        fx.sql(u"insert into fact_kuchun (名称, 仓库, 库存数量) values ('雪碧', null, 30)"_s);
        fx.sql(
            u"insert into fact_kuchun (名称, 仓库, 库存数量) values ('雪碧', '总仓', 22), ('雪碧', '分仓', 8)"_s);
    }
    double warehouseStock(const QString& warehouse) {
        return fx.value(u"select 库存数量 from fact_kuchun where 名称 = '雪碧' and 仓库 = ?"_s, {warehouse})
            .toDouble();
    }

private slots:
    void initTestCase() {
        QVERIFY(startBillWindows(u"billwindow"_s));
        fx.sql(u"delete from chancu"_s);
        for (const QString& name : {u"总仓"_s, u"分仓"_s})
            fx.sql(u"insert into chancu (仓库名称) values (?)"_s, {name});
    }
    void cleanupTestCase() { stopBillWindows(); }
    // Each case on the same rows, whatever ran before it.
    void init() {
        clearTrade();
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, 业务员, 客户单号, F5) values ('K1', '张三', "
               "'zs', '李四', 4, 0)"_s);
        fx.sql(u"update baobiao set i1 = 11, i8 = 0, i9 = 0"_s);
        addGoods(u"101"_s, u"可乐"_s, u"瓶"_s, u"6901"_s, 3.5, 2.0);
        addGoods(u"102"_s, u"雪碧"_s, u"瓶"_s, u"6902"_s, 3.0, 2.0);
        addGoods(u"103"_s, u"芬达"_s, u"瓶"_s, u"6902"_s, 3.0, 2.0);
        addGoods(u"101"_s, u"可乐"_s, u"箱"_s, u"6911"_s, 40.0, 2.0, 12.0);
        addGoods(u"104"_s, u"O'K 饼干"_s, u"包"_s, u"6904"_s, 5.0, 6.0, {}, u"零食"_s);
        fx.sql(u"insert into kuchun (编号, 名称, 子路径) values ('100', '饮料', '\\饮料')"_s);
    }
    void cleanup() {
        fx.form->SetCurrentOperator(u"管理员"_s);
        MainMenu::Of(*fx.form)->ApplyMenuRights();
        closeBillWindow();
    }

    void setUpPerBillType_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("partnerButton");
        QTest::addColumn<QString>("paidLabel"); // empty: group A hidden
        QTest::addColumn<QString>("number");    // the number shown at set-up
        QTest::addColumn<bool>("targetWarehouse");
        const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
        QTest::newRow("1") << 1 << u"销售单"_s << u"客户"_s << u"实收金额"_s << QString() << false;
        QTest::newRow("73") << 73 << u"批发销售单"_s << u"客户"_s << u"实付金额"_s << QString() << false;
        QTest::newRow("82") << 82 << u"进货单"_s << u"供应商"_s << u"实付金额"_s << QString() << false;
        QTest::newRow("83") << 83 << u"销售退货单"_s << u"客户"_s << u"实付金额"_s << QString() << false;
        QTest::newRow("84") << 84 << u"进货退货单"_s << u"供应商"_s << u"实收金额"_s << QString() << false;
        QTest::newRow("7") << 7 << u"报损单"_s << u"报损"_s << QString() << today + u"BS00001"_s << false;
        QTest::newRow("9") << 9 << u"盘点单"_s << u"盘点"_s << QString() << today + u"PD00001"_s << false;
        QTest::newRow("109") << 109 << u"调拔单"_s << u"调拔"_s << QString() << today + u"PD00001"_s << true;
        QTest::newRow("77") << 77 << u"调价单"_s << u"调价"_s << QString() << QString() << false;
        QTest::newRow("81") << 81 << QString() << u"客户(F2)"_s << u"实收金额"_s << QString() << false;
    }
    void setUpPerBillType() {
        QFETCH(int, code);
        QFETCH(QString, caption);
        QFETCH(QString, partnerButton);
        QFETCH(QString, paidLabel);
        QFETCH(bool, targetWarehouse);
        TForm9* bill = open(code);
        QCOMPARE(bill->windowTitle(), caption);
        QCOMPARE(bill->SpeedButton9->text(), partnerButton);
        QCOMPARE(bill->Label7->isVisibleTo(bill), !paidLabel.isEmpty());
        QCOMPARE(bill->Edit12->isVisibleTo(bill), !paidLabel.isEmpty());
        if (!paidLabel.isEmpty())
            QCOMPARE(bill->Label7->text(), paidLabel);
        QTEST(bill->Edit1->text(), "number");
        QCOMPARE(bill->ComboBox7->isVisibleTo(bill), targetWarehouse);
        QCOMPARE(bill->CheckBox1->isVisibleTo(bill), code == 77);
        const bool partnerless = paidLabel.isEmpty();
        QCOMPARE(bill->Edit2->text(), partnerless ? partnerButton : QString());
        QCOMPARE(bill->SpeedButton9->isEnabled(), !partnerless);
        QCOMPARE(bill->ComboBox1->currentText(), u"总仓"_s);
        QCOMPARE(bill->ComboBox6->currentText(), u"管理员"_s);
    }

    void salesBillFromGoodsToSave() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
        QCOMPARE(bill->Edit1->text(), today + u"XS00012"_s);
        QCOMPARE(bill->Edit8->text(), u"5"_s);
        QCOMPARE(bill->ComboBox2->currentText(), u"李四"_s); // the customer's salesman
        addLine(u"可乐"_s);
        setQuantity(4);
        addLine(u"雪碧"_s);
        QCOMPARE(lines().RecordCount(), 2);
        QCOMPARE(lineText(1, u"金额"_s), u"14.00"_s);
        QCOMPARE(lineText(2, u"单价"_s), u"3.00"_s);
        QCOMPARE(lineText(2, u"行号"_s), u"2"_s);
        QCOMPARE(bill->Edit4->text(), u"5.00"_s);
        QCOMPARE(bill->Edit6->text(), u"17.00"_s);
        bill->Edit12->setText(u"2"_s);
        bill->Edit4Click();
        QCOMPARE(bill->Edit6->text(), u"15.00"_s);
        QCOMPARE(bill->Edit7->text(), u"15.00"_s);
        QCOMPARE(bill->Edit12->text(), u"2.00"_s);

        bill->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(),
                 qPrintable(capture.shown.isEmpty() ? QString() : capture.last().text));
        QCOMPARE(
            fx.value(u"select count(*) from shanchaxin where 单据号 = ?"_s, {today + u"XS00012"_s}).toInt(),
            2);
        QCOMPARE(fx.value(u"select 合计金额 from shanchaxin where 名称 = '雪碧'"_s).toDouble(), 15.0);
        QCOMPARE(fx.value(u"select i1 from baobiao"_s).toInt(), 12);
        QCOMPARE(bill->Edit5->text(), u"0.00"_s); // received in full: nothing owed
        QCOMPARE(fx.value(u"select 客户单号 from neibuzenyuan where 姓名 = '张三'"_s).toInt(), 5);
        QCOMPARE(bill->Document().header.partnerNumber, 5); // what the print's 客户单号 shows
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QVERIFY(bill->DBGrid1->isReadOnly());
        // The goods list and the stock beside it show the stock after the bill.
        QCOMPARE(bill->ClientDataSet2->FieldByName(u"名称"_s)->AsString(), u"雪碧"_s);
        QCOMPARE(bill->ClientDataSet2->FieldByName(u"kuchun"_s)->DisplayText(), u"29.00"_s);
        QCOMPARE(bill->ClientDataSet26->RecordCount(), 2); // the rows the bill's stock posting made
        // The all-warehouse row by the name the windows give it, not as a warehouse without a name.
        QSet<QString> warehouses;
        ClientDataSet& stock = *bill->ClientDataSet26;
        for (stock.First(); !stock.Eof(); stock.Next())
            warehouses << stock.FieldByName(u"仓库"_s)->AsString();
        QCOMPARE(warehouses, (QSet<QString>{u"全部仓库"_s, bill->ComboBox1->currentText()}));
        // A second click stores nothing more.
        bill->SpeedButton1Click();
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 2);
        // 新单 starts the next bill of the type, without lines.
        bill->SpeedButton5Click();
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(lines().RecordCount(), 0);
        QCOMPARE(bill->Edit1->text(), today + u"XS00013"_s);
    }

    // A save the server cannot carry out is said once: the number proposed again after it is fetched
    // quietly; the bill stays on screen, unsaved, and goes through once the cause is gone.
    void failedSaveIsSaidOnce() {
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        const QString shown = bill->Edit1->text();
        fx.sql(u"alter table baobiao rename to baobiao_away"_s);
        MessageCapture capture;
        bill->SpeedButton1Click();
        fx.sql(u"alter table baobiao_away rename to baobiao"_s);
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, Platform::MessageKind::Error);
        QCOMPARE(bill->Edit1->text(), shown);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        bill->SpeedButton1Click();
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(fx.value(u"select count(*) from shanchaxin where 单据号 = ?"_s, {shown}).toInt(), 1);
    }

    // The connection breaks at the commit of a 销售单: before the server has it, or with its answer lost; or
    // the server stops there, and the wait for its answer ends with the time-out, the connection closed.
    // The next 保存 asks first: a bill stored already is shown saved under its number and not stored again;
    // one not stored is stored, once.
    // An equal bill of the same clerk stored in the same second (the same partner, type and total) is
    // another attempt: taken for this one, the bill was never stored.
    void saveWhoseConnectionWentIsStoredOnce_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("words"); // the failed save's
        QTest::addColumn<bool>("equalStored");
        const QString lost = u"与数据服务器的连接已断开"_s;
        const QString silent = u"数据服务器在 4 秒内没有响应, 连接已断开"_s;
        QTest::newRow("stored, its answer lost") << int(TestSupport::Cut::AnswerLost) << lost << false;
        QTest::newRow("not stored") << int(TestSupport::Cut::BeforeCommit) << lost << false;
        QTest::newRow("not stored, an equal bill stored in the same second")
            << int(TestSupport::Cut::BeforeCommit) << lost << true;
        QTest::newRow("stored, the server silent") << int(TestSupport::Cut::AnswerHeld) << silent << false;
        QTest::newRow("not stored, the server silent")
            << int(TestSupport::Cut::CommitHeld) << silent << false;
    }
    void saveWhoseConnectionWentIsStoredOnce() {
        QFETCH(int, cut);
        QFETCH(QString, words);
        QFETCH(bool, equalStored);
        const bool answerLost = TestSupport::committed(TestSupport::Cut(cut));
        Platform::TSocketConnection& connection = *fx.form->SocketConnection1;
        const auto timeout =
            qScopeGuard([&connection, kept = connection.Timeout] { connection.Timeout = kept; });
        connection.Timeout = 4000; // the wait for a silent server, shortened from the shop's 45 s
        TestSupport::CommitBreakerRoute route(connection, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        const auto running = [this] {
            return fx.value(u"select 客户单号 from neibuzenyuan where 姓名 = '张三'"_s).toInt();
        };
        const int runningBefore = running();
        TForm9* bill = saleOfTwoCola(); // adding a line commits a tracked price: the bill's save is the next
        route.through();

        MessageCapture capture;
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{words});
        QCOMPARE(capture.last().kind, Platform::MessageKind::Error);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), answerLost ? 1 : 0);
        if (equalStored) {
            // Its totals row at each second the failed save may have carried.
            const QDateTime now = QDateTime::currentDateTime();
            for (int second = 0; second <= 5; ++second)
                fx.sql(u"insert into shanchaxin (单据号, 日期, 操作员, 单据类型, 往来单位, 合计金额, 名称) "
                       "values ('EQ%1', '%2', '%3', '销售单', '张三', %4, '可乐')"_s.arg(second)
                           .arg(now.addSecs(-second).toString(u"yyyy-MM-dd HH:mm:ss"_s),
                                fx.form->CurrentOperator(), bill->Edit6->text()));
        }

        capture.clear();
        bill->SpeedButton1Click();
        if (equalStored)
            fx.sql(u"delete from shanchaxin where 单据号 like 'EQ%'"_s);
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 1);
        QCOMPARE(fx.value(u"select i1 from baobiao"_s).toInt(), 12);
        QCOMPARE(running(), runningBefore + 1);
        const QString number = fx.value(u"select 单据号 from shanchaxin"_s).toString();
        QCOMPARE(capture.texts(),
                 answerLost ? QStringList{Rules::kLostSaveStoredNote.arg(number)} : QStringList());
        QCOMPARE(bill->Edit1->text(), number);
        QCOMPARE(bill->Edit8->text(), fx.value(u"select 单号 from shanchaxin"_s).toString());
        QCOMPARE(bill->Edit5->text(), u"0.00"_s);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QVERIFY(bill->DBGrid1->isReadOnly());
        if (answerLost)
            QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow-lostsave.png"_s)));
    }

    // A bill whose save lost its answer, then 新单, closing or 前单: the window asks the server by the
    // attempt before the bill leaves. Stored: the bill shown saved under its number, the clerk told, and it
    // goes; typed and saved again it is another bill, not the same one twice. Not stored: the clerk told so
    // with the usual question; kept, it is stored once.
    void lostSaveSettledBeforeTheBillLeaves_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("how");
        for (const QString& how : {u"新单"_s, u"关闭"_s, u"前单"_s}) {
            QTest::addRow("%s, stored", qPrintable(how)) << int(TestSupport::Cut::AnswerLost) << how;
            QTest::addRow("%s, not stored", qPrintable(how)) << int(TestSupport::Cut::BeforeCommit) << how;
        }
    }
    void lostSaveSettledBeforeTheBillLeaves() {
        QFETCH(int, cut);
        QFETCH(QString, how);
        const bool answerLost = TestSupport::committed(TestSupport::Cut(cut));
        const QString question = how == u"新单"_s   ? u"单据未保存开新单吗?"_s
                                 : how == u"关闭"_s ? u"单据未保存退出吗?"_s
                                                    : u"单据未保存查看其他单据吗?"_s;
        const QString earlier = how == u"前单"_s ? saveSale(open(1), 1) : QString();
        if (window)
            window->SpeedButton5Click();
        TestSupport::CommitBreakerRoute route(*fx.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        TForm9* bill = window ? window.data() : saleOfTwoCola();
        if (how == u"前单"_s) {
            bill->Edit2->setText(u"张三"_s);
            addLine(u"可乐"_s);
            setQuantity(2);
        }
        route.through();
        MessageCapture capture;
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        const auto bills = [this] {
            return fx.value(u"select count(distinct 单据号) from shanchaxin"_s).toInt();
        };
        const int before = earlier.isEmpty() ? 0 : 1;
        QCOMPARE(bills(), before + (answerLost ? 1 : 0));
        const auto leave = [&] {
            if (how == u"新单"_s)
                bill->SpeedButton5Click();
            else if (how == u"关闭"_s)
                bill->SpeedButton4Click();
            else
                bill->SpeedButton6Click();
        };

        capture.clear();
        if (answerLost) {
            const QString number = fx.value(u"select max(单据号) from shanchaxin"_s).toString();
            leave();
            QCOMPARE(capture.texts(), QStringList{Rules::kLostSaveStoredNote.arg(number)});
            QCOMPARE(bills(), before + 1);
            if (how == u"关闭"_s) {
                QTRY_VERIFY(!window);
                return;
            }
            if (how == u"前单"_s) {
                QCOMPARE(bill->Edit1->text(), earlier); // the bill before the one stored
                return;
            }
            // The same goods typed again are another bill, stored under its own number.
            QCOMPARE(lines().RecordCount(), 0);
            bill->Edit2->setText(u"张三"_s);
            addLine(u"可乐"_s);
            setQuantity(2);
            capture.clear();
            bill->SpeedButton1Click();
            QCOMPARE(capture.texts(), QStringList());
            QCOMPARE(bills(), before + 2);
            QVERIFY(bill->Edit1->text() != number);
            return;
        }
        capture.answers << IdNo;
        leave();
        QCOMPARE(capture.texts(), QStringList{Rules::questionAfterLostSave({}, question)});
        QVERIFY(window);
        QCOMPARE(lines().RecordCount(), 1);
        QVERIFY(bill->SpeedButton1->isEnabled());
        capture.clear();
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList());
        QCOMPARE(bills(), before + 1);
        QCOMPARE(fx.value(u"select count(*) from baocun where 单据号 = ?"_s, {bill->Edit1->text()}).toInt(),
                 1);
    }

    // A clerk with 查看 alone on 销售单 opens the bill window from the menu to look at stored bills: it
    // starts none, and a bill put into it all the same is not stored, its save saying why, the bill left on
    // screen. With 修改 the same bill is stored.
    void saveNeedsTheRightToChange_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("stored");
        QTest::newRow("查看") << false << false;
        QTest::newRow("修改") << true << true;
    }
    void saveNeedsTheRightToChange() {
        QFETCH(bool, edit);
        QFETCH(bool, stored);
        fx.logInWithRights(u"王五"_s, 1, edit, true);
        MainMenu::Of(*fx.form)->N2Click();
        window = qobject_cast<TForm9*>(fx.form->FindChildByCaption(u"销售单"_s));
        QVERIFY(window);
        for (const QToolButton* starting : {window->SpeedButton1, window->SpeedButton5})
            QCOMPARE(starting->isEnabled(), edit);
        QVERIFY(window->SpeedButton6->isEnabled()); // 前单
        if (!edit) {
            fx.form->resize(1280, 720);
            QVERIFY(window->grab().save(QDir(startDir).filePath(u"billwindow-viewonly.png"_s)));
        }
        window->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        MessageCapture capture;
        window->SpeedButton1Click();
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), stored ? 1 : 0);
        QCOMPARE(fx.value(u"select i1 from baobiao"_s).toInt(), stored ? 12 : 11);
        if (stored) {
            QVERIFY(capture.shown.isEmpty());
            return;
        }
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().text, Platform::kViewOnlyMessage);
        QCOMPARE(lines().RecordCount(), 1);
    }

    // 调拨单 and 调价单 follow their own rights rows, opened from the menu or, for 调价单, the navigation
    // window: without a right neither opens; with 查看 alone the window opens to look at, and a bill put
    // into it is not stored (the transfer journalled, the new price set), as it is with 修改.
    void transferAndPriceBillsFollowTheirRights_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("picture"); // empty: run from the menu
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("stored"); // counts what the save of one line of 可乐 at 4.50 stores
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("view");
        const QString journalled = u"select count(*) from shanchaxin"_s;
        const QString repriced = u"select count(*) from kuchun where 名称 = '可乐' and 单价 = 4.5"_s;
        for (const auto& [name, component, picture, row, caption, stored] :
             {std::tuple{"调拨单", u"N106"_s, QString(), 58, u"调拔单"_s, journalled},
              std::tuple{"调价单", u"N114"_s, QString(), 59, u"调价单"_s, repriced},
              std::tuple{"调价单 图形导航", u"N114"_s, u"Image29"_s, 59, u"调价单"_s, repriced}}) {
            for (const auto& [right, edit, view] :
                 {std::tuple{"无权限", false, false}, std::tuple{"查看", false, true},
                  std::tuple{"修改", true, true}})
                QTest::addRow("%s, %s", name, right)
                    << component << picture << row << caption << stored << edit << view;
        }
    }
    void transferAndPriceBillsFollowTheirRights() {
        QFETCH(QString, component);
        QFETCH(QString, picture);
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, stored);
        QFETCH(bool, edit);
        QFETCH(bool, view);
        fx.logInWithRights(u"王五"_s, row, edit, view);
        MainMenu& menu = *MainMenu::Of(*fx.form);
        QCOMPARE(menu.IsItemEnabled(component), view);
        if (picture.isEmpty()) {
            menu.Run(component);
        } else {
            menu.N12Click(); // 图形导航
            QPointer<TForm2> navigation = Form2();
            QVERIFY(navigation);
            navigation->FormActivate();
            QCOMPARE(navigation->Picture(picture)->isEnabled(), view);
            navigation->PictureClick(picture);
            delete navigation->parentWidget();
        }
        window = qobject_cast<TForm9*>(fx.form->FindChildByCaption(caption));
        if (!view) {
            QVERIFY(!window);
            return;
        }
        QVERIFY(window);
        QCOMPARE(Platform::IsViewOnly(window), !edit);
        QCOMPARE(window->SpeedButton1->isEnabled(), edit);
        window->ComboBox7->setCurrentText(u"分仓"_s);
        addLine(u"可乐"_s);
        lines().Edit();
        lines().FieldByName(u"单价"_s)->SetAsFloat(4.5);
        lines().Post();
        MessageCapture capture;
        window->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'\n')));
        QCOMPARE(fx.value(stored).toInt(), edit ? 1 : 0);
        QCOMPARE(lines().RecordCount(), 1);
    }

    void addingNeedsAPartnerAndWarnsBelowCost() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit3->setText(u"饼干"_s);
        bill->DBGrid2DblClick();
        QCOMPARE(capture.last().text, u"请选择往来单位!"_s);
        QCOMPARE(capture.last().title, u"提示信息!"_s);
        QCOMPARE(lines().RecordCount(), 0);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"O'K 饼干"_s);
        QCOMPARE(capture.last().text, u"销售价低于最近进价!"_s);
        QCOMPARE(lines().RecordCount(), 1); // the line stays
    }

    void goodsSearchPerMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        const QStringList all{u"可乐"_s, u"雪碧"_s, u"芬达"_s, u"可乐"_s, u"O'K 饼干"_s};
        QTest::newRow("empty lists all but categories") << u"编号名称"_s << u"  "_s << all;
        QTest::newRow("code or name")
            << u"编号名称"_s << u"10"_s
            << QStringList{u"可乐"_s, u"可乐"_s, u"雪碧"_s, u"芬达"_s, u"O'K 饼干"_s};
        QTest::newRow("a quote") << u"名称"_s << u"o'k"_s << QStringList{u"O'K 饼干"_s};
        QTest::newRow("name never a category") << u"名称"_s << u"饮料"_s << QStringList();
        QTest::newRow("code") << u"编号"_s << u"102"_s << QStringList{u"雪碧"_s};
        QTest::newRow("category leaves packets out") << u"类别"_s << u"零食"_s << QStringList();
        QTest::newRow("pinyin") << u"拼音码"_s << u"103"_s << QStringList{u"芬达"_s};
        QTest::newRow("percent matches itself") << u"名称"_s << u"%"_s << QStringList();
    }
    void goodsSearchPerMode() {
        QFETCH(QString, mode);
        QFETCH(QString, text);
        TForm9* bill = open(1);
        bill->ComboBox5->setCurrentText(mode);
        bill->Edit3->setText(text);
        QStringList names;
        ClientDataSet& goods = *bill->ClientDataSet2;
        for (goods.First(); !goods.Eof(); goods.Next())
            names << goods.FieldByName(u"名称"_s)->AsString();
        QTEST(names, "names");
    }

    void stockFollowsTheGoodsRowAndExtraUnitsCountInTheirUnit() {
        // The stock rows the list shows, where no bill saved before has made them.
        for (const QString& name : {u"可乐"_s, u"雪碧"_s})
            fx.sql(u"insert into fact_kuchun (名称, 单位, 库存数量) select ?, '瓶', 30 where not exists "
                   u"(select 1 from fact_kuchun where 名称 = ?)"_s,
                   {name, name});
        TForm9* bill = open(1);
        bill->Edit3->setText(QString());
        ClientDataSet& goods = *bill->ClientDataSet2;
        ClientDataSet& stock = *bill->ClientDataSet26;
        const auto stockNames = [&stock] {
            QSet<QString> names;
            for (stock.First(); !stock.Eof(); stock.Next())
                names << stock.FieldByName(u"名称"_s)->AsString();
            return names;
        };
        QVERIFY(goods.Locate(u"单位"_s, u"箱"_s));
        QCOMPARE(goods.FieldByName(u"kuchun"_s)->DisplayText(), u"2.50"_s); // 30 bottles in boxes of 12
        QCOMPARE(stockNames(), QSet<QString>{u"可乐"_s});
        QVERIFY(goods.Locate(u"名称"_s, u"雪碧"_s));
        QCOMPARE(goods.FieldByName(u"kuchun"_s)->DisplayText(), u"30.00"_s);
        QCOMPARE(stockNames(), QSet<QString>{u"雪碧"_s});
    }

    void barcodeWithNoneOneOrSeveralGoods() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        bill->Edit9->setText(u"0000"_s);
        QTest::keyClick(bill->Edit9, Qt::Key_Return);
        QCOMPARE(capture.last().text, u"条码不存在。"_s);
        QCOMPARE(lines().RecordCount(), 0);
        bill->Splitter2->setSizes({bill->width(), 0});
        bill->Edit9->setText(u"6902"_s);
        QTest::keyClick(bill->Edit9, Qt::Key_Return);
        QCOMPARE(lines().RecordCount(), 0); // two goods share it: the list shows them
        QCOMPARE(bill->ClientDataSet2->RecordCount(), 2);
        QVERIFY(bill->Panel3->width() >= 10);
        bill->Edit9->setText(u" 6901 "_s);
        QTest::keyClick(bill->Edit9, Qt::Key_Return);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lineText(1, u"名称"_s), u"可乐"_s);
        QVERIFY(bill->Edit9->text().isEmpty());
    }

    // A scan before the partner is refused, not lost: it waits in its box for the partner.
    void scanBeforeThePartnerWaitsForIt() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit9->setText(u"6901"_s);
        QTest::keyClick(bill->Edit9, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{u"请选择往来单位!"_s});
        QCOMPARE(bill->Edit9->text(), u"6901"_s);
        QCOMPARE(bill->Edit9->selectedText(), u"6901"_s);
        bill->Edit2->setText(u"张三"_s);
        QTest::keyClick(bill->Edit9, Qt::Key_Return);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lineText(1, u"名称"_s), u"可乐"_s);
        QVERIFY(bill->Edit9->text().isEmpty());
    }

    void typedCodeFillsTheLine() {
        MessageCapture capture;
        TForm9* bill = open(2);
        bill->Edit2->setText(u"可口公司"_s);
        lines().Append();
        lines().FieldByName(u"编号"_s)->SetAsString(u"102"_s);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lineText(1, u"名称"_s), u"雪碧"_s);
        QCOMPARE(lineText(1, u"单价"_s), u"2.00"_s); // a purchase takes the latest purchase price
        lines().Append();
        lines().FieldByName(u"编号"_s)->SetAsString(u"999"_s);
        QCOMPARE(capture.last().text, u"编号不存在。"_s);
        QVERIFY(!window->Lines().codeChangeGuard);
    }

    void extraUnitPricedPerUnit() {
        TForm9* bill = open(2);
        bill->Edit2->setText(u"可口公司"_s);
        bill->Edit3->setText(u"可乐"_s);
        QVERIFY(bill->ClientDataSet2->Locate(u"单位"_s, u"箱"_s));
        bill->DBGrid2DblClick();
        QCOMPARE(lineText(1, u"单价"_s), u"24.00"_s); // 12 × 2.00
        QCOMPARE(lines().FieldByName(u"附加数量"_s)->AsFloat(), 12.0);
        QCOMPARE(lines().FieldByName(u"进货均价"_s)->AsFloat(), 30.0);
    }

    void stockTakingCountsTheBook() {
        addSpriteStock();
        TForm9* bill = open(9);
        addLine(u"雪碧"_s); // in 总仓, the first warehouse
        QCOMPARE(lines().FieldByName(u"帐面数量"_s)->AsFloat(), 22.0);
        QCOMPARE(lines().FieldByName(u"领取数量"_s)->AsFloat(), 22.0);
        QCOMPARE(bill->Edit4->text(), u"22.00"_s);
    }

    // Counting 5 of the 8 in 分仓 takes 3 off 分仓 and the shop, whichever warehouse the bill began in.
    void stockTakeOfOneWarehousePostsItsOwnDifference() {
        MessageCapture capture;
        addSpriteStock();
        TForm9* bill = open(9);
        addLine(u"雪碧"_s);
        bill->ComboBox1->setCurrentText(u"分仓"_s);
        QCOMPARE(lineText(1, u"帐面数量"_s), u"8.00"_s);
        QCOMPARE(lines().FieldByName(u"领取数量"_s)->AsFloat(), 8.0);
        setQuantity(5);
        QCOMPARE(bill->Edit4->text(), u"5.00"_s);
        bill->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u' ')));
        QCOMPARE(fx.value(u"select kushulian from kuchun where 名称 = '雪碧'"_s).toDouble(), 27.0);
        QCOMPARE(warehouseStock(u"分仓"_s), 5.0);
        QCOMPARE(warehouseStock(u"总仓"_s), 22.0);
        // Copied into a new bill, the stored count stays: the recall fills the box, not the clerk.
        const QString stored = bill->Edit1->text();
        bill->SpeedButton5Click();
        bill->ComboBox1->setCurrentText(u"总仓"_s);
        fx.sql(u"update fact_kuchun set 库存数量 = 7 where 仓库 = '分仓'"_s); // 2 arrived since
        bill->Edit1->setText(stored);
        bill->LoadStoredBill(u"新单引入单据"_s, u"盘点单"_s);
        QCOMPARE(bill->ComboBox1->currentText(), u"分仓"_s);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lines().FieldByName(u"领取数量"_s)->AsFloat(), 5.0);
        // Its book is 分仓's stock now: saved, the copy sets 分仓 to the count again instead of adding it.
        QCOMPARE(lines().FieldByName(u"帐面数量"_s)->AsFloat(), 7.0);
        bill->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u' ')));
        QCOMPARE(warehouseStock(u"分仓"_s), 5.0);
    }

    // The clerk adds 雪碧 in the morning (22 in 总仓 on the book) and counts 20 on the shelf in the
    // afternoon, after the till sold 3 of 总仓's: the save brings 总仓 to the 20 counted, the shop's stock
    // moves by the same, and the line shows the book it moved from.
    void stockTakeAfterATillSale() {
        MessageCapture capture;
        addSpriteStock();
        TForm9* bill = open(9);
        bill->ComboBox1->setCurrentText(u"总仓"_s);
        addLine(u"雪碧"_s);
        QCOMPARE(lineText(1, u"帐面数量"_s), u"22.00"_s);
        setQuantity(20);

        BillDocument sale;
        sale.header.billType = u"销售单"_s;
        sale.header.partnerKind = u"客户"_s;
        sale.header.partner = u"张三"_s;
        sale.header.billDate = QDateTime::currentDateTime();
        sale.header.warehouse = u"总仓"_s;
        sale.header.operatorName = u"管理员"_s;
        sale.header.total = sale.header.received = 9;
        BillLine sold;
        sold.code = u"102"_s;
        sold.name = u"雪碧"_s;
        sold.unit = u"瓶"_s;
        sold.quantity = 3;
        sold.price = 3;
        sold.amount = 9;
        sale.lines = {sold};
        const SaveOutcome till = saveBill(*fx.form->SocketConnection1, sale, true);
        QVERIFY2(till.status == SaveStatus::Saved, qPrintable(till.message));
        QCOMPARE(warehouseStock(u"总仓"_s), 19.0);

        bill->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u' ')));
        QCOMPARE(warehouseStock(u"总仓"_s), 20.0);
        QCOMPARE(warehouseStock(u"分仓"_s), 8.0);
        QCOMPARE(fx.value(u"select kushulian from kuchun where 名称 = '雪碧'"_s).toDouble(), 28.0);
        QCOMPARE(lineText(1, u"帐面数量"_s), u"19.00"_s);
        QCOMPARE(lines().FieldByName(u"领取数量"_s)->AsFloat(), 20.0);
        QCOMPARE(fx.value(u"select 数量 from shanchaxin where 单据类型 = '盘点单'"_s).toDouble(), 20.0);
        QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow-stocktake.png"_s)));
    }

    // Opening the warehouse list and closing it again leaves the bill where it was, its counts too.
    void openingTheWarehouseListKeepsTheWarehouse() {
        addSpriteStock();
        TForm9* bill = open(9);
        bill->ComboBox1->setCurrentText(u"分仓"_s);
        addLine(u"雪碧"_s);
        setQuantity(5);
        bill->ComboBox1DropDown();
        QCOMPARE(bill->ComboBox1->currentText(), u"分仓"_s);
        QCOMPARE(lines().FieldByName(u"领取数量"_s)->AsFloat(), 5.0);
        QCOMPARE(lines().FieldByName(u"帐面数量"_s)->AsFloat(), 8.0);
    }

    // A back office that kept no warehouse yet, as one whose shop had none, bills into the first: the
    // save moves its stock as well as the shop's total.
    void billWithoutAKeptWarehouseMovesTheFirst_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<double>("moved"); // 2 雪碧, in or out
        QTest::newRow("销售单") << 1 << u"张三"_s << -2.0;
        QTest::newRow("批发销售单") << 73 << u"张三"_s << -2.0;
        QTest::newRow("进货单") << 82 << u"可口公司"_s << 2.0;
        QTest::newRow("销售退货单") << 83 << u"张三"_s << 2.0;
        QTest::newRow("进货退货单") << 84 << u"可口公司"_s << -2.0;
    }
    void billWithoutAKeptWarehouseMovesTheFirst() {
        QFETCH(int, code);
        QFETCH(QString, partner);
        QFETCH(double, moved);
        MessageCapture capture;
        addSpriteStock();
        Platform::IniFile::storeValue(BackOfficeIniPath(), u"config"_s, u"chancu"_s, {});
        TForm9* bill = open(code);
        QCOMPARE(bill->ComboBox1->currentText(), u"总仓"_s);
        bill->Edit2->setText(partner);
        addLine(u"雪碧"_s);
        setQuantity(2);
        bill->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u' ')));
        QCOMPARE(warehouseStock(u"总仓"_s), 22.0 + moved);
        QCOMPARE(warehouseStock(u"分仓"_s), 8.0);
        QCOMPARE(
            fx.value(u"select 库存数量 from fact_kuchun where 名称 = '雪碧' and 仓库 is null"_s).toDouble(),
            30.0 + moved);
    }

    void priceAdjustmentShowsNoTotals() {
        TForm9* bill = open(77);
        addLine(u"可乐"_s);
        QCOMPARE(bill->Edit4->text(), u"0.00"_s);
        QCOMPARE(lines().FieldByName(u"开单价"_s)->AsFloat(), 0.0);
        QCOMPARE(lineText(1, u"单价"_s), u"3.50"_s);
    }

    void priceAdjustmentSelectsAllTheGoods() {
        TForm9* bill = open(77);
        bill->Edit3->setText(u"可乐"_s);
        bill->CheckBox1->setChecked(true);
        bill->DBGrid2DblClick();
        QCOMPARE(lines().RecordCount(), 2); // the bottle and the box
        QCOMPARE(lines().RecNo(), 1);
        QCOMPARE(bill->ClientDataSet14->Active(), true); // each line's tracked price was read
        bill->CheckBox1->setChecked(false);
        bill->DBGrid2DblClick();
        QCOMPARE(lines().RecordCount(), 3);
    }

    void unitColumnListsTheGoodsUnitsAndRepricesTheLine() {
        MessageCapture capture;
        TForm9* bill = open(2);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setText(u"可口公司"_s);
        addLine(u"可乐"_s);
        bill->DBGrid1->setFocus();
        bill->DBGrid1->setSelectedField(u"单位"_s);
        QCOMPARE(bill->DBGrid1->pickList(u"单位"_s), (QStringList{u"瓶"_s, u"箱"_s}));
        auto* unitBox = qobject_cast<QComboBox*>(bill->DBGrid1->currentEditor());
        QVERIFY(unitBox);
        QTRY_VERIFY(unitBox->view()->isVisible()); // the list drops down
        unitBox->hidePopup();
        unitBox->setCurrentText(u"箱"_s);
        bill->Edit3->setFocus();                      // leaving the grid writes the cell and posts the line
        QCOMPARE(lineText(1, u"单价"_s), u"24.00"_s); // 12 × the latest purchase price
        QCOMPARE(bill->Edit6->text(), u"24.00"_s);
        lines().Edit();
        lines().FieldByName(u"单位"_s)->SetAsString(u"桶"_s);
        QCOMPARE(capture.last().text, u"单位不存在。"_s);
        QCOMPARE(lineText(1, u"单位"_s), u"箱"_s);
        capture.answers << IdYes;  // the lines are not stored: 新单 asks
        bill->SpeedButton5Click(); // a new bill's lines start from the one unit 个
        QCOMPARE(bill->DBGrid1->pickList(u"单位"_s), QStringList{u"个"_s});
    }

    // A cell left for another of the same line keeps the line in edit, and so does a discount the line's
    // pricing writes: the footer follows it all the same.
    void totalsFollowTheLineBeingEdited_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("typed"); // into its cell, left with Tab; else written into the line
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("quantity") << u"领取数量"_s << u"20.33"_s << true << u"20.33"_s << u"40.66"_s;
        QTest::newRow("price") << u"单价"_s << u"1.115"_s << true << u"1.00"_s << u"1.12"_s;
        QTest::newRow("amount") << u"金额"_s << u"3.5"_s << true << u"1.00"_s << u"3.50"_s;
        QTest::newRow("discount") << u"折扣"_s << u"50"_s << false << u"1.00"_s << u"1.00"_s;
    }
    void totalsFollowTheLineBeingEdited() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, typed);
        TForm9* bill = open(2);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setText(u"可口公司"_s);
        addLine(u"可乐"_s);
        QCOMPARE(bill->Edit6->text(), u"2.00"_s);
        if (typed) {
            bill->DBGrid1->setFocus();
            bill->DBGrid1->setSelectedField(field);
            bill->DBGrid1->openEditor();
            QWidget* editor = bill->DBGrid1->currentEditor();
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, value);
            QTest::keyClick(editor, Qt::Key_Tab);
        } else {
            lines().Edit();
            lines().FieldByName(field)->SetAsString(value);
        }
        QVERIFY(lines().State() != Platform::DataSetState::Browse);
        QTEST(bill->Edit4->text(), "quantity");
        QTEST(bill->Edit6->text(), "amount");
        QTEST(bill->Edit7->text(), "amount");
    }

    // Each line counts as it shows, to the cent: the footer, the bill stored, the ledger and the balance.
    void billStoresTheSumOfItsLinesAsShown() {
        MessageCapture capture;
        fx.sql(u"delete from kehumin"_s);
        const double owed = fx.value(u"select F5 from neibuzenyuan where 姓名 = '张三'"_s).toDouble();
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        for (const auto& [name, quantity, price] :
             {std::tuple{u"可乐"_s, 3.0, 0.333}, std::tuple{u"雪碧"_s, 7.0, 1.115}}) {
            addLine(name);
            lines().Edit();
            lines().FieldByName(u"领取数量"_s)->SetAsFloat(quantity);
            lines().FieldByName(u"单价"_s)->SetAsFloat(price);
            lines().Post();
        }
        QCOMPARE(lineText(1, u"金额"_s), u"1.00"_s);
        QCOMPARE(lineText(2, u"金额"_s), u"7.81"_s);
        QCOMPARE(bill->Edit6->text(), u"8.81"_s);
        QTest::keyClick(bill->Edit7, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bill->Edit7, u"0"_s);
        bill->SpeedButton1Click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u' ')));
        QCOMPARE(fx.value(u"select sum(金额) from shanchaxin"_s).toDouble(), 8.81);
        QCOMPARE(fx.value(u"select max(合计金额) from shanchaxin"_s).toDouble(), 8.81);
        QCOMPARE(fx.value(u"select 此单金额 from kehumin"_s).toDouble(), 8.81);
        QCOMPARE(fx.value(u"select F5 from neibuzenyuan where 姓名 = '张三'"_s).toDouble(), owed + 8.81);
    }

    // A discount above the bill is refused as it is typed, naming the discount, and the save refuses it too
    // when the amount taken was set to nothing: the customer would be owed the difference.
    void discountAboveTheBillIsRefused() {
        MessageCapture capture;
        const QVariant owed = fx.value(u"select F5 from neibuzenyuan where 姓名 = '张三'"_s);
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        lines().Edit();
        lines().FieldByName(u"单价"_s)->SetAsFloat(4.67);
        lines().Post();
        QCOMPARE(bill->Edit6->text(), u"4.67"_s);
        bill->Edit12->setText(u"10"_s);
        QTest::keyClick(bill->Edit12, Qt::Key_Return);
        QCOMPARE(capture.texts(), QStringList{u"优惠金额不能大于单据金额!"_s});
        QCOMPARE(bill->Edit6->text(), u"4.67"_s);
        QCOMPARE(bill->Edit7->text(), u"4.67"_s);
        QTest::keyClick(bill->Edit7, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bill->Edit7, u"0"_s);
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts().size(), 2);
        QCOMPARE(capture.last().text, u"优惠金额不能大于单据金额!"_s);
        QVERIFY(bill->Edit12->hasFocus());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        QCOMPARE(fx.value(u"select F5 from neibuzenyuan where 姓名 = '张三'"_s), owed);
        QVERIFY(bill->SpeedButton1->isEnabled());
        bill->Edit12->setText(u"4.67"_s); // the whole bill may be given
        QTest::keyClick(bill->Edit12, Qt::Key_Return);
        QCOMPARE(capture.texts().size(), 2);
        QCOMPARE(bill->Edit6->text(), u"0.00"_s);
    }

    // Goods sold at 0.00 (a customer without a price class, goods without 最近销价) are stored only when the
    // clerk says so: 否 stores nothing and puts the cursor on the first such line's price. A return asks
    // nothing.
    void unpricedGoodsAskBeforeTheSave_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("asks");
        QTest::newRow("销售单") << 1 << true;
        QTest::newRow("批发销售单") << 73 << true;
        QTest::newRow("销售订单") << 72 << true;
        QTest::newRow("维修单") << 90 << true;
        QTest::newRow("销售退货单") << 83 << false;
    }
    void unpricedGoodsAskBeforeTheSave() {
        QFETCH(int, code);
        QFETCH(bool, asks);
        addGoods(u"105"_s, u"矿泉水"_s, u"瓶"_s, u"6905"_s, 0.0, 0.0);
        MessageCapture capture;
        TForm9* bill = open(code);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        addLine(u"矿泉水"_s);
        addLine(u"矿泉水"_s);
        QCOMPARE(lineText(2, u"单价"_s), u"0.00"_s);
        lines().First();
        capture.answers << IdNo;
        bill->SpeedButton1Click();
        const QString question = u"商品“矿泉水”没有单价，确实要按 0 元保存吗?"_s;
        if (!asks) {
            QVERIFY(!capture.texts().contains(question));
            return;
        }
        QCOMPARE(capture.texts(), QStringList{question});
        QCOMPARE(capture.last().flags, 36);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(lines().RecNo(), 2);
        QCOMPARE(bill->DBGrid1->selectedField()->FieldName(), u"单价"_s);
        QVERIFY(bill->DBGrid1->isAncestorOf(QApplication::focusWidget()));
        capture.answers << IdYes;
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts().size(), 2);
        QVERIFY(!bill->SpeedButton1->isEnabled());
    }

    // A customer who is not there refuses the bill before its prices are asked about: the clerk hears the
    // refusal alone.
    void unknownCustomerIsRefusedBeforeTheUnpricedQuestion() {
        addGoods(u"105"_s, u"矿泉水"_s, u"瓶"_s, u"6905"_s, 0.0, 0.0);
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"矿泉水"_s);
        bill->Edit2->setText(u"无此客户"_s);
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"客户名不存在，请重输。"_s});
        QVERIFY(bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
    }

    // A 调拔单 into the warehouse it leaves is refused with the cursor in the target box; another target
    // is stored.
    void transferIntoItsOwnWarehouseIsRefused() {
        MessageCapture capture;
        TForm9* bill = open(109);
        bill->ComboBox1->setCurrentText(u"总仓"_s);
        bill->ComboBox7->setCurrentText(u"总仓"_s);
        addLine(u"可乐"_s);
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"调出仓库和调入仓库不能相同!"_s});
        QVERIFY(bill->ComboBox7->hasFocus());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        QVERIFY(bill->SpeedButton1->isEnabled());
        bill->ComboBox7->setCurrentText(u"分仓"_s);
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts().size(), 1);
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 1);
    }

    void altDCancelsTheExtraUnitWhenConfirmed() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit3->setText(u"可乐"_s);
        QVERIFY(bill->ClientDataSet2->Locate(u"单位"_s, u"箱"_s));
        capture.answers << IdNo << IdYes;
        QTest::keyClick(bill->Edit3, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(capture.last().text, u"取消此记录的多单位吗?"_s);
        QCOMPARE(fx.value(u"select count(*) from kuchun where fujia is not null"_s).toInt(), 1);
        QTest::keyClick(bill->Edit3, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(fx.value(u"select count(*) from kuchun where fujia is not null"_s).toInt(), 0);
        QCOMPARE(bill->ClientDataSet2->FieldByName(u"kuchun"_s)->DisplayText(), u"30.00"_s);
    }

    void deleteAsksFirst() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        capture.answers << IdNo << IdYes;
        bill->Edit3->setFocus();
        QTest::keyClick(bill->Edit3, Qt::Key_F8);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(capture.last().text, u"确实要删除此记录吗?"_s);
        bill->SpeedButton10->click();
        QCOMPARE(lines().RecordCount(), 0);
        QCOMPARE(bill->Edit6->text(), u"0.00"_s);
    }

    void enterInTheCodeColumnLandsOnTheQuantity() {
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        lines().Append();
        bill->DBGrid1->setFocus();
        bill->DBGrid1->setSelectedField(u"编号"_s);
        QTest::keyClicks(bill->DBGrid1->currentEditor() ? bill->DBGrid1->currentEditor() : bill->DBGrid1,
                         u"101"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(lineText(1, u"名称"_s), u"可乐"_s);
        QCOMPARE(bill->DBGrid1->selectedField()->FieldName(), u"领取数量"_s);
        bill->DBGrid1->setSelectedField(u"备注"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(bill->Edit3->hasFocus());
    }

    // Code, Return, quantity, Return, next code: each code replaces the last in the search box, and a
    // Return too many on a search just added asks before adding its goods again.
    void codesTypedOneAfterAnother() {
        MessageCapture capture;
        TForm9* bill = openForTyping();
        QVERIFY(bill && bill->Edit3->hasFocus());
        typeAndReturn(u"102"_s);
        QCOMPARE(bill->DBGrid1->selectedField()->FieldName(), u"领取数量"_s);
        typeAndReturn(u"3"_s);
        QVERIFY(bill->Edit3->hasFocus());
        QCOMPARE(bill->Edit3->selectedText(), u"102"_s);
        typeAndReturn(u"103"_s);
        QCOMPARE(bill->Edit3->text(), u"103"_s);
        typeAndReturn(u"2"_s);
        QCOMPARE(lines().RecordCount(), 2);
        QCOMPARE(lineText(1, u"名称"_s), u"雪碧"_s);
        QCOMPARE(lineText(1, u"领取数量"_s), u"3"_s);
        QCOMPARE(lineText(2, u"名称"_s), u"芬达"_s);
        QCOMPARE(lineText(2, u"领取数量"_s), u"2"_s);
        QVERIFY(capture.shown.isEmpty());

        QTest::keyClick(bill->Edit3, Qt::Key_Return); // unanswered: 否
        QCOMPARE(capture.texts(), QStringList{u"商品“芬达”刚加入单据，再加一行吗?"_s});
        QCOMPARE(capture.last().flags, 36);
        QCOMPARE(lines().RecordCount(), 2);
        QVERIFY(bill->Edit3->hasFocus());
        QCOMPARE(bill->Edit3->selectedText(), u"103"_s);
        capture.answers << IdYes;
        QTest::keyClick(bill->Edit3, Qt::Key_Return);
        QCOMPARE(lines().RecordCount(), 3);
        QCOMPARE(lineText(3, u"名称"_s), u"芬达"_s);
        QCOMPARE(bill->Edit6->text(), u"18.00"_s); // (3 + 2 + 1) × 3.00
    }

    // A quantity the cell refuses stays in it, selected, for the correction; nothing moves on.
    void refusedQuantityIsCorrectedInItsCell_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a letter behind") << u"2x"_s;
        QTest::newRow("no digit") << u"x"_s;
    }
    void refusedQuantityIsCorrectedInItsCell() {
        QFETCH(QString, typed);
        MessageCapture capture;
        TForm9* bill = openForTyping();
        QVERIFY(bill && bill->Edit3->hasFocus());
        typeAndReturn(u"102"_s);
        typeAndReturn(typed);
        QCOMPARE(capture.texts(), QStringList{u"'%1' 不是有效的数值"_s.arg(typed)});
        auto* editor = qobject_cast<QLineEdit*>(bill->DBGrid1->currentEditor());
        QVERIFY(editor);
        QVERIFY(editor->hasFocus());
        QCOMPARE(bill->DBGrid1->selectedField()->FieldName(), u"领取数量"_s);
        QCOMPARE(editor->selectedText(), typed);
        QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow-refused.png"_s)));
        QTest::keyClick(editor, Qt::Key_Return); // the same text again: refused again
        QCOMPARE(capture.shown.size(), 2);
        QVERIFY(bill->DBGrid1->currentEditor());
        typeAndReturn(u"2"_s);
        QCOMPARE(capture.shown.size(), 2);
        QVERIFY(bill->Edit3->hasFocus());
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lineText(1, u"领取数量"_s), u"2"_s);
        QCOMPARE(bill->Edit6->text(), u"6.00"_s);
    }

    // 保存 clicked while a quantity the cell refuses is being typed: the box says so once and the bill is not
    // saved; afterwards the cell is still being edited with what was typed, the cursor in it, so the clerk
    // corrects it there (or drops it with Esc) and the next 保存 stores the bill.
    void quantityRefusedAtSaveStaysInItsCell_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<double>("stored");
        QTest::newRow("corrected") << false << 3.0;
        QTest::newRow("dropped with Esc") << true << 1.0;
    }
    void quantityRefusedAtSaveStaysInItsCell() {
        QFETCH(bool, escape);
        QFETCH(double, stored);
        MessageCapture capture;
        capture.takesFocus = true; // the box takes the cursor from the cell, as a real one does
        TForm9* bill = openForTyping();
        QVERIFY(bill && bill->Edit3->hasFocus());
        typeAndReturn(u"102"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"2x"_s);
        QVERIFY(bill->DBGrid1->currentEditor());
        QTest::mouseClick(bill->SpeedButton1, Qt::LeftButton);
        QCOMPARE(capture.texts(), QStringList{u"'2x' 不是有效的数值"_s});
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        auto* editor = qobject_cast<QLineEdit*>(bill->DBGrid1->currentEditor());
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(bill->DBGrid1->selectedField()->FieldName(), u"领取数量"_s);
        QCOMPARE(editor->text(), u"2x"_s);
        QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow-refused-at-save.png"_s)));
        if (escape) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            editor->selectAll();
            QTest::keyClicks(editor, u"3"_s);
        }
        QTest::mouseClick(bill->SpeedButton1, Qt::LeftButton);
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select 数量 from shanchaxin where 名称 = '雪碧'"_s).toDouble(), stored);
    }

    // 保存 clicked while the quantity is still being typed: the bill is stored with it and locked, and what
    // is typed afterwards goes nowhere; the window shows what is stored, for a print to take.
    void savedBillTakesNoTypingInTheCellLeftOpen_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("partner"); // empty: a partnerless type
        QTest::newRow("销售单") << 1 << u"张三"_s;
        QTest::newRow("盘点单") << 9 << QString();
    }
    void savedBillTakesNoTypingInTheCellLeftOpen() {
        QFETCH(int, code);
        QFETCH(QString, partner);
        MessageCapture capture;
        TForm9* bill = openWithGoodsTyped(code, partner);
        QVERIFY(bill);
        auto* editor = qobject_cast<QLineEdit*>(bill->DBGrid1->currentEditor());
        QVERIFY(editor && editor->hasFocus());
        editor->selectAll();
        QTest::keyClicks(editor, u"2"_s);
        QTest::mouseClick(bill->SpeedButton1, Qt::LeftButton);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!bill->SpeedButton1->isEnabled()); // stored
        QCOMPARE(fx.value(u"select 数量 from shanchaxin where 名称 = '雪碧'"_s).toDouble(), 2.0);
        const QString total = bill->Edit6->text();

        QTest::keyClicks(QApplication::focusWidget(), u"9"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseDClick(bill->DBGrid1->viewport(), Qt::LeftButton, {},
                           bill->DBGrid1->visualRect(bill->DBGrid1->currentIndex()).center());
        QTest::keyClicks(QApplication::focusWidget(), u"9"_s);
        bill->Edit3->setFocus();
        QCOMPARE(lines().State(), Platform::DataSetState::Browse);
        QCOMPARE(lineText(1, u"领取数量"_s), u"2"_s);
        QCOMPARE(bill->Edit6->text(), total);
        QVERIFY(!bill->DBGrid1->currentEditor());
        QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow-saved-locked.png"_s)));
    }

    // 新单 asks before it throws away lines not stored, as closing does; the new bill shows its own totals.
    void newBillAsksForUnsavedLinesAndShowsItsOwnTotals() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->SpeedButton5Click(); // empty
        QVERIFY(capture.shown.isEmpty());
        keepUnsavedLine(
            capture, [bill] { bill->SpeedButton5Click(); }, u"单据未保存开新单吗?"_s, 2);
        QCOMPARE(bill->Edit6->text(), u"7.00"_s);
        capture.answers << IdYes;
        bill->SpeedButton5Click();
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(lines().RecordCount(), 0);
        for (const QLineEdit* total : {bill->Edit4, bill->Edit6, bill->Edit7})
            QCOMPARE(total->text(), u"0.00"_s);
        // 累计结欠 is the balance of the partner the new bill is for, still 张三.
        QCOMPARE(bill->Edit5->text(),
                 Platform::formatFloat(
                     u"0.00"_s, fx.value(u"select F5 from neibuzenyuan where 姓名 = '张三'"_s).toDouble()));
        // A bill on credit, stored: 新单 asks nothing; the new bill's totals are its own, and the balance
        // shown is what the customer owes after the stored bill (a customer of his own: the other tests'
        // bills stand on 张三's balance).
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, 客户单号, F1, F2, F3, F4, F5) values ('K9', "
               u"'新单客', "
               u"'xdk', 0, 0, 0, 0, 0, 0)"_s);
        const auto removeCustomer =
            qScopeGuard([&] { fx.sql(u"delete from neibuzenyuan where 姓名 = '新单客'"_s); });
        bill->Edit2->setText(u"新单客"_s);
        addLine(u"可乐"_s);
        QTest::keyClick(bill->Edit7, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bill->Edit7, u"0"_s);
        bill->SpeedButton1Click();
        QCOMPARE(bill->Edit5->text(), u"3.50"_s);
        bill->SpeedButton5Click();
        QCOMPARE(capture.shown.size(), 2);
        for (const QLineEdit* total : {bill->Edit4, bill->Edit6, bill->Edit7})
            QCOMPARE(total->text(), u"0.00"_s);
        QCOMPARE(bill->Edit5->text(), u"3.50"_s);
    }

    // A stored bill takes no typing, also after another window, and 新单 puts the cursor in the goods search,
    // where the next bill starts with a code: the box the save locked passed the cursor on to the next one,
    // 收款日期, where a code typed turned the date into 0000-12-16, and 新单 left it there.
    void cursorAfterSaveAndNewBill_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("partner"); // empty: a partnerless type
        QTest::addColumn<QString>("box");     // where the cursor is as 保存 is clicked
        QTest::newRow("销售单") << 1 << u"张三"_s << u"Edit3"_s;
        QTest::newRow("销售单, from 实收金额") << 1 << u"张三"_s << u"Edit7"_s;
        QTest::newRow("批发销售单") << 73 << u"张三"_s << u"Edit3"_s;
        QTest::newRow("销售退货单") << 83 << u"张三"_s << u"Edit3"_s;
        QTest::newRow("进货单") << 82 << u"可口公司"_s << u"Edit3"_s;
        QTest::newRow("进货单, from 会员卡号") << 82 << u"可口公司"_s << u"Edit11"_s;
        QTest::newRow("进货退货单") << 84 << u"可口公司"_s << u"Edit3"_s;
        QTest::newRow("报损单") << 7 << QString() << u"Edit3"_s;
    }
    void cursorAfterSaveAndNewBill() {
        QFETCH(int, code);
        QFETCH(QString, partner);
        QFETCH(QString, box);
        MessageCapture capture;
        TForm9* bill = openWithGoodsTyped(code, partner);
        QVERIFY(bill);
        typeAndReturn(u"3"_s);
        QCOMPARE(lines().RecordCount(), 1);
        bill->findChild<QWidget*>(box)->setFocus();
        QTest::mouseClick(bill->SpeedButton1, Qt::LeftButton);
        QVERIFY(!bill->SpeedButton1->isEnabled()); // stored

        const auto boxTexts = [bill] { // the header's and footer's boxes, the date boxes' among them
            QStringList texts;
            for (const QLineEdit* edit : bill->findChildren<QLineEdit*>()) {
                if (!edit->objectName().isEmpty())
                    texts << edit->parentWidget()->objectName() + u'.' + edit->objectName() + u'=' +
                                 edit->text();
            }
            return texts;
        };
        const QStringList stored = boxTexts();
        for (int visit = 0; visit < 2; ++visit) {
            QTest::keyClicks(QApplication::focusWidget(), u"G001"_s);
            QCOMPARE(boxTexts(), stored);
            // The cursor waits in the window, where its keys still work, in no box and on no button.
            QCOMPARE(QApplication::focusWidget(), bill);
            auto* other = new QLineEdit;
            fx.form->ShowChild(other);
            other->setFocus();
            QTest::qWait(20);
            delete other->parentWidget();
            QTest::qWait(20); // what the activation left queued has run
        }

        QTest::mouseClick(bill->SpeedButton5, Qt::LeftButton);
        QTRY_VERIFY(bill->Edit3->hasFocus());
        typeAndReturn(u"103"_s);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lineText(1, u"名称"_s), u"芬达"_s);
        QCOMPARE(bill->DateTimePicker2->date(), QDate::currentDate());
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    void discountThatIsNoNumberKeepsTheTotals() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        bill->Edit12->setText(u"1.2.3"_s);
        QTest::keyClick(bill->Edit12, Qt::Key_Return);
        QCOMPARE(capture.last().text, u"优惠金额输入不正确，请重输。"_s);
        QCOMPARE(bill->Edit6->text(), u"3.50"_s);
        bill->SpeedButton1Click();
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QTest::keyClick(bill->Edit12, Qt::Key_A); // the box takes numbers only
        QCOMPARE(bill->Edit12->text(), u"1.2.3"_s);
    }

    // The proposed amount is typed over once Ctrl+A selects it; typed behind it, the save refuses it rather
    // than storing a part payment as the whole bill paid.
    void paidAmountTypedOverOrRefused() {
        MessageCapture capture;
        TForm9* bill = saleOfTwoCola();
        QCOMPARE(bill->Edit7->text(), u"7.00"_s);
        bill->Edit7->setFocus();
        bill->Edit7->end(false);
        QTest::keyClicks(bill->Edit7, u"2"_s);
        QCOMPARE(bill->Edit7->text(), u"7.002"_s);
        bill->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"实收金额输入不正确，请重输。"_s});
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        QTest::keyClick(bill->Edit7, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(bill->Edit7, u"2"_s);
        QCOMPARE(bill->Edit7->text(), u"2"_s);
    }

    void untypedWindowSavesNothing() {
        MessageCapture capture;
        TForm9* bill = open(81);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        bill->SpeedButton1Click();
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
    }

    void closingAsksOnlyForUnsavedLines() {
        MessageCapture capture;
        TForm9* bill = open(1);
        QVERIFY(bill->FormCloseQuery()); // empty
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        capture.answers << IdNo;
        QVERIFY(!bill->FormCloseQuery());
        QCOMPARE(capture.last().text, u"单据未保存退出吗?"_s);
        QCOMPARE(capture.last().flags, 36);
        bill->Edit2->setText(u"  "_s);
        QVERIFY(bill->FormCloseQuery()); // no partner: nothing to lose
    }

    // A partnerless bill opens with one line without goods: closed untouched it asks nothing, with goods
    // it asks.
    void untouchedPartnerlessBillClosesWithoutAsking_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("报损单") << 7;
        QTest::newRow("盘点单") << 9;
        QTest::newRow("调拔单") << 109;
    }
    void untouchedPartnerlessBillClosesWithoutAsking() {
        QFETCH(int, code);
        MessageCapture capture;
        TForm9* bill = open(code);
        QVERIFY(bill->FormCloseQuery());
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'\n')));
        addLine(u"可乐"_s);
        capture.answers << IdNo;
        QVERIFY(!bill->FormCloseQuery());
        QCOMPARE(capture.texts(), QStringList{u"单据未保存退出吗?"_s});
    }

    void panelWidthAndWarehouseKeptForTheNextWindow() {
        TForm9* bill = open(1);
        bill->ComboBox1->setCurrentText(u"分仓"_s);
        bill->Splitter2->setSizes({400, bill->width() - 400});
        emit bill->Splitter2->splitterMoved(400, 1);
        bill->ComboBox4->setCurrentText(u"3"_s);
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"单价"_s)->DisplayFormat, u"0.000"_s);
        bill->ComboBox4->setCurrentText(u"1"_s); // not a format: kept
        QCOMPARE(bill->ClientDataSet1->FieldByName(u"单价"_s)->DisplayFormat, u"0.000"_s);
        bill->SpeedButton4Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QCOMPARE(IniConfigValue(u"getwidth"_s, {}), u"400"_s);
        TForm9* next = open(1);
        QCOMPARE(next->ComboBox1->currentText(), u"分仓"_s);
        QCOMPARE(next->ComboBox4->currentText(), u"1"_s);
    }

    void goodsQueryAddsToTheBill() {
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        TForm66 query(bill);
        query.show();
        query.Edit3->setText(u"雪碧"_s);
        QCOMPARE(bill->Edit3->text(), u"雪碧"_s);
        QCOMPARE(bill->ClientDataSet2->RecordCount(), 1);
        QTest::keyClick(query.DBGrid2, Qt::Key_Return);
        QTest::keyClick(query.DBGrid2, Qt::Key_Return);
        QCOMPARE(lines().RecordCount(), 2);
        QVERIFY(query.isVisible());
        QTest::keyClick(query.Edit3, Qt::Key_Return);
        QCOMPARE(lines().RecordCount(), 3);
        QVERIFY(!query.isVisible());
    }

    void quantityBreakdownIntoTheCurrentLine() {
        MessageCapture capture;
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        TForm60 breakdown(bill);
        breakdown.show();
        ClientDataSet& parts = *bill->ClientDataSet24;
        for (double part : {2.0, 1.5, 0.0, 3.0}) {
            parts.Append();
            parts.FieldByName(u"领取数量"_s)->SetAsFloat(part);
            parts.Post();
        }
        breakdown.SpeedButton6->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.shown.value(0).text));
        QCOMPARE(lines().FieldByName(u"领取数量"_s)->AsFloat(), 6.5);
        QCOMPARE(lines().FieldByName(u"备注"_s)->AsString(), u"2.0/1.5/3.0/"_s);
        QCOMPARE(lineText(1, u"金额"_s), u"22.75"_s);
        QCOMPARE(bill->Edit4->text(), u"6.50"_s);
    }

    // A 销售单 to 张三 with one line of 可乐, stored through the window; its number.
    QString saveSale(TForm9* bill, double quantity = 2) {
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        setQuantity(quantity);
        bill->SpeedButton1Click();
        return bill->Edit1->text();
    }

    void previousBillIsShownLockedAndNewBillUnlocks() {
        MessageCapture capture;
        TForm9* bill = open(1);
        const QString first = saveSale(bill, 2);
        bill->SpeedButton5Click();
        const QString second = saveSale(bill, 3);
        QCOMPARE(second.right(5), u"00013"_s);
        bill->SpeedButton5Click();
        bill->SpeedButton6Click(); // 前单 from the new bill's number
        QCOMPARE(bill->Edit1->text(), second);
        QCOMPARE(lineText(1, u"领取数量"_s), u"3"_s);
        QCOMPARE(fx.form->FormModeTag, kViewOnlyBillMode);
        QVERIFY(!bill->SpeedButton1->isEnabled());
        QVERIFY(!bill->Edit2->isEnabled());
        QVERIFY(bill->DBGrid1->isReadOnly());
        QVERIFY(!bill->SpeedButton7->isEnabled()); // the last bill issued
        bill->SpeedButton6Click();
        QCOMPARE(bill->Edit1->text(), first);
        QCOMPARE(lineText(1, u"领取数量"_s), u"2"_s);
        QCOMPARE(bill->Edit6->text(), u"7.00"_s);
        QVERIFY(bill->SpeedButton7->isEnabled());
        bill->Edit2->setText(u"李"_s); // a view stays a view
        QCOMPARE(lines().RecordCount(), 1);
        for (int i = 0; i < 50 && bill->SpeedButton6->isEnabled(); ++i)
            bill->SpeedButton6Click(); // to the first bill
        QVERIFY(!bill->SpeedButton6->isEnabled());
        bill->SpeedButton5Click();
        QVERIFY(bill->SpeedButton6->isEnabled()); // 前单 steps back from the new bill again
        QVERIFY(bill->SpeedButton1->isEnabled());
        QVERIFY(bill->Edit2->isEnabled());
        QCOMPARE(lines().RecordCount(), 0);
        QVERIFY(capture.shown.isEmpty());
    }

    // 前单 and 后单 show another bill in place of the lines being typed: they ask first, as 新单 does.
    void previousBillAsksForUnsavedLines() {
        MessageCapture capture;
        TForm9* bill = open(1);
        const QString stored = saveSale(bill, 2);
        bill->SpeedButton5Click();
        keepUnsavedLine(
            capture, [this] { window->SpeedButton6Click(); }, u"单据未保存查看其他单据吗?"_s, 5);
        QCOMPARE(lineText(1, u"领取数量"_s), u"5"_s);
        QVERIFY(bill->SpeedButton1->isEnabled());
        capture.answers << IdYes;
        bill->SpeedButton6Click();
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(bill->Edit1->text(), stored);
        QCOMPARE(lineText(1, u"领取数量"_s), u"2"_s);
    }

    // A bill saved with less received than its total shows the amount stored when it is viewed again, not
    // the total its lines would propose.
    void viewedBillShowsTheAmountReceived() {
        MessageCapture capture;
        TForm9* bill = saleOfTwoCola();
        bill->Edit7->selectAll();
        QTest::keyClicks(bill->Edit7, u"2"_s);
        bill->SpeedButton1Click();
        const QString number = bill->Edit1->text();
        bill->SpeedButton5Click();
        bill->SpeedButton6Click();
        QCOMPARE(bill->Edit1->text(), number);
        QCOMPARE(bill->Edit6->text(), u"7.00"_s);
        QCOMPARE(bill->Edit7->text().toDouble(), 2.0);
        QVERIFY(capture.shown.isEmpty());
    }

    void previousWithoutAnyBillShowsNothing() {
        fx.sql(u"update baobiao set i1 = 0"_s);
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        QVERIFY(bill->Edit1->text().endsWith(u"XS00001"_s));
        bill->SpeedButton6Click();
        QVERIFY(bill->Edit1->text().endsWith(u"XS00000"_s));
        QCOMPARE(lines().RecordCount(), 0);
        QVERIFY(!bill->SpeedButton1->isEnabled());
    }

    void storedBillFoundByItsLongNumberAndCopiedIntoANewBill() {
        MessageCapture capture;
        fx.sql(u"update baobiao set i1 = 99999"_s);
        TForm9* bill = open(1);
        const QString stored = saveSale(bill, 5);
        QVERIFY(stored.endsWith(u"XS100000"_s));
        bill->SpeedButton5Click();
        const QString fresh = bill->Edit1->text();
        QVERIFY(fresh.endsWith(u"XS100001"_s));
        bill->Edit1->setText(stored);
        bill->LoadStoredBill(u"新单引入单据"_s, u"销售单"_s);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(lineText(1, u"领取数量"_s), u"5"_s);
        QCOMPARE(bill->Edit1->text(), fresh); // a new bill: a new number
        QCOMPARE(bill->Edit2->text(), u"张三"_s);
        QVERIFY(bill->SpeedButton1->isEnabled());
        QVERIFY(!bill->Lines().codeChangeGuard);
        QVERIFY(bill->Lines().unitChangeEnabled);
    }

    // A 销售订单 to 张三 with one line of 雪碧, stored through a new order window; its number.
    QString saveOrder() {
        fx.sql(u"delete from shanding"_s);
        TForm9* bill = open(72);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"雪碧"_s);
        bill->SpeedButton1Click();
        return bill->Edit1->text();
    }

    void orderReopenedInItsWindowKeepsItsNumber() {
        MessageCapture capture;
        fx.sql(u"update baobiao set i3 = 4"_s);
        const QString order = saveOrder();
        TForm9* bill = window;
        QCOMPARE(fx.value(u"select count(*) from shanding where 单据号 = ?"_s, {order}).toInt(), 1);
        bill->SpeedButton5Click();
        bill->Edit1->setText(order);
        bill->Button14->setText(order);
        bill->LoadStoredBill(u"订单查询"_s, u"销售订单"_s);
        QCOMPARE(bill->Edit1->text(), order);
        QVERIFY(!bill->Edit2->isEnabled());
        addLine(u"芬达"_s);
        bill->SpeedButton1Click();
        QCOMPARE(bill->Edit1->text(), order);
        QCOMPARE(fx.value(u"select count(*) from shanding where 单据号 = ?"_s, {order}).toInt(), 2);
        QCOMPARE(fx.value(u"select i3 from baobiao"_s).toInt(), 5);
    }

    void cardBringsItsCustomerAndLevel() {
        MessageCapture capture;
        fx.sql(u"delete from vipcard"_s);
        fx.sql(u"delete from vipdenji"_s);
        fx.sql(u"insert into vipdenji (等级名称, 折扣率) values ('金卡', 95)"_s);
        fx.sql(u"insert into vipcard (卡号, 卡状态, 卡等级, 对应客户) values ('8001', '已开通', '金卡', "
               u"'张三'), "
               "('8002', '未开通', '金卡', '张三')"_s);
        TForm9* bill = open(1);
        bill->Edit11->setText(u"8001"_s);
        QTest::keyClick(bill->Edit11, Qt::Key_Return);
        QCOMPARE(bill->Edit2->text(), u"张三"_s);
        QCOMPARE(bill->Edit11->text(), u"8001"_s); // the card stays with the bill
        QCOMPARE(bill->ClientDataSet5->FieldByName(u"折扣率"_s)->AsFloat(), 95.0);
        QVERIFY(capture.shown.isEmpty());
        bill->Edit11->setText(u"8002"_s);
        QTest::keyClick(bill->Edit11, Qt::Key_Return);
        QCOMPARE(capture.last().text, u"该卡未开通，请在会员登记开通。"_s);
        bill->Edit11->setText(u"9999"_s);
        QTest::keyClick(bill->Edit11, Qt::Key_Return);
        QCOMPARE(capture.last().text, u"卡号不存在。"_s);
        QVERIFY(bill->ClientDataSet5->IsEmpty()); // no card, no level
        QTest::keyClick(bill->Edit11, Qt::Key_A);
        QCOMPARE(bill->Edit11->text(), u"9999"_s);
    }

    void partnerChangeResetsTheHeaderButKeepsTheLines() {
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        bill->DateTimePicker1->setDate(QDate(2024, 5, 7));
        bill->ComboBox3->setCurrentText(u"王五"_s);
        bill->ComboBox8->setCurrentText(u"京A1"_s);
        bill->Edit12->setText(u"1"_s);
        bill->Edit2->setText(u"张"_s);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(bill->Edit6->text(), u"3.50"_s); // the line counts, the discount is gone
        QCOMPARE(bill->Edit12->text(), u"0.00"_s);
        QCOMPARE(bill->DateTimePicker1->date(), QDate::currentDate());
        for (QComboBox* box : QList<QComboBox*>{bill->ComboBox3, bill->ComboBox8})
            QVERIFY(box->currentText().isEmpty());
        QCOMPARE(bill->ComboBox2->currentText(), u"李四"_s); // the first customer found
        QCOMPARE(bill->Edit8->text(), u"1"_s);               // nobody is named 张 exactly
        QVERIFY(bill->Edit1->text().startsWith(QDate::currentDate().toString(u"yyyyMMdd"_s)));
    }

    void headerBoxesTakeTheirKeys_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("typed");
        for (const QString& box : {u"Edit7"_s, u"Edit12"_s}) {
            QTest::addRow("%s digit", qPrintable(box)) << box << int(Qt::Key_5) << true;
            QTest::addRow("%s minus", qPrintable(box)) << box << int(Qt::Key_Minus) << true;
            QTest::addRow("%s point", qPrintable(box)) << box << int(Qt::Key_Period) << true;
            QTest::addRow("%s letter", qPrintable(box)) << box << int(Qt::Key_A) << false;
        }
        QTest::newRow("card digit") << u"Edit11"_s << int(Qt::Key_7) << true;
        QTest::newRow("card minus") << u"Edit11"_s << int(Qt::Key_Minus) << false;
        QTest::newRow("card letter") << u"Edit11"_s << int(Qt::Key_X) << false;
    }
    void headerBoxesTakeTheirKeys() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(bool, typed);
        TForm9* bill = open(1);
        auto* edit = bill->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setText(u"1"_s);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text().size(), typed ? 2 : 1);
    }

    void dropDownFollowsTheKeysAndTheFocus() {
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码) values ('K2', '张五', 'zw')"_s);
        TForm9* bill = open(1);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setFocus();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"张"_s);
        QApplication::sendEvent(bill->Edit2, &typed);
        QCOMPARE(bill->Edit2->text(), u"张"_s);
        QVERIFY(bill->DBGrid3->isVisible());
        QCOMPARE(bill->ClientDataSet10->RecordCount(), 2);
        QTest::keyClick(bill->Edit2, Qt::Key_Down);
        QTest::keyClick(bill->Edit2, Qt::Key_Return);
        QCOMPARE(bill->Edit2->text(), u"张五"_s);
        QVERIFY(!bill->DBGrid3->isVisible());
        QVERIFY(bill->Edit3->hasFocus());
        QCOMPARE(bill->Edit5->text(), u"0.00"_s);
        bill->Edit2->setFocus();
        QTest::keyClick(bill->Edit2, Qt::Key_Backspace);
        QVERIFY(bill->DBGrid3->isVisible());
        bill->DateTimePicker2->setFocus();
        QVERIFY(!bill->DBGrid3->isVisible());
        fx.sql(u"delete from neibuzenyuan where 姓名 = '张五'"_s);
    }

    // 累计结欠 shows what the partner owes, or is owed, before the bill, however he is chosen: a name typed
    // in full or one taken from the drop-down showed 0.00 until the save.
    void balanceShownForThePartnerChosen_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromDropDown"); // else typed in full
        QTest::addColumn<QString>("balance");
        QTest::newRow("customer typed") << 1 << u"张欠"_s << false << u"40.50"_s;
        QTest::newRow("customer from the drop-down") << 1 << u"张欠"_s << true << u"40.50"_s;
        QTest::newRow("customer without a balance yet") << 1 << u"张新"_s << false << u"0.00"_s;
        QTest::newRow("supplier typed") << 2 << u"张氏批发"_s << false << u"120.00"_s;
        QTest::newRow("supplier from the drop-down") << 2 << u"张氏批发"_s << true << u"120.00"_s;
        QTest::newRow("a name of nobody") << 1 << u"张"_s << false << u"0.00"_s;
    }
    void balanceShownForThePartnerChosen() {
        QFETCH(int, tag);
        QFETCH(QString, name);
        QFETCH(bool, fromDropDown);
        QFETCH(QString, balance);
        fx.sql(
            u"insert into neibuzenyuan (编号, 姓名, 拼音码, F4, F5) values ('K7', '张欠', 'zq', 10, 40.5), "
            "('K8', '张新', 'zx', null, null)"_s);
        fx.sql(
            u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码, F5) values ('G01', '张氏批发', 'zspf', "
            "120)"_s);
        const auto removeRows = qScopeGuard([&] {
            fx.sql(u"delete from neibuzenyuan where 姓名 in ('张欠', '张新')"_s);
            fx.sql(u"delete from gonyinshan where 供应商名称 = '张氏批发'"_s);
        });
        TForm9* bill = open(tag);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setFocus();
        const auto type = [&](const QString& text) { // as an input method hands Chinese over
            for (const QChar c : text) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(bill->Edit2, &key);
            }
        };
        if (fromDropDown) {
            type(u"张"_s);
            QVERIFY(bill->DBGrid3->isVisible());
            ClientDataSet* list = tag == 1 ? bill->ClientDataSet10 : bill->ClientDataSet11;
            QVERIFY(list->Locate(tag == 1 ? u"姓名"_s : u"供应商名称"_s, name));
            QTest::keyClick(bill->Edit2, Qt::Key_Return);
            QCOMPARE(bill->Edit2->text(), name);
        } else {
            type(name);
        }
        QCOMPARE(bill->Edit5->text(), balance);
    }

    // The drop-down shows whom it offers: the names within its width, the row Return takes marked.
    void dropDownShowsTheNamesAndMarksTheFirst_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("nameField");
        QTest::newRow("customers") << 1 << u"姓名"_s;
        QTest::newRow("suppliers") << 2 << u"供应商名称"_s;
    }
    void dropDownShowsTheNamesAndMarksTheFirst() {
        QFETCH(int, tag);
        QFETCH(QString, nameField);
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码) values ('K2', '张五', 'zw')"_s);
        fx.sql(
            u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码) values ('G01', '张氏批发', 'zspf')"_s);
        const auto removeRows = qScopeGuard([&] {
            fx.sql(u"delete from neibuzenyuan where 姓名 = '张五'"_s);
            fx.sql(u"delete from gonyinshan where 供应商名称 = '张氏批发'"_s);
        });
        TForm9* bill = open(tag);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setFocus();
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"张"_s);
        QApplication::sendEvent(bill->Edit2, &typed);
        QVERIFY(bill->DBGrid3->isVisible());
        const int nameColumn = bill->DBGrid3->columnOfField(nameField);
        QVERIFY(nameColumn >= 0);
        const int right =
            bill->DBGrid3->columnViewportPosition(nameColumn) + bill->DBGrid3->columnWidth(nameColumn);
        QVERIFY2(right <= bill->DBGrid3->viewport()->width(),
                 qPrintable(u"%1 > %2"_s.arg(right).arg(bill->DBGrid3->viewport()->width())));
        QCOMPARE(bill->DBGrid3->currentIndex().row(), 0);
        QVERIFY(bill->DBGrid3->selectionModel()->isRowSelected(0, {}));
    }

    // The drop-down never stands over the box the clerk goes to next: a name that matches nobody opens
    // none, Escape closes an open one with the text as typed, and so does any other control taking the
    // focus. A click at 条码 then lands in it, and so do a scan's digits.
    void dropDownLeavesTheNextBoxFree_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offered");  // the list opens on the typing
        QTest::addColumn<int>("key");       // then pressed in the partner box; 0: none
        QTest::addColumn<QString>("focus"); // then taking the focus; empty: none
        QTest::newRow("nobody, Return") << u"Wang"_s << false << int(Qt::Key_Return) << QString();
        QTest::newRow("nobody, Escape") << u"Wang"_s << false << int(Qt::Key_Escape) << QString();
        QTest::newRow("Escape") << u"张"_s << true << int(Qt::Key_Escape) << QString();
        for (const char* box : {"ComboBox1", "Edit9", "Edit11", "ComboBox2", "Edit7"})
            QTest::addRow("focus on %s", box) << u"张"_s << true << 0 << QString::fromUtf8(box);
    }
    void dropDownLeavesTheNextBoxFree() {
        QFETCH(QString, typed);
        QFETCH(bool, offered);
        QFETCH(int, key);
        QFETCH(QString, focus);
        MessageCapture capture;
        TForm9* bill = open(1);
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        bill->Edit2->setFocus();
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(bill->Edit2, &press);
        }
        QCOMPARE(bill->DBGrid3->isVisible(), offered);
        if (key)
            QTest::keyClick(bill->Edit2, Qt::Key(key));
        if (!focus.isEmpty())
            bill->findChild<QWidget*>(focus)->setFocus();
        QVERIFY(!bill->DBGrid3->isVisible());
        QCOMPARE(bill->Edit2->text(), typed);

        const QPoint barcode = bill->Edit9->mapTo(bill, bill->Edit9->rect().center());
        QWidget* clicked = bill->childAt(barcode);
        QCOMPARE(clicked, bill->Edit9);
        QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->mapFrom(bill, barcode));
        QTest::keyClicks(QApplication::focusWidget(), u"6901"_s);
        QCOMPARE(bill->Edit9->text(), u"6901"_s);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    void recalledBillShowsWhoStoredItAndAnEditableOneWhoWillSaveIt() {
        MessageCapture capture;
        const QString order = saveOrder();
        window->FormClose();
        delete window->parentWidget();
        fx.sql(u"update shanding set 操作员 = '别人'"_s);
        TForm9* bill = open(1);
        bill->SpeedButton5Click();
        bill->Edit1->setText(order);
        bill->LoadStoredBill(u"订单查询"_s, u"销售订单"_s);
        QCOMPARE(lines().RecordCount(), 1);
        QCOMPARE(bill->ComboBox6->currentText(), u"管理员"_s); // the one who will save it
        QVERIFY(!bill->ComboBox6->isEnabled());
        const QString stored = saveSale(bill);
        fx.sql(u"update shanchaxin set 操作员 = '别人'"_s);
        bill->SpeedButton5Click();
        bill->Edit1->setText(stored);
        bill->LoadStoredBill(u"引入查看单据"_s, u"销售单"_s);
        QCOMPARE(bill->ComboBox6->currentText(), u"别人"_s); // a view shows the bill as stored
    }

    void printNeedsAPrinterAndATemplateOfTheType() {
        MessageCapture capture;
        TForm9* bill = open(1);
        QVERIFY(bill->Print().TemplatePath().endsWith(u"report/xiao.fr3"_s));
        bill->Print().PrinterInstalled = [] { return false; };
        bill->Edit2->setText(u"张三"_s);
        addLine(u"可乐"_s);
        bill->SpeedButton3->click();
        QCOMPARE(capture.last().text, u"系统没有安装打印机!"_s);
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 0);
        QVERIFY(bill->SpeedButton1->isEnabled());
    }

    void retypedWindowChangesOnlyWhatTheNewTypeNames() {
        TForm9* bill = open(7);
        QVERIFY(!bill->Edit12->isVisibleTo(bill));
        fx.form->FormModeTag = 1;
        bill->FormCreate();
        QCOMPARE(bill->windowTitle(), u"销售单"_s);
        QCOMPARE(bill->SpeedButton9->text(), u"客户"_s);
        QVERIFY(!bill->Edit12->isVisibleTo(bill)); // the discount and car boxes stay hidden
        QVERIFY(bill->Edit5->isVisibleTo(bill));   // the balance is shown again
        QVERIFY(!bill->SpeedButton9->isEnabled()); // until 新单
        bill->SpeedButton5Click();
        QVERIFY(bill->SpeedButton9->isEnabled());
    }

    void titleClicksSortTheGoodsBothWays() {
        TForm9* bill = open(1);
        bill->Edit3->setText(QString());
        ClientDataSet& goods = *bill->ClientDataSet2;
        const int column = bill->DBGrid2->columnOfField(u"单价"_s);
        bill->DBGrid2TitleClick(column, u"零售价"_s);
        goods.First();
        QCOMPARE(goods.FieldByName(u"单价"_s)->AsFloat(), 3.0);
        bill->DBGrid2TitleClick(column, u"零售价"_s);
        goods.First();
        QCOMPARE(goods.FieldByName(u"单价"_s)->AsFloat(), 40.0);
        bill->Edit3->setText(u"1"_s); // a search drops the order
        QVERIFY(goods.IndexName().isEmpty());
    }

    // On a screen of 1024 × 768 every bill type fits the frame's MDI area, every button within reach.
    void everyBillTypeFitsASmallScreen_data() {
        QTest::addColumn<int>("code");
        for (const BillType& type : BillTypes())
            QTest::newRow(qPrintable(type.caption)) << type.codes.first();
    }
    void everyBillTypeFitsASmallScreen() {
        QFETCH(int, code);
        const QSize before = fx.form->size();
        fx.form->resize(1024, 768);
        TForm9* bill = open(code);
        QVERIFY(bill);
        // Maximised in the frame's area, which does not scroll: no wider than the area, the buttons at its
        // right edge inside it (the screenshot tour checks each control on the screen).
        QWidget* viewport = fx.form->MdiArea->viewport();
        QTRY_VERIFY2(bill->parentWidget()->width() <= viewport->width(),
                     qPrintable(QString::number(bill->parentWidget()->width())));
        for (const QToolButton* button : {bill->SpeedButton8, bill->SpeedButton4})
            QVERIFY2(button->mapTo(viewport, QPoint(button->width(), 0)).x() <= viewport->width(),
                     qPrintable(button->text()));
        if (bill->windowTitle() == kTransferCaption)
            QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow-1024.png"_s)));
        fx.form->resize(before);
    }

    void screenshotOfASalesBill() {
        fx.form->resize(1280, 720);
        fx.sql(u"update neibuzenyuan set 销价类型 = '零售价', 折扣 = 95 where 姓名 = '张三'"_s);
        // Stock in the shop and in 总仓, for the stock panel to show.
        for (const auto& [name, stock] :
             {std::pair{u"可乐"_s, 40}, std::pair{u"雪碧"_s, 30}, std::pair{u"芬达"_s, 12}})
            fx.sql(u"insert into fact_kuchun (名称, 仓库, 库存数量) values (?, null, ?), (?, '总仓', ?)"_s,
                   {name, stock, name, stock});
        TForm9* bill = open(1);
        bill->Edit2->setText(u"张三"_s);
        bill->ComboBox3->setCurrentText(u"王五"_s);
        bill->ComboBox8->setCurrentText(u"京A1234"_s);
        addLine(u"可乐"_s);
        setQuantity(6);
        addLine(u"雪碧"_s);
        addLine(u"芬达"_s);
        setQuantity(2);
        bill->Edit3->setText(QString());
        bill->Splitter2->setSizes({700, bill->width() - 700});
        bill->DBGrid1->setSelectedField(u"行号"_s);
        QVERIFY(bill->ClientDataSet26->RecordCount() > 0); // the stock of the first goods
        QVERIFY(bill->grab().save(QDir(startDir).filePath(u"billwindow.png"_s)));
        QCOMPARE(bill->Edit6->text(), u"28.50"_s); // (21 + 3 + 6) at the customer's 95
        fx.sql(u"update neibuzenyuan set 销价类型 = null, 折扣 = 0 where 姓名 = '张三'"_s);
    }
};

KV_WINDOW_TEST(TestBillWindow)
#include "tst_billwindow.moc"
