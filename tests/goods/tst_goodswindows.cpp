// The goods list TForm7 and the goods box TForm8 against a live server: the rows they list, drill-down
// and pick, deletion, the goods box's save calls, and the goods picture beside the list.

#include "backoffice/masterdata/goods/wupin.h"
#include "backoffice/masterdata/goods/wupinshuri.h"
#include "backoffice/shell/menu/mainmenu.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "promotionstandin.h"
#include "recordingserver.h"
#include "rules/bills/billsave.h"
#include "tests/masterdata/picturefixture.h"
#include "tests/masterdata/salemeantime.h"
#include "tests/rules/bills/tst_postingfixture.h"
#include "tests/runner/windowtest.h"
#include "till/core/tillsave.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::IdYes;
using Platform::MessageCapture;

// One MasterFixture is started for the whole class. Each init wipes kuchun and fact_kuchun, seeds
// four rows and opens a fresh TForm7, and each cleanup closes it again.
class TestGoodsWindows : public QObject {
    Q_OBJECT
    MasterFixture fx;
    // The directory servePicture serves pictures from. jpeg keeps the bytes of the served cola.jpg
    // for later comparisons.
    QTemporaryDir pictures;
    // A QPointer, so a test can see the list delete itself, as the double-click pick does.
    QPointer<TForm7> list;
    QByteArray jpeg;

    // Every row gets 单价 3.5 and kushulian 12, and later checks rely on both. The promotion takes
    // 原单价 3.5, the deletion question names 12瓶, and one unit sold leaves 11.
    void addRow(const QString& code, const QString& name, const QVariant& fujia, const QString& child,
                const QString& parent, const QString& picture = {}) {
        const QVariant none(QMetaType(QMetaType::QString));
        fx.sql(u"insert into kuchun (编号, 名称, 单位, fujia, 子路径, 母路径, 图片路径, 单价, kushulian) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
               {code, name, fujia.isNull() ? u"瓶"_s : u"箱"_s,
                fujia.isNull() ? QVariant(QMetaType(QMetaType::Bool)) : fujia, child.isEmpty() ? none : child,
                parent.isEmpty() ? none : parent, picture.isEmpty() ? none : picture, 3.5, 12.0});
    }
    QStringList names() {
        QStringList result;
        // Reads the list's own dataset in its current order and moves its cursor to Eof.
        Platform::ClientDataSet& data = *list->ClientDataSet1;
        for (data.First(); !data.Eof(); data.Next())
            result << data.FieldByName(u"名称"_s)->AsString();
        return result;
    }
    // Runs pending deleteLater calls, so a closed form is actually destroyed before the next
    // check.
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() {
        QVERIFY(fx.start(u"goodswindows"_s));
        // Serves a 320×240 picture named cola.jpg. The seeded 可乐 row points at it through its
        // 图片路径.
        jpeg = servePicture(fx, pictures.path(), QSize(320, 240), QColor(40, 120, 200), u"cola.jpg"_s);
        QVERIFY(!jpeg.isEmpty());
    }
    void cleanupTestCase() { fx.stop(); }
    void init() {
        fx.sql(u"delete from kuchun"_s);
        fx.sql(u"delete from fact_kuchun"_s);
        // The seed is a category 饮料 holding 可乐 and 雪碧, plus an extra-unit row for 可乐 that shares
        // its code 101. 可乐 therefore always has two kuchun rows.
        addRow(u"100"_s, u"饮料"_s, {}, u"\\饮料"_s, {});
        addRow(u"101"_s, u"可乐"_s, {}, {}, u"\\饮料"_s, u"d:\\pic\\cola.jpg"_s);
        addRow(u"101"_s, u"可乐"_s, true, {}, {});
        addRow(u"102"_s, u"雪碧"_s, {}, {}, u"\\饮料"_s);
        list = new TForm7;
        fx.form->ShowChild(list);
    }
    void cleanup() {
        // Puts back the administrator and the menu rights, which storingNeedsTheRightToChange
        // replaces. It drops pending changes before closing the list and clears the FormModeTag
        // that the pick test sets.
        fx.form->SetCurrentOperator(u"管理员"_s);
        MainMenu::Of(*fx.form)->ApplyMenuRights();
        if (list) {
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        processDeletes();
        fx.form->FormModeTag = 0;
    }

    void listsGoodsAndCategoriesNeverExtraUnits() {
        QCOMPARE(list->windowTitle(), u"商品资料"_s);
        QCOMPARE(list->ComboBox1->currentText(), u"名称编号"_s);
        QCOMPARE(names(), (QStringList{u"饮料"_s, u"可乐"_s, u"雪碧"_s}));
        // kushulian is shown under the label 库存.
        QCOMPARE(list->ClientDataSet1->FieldByName(u"kushulian"_s)->DisplayLabel, u"库存"_s);
        list->ComboBox1->setCurrentText(u"名称"_s);
        // Changing the mode and the text re-filters the list at once, with no button pressed.
        list->Edit1->setText(u"可"_s);
        QCOMPARE(names(), QStringList{u"可乐"_s});
    }

    void doubleClickOnCategoryDrillsDownThenPicks() {
        TForm44 promotion;
        // FormModeTag 76 with a TForm44 open makes the list pick into that promotion.
        fx.form->FormModeTag = 76;
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"饮料"_s));
        list->DBGrid1DblClick();
        // A double-click on a category drills down to its members instead of picking, so the
        // promotion stays empty.
        QCOMPARE(names(), (QStringList{u"可乐"_s, u"雪碧"_s}));
        QCOMPARE(promotion.ClientDataSet1->RecordCount(), 0);
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        list->DBGrid1DblClick();
        // A double-click on a goods item adds one promotion row with its name, its price 3.5 and
        // 数量 1, and then the list closes itself.
        QCOMPARE(promotion.ClientDataSet1->RecordCount(), 1);
        QCOMPARE(promotion.ClientDataSet1->FieldByName(u"商品名称"_s)->AsString(), u"雪碧"_s);
        QCOMPARE(promotion.ClientDataSet1->FieldByName(u"原单价"_s)->AsFloat(), 3.5);
        QCOMPARE(promotion.ClientDataSet1->FieldByName(u"数量"_s)->AsString(), u"1"_s);
        processDeletes();
        QVERIFY(list.isNull());
    }

    void deleteRemovesGoodsWithItsUnits() {
        fx.sql(
            u"update kuchun set kushulian = 0 where 名称 = '可乐'"_s); // nothing in stock: the plain question
        list->Reload();
        MessageCapture capture;
        capture.answers << IdYes;
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        list->SpeedButton5->click();
        QCOMPARE(capture.last().text, u"确实要删除此记录吗?"_s);
        QCOMPARE(names(), (QStringList{u"饮料"_s, u"雪碧"_s}));
        // The count covers both of 可乐's rows, so its extra unit is deleted with it.
        QCOMPARE(fx.value(u"select count(*) from kuchun where 名称 = '可乐'"_s).toInt(), 0);
    }

    // A clerk with 查看 alone on 商品资料 browses the list and its goods box, but nothing he does stores:
    // the storing buttons are off and the box's save and a deletion say why; a goods picture still shows.
    // With 修改 both store. A 修改 taken away while the list is open refuses them as 查看 does, and the box
    // keeps what he typed.
    void storingNeedsTheRightToChange_data() {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("edit");
        QTest::newRow("查看") << false << false;
        QTest::newRow("修改") << true << true;
        QTest::newRow("修改 taken away while open") << true << false;
    }
    void storingNeedsTheRightToChange() {
        QFETCH(bool, opened);
        QFETCH(bool, edit);
        // Closes the list that init opened and reopens it through the menu as 王五, so the buttons
        // reflect the rights given at login.
        list->SpeedButton7Click();
        processDeletes();
        fx.logInWithRights(u"王五"_s, 14, opened, true);
        MainMenu::Of(*fx.form)->N8Click();
        list = qobject_cast<TForm7*>(fx.form->FindChildByCaption(u"商品资料"_s));
        QVERIFY(list);
        // The three storing buttons are enabled exactly when the list was opened with the right to
        // change.
        for (const QToolButton* storing : {list->SpeedButton1, list->SpeedButton3, list->SpeedButton5})
            QCOMPARE(storing->isEnabled(), opened);
        // Rights change after the list is open. The outcome then follows edit, while the enabled
        // buttons still follow opened.
        fx.giveRights(u"王五"_s, 14, edit, true); // in another office, while the list stays open
        QVERIFY(list->SpeedButton2->isEnabled()); // 编辑 still shows a record
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        MessageCapture capture;
        capture.answers << IdYes;
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            box.show();
            // 确定 is enabled as at opening, but Save's result follows the current rights. Either
            // way the typed 单价 stays in the box.
            QCOMPARE(box.Button1->isEnabled(), opened);
            box.SetInputText(u"单价"_s, u"6"_s);
            QCOMPARE(box.Save(), edit);
            QCOMPARE(box.InputText(u"单价"_s), u"6"_s);
        }
        // 6 is stored only with the right to change, otherwise the seeded 3.5 remains.
        QCOMPARE(fx.value(u"select 单价 from kuchun where 名称 = '雪碧'"_s).toDouble(), edit ? 6.0 : 3.5);
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            // Fetching the picture needs no right to change, so the box shows it in every row.
            box.SpeedButton3Click(); // its picture is fetched all the same
            QVERIFY(!box.Image1->pixmap().isNull());
        }
        Platform::runGuarded([&] { list->SpeedButton5Click(); }); // as the application runs a handler
        // 2 counts 可乐's goods row and its extra-unit row, both left in place when the deletion is
        // refused.
        QCOMPARE(fx.value(u"select count(*) from kuchun where 名称 = '可乐'"_s).toInt(), edit ? 0 : 2);
        if (edit) {
            QCOMPARE(capture.shown.size(), 1); // the deletion's question
            return;
        }
        // Without the right, both the box's save and the deletion show the view-only message. When
        // the list was opened to change, the deletion's stock question, naming 12瓶 from addRow,
        // comes between them.
        QStringList shown{Platform::kViewOnlyMessage, Platform::kViewOnlyMessage};
        if (opened) // the list that was opened to change asks its deletion's question first
            shown.insert(1, u"商品“可乐”尚有库存 12瓶，删除后库存也将删除。确实要删除吗?"_s);
        QCOMPARE(capture.texts(), shown);
        // Nothing refused is left waiting in the list, and 可乐 is still in it.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        QVERIFY(list->grab().save(QCoreApplication::applicationDirPath() + u"/goodslist-viewonly.png"_s));
    }

    // Stock that only a warehouse's row holds goes with the goods as well: the question names it, and 否
    // leaves the goods and every stock row.
    void deleteOfGoodsWithStockNamesItAndNoKeepsThem() {
        // The goods row itself holds no stock, so only the warehouse rows in fact_kuchun can raise
        // the stock question.
        fx.sql(u"update kuchun set kushulian = 0 where 名称 = '可乐'"_s);
        fx.sql(u"insert into fact_kuchun (名称, 仓库, 库存数量) values ('可乐', '一号仓', 0), ('可乐', "
               u"'二号仓', 16), "
               "('可乐', null, 0)"_s);
        list->Reload();
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        MessageCapture capture;
        capture.answers << Platform::IdNo;
        list->SpeedButton5->click();
        // Only 二号仓 holds stock, 16, so only it is named. The rows holding 0 and the row without a
        // warehouse are not named.
        QCOMPARE(capture.texts(),
                 QStringList{u"商品“可乐”在仓库“二号仓”尚有库存 16瓶，删除后库存也将删除。确实要删除吗?"_s});
        QCOMPARE(capture.last().buttons(), int(Platform::MbYesNo));
        QCOMPARE(names(), (QStringList{u"饮料"_s, u"可乐"_s, u"雪碧"_s}));
        // Answering 否 keeps both of 可乐's kuchun rows and all three of its fact_kuchun rows.
        QCOMPARE(fx.value(u"select count(*) from kuchun where 名称 = '可乐'"_s).toInt(), 2);
        QCOMPARE(fx.value(u"select count(*) from fact_kuchun where 名称 = '可乐'"_s).toInt(), 3);
    }

    void refreshIsSilentAndKeepsWaitingChanges() {
        // Added behind the open list, so only a refresh can show it.
        addRow(u"103"_s, u"芬达"_s, {}, {}, {});
        MessageCapture capture;
        list->SpeedButton4->click();
        QCOMPARE(names(), (QStringList{u"饮料"_s, u"可乐"_s, u"雪碧"_s, u"芬达"_s}));
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        // Posted but not applied, so the change waits in the dataset while the list refreshes.
        list->ClientDataSet1->Edit();
        list->ClientDataSet1->FieldByName(u"备注"_s)->SetAsString(u"待保存"_s);
        list->ClientDataSet1->Post();
        list->SpeedButton4->click();
        QCOMPARE(capture.shown.size(), 0);
        // The second refresh shows no message and keeps the waiting change, so ChangeCount is
        // still 1.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 1);
    }

    void f2RefusesRowsWithoutANamesakeGoodsRow() {
        MessageCapture capture;
        capture.answers << IdYes;
        // 雪碧 has no second row with its name, and 饮料 is a category, so both are refused with the
        // same message.
        for (const QString& name : {u"雪碧"_s, u"饮料"_s}) {
            QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, name));
            list->MarkExtraUnit();
            QCOMPARE(capture.last().text, u"只有与另一商品同名的商品记录才能加入多单位!"_s);
        }
        QCOMPARE(capture.unanswered, 0);
        // Only the seeded extra unit of 可乐 carries fujia true, so neither refused row was marked.
        QCOMPARE(fx.value(u"select count(*) from kuchun where fujia = ?"_s, {true}).toInt(), 1);
    }

    void f2MakesTheRowAnExtraUnit() {
        // A second row named 雪碧 under its own code 103 gives the namesake that F2 needs.
        addRow(u"103"_s, u"雪碧"_s, {}, {}, {});
        list->Search();
        MessageCapture capture;
        capture.answers << IdYes;
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"103"_s));
        list->MarkExtraUnit();
        QCOMPARE(capture.last().text, u"把此记录加入多单位吗?"_s);
        // After the answer 是 the mark is applied at once, so nothing is left waiting.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        list->Search();
        // 雪碧 is listed once again, now that its second row is an extra unit.
        QCOMPARE(names(), (QStringList{u"饮料"_s, u"可乐"_s, u"雪碧"_s}));
        QCOMPARE(fx.value(u"select 编号 from kuchun where 名称 = '雪碧' and fujia = ?"_s, {true}).toString(),
                 u"103"_s);
    }

    void editOfNameByBlanksSendsBaseWithOldName() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        // The recorder wraps the list's own remote server. It is swapped in for the box's lifetime
        // and the form's connection is put back afterwards.
        GoodsTests::RecordingServer recorder(list->ClientDataSet1->RemoteServer());
        list->ClientDataSet1->SetRemoteServer(&recorder);
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            QCOMPARE(box.InputText(u"名称"_s), u"可乐"_s);
            // 可乐's extra-unit row is loaded into the box's unit grid.
            QCOMPARE(box.ClientDataSet2->RecordCount(), 1);
            box.SetInputText(u"名称"_s, u"可乐 "_s);
            QCOMPARE(box.InputText(u"拼音码"_s), u"KL"_s);
            box.SetInputText(u"销价3"_s, QString());
            QVERIFY(box.BitBtn4Click());
            // After a successful save 确定 is disabled until something else is typed.
            QVERIFY(!box.Button1->isEnabled());
        }
        list->ClientDataSet1->SetRemoteServer(fx.form->SocketConnection1);
        // Unlike SaveGoods in the server test, the box trims the typed name, so the base call
        // sends 可乐 padded with 74 blanks as both the new and the old name. No name check is made.
        QVERIFY(recorder.callsInMode(u"spedit"_s).isEmpty());
        const auto base = recorder.callsInMode(u"base"_s);
        QCOMPARE(base.size(), 1);
        QCOMPARE(base[0].value(u"@minchen"_s).toString(), u"可乐"_s + QString(74, u' '));
        QCOMPARE(base[0].value(u"@oldminchen"_s).toString(), u"可乐"_s + QString(74, u' '));
        // The emptied 销价3 reaches the procedure as NULL.
        QVERIFY(base[0].value(u"@xiaojie3"_s).isNull());
    }

    // Goods named with blanks around them are stored without them, so that a 进货单 and a till sale find
    // them by their name (the postings look names up trimmed).
    void goodsNamedWithBlanksAroundAreBoughtAndSoldAtTheTill() {
        // Clears and seeds a supplier, a customer and a member card, which the purchase and the
        // till sale below need.
        fx.sql(u"delete from gonyinshan"_s);
        fx.sql(u"delete from neibuzenyuan"_s);
        fx.sql(u"delete from vipcard"_s);
        fx.sql(
            u"insert into gonyinshan (供应商名称, F1, F2, F3, F4, F5, 供应商单号) values ('批发部', 0, 0, 0, "
            "0, 0, 0)"_s);
        fx.sql(
            u"insert into neibuzenyuan (姓名, F1, F2, F3, F4, F5, 客户单号) values ('张三', 0, 0, 0, 0, 0, "
            "0)"_s);
        fx.sql(
            u"insert into vipcard (卡号, 卡等级, 当前积分, 总积分, 持有人) values ('8001', '', 0, 0, '张三')"_s);
        MessageCapture capture;
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Add});
            box.SetInputText(u"编号"_s, u" 104 "_s);
            box.SetInputText(u"名称"_s, u" 前空格 "_s);
            box.SetInputText(u"单位"_s, u"瓶"_s);
            box.SetInputText(u"单价"_s, u"5"_s);
            QVERIFY(box.Save());
        }
        QVERIFY2(capture.texts().isEmpty(), qPrintable(capture.texts().join(u'|')));
        const QList<QVariant> stored{fx.value(u"select 编号 from kuchun where 单位 = '瓶' and 单价 = 5"_s),
                                     fx.value(u"select 名称 from kuchun where 单位 = '瓶' and 单价 = 5"_s)};
        // The code and the name are both stored without the blanks typed around them.
        QCOMPARE(stored, (QList<QVariant>{u"104"_s, u"前空格"_s}));
        const QString name = stored.last().toString();

        Rules::BillDocument purchase =
            PostingTest::bill(u"进货单"_s, u"供应商"_s, u"批发部"_s, {PostingTest::goodsLine(name, 10, 2)});
        const Rules::SaveOutcome bought = Rules::saveBill(*fx.form->SocketConnection1, purchase, true);
        QVERIFY2(bought.status == Rules::SaveStatus::Saved, qPrintable(bought.message));
        Rules::BillDocument sale =
            PostingTest::bill(u"Pos销售"_s, u"客户"_s, u"张三"_s, {PostingTest::goodsLine(name, 3, 5)});
        // Tendering exactly what is due makes the sale fully paid.
        sale.header.tendered = sale.header.received;
        const Rules::SaveOutcome sold =
            Tolvin::SaveTillSale(*fx.form->SocketConnection1, sale, {u"8001"_s, 0}, true, {});
        QVERIFY2(sold.status == Rules::SaveStatus::Saved, qPrintable(sold.message));
        // 10 bought and 3 sold leave 7, found by the trimmed name.
        QCOMPARE(fx.value(u"select kushulian from kuchun where 名称 = ?"_s, {name}).toDouble(), 7.0);
    }

    void f6SavesAgainAfterAnEditSave() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        GoodsTests::RecordingServer recorder(list->ClientDataSet1->RemoteServer());
        list->ClientDataSet1->SetRemoteServer(&recorder);
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            box.show();
            box.SetInputText(u"单价"_s, u"6"_s);
            // F6 in an input field saves the box, just as 确定 does.
            QTest::keyClick(box.Input(u"编号"_s), Qt::Key_F6);
            QVERIFY(!box.Button1->isEnabled());
            // A second F6 saves again, even though the first left 确定 disabled.
            QTest::keyClick(box.Input(u"编号"_s), Qt::Key_F6);
        }
        list->ClientDataSet1->SetRemoteServer(fx.form->SocketConnection1);
        // Each F6 made its own base call.
        QCOMPARE(recorder.callsInMode(u"base"_s).size(), 2);
        QCOMPARE(fx.value(u"select 单价 from kuchun where 名称 = '雪碧'"_s).toDouble(), 6.0);
    }

    // The till sells while the goods list is open, which moves the goods' stock and latest price behind
    // it: the goods box stores a new 零售价 all the same, over what the sale left (screenshot
    // `goodsbox_aftersale.png`); goods another operator repriced meanwhile are still refused and keep
    // that price.
    void anEditAfterASale_data() {
        QTest::addColumn<QString>("meantime"); // besides the sale
        QTest::addColumn<double>("price");     // 单价 stored
        QTest::newRow("the sale alone") << QString() << 4.0;
        QTest::newRow("repriced by another operator")
            << u"update kuchun set 单价 = 5 where 名称 = '可乐'"_s << 5.0;
    }
    void anEditAfterASale() {
        QFETCH(QString, meantime);
        QFETCH(double, price);
        fx.sql(u"delete from neibuzenyuan where 姓名 = '零售客户'"_s);
        // The till sale books to 零售客户, which is recreated here so that exactly one such customer
        // exists.
        fx.sql(u"insert into neibuzenyuan (姓名) values ('零售客户')"_s);
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        auto till = fx.server->connectClient();
        // Sells one 可乐 at 3.6 through its own connection while the list and its loaded row stay as
        // they were.
        QVERIFY(sellMeanwhile(*till, u"可乐"_s, u"零售客户"_s, 1, 3.6, true));
        if (!meantime.isEmpty())
            fx.sql(meantime);
        MessageCapture capture;
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            box.show();
            box.SetInputText(u"单价"_s, u"4"_s);
            QTest::keyClick(box.Input(u"编号"_s), Qt::Key_F6);
            // Only a reprice by another operator refuses the save, and then 确定 stays enabled for
            // another try.
            QCOMPARE(box.Button1->isEnabled(), !meantime.isEmpty());
            if (meantime.isEmpty())
                box.grab().save(QCoreApplication::applicationDirPath() + u"/goodsbox_aftersale.png"_s);
        }
        QCOMPARE(capture.texts(),
                 meantime.isEmpty()
                     ? QStringList()
                     : QStringList{u"有1条记录未能保存:\n记录已被其他用户修改或删除，请刷新后重新输入。"_s});
        const QString goodsRow = u" from kuchun where 名称 = '可乐' and fujia is null"_s;
        // Either the typed 4 or the other operator's 5 is stored. The sale's effects stay in both
        // cases: stock 12 − 1 = 11 and 最近销价 3.6.
        QCOMPARE(fx.value(u"select 单价"_s + goodsRow).toDouble(), price);
        QCOMPARE(fx.value(u"select kushulian"_s + goodsRow).toDouble(), 11.0);
        QCOMPARE(fx.value(u"select 最近销价"_s + goodsRow).toDouble(), 3.6);
    }

    void navigationLoadsTheUnitsOfEachGoodsItem() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
        // Button4 moves to the next goods item, 雪碧, which has no extra units. Button3 moves back,
        // and 可乐's one unit row is loaded again.
        QCOMPARE(box.ClientDataSet2->RecordCount(), 1);
        box.Button4Click();
        QCOMPARE(box.InputText(u"名称"_s), u"雪碧"_s);
        QCOMPARE(box.ClientDataSet2->RecordCount(), 0);
        box.Button3Click();
        QCOMPARE(box.InputText(u"名称"_s), u"可乐"_s);
        QCOMPARE(box.ClientDataSet2->RecordCount(), 1);
    }

    // 下一记录 stores what was typed into the goods item shown, as 确定 would, and only then moves on; a
    // refused store keeps the box on that goods item with the text as typed and the message shown.
    void navigationStoresWhatWasTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: stored
        QTest::addColumn<QString>("kept");    // the column in the database afterwards
        QTest::newRow("a unit") << u"单位"_s << u"听"_s << QString() << u"听"_s;
        QTest::newRow("a note") << u"备注"_s << u"冷藏"_s << QString() << u"冷藏"_s;
        QTest::newRow("nothing typed") << u"单位"_s << u"瓶"_s << QString() << u"瓶"_s;
        QTest::newRow("the name emptied") << u"名称"_s << QString() << u"名称不能为空!"_s << u"可乐"_s;
        QTest::newRow("the unit emptied") << u"单位"_s << u" "_s << u"单位不能为空!"_s << u"瓶"_s;
        QTest::newRow("another goods item's name")
            << u"名称"_s << u"雪碧"_s << u"名称已存在!，请重输!"_s << u"可乐"_s;
    }
    void navigationStoresWhatWasTyped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        // The column's value before typing, used to tell a real change from one that leaves the
        // text as it was.
        const QString before = list->ClientDataSet1->FieldByName(field)->AsString();
        GoodsTests::RecordingServer recorder(list->ClientDataSet1->RemoteServer());
        list->ClientDataSet1->SetRemoteServer(&recorder);
        MessageCapture capture;
        QString movedTo, shown;
        {
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            box.SetInputText(field, typed);
            // Moving on stores first. When the store succeeds the box is on 雪碧, 102. When it is
            // refused the box stays on 101 with the message shown.
            box.Button4Click();
            movedTo = box.InputText(u"编号"_s);
            if (message.isEmpty())
                box.Button3Click();
            shown = box.InputText(field);
            QCOMPARE(box.InputText(u"编号"_s), u"101"_s);
        }
        list->ClientDataSet1->SetRemoteServer(fx.form->SocketConnection1);
        QCOMPARE(movedTo, message.isEmpty() ? u"102"_s : u"101"_s);
        QCOMPARE(shown, typed);
        QCOMPARE(capture.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A base call is made only for a store that changes something. Retyping 瓶 over 瓶 stores
        // without calling.
        QCOMPARE(recorder.callsInMode(u"base"_s).size(), message.isEmpty() && typed != before ? 1 : 0);
        // The goods row keeps its old value when the store is refused, and takes the typed one
        // otherwise.
        QCOMPARE(fx.value(u"select "_s + field + u" from kuchun where 编号 = '101' and fujia is null"_s)
                     .toString(),
                 kept);
        // Whether stored or refused, nothing is left waiting in the list.
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void navigationStoresAUnitRowTyped() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        MessageCapture capture;
        TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
        // A unit row typed into 雪碧's grid and posted, but not yet stored.
        box.ClientDataSet2->Append();
        box.ClientDataSet2->FieldByName(u"单位"_s)->SetAsString(u"箱"_s);
        box.ClientDataSet2->FieldByName(u"条码"_s)->SetAsString(u"6900"_s);
        box.ClientDataSet2->Post();
        // Moving to 可乐 stores the row silently, and moving back reloads it from the table.
        box.Button3Click();
        QCOMPARE(box.InputText(u"名称"_s), u"可乐"_s);
        box.Button4Click();
        QCOMPARE(box.InputText(u"名称"_s), u"雪碧"_s);
        QVERIFY(capture.texts().isEmpty());
        QCOMPARE(box.ClientDataSet2->RecordCount(), 1);
        QCOMPARE(box.ClientDataSet2->FieldByName(u"单位"_s)->AsString(), u"箱"_s);
        // The row was stored as an extra unit of 雪碧, carrying its 条码.
        QCOMPARE(fx.value(u"select 条码 from kuchun where 名称 = '雪碧' and fujia = ?"_s, {true}).toString(),
                 u"6900"_s);
    }

    // A goods item's first extra unit is typed straight into the empty unit grid: a click in it starts the
    // row, and 确定 stores it with the goods.
    void firstUnitRowIsTypedAfterAClickInTheEmptyGrid() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        MessageCapture capture;
        TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(box.ClientDataSet2->RecordCount(), 0);
        // Clicks inside the empty grid's viewport, which starts a new row with an editor open on
        // 条码, the first column.
        QTest::mouseClick(box.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
        QVERIFY(box.DBGrid1->currentEditor());
        QCOMPARE(box.DBGrid1->selectedField()->FieldName(), u"条码"_s);
        QTest::keyClicks(QApplication::focusWidget(), u"6901"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(box.DBGrid1->selectedField()->FieldName(), u"单位"_s);
        // Sends 箱 as text through a key event with no key code, as a typed character arrives.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, u"箱"_s, {});
        QVERIFY(box.DBGrid1->currentEditor());
        box.grab().save(QCoreApplication::applicationDirPath() + u"/goodsbox_unitrow.png"_s);
        // Tab commits the unit cell before 确定 stores the row with the goods item.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        box.Button1->click();
        QVERIFY(capture.texts().isEmpty());
        QCOMPARE(
            fx.value(u"select 单位 from kuchun where 名称 = '雪碧' and 条码 = '6901' and fujia = ?"_s, {true})
                .toString(),
            u"箱"_s);
    }

    // The reference purchase price goes onto the goods' unit rows too, and follows a change.
    void unitRowsKeepTheReferencePrice() {
        // Reads 参考进价 from 可乐's extra-unit row, not from its goods row.
        const auto stored = [this] {
            return fx.value(u"select 参考进价 from kuchun where 名称 = '可乐' and fujia = ?"_s, {true});
        };
        // Two saves, 2 then 2.5. The extra-unit row must follow each of them.
        for (const QString& typed : {u"2"_s, u"2.5"_s}) {
            QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
            MessageCapture capture;
            TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
            box.SetInputText(u"参考进价"_s, typed);
            QVERIFY(box.Save());
            QVERIFY(capture.texts().isEmpty());
            QCOMPARE(stored().toDouble(), typed.toDouble());
        }
    }

    void enterMovesAlongTheGoodsBox_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("编号") << u"编号"_s << u"条码"_s;
        QTest::newRow("名称") << u"名称"_s << u"类别"_s;
        QTest::newRow("单位") << u"单位"_s << u"拼音码"_s;
        // Enter from 拼音码 passes over 规格 and lands on 型号.
        QTest::newRow("拼音码 passes 规格 by") << u"拼音码"_s << u"型号"_s;
        QTest::newRow("规格") << u"规格"_s << u"品牌名"_s;
        QTest::newRow("品牌名") << u"品牌名"_s << u"型号"_s;
        QTest::newRow("供应商") << u"供应商"_s << u"提成比率"_s;
        QTest::newRow("销价4") << u"销价4"_s << u"会员价"_s;
        QTest::newRow("会员价") << u"会员价"_s << u"图片路径"_s;
        // Enter from 备注, the last input, goes to 确定.
        QTest::newRow("备注") << u"备注"_s << QString();
    }
    void enterMovesAlongTheGoodsBox() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        TForm8 box({list, list->ClientDataSet1, BoxMode::Add});
        box.show();
        box.Input(from)->setFocus();
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
        QWidget* expected = to.isEmpty() ? static_cast<QWidget*>(box.Button1) : box.Input(to);
        // Focus may land inside a compound input rather than on the input widget itself.
        QVERIFY(box.focusWidget() == expected || expected->isAncestorOf(box.focusWidget()));
    }

    void addModeResetsForTheNextGoods() {
        TForm8 box({list, list->ClientDataSet1, BoxMode::Add});
        QCOMPARE(box.Button1->text(), u"新增"_s);
        // In Add mode 自负比例 is hidden and 自动调价 reads 否 from the start.
        QVERIFY(box.Input(u"自负比例"_s)->isHidden());
        QCOMPARE(box.InputText(u"自动调价"_s), u"否"_s);
        box.SpeedButton1->click();
        // SpeedButton1 toggles the box between 642 and 1052 wide, and shows < while it is widened.
        QCOMPARE(box.width(), 1052);
        QCOMPARE(box.SpeedButton1->text(), u"<"_s);
        box.grab().save(QCoreApplication::applicationDirPath() + u"/goodsbox.png"_s);
        box.SpeedButton1->click();
        QCOMPARE(box.width(), 642);
        box.SetInputText(u"编号"_s, u"103"_s);
        box.SetInputText(u"名称"_s, u"芬达"_s);
        box.SetInputText(u"单价"_s, u"4"_s);
        box.SetInputText(u"单位"_s, u"听"_s);
        box.SetInputText(u"类别"_s, u"饮料"_s);
        box.SetInputText(u"产地"_s, u"上海"_s);
        // 提成比率 shows 0 before the save.
        QCOMPARE(box.InputText(u"提成比率"_s), u"0"_s);
        box.Button1->click(); // 确定 saves the goods box's way
        // After 新增 the code, the price, the category and 提成比率 are cleared for the next goods item,
        // while 产地 and 单位 carry over. 自负比例 comes back as 100.
        QVERIFY(box.InputText(u"编号"_s).isEmpty());
        QVERIFY(box.InputText(u"单价"_s).isEmpty());
        QVERIFY(box.InputText(u"类别"_s).isEmpty());
        QVERIFY(box.InputText(u"提成比率"_s).isEmpty());
        QCOMPARE(box.InputText(u"产地"_s), u"上海"_s);
        QCOMPARE(box.InputText(u"自负比例"_s), u"100"_s);
        QCOMPARE(box.InputText(u"单位"_s), u"听"_s);
        QCOMPARE(fx.value(u"select 单价 from kuchun where 名称 = '芬达'"_s).toDouble(), 4.0);
    }

    // The copy keeps the source's name and code until both are changed: each is refused unchanged.
    void copyAddStartsWithoutUnitsAndRefusesTheUnchangedName() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        TForm8 box({list, list->ClientDataSet1, BoxMode::CopyAdd});
        QCOMPARE(box.InputText(u"名称"_s), u"可乐"_s);
        // The copy starts from 可乐's texts but without its unit rows.
        QCOMPARE(box.ClientDataSet2->RecordCount(), 0);
        MessageCapture capture;
        QVERIFY(!box.BitBtn4Click());
        QCOMPARE(capture.last().text, u"名称已存在!，请重输!"_s);
        QCOMPARE(capture.last().title, u"提示信息!"_s);
        box.SetInputText(u"名称"_s, u"可乐 零度"_s);
        // The name is checked before the code, so the code is refused only once the name is new.
        QVERIFY(!box.BitBtn4Click());
        QCOMPARE(capture.last().text, u"编号已存在!，请重输!"_s);
        // 101 with a 0 appended is a code that no row uses yet.
        box.SetInputText(u"编号"_s, box.InputText(u"编号"_s) + u"0"_s);
        QVERIFY(box.BitBtn4Click());
        QCOMPARE(box.InputText(u"名称"_s), u"可乐 零度"_s);
        QCOMPARE(fx.value(u"select count(*) from kuchun where 名称 = '可乐 零度'"_s).toInt(), 1);
    }

    // A new goods item whose 编号 another goods item has is refused as a taken name is: a bill's search
    // would list both and take the first. A category's code is no goods item's.
    void goodsCodeTakenIsRefused() {
        TForm8 box({list, list->ClientDataSet1, BoxMode::Add});
        // Trimmed, the code is 雪碧's 102.
        box.SetInputText(u"编号"_s, u" 102 "_s);
        box.SetInputText(u"名称"_s, u"芬达"_s);
        box.SetInputText(u"单位"_s, u"瓶"_s);
        MessageCapture capture;
        QVERIFY(!box.BitBtn4Click());
        QCOMPARE(capture.texts(), QStringList{u"编号已存在!，请重输!"_s});
        QCOMPARE(capture.last().title, u"提示信息!"_s);
        QCOMPARE(fx.value(u"select count(*) from kuchun where 名称 = '芬达'"_s).toInt(), 0);
        // 100 belongs only to the 饮料 category row, so it is accepted for a goods item.
        box.SetInputText(u"编号"_s, u"100"_s);
        QVERIFY(box.BitBtn4Click());
        QCOMPARE(fx.value(u"select 编号 from kuchun where 名称 = '芬达'"_s).toString(), u"100"_s);
    }

    // A goods item edited keeps its code, which its own unit rows carry too; another goods item's code is
    // refused.
    void editedGoodsKeepsItsCodeButTakesNoOther() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
        box.SetInputText(u"单价"_s, u"3.8"_s);
        MessageCapture capture;
        QVERIFY(box.BitBtn4Click());
        // 可乐's code 101 is shared with its own extra-unit row, and that does not count as taken.
        QCOMPARE(fx.value(u"select 单价 from kuchun where 名称 = '可乐' and fujia is null"_s).toDouble(),
                 3.8);
        box.Button4->click(); // 下一记录: 雪碧
        QCOMPARE(box.InputText(u"名称"_s), u"雪碧"_s);
        box.SetInputText(u"编号"_s, u"101"_s);
        QVERIFY(!box.BitBtn4Click());
        QCOMPARE(capture.texts(), QStringList{u"编号已存在!，请重输!"_s});
        // Still two rows with 101: 可乐's goods row and its unit row. 雪碧 did not take the code.
        QCOMPARE(fx.value(u"select count(*) from kuchun where 编号 = '101'"_s).toInt(), 2);
    }

    // A price box takes digits and the point; a minus sign or a letter typed into it is dropped, and the box
    // says why rather than storing 5 for "-5" or "5a" without a word.
    void priceBoxSaysWhyItDropsAKey_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("a minus sign") << u"-5"_s << QStringList{u"零售价不能为负数。"_s};
        QTest::newRow("a letter") << u"5a"_s << QStringList{u"零售价只能输入数字和小数点。"_s};
        QTest::newRow("digits and the point") << u"5.5"_s << QStringList();
    }
    void priceBoxSaysWhyItDropsAKey() {
        QFETCH(QString, typed);
        TForm8 box({list, list->ClientDataSet1, BoxMode::Add});
        box.show();
        // The price must be a line edit here, so the keys go straight into its own key filter.
        auto* price = qobject_cast<QLineEdit*>(box.Input(u"单价"_s));
        QVERIFY(price);
        price->setFocus();
        MessageCapture capture;
        QTest::keyClicks(price, typed);
        QTEST(capture.texts(), "said");
        // Only the dropped key is missing: "-5" and "5a" both leave 5, while "5.5" stays whole.
        QCOMPARE(price->text(), typed == u"5.5"_s ? typed : u"5"_s);
        // A value the box is given, a stored one, is no key of the clerk's: nothing is said.
        box.SetInputText(u"单价"_s, u"-5"_s);
        QTEST(capture.texts(), "said");
    }

    void unitRowWithTheGoodsOwnUnitIsDropped() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"雪碧"_s));
        TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
        box.SetInputText(u"单位"_s, u"瓶"_s);
        MessageCapture capture;
        box.ClientDataSet2->Append();
        box.ClientDataSet2->FieldByName(u"单位"_s)->SetAsString(u"瓶"_s);
        QCOMPARE(capture.last().text, u"单位名不能相同!"_s);
        // The row with the goods' own unit is dropped after the message, possibly later, hence the
        // retrying compare.
        QTRY_COMPARE(box.ClientDataSet2->RecordCount(), 0);
    }

    void rightClickShowsThePictureBesideTheList() {
        fx.form->resize(1200, 560);
        QCoreApplication::processEvents();
        // The shared helper right-clicks 可乐 to show its 320×240 picture, then 雪碧, saving a
        // screenshot.
        checkRightClickPicture(*list, u"名称"_s, u"可乐"_s, QSize(320, 240), u"雪碧"_s,
                               QCoreApplication::applicationDirPath() + u"/goodslist.png"_s);
        // When the helper's own checks fail, the label checks below would only add noise.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!list->Label2->isHidden()); // says there is no picture rather than staying blank
        QCOMPARE(list->Label2->text(), u"此商品没有图片"_s);
    }

    // At 1366 × 768 the toolbar is one row of buttons, the grid takes the rest of the height, and the
    // picture panel shows its hint whole.
    void listLayoutGivesTheGridTheHeight() {
        fx.form->resize(1366, 768);
        fx.form->show();
        qobject_cast<QMdiSubWindow*>(list->parentWidget())->showMaximized();
        QCoreApplication::processEvents();
        QVERIFY(list->isVisible());
        const int toolbar = list->Panel1->height();
        // The toolbar is at most one button's height plus 16 pixels, which means one row of
        // buttons.
        QVERIFY2(toolbar <= list->SpeedButton1->sizeHint().height() + 16,
                 qPrintable(QString::number(toolbar)));
        // The splitter holding the grid takes all but 2 pixels of the list's height below the
        // toolbar.
        QVERIFY2(list->Splitter1->height() >= list->height() - toolbar - 2,
                 qPrintable(u"%1 of %2"_s.arg(list->Splitter1->height()).arg(list->height())));
        QVERIFY(list->Label1->width() >= list->Label1->sizeHint().width());
        // Both the label's width and its visible part are at least its size hint, so the hint text
        // is not cut off.
        QVERIFY(list->Label1->visibleRegion().boundingRect().width() >= list->Label1->sizeHint().width());
    }

    // The unit grid's columns read as the box lays them down, 条码 first.
    void unitGridColumnsFollowTheBox() {
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"可乐"_s));
        TForm8 box({list, list->ClientDataSet1, BoxMode::Edit});
        QStringList columns;
        // columnField returns null past the last column, which ends the loop.
        for (int column = 0; box.DBGrid1->columnField(column); ++column)
            columns << box.DBGrid1->columnField(column)->FieldName();
        QCOMPARE(columns, (QStringList{u"条码"_s, u"单位"_s, u"库存数量"_s, u"规格"_s, u"单价"_s, u"销价1"_s,
                                       u"销价2"_s, u"销价3"_s, u"销价4"_s, u"会员价"_s}));
    }

    void storedPictureFileIsShownBackInTheBox() {
        TForm8 box({list, list->ClientDataSet1, BoxMode::Add});
        QTemporaryDir local;
        // The shared helper stores a.jpg into the served directory through the box.
        checkPictureStored(box, local, u"a.jpg"_s, jpeg, pictures.path());
        if (QTest::currentTestFailed())
            return;
        // The stored picture is shown in the box at its full 320×240.
        QCOMPARE(box.Image1->pixmap().size(), QSize(320, 240));

        QFile text(local.filePath(u"b.jpg"_s));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        // A file that is not a picture is refused with a Platform::DataError when stored.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, box.StorePictureFile(text.fileName()));
    }
};

KV_WINDOW_TEST(TestGoodsWindows)
#include "tst_goodswindows.moc"
