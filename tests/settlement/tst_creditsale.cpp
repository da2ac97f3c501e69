// Sales and purchases on credit through the real windows, as a shop keeps them: the bill window stores
// the amount typed into 实收金额 / 实付金额 when 保存 is pressed, the partner's balance keeps what is not
// paid, a 收款单 settles part of it, 客户明细 shows both postings, and 客户欠款追缴 lists the customer once
// the deadline has passed. A bill whose lines change after the amount was typed proposes the new total; a
// paid amount that is no number or is negative is refused with a message and nothing is stored. The _pg
// run does the same on PostgreSQL.

#include "backoffice/bills/billprint.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/masterdata/partners/yuangong.h"
#include "backoffice/settlement/qiankuanzui.h"
#include "backoffice/settlement/shoukuan.h"
#include "backoffice/settlement/wanlaiminxi.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

using namespace Kavrel;
using namespace Qt::StringLiterals;
using Platform::MessageCapture;

class TestCreditSale : public QObject {
    Q_OBJECT
    MasterFixture fx;

    template <class T> T* open(const QString& component) {
        OpenMenuItem(*fx.form, *FindMenuItem(component));
        return qobject_cast<T*>(fx.form->MdiArea->activeSubWindow()->widget());
    }
    // A bill of the menu item for the partner, with one line of the goods at that quantity.
    TForm9* bill(const QString& component, const QString& partner, const QString& goods, double quantity) {
        auto* window = open<TForm9>(component);
        if (!window)
            return nullptr;
        window->Edit2->setText(partner);
        window->Edit3->setText(goods);
        if (!window->ClientDataSet2->Locate(u"名称"_s, goods))
            return nullptr;
        window->DBGrid2DblClick();
        setQuantity(*window, quantity);
        return window;
    }
    static void setQuantity(TForm9& window, double quantity, bool post = true) {
        Platform::ClientDataSet& lines = *window.ClientDataSet1;
        if (lines.State() == Platform::DataSetState::Browse)
            lines.Edit();
        lines.FieldByName(u"领取数量"_s)->SetAsFloat(quantity);
        if (post)
            lines.Post();
    }
    // Types the amount over what the box shows, as a person does.
    static void typePaid(TForm9& window, const QString& amount) {
        window.Edit7->setFocus();
        window.Edit7->selectAll();
        QTest::keyClick(window.Edit7, Qt::Key_Backspace);
        QTest::keyClicks(window.Edit7, amount);
    }
    // One line of 货款 of that amount on the receipt, stored.
    static void receive(TForm24& receipt, double amount) {
        Platform::ClientDataSet& lines = *receipt.ClientDataSet1;
        lines.Append();
        lines.FieldByName(u"收款项目"_s)->SetValue(u"货款"_s);
        lines.FieldByName(u"金额"_s)->SetValue(amount);
        lines.Post();
        receipt.SpeedButton1Click();
    }
    double customer(const QString& column, const QString& name = u"王五"_s) const {
        return fx.value(u"select %1 from neibuzenyuan where 姓名 = ?"_s.arg(column), {name}).toDouble();
    }
    double supplier(const QString& column) const {
        return fx.value(u"select %1 from gonyinshan where 供应商名称 = '可口公司'"_s.arg(column)).toDouble();
    }
    int stored() const { return fx.value(u"select count(*) from shanchaxin"_s).toInt(); }

private slots:
    void initTestCase() {
        if (masterDataKind() == Sedran::DbSettings::Kind::Postgres && !TestSupport::postgresAvailable())
            QSKIP("no PostgreSQL cluster");
        QVERIFY(fx.start(u"credit-sale"_s));
        fx.form->SetCurrentOperator(u"管理员"_s);
        fx.form->show();
        QVERIFY(QTest::qWaitForWindowActive(fx.form.get()));
        fx.sql(u"insert into kuchun (编号, 名称, 单位, 单价, 最近销价, 最近进价, 进货均价, kushulian) values "
               "('101', '可乐', '瓶', 10.6, 10.6, 10, 10, 100)"_s);
    }
    void init() {
        fx.sql(u"delete from neibuzenyuan"_s);
        fx.sql(u"delete from gonyinshan"_s);
        for (const char* table : {"kehumin", "gonyinshanmin", "shanchaxin", "kehuchaxin", "shoukuan"})
            fx.sql(u"delete from "_s + QString::fromUtf8(table));
        fx.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码, F1, F2, F3, F4, F5, huankuanriqi) values "
               "('K5', '王五', 'ww', 0, 0, 0, 0, 0, ?)"_s,
               {QDateTime::currentDateTime().addDays(1)});
        fx.sql(u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码, F1, F2, F3, F4, F5) values "
               "('G1', '可口公司', 'kk', 0, 0, 0, 0, 0)"_s);
    }
    void cleanup() {
        MessageCapture capture;
        capture.answers = {Platform::IdYes, Platform::IdYes};
        fx.form->MdiArea->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fx.form->FormModeTag = 0;
    }
    void cleanupTestCase() { fx.stop(); }

    // A sale of 53.00 on credit, 20.00 received later: the customer owes 33.00, the account detail shows
    // both postings, and the arrears list names the customer once the deadline has passed.
    void creditSaleIsOwedUntilReceived() {
        MessageCapture capture;
        TForm9* sale = bill(u"N2"_s, u"王五"_s, u"可乐"_s, 5);
        QVERIFY(sale);
        QCOMPARE(sale->Edit6->text(), u"53.00"_s);
        QCOMPARE(sale->Edit7->text(), u"53.00"_s); // the total, proposed
        typePaid(*sale, u"0"_s);
        sale->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QVERIFY(!sale->SpeedButton1->isEnabled());
        QCOMPARE(customer(u"F1"_s), 53.0);
        QCOMPARE(customer(u"F3"_s), 0.0);
        QCOMPARE(customer(u"F5"_s), 53.0);
        QCOMPARE(sale->Edit5->text(), u"53.00"_s);
        QCOMPARE(sale->Edit7->text(), u"0.00"_s);
        QCOMPARE(fx.value(u"select 此单实收 from kehumin where 单据类型 = '销售单'"_s).toDouble(), 0.0);
        QCOMPARE(fx.value(u"select 此单金额 from kehumin where 单据类型 = '销售单'"_s).toDouble(), 53.0);
        QCOMPARE(fx.value(u"select F3 from shanchaxin"_s).toDouble(), 0.0);
        QCOMPARE(fx.value(u"select 实收 from kehuchaxin where 往来单位 = '王五'"_s).toDouble(), 0.0);

        auto* receipt = open<TForm24>(u"N28"_s);
        QVERIFY(receipt);
        receipt->SpeedButton9Click();
        QVERIFY(Form5() && Form5()->ClientDataSet1->Locate(u"姓名"_s, u"王五"_s));
        Form5()->DBGrid1DblClick();
        QCOMPARE(receipt->Edit1->text(), u"王五"_s);
        QCOMPARE(receipt->Edit6->text(), u"53.00"_s);
        receive(*receipt, 20);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(customer(u"F5"_s), 33.0);
        QCOMPARE(receipt->Edit6->text(), u"33.00"_s);

        auto* ledger = open<TForm32>(u"N46"_s);
        QVERIFY(ledger);
        ledger->Edit1->setText(u"王五"_s);
        Platform::ClientDataSet& rows = *ledger->ClientDataSet1;
        QCOMPARE(rows.RecordCount(), 2);
        QVERIFY(rows.Locate(u"单据类型"_s, u"销售单"_s));
        QCOMPARE(rows.FieldByName(u"此单实收"_s)->AsFloat(), 0.0);
        QCOMPARE(rows.FieldByName(u"F5"_s)->AsFloat(), 53.0);
        QVERIFY(rows.Locate(u"单据类型"_s, u"收款单"_s));
        QCOMPARE(rows.FieldByName(u"F4"_s)->AsFloat(), 53.0);
        QCOMPARE(rows.FieldByName(u"F5"_s)->AsFloat(), 33.0);

        auto* overdue = open<TForm52>(u"N70"_s);
        QVERIFY(overdue);
        QVERIFY(!overdue->ClientDataSet1->Locate(u"姓名"_s, u"王五"_s)); // the deadline is tomorrow
        fx.sql(u"update neibuzenyuan set huankuanriqi = ? where 姓名 = '王五'"_s,
               {QDateTime::currentDateTime().addDays(-1)});
        overdue->Edit1->setText(u"王"_s);
        QCOMPARE(overdue->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(overdue->ClientDataSet1->FieldByName(u"姓名"_s)->AsString(), u"王五"_s);
        QCOMPARE(overdue->ClientDataSet1->FieldByName(u"F5"_s)->AsFloat(), 33.0);
    }

    // A purchase of 100.00 of which 60.00 is paid: the supplier is owed the other 40.00.
    void partPaidPurchaseOwesTheRest() {
        MessageCapture capture;
        TForm9* purchase = bill(u"N3"_s, u"可口公司"_s, u"可乐"_s, 10);
        QVERIFY(purchase);
        QCOMPARE(purchase->Label7->text(), u"实付金额"_s);
        QCOMPARE(purchase->Edit6->text(), u"100.00"_s);
        typePaid(*purchase, u"60"_s);
        purchase->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(supplier(u"F1"_s), 100.0);
        QCOMPARE(supplier(u"F3"_s), 60.0);
        QCOMPARE(supplier(u"F5"_s), 40.0);
        QCOMPARE(purchase->Edit5->text(), u"40.00"_s);
        QCOMPARE(fx.value(u"select 此单实付 from gonyinshanmin"_s).toDouble(), 60.0);
    }

    // After the amount was typed the lines changed: the new total is proposed and stored, nothing owed, also
    // while the changed line is still being edited, whose figures the totals follow before it is posted. An
    // amount typed after the change stands through 保存; an amount nobody typed follows the line into the
    // total.
    void changedLinesProposeTheTotalAgain_data() {
        QTest::addColumn<QString>("paid"); // typed before the line's change, after it, or not at all
        QTest::addColumn<bool>("postedBeforeSave");
        QTest::addColumn<QString>("shownAtSave");
        QTest::addColumn<double>("owed");
        QTest::newRow("typed, then the lines changed") << u"before"_s << true << u"63.60"_s << 0.0;
        QTest::newRow("typed, then a line still edited at 保存") << u"before"_s << false << u"63.60"_s << 0.0;
        QTest::newRow("typed after a line still edited at 保存") << u"after"_s << false << u"0"_s << 63.6;
        QTest::newRow("not typed, a line still edited at 保存") << QString() << false << u"63.60"_s << 0.0;
    }
    void changedLinesProposeTheTotalAgain() {
        QFETCH(QString, paid);
        QFETCH(bool, postedBeforeSave);
        QFETCH(QString, shownAtSave);
        QFETCH(double, owed);
        MessageCapture capture;
        TForm9* sale = bill(u"N2"_s, u"王五"_s, u"可乐"_s, 5);
        QVERIFY(sale);
        if (paid == u"before"_s)
            typePaid(*sale, u"0"_s);
        setQuantity(*sale, 6, postedBeforeSave);
        if (paid == u"after"_s)
            typePaid(*sale, u"0"_s);
        QCOMPARE(sale->Edit7->text(), shownAtSave);
        sale->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(sale->Edit6->text(), u"63.60"_s);
        QCOMPARE(customer(u"F1"_s), 63.6);
        QCOMPARE(customer(u"F5"_s), owed);
        QCOMPARE(fx.value(u"select F3 from shanchaxin"_s).toDouble(), 63.6 - owed);
    }

    // The click on 保存 leaves the line grid, which posts the line being edited: the 0 typed for a sale on
    // credit after the line's change still stands and is stored.
    void leavingTheGridForSaveKeepsTheTypedAmount() {
        MessageCapture capture;
        TForm9* sale = bill(u"N2"_s, u"王五"_s, u"可乐"_s, 5);
        QVERIFY(sale);
        setQuantity(*sale, 6, false);
        typePaid(*sale, u"0"_s);
        emit sale->DBGrid1->exited();
        QCOMPARE(sale->ClientDataSet1->State(), Platform::DataSetState::Browse);
        QCOMPARE(sale->Edit6->text(), u"63.60"_s);
        QCOMPARE(sale->Edit7->text(), u"0"_s);
        sale->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(customer(u"F5"_s), 63.6);
    }

    // The partner corrected on a bill being typed (after "客户名不存在" for one) keeps its lines and the
    // amount typed for them: the 0 of a sale on credit is stored, not the total.
    void correctedPartnerKeepsWhatWasTyped() {
        MessageCapture capture;
        TForm9* sale = bill(u"N2"_s, u"王五"_s, u"可乐"_s, 5);
        QVERIFY(sale);
        typePaid(*sale, u"0"_s);
        sale->Edit2->setText(u"王"_s);
        sale->Edit2->setText(u"王五"_s);
        QCOMPARE(sale->ClientDataSet1->RecordCount(), 1);
        QCOMPARE(sale->Edit7->text(), u"0"_s);
        sale->SpeedButton1->click();
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(customer(u"F5"_s), 53.0);
    }

    // A sale reprinted after a later receipt prints the customer's balance before that bill and after it, as
    // the bill's ledger row recorded them. It printed the customer's balance before his latest posting, the
    // receipt's: "上次结欠：53.00" beside "累计结欠：53.00" for a customer who owed nothing before the sale.
    // The print right after the save is as it was.
    void reprintTellsTheBalanceOfItsDay() {
        MessageCapture capture;
        TForm9* sale = bill(u"N2"_s, u"王五"_s, u"可乐"_s, 5);
        QVERIFY(sale);
        sale->Print().SetReportDirectory(qEnvironmentVariable("KV_SOURCE_DIR"));
        typePaid(*sale, u"0"_s);
        sale->SpeedButton1->click();
        QVERIFY(!sale->SpeedButton1->isEnabled());
        const QString number = sale->Edit1->text();
        const auto printed = [&] {
            if (!sale->Print().Load() || !sale->Print().Report().PrepareReport())
                return QString();
            return sale->Print().Report().Prepared().pageText(0);
        };
        for (const QString& expected : {u"上次结欠：0.00"_s, u"实收金额：0.00"_s, u"累计结欠：53.00"_s})
            QVERIFY2(printed().contains(expected),
                     qPrintable(expected + u" missing after the save: "_s + printed()));

        auto* receipt = open<TForm24>(u"N28"_s);
        QVERIFY(receipt);
        receipt->Edit1->setText(u"王五"_s);
        receive(*receipt, 53);
        QVERIFY2(capture.shown.isEmpty(), qPrintable(capture.texts().join(u'|')));
        QCOMPARE(customer(u"F4"_s), 53.0);
        QCOMPARE(customer(u"F5"_s), 0.0);

        // The bill looked up again, as the bill inquiry shows it.
        fx.form->FormModeTag = 1;
        sale->FormCreate();
        sale->Edit1->setText(number);
        sale->LoadStoredBill(u"引入查看单据"_s, u"销售单"_s);
        QCOMPARE(sale->Edit2->text(), u"王五"_s);
        const QString page = printed();
        for (const QString& expected : {u"上次结欠：0.00"_s, u"实收金额：0.00"_s, u"累计结欠：53.00"_s})
            QVERIFY2(page.contains(expected), qPrintable(expected + u" missing in the reprint: "_s + page));
        QCOMPARE(sale->ClientDataSet28->FieldByName(u"上结欠"_s)->AsFloat(), 0.0);
        QCOMPARE(sale->ClientDataSet28->FieldByName(u"累计结欠"_s)->AsFloat(), 53.0);
    }

    // A paid amount that is no number or is negative: the message in the box's words, the cursor back in
    // the box, nothing stored and the bill still open for the correction.
    void badPaidAmountStoresNothing_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("sale, negative")
            << u"N2"_s << u"王五"_s << u"-5"_s << u"实收金额不能为负数，请重输。"_s;
        QTest::newRow("sale, no number")
            << u"N2"_s << u"王五"_s << u"1-2"_s << u"实收金额输入不正确，请重输。"_s;
        QTest::newRow("purchase, two points")
            << u"N3"_s << u"可口公司"_s << u"1.2.3"_s << u"实付金额输入不正确，请重输。"_s;
        QTest::newRow("sales return, negative")
            << u"N13"_s << u"王五"_s << u"-1"_s << u"实付金额不能为负数，请重输。"_s;
    }
    void badPaidAmountStoresNothing() {
        QFETCH(QString, component);
        QFETCH(QString, partner);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        MessageCapture capture;
        TForm9* window = bill(component, partner, u"可乐"_s, 2);
        QVERIFY(window);
        const int counter = fx.value(u"select i1 + i2 + i5 from baobiao"_s).toInt();
        typePaid(*window, typed);
        QCOMPARE(window->Edit7->text(), typed);
        window->SpeedButton1->click();
        QCOMPARE(capture.texts(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), window->Edit7);
        QVERIFY(window->SpeedButton1->isEnabled());
        QCOMPARE(stored(), 0);
        QCOMPARE(fx.value(u"select i1 + i2 + i5 from baobiao"_s).toInt(), counter);
        QCOMPARE(customer(u"F5"_s), 0.0);
        QCOMPARE(supplier(u"F5"_s), 0.0);
        // Corrected, the same bill saves.
        typePaid(*window, u"5"_s);
        window->SpeedButton1->click();
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(stored(), 1);
    }
};

KV_WINDOW_TEST(TestCreditSale)
#include "tst_creditsale.moc"
