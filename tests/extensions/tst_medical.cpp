// The inpatient fee list TForm61 against a live server: opened from its menu code, the name that numbers
// the list, fee items found and added as lines priced by the rule, the totals, the save with its history
// and stock, the lock until 新单, and the question when an unsaved list closes.

#include "backoffice/extensions/inpatientprint.h"
#include "backoffice/extensions/medical.h"
#include "backoffice/inquiries/shanchaxin.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "rules/bills/lostsave.h"
#include "tests/figures/roundingtable.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/commitbreaker.h"
#include "tests/support/gridtexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::IdNo;
using Platform::IdYes;
using Platform::MessageCapture;
using TestSupport::gridTitles;

class TestMedical : public QObject {
    Q_OBJECT
    MasterFixture fx;
    QPointer<TForm61> list;

    // Each item has 100 in kushulian and the unit 支. selfPay may be a typed null double, which
    // counts as no self-paid share.
    void addItem(const QString& code, const QString& name, double retail, double lastPurchase, bool automatic,
                 const QVariant& selfPay, const QString& category) {
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 单价, 最近进价, 自动调价, 自负比例, 费用类别, kushulian) "
            "values (?, ?, '支', ?, ?, ?, ?, ?, 100)"_s,
            {code, name, retail, lastPurchase, automatic, selfPay, category});
    }
    void add(const QString& name) {
        // The search is switched to 名称 and the item is located before DBGrid2's double click adds
        // the current item as a fee line.
        list->ComboBox5->setCurrentText(u"名称"_s);
        list->Edit3->setText(name);
        QVERIFY(list->ClientDataSet2->Locate(u"名称"_s, name));
        list->DBGrid2DblClick();
    }
    // The list numbers begin with today's date in this form.
    QString today() const { return QDate::currentDate().toString(u"yyyyMMdd"_s); }
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() {
        // With the PostgreSQL kind selected and no cluster to run on, the whole class is skipped.
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.start(u"medical"_s));
        fx.form->SetCurrentOperator(u"管理员"_s);
        fx.form->show(); // the list reads its departments each time it becomes the active window
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        // The list finds one warehouse, 药房, and two departments, with 内科 first. Every price rule
        // is set to last purchase price with 零售价 30, so an automatically priced item costs its
        // last purchase price plus 30 %.
        fx.sql(u"delete from chancu"_s);
        fx.sql(u"insert into chancu (仓库名称) values ('药房')"_s);
        for (const QString& department : {u"内科"_s, u"外科"_s})
            fx.sql(u"insert into keshi (科室) values (?)"_s, {department});
        fx.sql(u"update tiaojia set 调价类型 = '最近进价', 零售价 = 30"_s);
        // The three items cover the cases: 青霉素 automatic with 20 % self-paid in 医药; 诊查费 at its
        // fixed 8 and 100 % self-paid in 诊查; 维生素 with no self-paid share in 医药费, which is no
        // category.
        addItem(u"Y01"_s, u"青霉素"_s, 20, 10, true, 20.0, u"医药"_s);
        addItem(u"Z01"_s, u"诊查费"_s, 8, 0, false, 100.0, u"诊查"_s);
        addItem(u"Y02"_s, u"维生素"_s, 3.5, 2, false, QVariant(QMetaType(QMetaType::Double)), u"医药费"_s);
    }
    void cleanupTestCase() { fx.stop(); }
    void init() {
        // With the counter at 4, the first list of each test is numbered …XS00005. The history
        // table is emptied so that counts start from zero.
        fx.sql(u"update baobiao set i1 = 4"_s);
        fx.sql(u"delete from shanchaxin"_s);
        list = qobject_cast<TForm61*>(ShowChildByCaption(*fx.form, 92, u"住院清单"_s, u"TForm61"_s));
        QVERIFY(list);
    }
    void cleanup() {
        if (list) {
            MessageCapture capture;
            capture.answers = {IdYes};
            // The window is closed with Yes answered, so any unsaved-list question lets it go.
            list->SpeedButton4Click();
        }
        processDeletes();
    }

    void opensWithTheClinicsDefaults() {
        QCOMPARE(list->windowTitle(), u"住院清单"_s);
        QCOMPARE(Form61(), list.data());
        QCOMPARE(list->Edit12->text(), u"现金"_s);
        QCOMPARE(list->ComboBox7->currentText(), u"内科"_s);
        QCOMPARE(list->ComboBox7->count(), 2);
        QCOMPARE(list->ComboBox1->currentText(), u"药房"_s);
        QVERIFY(list->Edit1->text().isEmpty());
        QCOMPARE(list->ComboBox5->currentText(), u"编号"_s);
        // All three fee items are listed; the item added in feeItemsShowStock… is deleted again so
        // this count holds.
        QCOMPARE(list->ClientDataSet2->RecordCount(), 3);
        QCOMPARE(list->Edit6->text(), u"0.0"_s);
    }

    void aLineNeedsThePatientsName() {
        MessageCapture capture;
        add(u"青霉素"_s);
        // Without a patient's name the line is refused with a message and the line set stays
        // empty.
        QCOMPARE(capture.texts(), QStringList{u"请输入姓名!"_s});
        QVERIFY(list->ClientDataSet1->IsEmpty());
    }

    void theNameNumbersTheList() {
        // Typing a name is what numbers the list (counter 4 + 1 → XS00005) and sets its date to
        // today.
        list->Edit2->setText(u"王"_s);
        QCOMPARE(list->Edit1->text(), today() + u"XS00005"_s);
        QCOMPARE(list->DateTimePicker1->date(), QDate::currentDate());
    }

    void linesArePricedAndTotalled() {
        list->Edit2->setText(u"王小明"_s);
        add(u"青霉素"_s); // by the rule: 10 + 30 %
        add(u"诊查费"_s);
        add(u"维生素"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 3);
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"青霉素"_s));
        // 青霉素: 10 × 1.3 = 13.0, and its 20 % self-paid share a2 is 2.6. With 8 and 3.5 the total
        // is 24.5. Edit13 is 24.5 − 8 = 16.5, because 诊查费 is fully self-paid. Edit4 counts the
        // three units.
        QCOMPARE(list->ClientDataSet1->FieldByName(u"单价"_s)->AsFloat(), 13.0);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"a2"_s)->AsFloat(), 2.6);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"行号"_s)->AsInteger(), 1);
        QCOMPARE(list->Edit4->text(), u"3.0"_s);
        QCOMPARE(list->Edit6->text(), u"24.5"_s);
        QCOMPARE(list->Edit17->text(), u"24.5"_s);
        QCOMPARE(list->Edit16->text(), u"10.6"_s); // 2.6 + 8
        QCOMPARE(list->Edit18->text(), u"13.0"_s); // "医药费" is no category
        QCOMPARE(list->Edit19->text(), u"8.0"_s);
        QCOMPARE(list->Edit13->text(), u"16.5"_s); // all but the fully self-paid line
        list->grab().save(QDir::temp().filePath(u"medical.png"_s));
        // 相关单据 stands in the bar beside 新单, not over the header.
        QCOMPARE(list->SpeedButton8->y(), list->SpeedButton5->y());
        QVERIFY(list->SpeedButton8->x() > list->SpeedButton5->x());

        MessageCapture capture;
        capture.answers = {IdYes};
        list->Edit3->setFocus();
        // F8 in the search box deletes the current line once the question is answered Yes, leaving
        // 2.
        QTest::keyClick(list->Edit3, Qt::Key_F8);
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_s});
        QCOMPARE(list->ClientDataSet1->RecordCount(), 2);
    }

    void aPatientsAgreedPriceIsReadAndKept() {
        fx.sql(u"delete from jiege"_s);
        fx.sql(u"insert into jiege (客户名称, 商品名称, 单位, 单价, zhui, 日期) "
               "values ('赵六', '青霉素', '盒', 9.5, 1, '2024-01-02')"_s);
        // The trailing blank in the name does not stop the agreed price from being found. zhui 1
        // marks the line as tracked (追踪 是), and an item without an agreed price is 否.
        list->Edit2->setText(u"赵六 "_s);
        add(u"青霉素"_s); // the agreed price in place of the rule's 13, whatever its unit
        QCOMPARE(list->ClientDataSet1->FieldByName(u"单价"_s)->AsFloat(), 9.5);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"追踪"_s)->AsString(), u"是"_s);
        add(u"维生素"_s);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"追踪"_s)->AsString(), u"否"_s);
        const auto setPrice = [this](double price) {
            list->ClientDataSet1->Edit();
            list->ClientDataSet1->FieldByName(u"单价"_s)->SetAsFloat(price);
            list->ClientDataSet1->Post();
        };
        setPrice(4); // an untracked line stores nothing
        QVERIFY(list->ClientDataSet1->Locate(u"名称"_s, u"青霉素"_s));
        // Changing the tracked 青霉素 price to 11 updates its jiege row. The untracked 维生素 price of 4
        // adds no row.
        setPrice(11);
        const auto stored = [this] {
            QStringList rows;
            for (QSqlQuery q = fx.sql(u"select 客户名称, 商品名称, 单价 from jiege"_s); q.next();)
                rows << u"%1/%2/%3"_s.arg(q.value(0).toString(), q.value(1).toString())
                            .arg(q.value(2).toDouble());
            rows.sort();
            return rows;
        };
        QCOMPARE(stored(), QStringList{u"赵六/青霉素/11"_s});

        // A tracked line of a new patient adds a row dated the admission day.
        list->SpeedButton5Click();
        list->Edit2->setText(u"钱七"_s);
        add(u"诊查费"_s);
        // A line marked tracked by hand for a new patient inserts a jiege row at its price, 8,
        // dated today.
        list->ClientDataSet1->Edit();
        list->ClientDataSet1->FieldByName(u"追踪"_s)->SetAsString(u"是"_s);
        list->ClientDataSet1->Post();
        QCOMPARE(stored(), (QStringList{u"赵六/青霉素/11"_s, u"钱七/诊查费/8"_s}));
        QCOMPARE(fx.value(u"select 日期 from jiege where 客户名称 = '钱七'"_s).toString(),
                 QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    }

    void leavingTheLineGridPostsTheLine() {
        list->Edit2->setText(u"周六"_s);
        // Focus is moved in and out of DBGrid1 first, so the later focus change is a real leave.
        // Leaving the grid while a line is in edit posts it, and the quantity 3 then reaches
        // Edit4.
        list->DBGrid1->setFocus();
        list->Edit3->setFocus();
        QVERIFY(list->ClientDataSet1->IsEmpty());
        add(u"维生素"_s);
        list->ClientDataSet1->Edit();
        list->ClientDataSet1->FieldByName(u"领取数量"_s)->SetAsFloat(3);
        list->DBGrid1->setFocus();
        list->Edit3->setFocus();
        QCOMPARE(list->ClientDataSet1->State(), Platform::DataSetState::Browse);
        QCOMPARE(list->Edit4->text(), u"3.0"_s);
    }

    void priceDecimalsFormatTheLinePrice() {
        Platform::Field& price = *list->ClientDataSet1->FieldByName(u"单价"_s);
        // Either choice in ComboBox4 leaves the price format at four decimals.
        list->ComboBox4->setCurrentText(u"4"_s);
        QCOMPARE(price.DisplayFormat, u"0.0000"_s);
        list->ComboBox4->setCurrentText(u"1"_s);
        QCOMPARE(price.DisplayFormat, u"0.0000"_s);
    }

    void printSetupOpensTheBillColumnSettings() {
        MessageCapture capture;
        capture.onDialog = [](QDialog& dialog) { dialog.reject(); };
        // FormModeTag is cleared first, so the 1000 seen after N7 comes from the action that opens
        // the column settings (Form48).
        fx.form->FormModeTag = 0;
        list->PopupMenu3->findChild<QAction*>(u"N7"_s)->trigger();
        QCOMPARE(capture.dialogs, QStringList{u"Form48"_s});
        QCOMPARE(fx.form->FormModeTag, 1000);
    }

    void searchBoxKeysMoveAndTake() {
        list->Edit2->setText(u"周五"_s);
        list->Edit3->clear();
        list->Edit3->setFocus();
        list->ClientDataSet2->First();
        // Down and Up in the search box move ClientDataSet2's cursor, from record 1 to 2 and back.
        // Return adds the item under the cursor as the line.
        QTest::keyClick(list->Edit3, Qt::Key_Down);
        QCOMPARE(list->ClientDataSet2->RecNo(), 2);
        const QString item = list->ClientDataSet2->FieldByName(u"名称"_s)->AsString();
        QTest::keyClick(list->Edit3, Qt::Key_Up);
        QTest::keyClick(list->Edit3, Qt::Key_Down);
        QTest::keyClick(list->Edit3, Qt::Key_Return);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"名称"_s)->AsString(), item);
    }

    // The table of lines every path reckons alike (tests/figures): a fee line's amount to the cent as
    // written, the same as the bill window's and the till's (0.5 × 2.01 came to 1.00 here, 1.01 there), and
    // stored so.
    void feeLinesRoundAsEveryPathDoes_data() { Figures::addRoundingRows(false); }
    void feeLinesRoundAsEveryPathDoes() {
        // Each row of the shared table gives quantity, price, discount and the amount text
        // expected. The line shows it and the save stores the same value.
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, amount);
        list->Edit2->setText(u"赵六"_s);
        add(u"诊查费"_s);
        Platform::ClientDataSet& lines = *list->ClientDataSet1;
        lines.Edit();
        lines.FieldByName(u"单价"_s)->SetAsFloat(price);
        lines.FieldByName(u"折扣"_s)->SetAsFloat(discount);
        lines.FieldByName(u"领取数量"_s)->SetAsFloat(quantity);
        lines.Post();
        QCOMPARE(lines.FieldByName(u"金额"_s)->DisplayText(), amount);
        list->SpeedButton1Click();
        QVERIFY(!list->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select 金额 from shanchaxin"_s).toDouble(), amount.toDouble());
    }

    void saveStoresTheListAndLocksIt() {
        list->Edit2->setText(u"李四"_s);
        add(u"青霉素"_s);
        list->ClientDataSet1->Edit();
        // 2 × 13 = 26 is stored. The counter goes from 4 to 5 and the stock from 100 to 98.
        list->ClientDataSet1->FieldByName(u"领取数量"_s)->SetAsFloat(2);
        list->ClientDataSet1->Post();
        list->SpeedButton1Click();
        QVERIFY(!list->SpeedButton1->isEnabled());
        QVERIFY(!list->Edit2->isEnabled());
        const QString number = today() + u"XS00005"_s;
        QCOMPARE(list->Edit1->text(), number);
        QSqlQuery row =
            fx.sql(u"select 名称, 数量, 单价, 金额, 单据类型, 往来单位, 仓库, 操作员 from shanchaxin "
                   "where 单据号 = ?"_s,
                   {number});
        QVERIFY(row.next());
        QCOMPARE(row.value(0).toString(), u"青霉素"_s);
        QCOMPARE(row.value(1).toDouble(), 2.0);
        QCOMPARE(row.value(2).toDouble(), 13.0);
        QCOMPARE(row.value(3).toDouble(), 26.0);
        QCOMPARE(row.value(4).toString(), u"住院清单"_s);
        QCOMPARE(row.value(5).toString(), u"李四"_s);
        QCOMPARE(row.value(6).toString(), u"药房"_s);
        QCOMPARE(row.value(7).toString(), u"管理员"_s);
        QCOMPARE(fx.value(u"select i1 from baobiao"_s).toInt(), 5);
        QCOMPARE(fx.value(u"select kushulian from kuchun where 名称 = '青霉素'"_s).toDouble(), 98.0);

        // Once saved, the save button is off and the name locked, so a second press adds no rows.
        list->SpeedButton1Click(); // a second press stores nothing more
        QCOMPARE(fx.value(u"select count(*) from shanchaxin where 单据号 = ?"_s, {number}).toInt(), 1);
        MessageCapture capture;
        // 新单 keeps the name, takes the next number (XS00006) and shows no message.
        list->SpeedButton5Click(); // 新单: the lines go, the window opens up again
        QVERIFY(list->ClientDataSet1->IsEmpty());
        QVERIFY(list->SpeedButton1->isEnabled() && list->Edit2->isEnabled());
        QCOMPARE(list->Edit2->text(), u"李四"_s);
        QCOMPARE(list->Edit1->text(), today() + u"XS00006"_s);
        QVERIFY(capture.shown.isEmpty());
    }

    // 新单 on a list not yet saved: a new list for the same patient and the clinic's boxes as they stand,
    // renumbered, without lines.
    void newListKeepsThePatientAndTheClinicsBoxes() {
        // Medical insurance, doctor, bed and department are typed here; after 新单 they and the
        // discharge date are checked unchanged.
        list->Edit2->setText(u"孙八"_s);
        list->Edit12->setText(u"医保"_s);
        list->Edit14->setText(u"刘医生"_s);
        list->Edit15->setText(u"12床"_s);
        list->ComboBox7->setCurrentText(u"外科"_s);
        // Back from another window: the department chosen stays.
        emit qobject_cast<QMdiSubWindow*>(list->parentWidget())->aboutToActivate();
        QCOMPARE(list->ComboBox7->currentText(), u"外科"_s);
        list->DateTimePicker2->setDate(QDate::currentDate().addDays(3));
        add(u"诊查费"_s);
        QCOMPARE(list->Edit6->text(), u"8.0"_s);
        list->SpeedButton5Click();
        QVERIFY(list->ClientDataSet1->IsEmpty());
        QCOMPARE(list->Edit6->text(), u"0.0"_s);
        QCOMPARE(list->Edit2->text(), u"孙八"_s);
        // Nothing was saved, so the number stays XS00005.
        QCOMPARE(list->Edit1->text(), today() + u"XS00005"_s);
        QCOMPARE(list->Edit12->text(), u"医保"_s);
        QCOMPARE(list->Edit14->text(), u"刘医生"_s);
        QCOMPARE(list->Edit15->text(), u"12床"_s);
        QCOMPARE(list->ComboBox7->currentText(), u"外科"_s);
        QCOMPARE(list->DateTimePicker2->date(), QDate::currentDate().addDays(3));
        QVERIFY(list->SpeedButton1->isEnabled());
    }

    // The fee items show their stock in the item's unit and the sales and member prices, as the bill
    // window's goods list does; a line added from them puts the cursor into its 费用数量 cell.
    void feeItemsShowStockInTheirUnitAndTheAddedLineTakesItsQuantity() {
        // 葡萄糖 has 12 as its 库存数量, so 100 in kushulian shows as 100 ÷ 12 = 8.33 in its unit. The
        // sale and member prices show three decimals.
        fx.sql(
            u"insert into kuchun (编号, 名称, 单位, 单价, kushulian, 库存数量, 销价1, 销价2, 销价3, 销价4, "
            "会员价) values ('Y09', '葡萄糖', '箱', 24, 100, 12, 22, 21.5, 21, 20, 19.5)"_s);
        list->ComboBox5->setCurrentText(u"名称"_s);
        list->Edit3->setText(u"葡萄糖"_s);
        QCOMPARE(
            gridTitles(*list->DBGrid2),
            (QStringList{u"编号"_s, u"名称"_s, u"库存数量"_s, u"单位"_s, u"规格"_s, u"零售价"_s, u"供应商"_s,
                         u"最近销价"_s, u"产地"_s, u"销价1"_s, u"销价2"_s, u"销价3"_s, u"销价4"_s,
                         u"会员价"_s, u"单位折扣"_s, u"自负比例"_s, u"费用类别"_s, u"自动调价"_s}));
        QVERIFY(list->ClientDataSet2->Locate(u"名称"_s, u"葡萄糖"_s));
        QCOMPARE(list->ClientDataSet2->FieldByName(u"kuchun"_s)->DisplayText(), u"8.33"_s);
        QCOMPARE(list->ClientDataSet2->FieldByName(u"销价2"_s)->DisplayText(), u"21.500"_s);
        QCOMPARE(list->ClientDataSet2->FieldByName(u"会员价"_s)->DisplayText(), u"19.500"_s);
        list->Edit3->setText(u"青霉素"_s);
        QVERIFY(list->ClientDataSet2->Locate(u"名称"_s, u"青霉素"_s));
        // 青霉素 was inserted without a 库存数量, and its stock shows unscaled.
        QCOMPARE(list->ClientDataSet2->FieldByName(u"kuchun"_s)->AsFloat(), // no unit factor
                 fx.value(u"select kushulian from kuchun where 名称 = '青霉素'"_s).toDouble());
        // The extra item is removed so the other tests still see three items.
        fx.sql(u"delete from kuchun where 编号 = 'Y09'"_s);

        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        list->Edit2->setText(u"周七"_s);
        add(u"维生素"_s);
        add(u"诊查费"_s);
        // After an add, focus lands in DBGrid1 on the new line's 领取数量 cell. Here that is row 1,
        // the second line.
        QCOMPARE(QApplication::focusWidget(), list->DBGrid1);
        QCOMPARE(list->DBGrid1->selectedField()->FieldName(), u"领取数量"_s);
        QCOMPARE(list->DBGrid1->currentIndex().row(), 1);
        QCOMPARE(list->ClientDataSet1->FieldByName(u"名称"_s)->AsString(), u"诊查费"_s);
    }

    void printoutOnTheClinicsPaper() {
        // A1 and A3 of baobiao print on the page; the clinic name appears in the title 仁和诊所[药品清单].
        fx.sql(u"update baobiao set A1 = '仁和诊所', A3 = '谢谢'"_s);
        list->Edit2->setText(u"孙七"_s);
        list->Edit14->setText(u"刘医生"_s);
        add(u"青霉素"_s);
        add(u"诊查费"_s);
        QVERIFY(list->Printout().Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"inpatient.pdf"_s);
        QVERIFY(list->Printout().Report().ExportToPdf(pdf));
        QProcess info;
        info.start(u"pdfinfo"_s, {pdf});
        QVERIFY(info.waitForFinished(10000));
        const QString page = QString::fromUtf8(info.readAllStandardOutput());
        // pdfinfo reports the page size; 595 × 397 pts is the clinic's paper.
        QVERIFY2(page.contains(u"595 x 397 pts"_s), qPrintable(page)); // 210 × 140 mm
        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(10000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& shown : {u"仁和诊所[药品清单]"_s, u"姓名:孙七"_s, u"医生姓名:刘医生"_s,
                                     u"病人科室:内科"_s, u"费用名称"_s, u"青霉素"_s, u"13.00"_s,
                                     u"自负金额"_s, u"诊查费:8.0"_s, u"费用总额:21.0"_s, u"第1页，共1页"_s})
            QVERIFY2(out.contains(shown), qPrintable(shown + u"\n"_s + out));
        QFile::copy(pdf, QDir::temp().filePath(u"inpatient.pdf"_s));
    }

    void feeNamesFillToThirtyFiveBytes() {
        list->Edit2->setText(u"孙七"_s);
        add(u"青霉素"_s);
        Platform::CrossTabData cells;
        FillFeeCrossTab(*list->ClientDataSet1, cells);
        QCOMPARE(cells.columns(), (QStringList{u"序号"_s, u"费用名称"_s, u"单位"_s, u"费用数量"_s,
                                               u"费用单价"_s, u"费用金额"_s, u"自负比例"_s, u"自负金额"_s}));
        // The name is filled with blanks to 35 bytes, counting two bytes for each of these
        // characters: 3 × 2 + 29 = 35. The quantity shows as 1.00 and the 20 % share as 20.
        QCOMPARE(cells.cell(0, u"费用名称"_s), u"青霉素"_s + QString(29, u' '));
        QCOMPARE(cells.cell(0, u"费用数量"_s), u"1.00"_s);
        QCOMPARE(cells.cell(0, u"自负比例"_s), u"20"_s);
    }

    void nothingToPrintWithoutNameOrLines() {
        MessageCapture capture;
        // With no name and no lines, printing through SpeedButton3 or N5 shows nothing and stores
        // nothing.
        list->SpeedButton3Click();
        list->N5Click();
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin where 往来单位 = '孙七'"_s).toInt(), 0);
    }

    void priorAndNextShowStoredListsReadOnly() {
        MessageCapture capture;
        list->Edit2->setText(u"钱一"_s);
        add(u"青霉素"_s);
        // The saves take numbers 5 and 6, and 新单 moves on to 7. 前单 goes back to the last stored
        // list, 6. Its total is 8 + 3.5 = 11.5, and the doctor typed before stays.
        list->SpeedButton1Click(); // number 5
        list->SpeedButton5Click();
        list->Edit2->setText(u"钱二"_s);
        add(u"诊查费"_s);
        add(u"维生素"_s);
        list->SpeedButton1Click(); // number 6
        const QString second = list->Edit1->text();
        list->SpeedButton5Click();
        list->Edit14->setText(u"刘医生"_s);
        // The stored warehouse is changed behind the window to 西药房, which the combo does not list;
        // the stored list still shows it.
        fx.sql(u"update shanchaxin set 仓库 = '西药房' where 单据号 = ?"_s, {second});

        list->SpeedButton6Click(); // 前单 from the new number 7: the last one stored
        QCOMPARE(fx.form->FormModeTag, 99);
        QCOMPARE(list->Edit1->text(), second);
        QCOMPARE(list->Edit2->text(), u"钱二"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(list->Edit6->text(), u"11.5"_s);
        QCOMPARE(list->Edit19->text(), u"0.0"_s); // categories are not stored
        QCOMPARE(list->Edit14->text(), u"刘医生"_s);
        QCOMPARE(list->ComboBox1->currentText(), u"西药房"_s); // the list's own, though no longer listed
        // A stored list is shown locked while FormModeTag is 99. 后单 (SpeedButton7) is off on the
        // newest stored list and on for the older one.
        QVERIFY(!list->SpeedButton1->isEnabled() && !list->Edit2->isEnabled());
        QVERIFY(!list->SpeedButton7->isEnabled());

        list->SpeedButton6Click();
        QCOMPARE(list->Edit2->text(), u"钱一"_s);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(list->ComboBox1->currentText(), u"药房"_s);
        QVERIFY(list->SpeedButton7->isEnabled());
        list->SpeedButton9Click(); // F2 under the list's own partner kind picks nothing
        QCOMPARE(fx.form->FormModeTag, 99);
        // SpeedButton9 shows the stored 客户类型. '客户' opens the customer list, setting tag 10; the
        // list's own 客户(F2) opens nothing.
        fx.sql(u"update shanchaxin set 客户类型 = '客户' where 单据号 = ?"_s, {second});
        list->SpeedButton7Click();
        QCOMPARE(list->Edit2->text(), u"钱二"_s);
        QCOMPARE(list->SpeedButton9->text(), u"客户"_s);
        list->SpeedButton9Click(); // a stored sale's kind opens the customer list
        QCOMPARE(fx.form->FormModeTag, 10);
        list->SpeedButton6Click();
        QCOMPARE(list->SpeedButton9->text(), u"客户(F2)"_s);
        list->SpeedButton7Click();

        list->SpeedButton5Click(); // 新单: the lines go, the name stays, the list can be saved again
        // 新单 from a viewed list sets tag 88, keeps the name and empties the lines. The 3 history
        // rows (1 + 2) show that viewing wrote nothing.
        QCOMPARE(fx.form->FormModeTag, 88);
        QVERIFY(list->ClientDataSet1->IsEmpty());
        QCOMPARE(list->Edit2->text(), u"钱二"_s);
        QVERIFY(list->SpeedButton1->isEnabled());
        QCOMPARE(fx.value(u"select count(*) from shanchaxin"_s).toInt(), 3); // viewing wrote nothing
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
    }

    void relatedBillsOpenTheBillInquiryInImportMode() {
        QVERIFY(!fx.form->FindChildByCaption(u"单据查询"_s));
        // N4 opens 单据查询, not open before, in import mode, its Button3 reading 引入查看单据.
        list->findChild<QAction*>(u"N4"_s)->trigger();
        QWidget* inquiry = fx.form->FindChildByCaption(u"单据查询"_s);
        QVERIFY(inquiry);
        QCOMPARE(Form25(), inquiry);
        QCOMPARE(inquiry->findChild<QAbstractButton*>(u"Button3"_s)->text(), u"引入查看单据"_s);
        inquiry->close();
        processDeletes();
    }

    // On a screen of 1024 × 768 the list fits the frame's MDI area, 保存, 打印 and 关闭 within reach.
    void fitsASmallScreen() {
        const QSize before = fx.form->size();
        // The width check retries with QTRY because the window takes the new size only after the
        // resize is handled. Each button's right edge must lie inside the viewport. The frame gets
        // its old size back at the end.
        fx.form->resize(1024, 768);
        // Maximised in the frame's area, which does not scroll: no wider than the area, the buttons at its
        // right edge inside it (the screenshot tour checks each control on the screen).
        QWidget* viewport = fx.form->MdiArea->viewport();
        QTRY_VERIFY2(list->parentWidget()->width() <= viewport->width(),
                     qPrintable(QString::number(list->parentWidget()->width())));
        for (const QToolButton* button : {list->SpeedButton1, list->SpeedButton3, list->SpeedButton4})
            QVERIFY2(button->mapTo(viewport, QPoint(button->width(), 0)).x() <= viewport->width(),
                     qPrintable(button->text()));
        list->Edit2->setText(u"王小明"_s);
        add(u"青霉素"_s);
        QVERIFY(
            list->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(u"medical-1024.png"_s)));
        fx.form->resize(before);
    }

    // A list whose save lost its answer, then 新单: the server is asked first. Stored: said with its number,
    // and a new list starts; not stored: said with the question, and, kept, the list is stored once.
    void lostSaveSettledBeforeANewList_data() {
        QTest::addColumn<int>("cut");
        QTest::newRow("stored, its answer lost") << int(TestSupport::Cut::AnswerLost);
        QTest::newRow("not stored") << int(TestSupport::Cut::BeforeCommit);
    }
    void lostSaveSettledBeforeANewList() {
        QFETCH(int, cut);
        // AnswerLost cuts the answer after the commit, so the list is stored; BeforeCommit cuts
        // before it, so nothing is.
        const bool answerLost = TestSupport::committed(TestSupport::Cut(cut));
        const auto stock = [this] {
            return fx.value(u"select kushulian from kuchun where 名称 = '青霉素'"_s).toDouble();
        };
        const double before = stock();
        list->Edit2->setText(u"李四"_s);
        add(u"青霉素"_s);
        // The route is put between the frame's connection and the server for this save, which
        // reports the connection lost either way.
        TestSupport::CommitBreakerRoute route(*fx.form->SocketConnection1, TestSupport::Cut(cut));
        QVERIFY(route.isListening());
        route.through();
        MessageCapture capture;
        list->SpeedButton1Click();
        QCOMPARE(capture.texts(), QStringList{u"与数据服务器的连接已断开"_s});
        const QString number = today() + u"XS00005"_s;
        const auto stored = [&] {
            return fx.value(u"select count(*) from shanchaxin where 单据号 = ?"_s, {number}).toInt();
        };
        QCOMPARE(stored(), answerLost ? 1 : 0);

        capture.clear();
        capture.answers = {IdNo};
        list->SpeedButton5Click();
        // Stored: 新单 says the number it was stored under and starts …XS00006. Not stored: the
        // lost-save question is shown, No keeps the line, and the next save stores it without a
        // message. Either way one row is stored and the stock drops by 1.
        if (answerLost) {
            QCOMPARE(capture.texts(), QStringList{Rules::kLostSaveStoredNote.arg(number)});
            QVERIFY(list->ClientDataSet1->IsEmpty());
            QVERIFY(list->SpeedButton1->isEnabled());
            QCOMPARE(list->Edit1->text(), today() + u"XS00006"_s);
        } else {
            QCOMPARE(capture.texts(),
                     QStringList{Rules::questionAfterLostSave({}, u"单据未保存开新单吗?"_s)});
            QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
            capture.clear();
            list->SpeedButton1Click();
            QCOMPARE(capture.texts(), QStringList());
        }
        QCOMPARE(stored(), 1);
        QCOMPARE(stock(), before - 1); // taken once
    }

    void closingAnUnsavedListAsks() {
        list->Edit2->setText(u"赵六"_s);
        add(u"诊查费"_s);
        MessageCapture capture;
        capture.answers = {IdNo};
        // Answered No, the unsaved-list question keeps the window, so the QPointer still holds it.
        list->SpeedButton4Click();
        QCOMPARE(capture.texts(), QStringList{u"单据未保存退出吗?"_s});
        processDeletes();
        QVERIFY(!list.isNull());
    }
};

KV_WINDOW_TEST(TestMedical)
#include "tst_medical.moc"
