// The period summaries (TForm59) and the goods sales summaries (TForm63) opened from the main menu on a
// live server: one window per caption, each querying its own procedure and mode, the columns each mode
// shows, the goods summary's totals and the parameters kept between its queries, the printouts
// (build/tests/summary-*.pdf) and screenshots (build/tests/summary-*.png).

#include "backoffice/inquiries/rihuizhong.h"
#include "backoffice/inquiries/yewuhuizh.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagecapture.h"
#include "rules/providers/catalogue.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/gridtexts.h"
#include "tests/support/testfiles.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

using namespace Kavrel;
using namespace Qt::StringLiterals;
using TestSupport::gridTitles;
using TestSupport::pdfText;

namespace {

// Screenshots and PDFs go beside the test executable with a summary- prefix.
QString outputPath(const QString& name) {
    return QCoreApplication::applicationDirPath() + u"/summary-"_s + name;
}

} // namespace

class TestSummaryWindows : public QObject {
    Q_OBJECT
    MasterFixture fixture;
    // Formatted like the date part of the stored 日期, so the seeded lines fall on the windows'
    // default day.
    const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);

    template <class T> T* open(const QString& component) {
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        return qobject_cast<T*>(fixture.form->MdiArea->activeSubWindow()->widget());
    }
    // Every line is in bill B1 for goods G1 of category 饮料 and brand 可口 with 毛利 1, dated today at
    // 10:00; only the type, name, partner, salesman, quantity and amount vary.
    void line(const QString& type, const QString& name, const QString& partner, const QString& salesman,
              double quantity, double amount) {
        fixture.sql(
            u"insert into shanchaxin (单据号, 日期, 名称, 编号, 单位, 类别, 品牌名, 数量, 金额, 毛利, "
            "往来单位, 业务员, 单据类型) values ('B1', ?, ?, 'G1', '瓶', '饮料', '可口', ?, ?, 1, ?, ?, ?)"_s,
            {today + u" 10:00:00"_s, name, quantity, amount, partner, salesman, type});
    }
    void screenshot(QWidget* window, const QString& name) { window->grab().save(outputPath(name)); }

private slots:
    void initTestCase() {
        QVERIFY(fixture.start(u"summary-windows"_s));
        fixture.form->resize(1280, 720);
        fixture.form->show();
        // 张三 and 小王 have a 销售单 of 41 可乐 for 82 and a 销售退货单 of 1 for 2; 李四 and 小李 have a Pos销售 of 2
        // 雪碧 for 6.
        line(u"销售单"_s, u"可乐"_s, u"张三"_s, u"小王"_s, 41, 82);
        line(u"销售退货单"_s, u"可乐"_s, u"张三"_s, u"小王"_s, 1, 2);
        line(u"Pos销售"_s, u"雪碧"_s, u"李四"_s, u"小李"_s, 2, 6);
        // The yuangon rows give the salesman box its two entries; the neibuzenyuan rows carry the
        // 拼音码 the customer box matches as it is typed into.
        fixture.sql(u"insert into yuangon (编号, 姓名) values ('Y1', '小王'), ('Y2', '小李')"_s);
        fixture.sql(u"insert into neibuzenyuan (编号, 姓名, 拼音码) values ('K01', '张三', 'ZS'), "
                    "('K02', '李四', 'LS')"_s);
    }
    void cleanup() {
        fixture.form->MdiArea->closeAllSubWindows();
        fixture.form->FormModeTag = 0;
    }
    void cleanupTestCase() { fixture.stop(); }

    void periodModes_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("titles");
        // Each row names a menu component, the caption expected as the title and the grid's column
        // titles in order; the four modes differ in all of these.
        QTest::newRow("日销售汇总") << u"N80"_s << u"日销售汇总"_s
                                    << QStringList{u"日期"_s,    u"销售金额"_s,  u"批发销售单"_s,
                                                   u"销售单"_s,  u"维修单"_s,    u"Pos销售"_s,
                                                   u"Pos退货"_s, u"销售退货单"_s};
        QTest::newRow("品牌汇总") << u"N92"_s << u"品牌汇总"_s
                                  << QStringList{u"品牌名"_s,  u"销售单"_s,     u"批发销售单"_s, u"Pos销售"_s,
                                                 u"Pos退货"_s, u"销售退货单"_s, u"毛利"_s};
        QTest::newRow("商品销售数量汇总")
            << u"N94"_s << u"商品销售数量汇总"_s << QStringList{u"名称"_s, u"销售单"_s, u"销售退货单"_s};
        QTest::newRow("业务员进货汇总")
            << u"N89"_s << u"业务员进货汇总"_s << QStringList{u"业务员"_s, u"进货单"_s, u"进货退货单"_s};
    }
    // A new window shows today's summary at once, with the columns of its mode.
    void periodModes() {
        QFETCH(QString, component);
        QFETCH(QString, caption);
        Platform::MessageCapture capture;
        auto* window = open<TForm59>(component);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QTEST(gridTitles(*window->DBGrid1), "titles");
        // The first date parameter starts at today's midnight, so the window has queried today
        // before any click.
        QCOMPARE(window->ClientDataSet1->ParamByName(u"@ri1"_s).value, QVariant(today + u" 00:00:00"_s));
        // MessageCapture collects any message box shown while opening; none is expected, and a
        // failure prints the last one's text.
        QVERIFY2(capture.shown.isEmpty(), capture.shown.isEmpty() ? "" : qPrintable(capture.last().text));
        screenshot(window, component + u".png"_s);
    }

    // 类别汇总 shows its amounts as money in the grid.
    void categoryAmountsAsMoney() {
        auto* window = open<TForm59>(u"N93"_s);
        QVERIFY(window);
        const QStringList titles = gridTitles(*window->DBGrid1);
        const QAbstractItemModel* model = window->DBGrid1->model();
        // All three lines share the category 饮料, so there is one row: 销售单 is 82.00 from the single
        // sales line and 毛利 is 3 lines × 1 = 3.00.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, int(titles.indexOf(u"销售单"_s))).data().toString(), u"82.00"_s);
        QCOMPARE(model->index(0, int(titles.indexOf(u"毛利"_s))).data().toString(), u"3.00"_s);
        screenshot(window, u"categories.png"_s);
    }

    // Two summaries open at once: each queries its own procedure and prints its own title.
    void twoModesSideBySide() {
        auto* daily = open<TForm59>(u"N80"_s);
        auto* brands = open<TForm59>(u"N92"_s);
        // Both are TForm59, yet each must keep its own provider and parameters.
        QCOMPARE(fixture.form->ChildWindows().size(), 2);
        daily->SpeedButton4Click();
        brands->SpeedButton4Click();
        QCOMPARE(daily->ClientDataSet1->ProviderName, Rules::Providers::kDaySummary);
        // The day summary leaves @liexin null, while the brand summary queries kCategorySummary.
        QCOMPARE(daily->ClientDataSet1->ParamByName(u"@liexin"_s).value, QVariant());
        QCOMPARE(brands->ClientDataSet1->ProviderName, Rules::Providers::kCategorySummary);
        QCOMPARE(daily->ClientDataSet1->RecordCount(), 1);
        // 86 = 82 − 2 + 6: the return is taken off the sale and the Pos sale is added.
        QCOMPARE(daily->ClientDataSet1->FieldByName(u"销售金额"_s)->AsFloat(), 86.0);
        QCOMPARE(brands->ClientDataSet1->FieldByName(u"品牌名"_s)->AsString(), u"可口"_s);
        QVERIFY(brands->Printout().Prepare());
        QVERIFY(brands->Printout().Report().ExportToPdf(outputPath(u"brands.pdf"_s)));
        // pdfText extracts the exported PDF's text, so the title and the figures can be searched.
        const QString text = pdfText(outputPath(u"brands.pdf"_s));
        QVERIFY2(text.contains(u"品牌汇总表"_s), qPrintable(text));
        QCOMPARE(text.count(u"日期"_s), 1); // the footer's print date only
        QVERIFY(text.contains(u"82.00"_s));
    }

    // The salesman's goods, the lines behind them and the totals; clearing the salesman keeps the mode word.
    void salesmanGoods() {
        // N107 is the salesman mode: it shows ComboBox1 for the salesman and hides Edit2, which
        // the customer mode uses.
        auto* window = open<TForm63>(u"N107"_s);
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"业务员商品销售汇总"_s);
        QVERIFY(window->ComboBox1->isVisibleTo(window));
        QVERIFY(!window->Edit2->isVisibleTo(window));
        QCOMPARE(window->ComboBox1->count(), 2);
        // Before the first query @liexin is null.
        QCOMPARE(window->ClientDataSet1->ParamByName(u"@liexin"_s).value, QVariant());
        window->ComboBox1->setCurrentText(u"小王"_s);
        window->SpeedButton4Click();
        QCOMPARE(window->ClientDataSet1->RecordCount(), 1);
        // For 小王, 41 − 1 = 40 bottles and 82 − 2 = 80 in amount; ClientDataSet4 holds the two
        // lines behind the row, the sale and the return.
        QCOMPARE(window->ClientDataSet1->FieldByName(u"实计数量"_s)->AsFloat(), 40.0);
        QCOMPARE(window->ClientDataSet4->RecordCount(), 2);
        QCOMPARE(window->Panels[0]->text(), u"实计数量：40.00"_s);
        QCOMPARE(window->Panels[1]->text(), u"实计金额：80.00"_s);
        screenshot(window, u"salesman.png"_s);
        window->ComboBox1->setCurrentText(QString());
        window->SpeedButton4Click();
        // With the salesman cleared, @liexin still holds yewu and @yewu holds 19 spaces.
        QCOMPARE(window->ClientDataSet1->ParamByName(u"@liexin"_s).value, QVariant(u"yewu"_s));
        QCOMPARE(window->ClientDataSet1->ParamByName(u"@yewu"_s).value, QVariant(QString(19, u' ')));
        QVERIFY(window->Printout().Prepare());
    }

    // The customer box looks customers up as it is typed into; a pick fills it and hides the list.
    void customerPick() {
        // N108 is the customer mode, with Label4 reading 客户.
        auto* window = open<TForm63>(u"N108"_s);
        QVERIFY(window);
        QCOMPARE(window->Label4->text(), u"客户"_s);
        window->Edit2->setFocus();
        // ls matches only 李四's 拼音码 LS, so the lookup grid shows one row, and Return takes it.
        QTest::keyClicks(window->Edit2, u"ls"_s);
        QVERIFY(window->DBGrid3->isVisible());
        QCOMPARE(window->ClientDataSet10->RecordCount(), 1);
        QTest::keyClick(window->Edit2, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"李四"_s);
        QVERIFY(!window->DBGrid3->isVisible());
        window->SpeedButton4Click();
        QCOMPARE(window->ClientDataSet1->FieldByName(u"名称"_s)->AsString(), u"雪碧"_s);
        // The goods parameter stays 46 spaces, so the query is narrowed by the customer alone and
        // lists 李四's 雪碧.
        QCOMPARE(window->ClientDataSet1->ParamByName(u"@pinmin"_s).value, QVariant(QString(46, u' ')));
    }

    // A customer's goods: the lines below show their whole date and time of day.
    void customerGoodsLinesShowTheirDates() {
        auto* window = open<TForm63>(u"N108"_s);
        QVERIFY(window);
        window->Edit2->setFocus();
        // zs picks 张三, whose sale and return make the two lines below.
        QTest::keyClicks(window->Edit2, u"zs"_s);
        QTest::keyClick(window->Edit2, Qt::Key_Return);
        QCOMPARE(window->Edit2->text(), u"张三"_s);
        window->SpeedButton4Click();
        QCOMPARE(window->ClientDataSet4->RecordCount(), 2);
        const QString date = window->ClientDataSet4->FieldByName(u"日期"_s)->DisplayText();
        QCOMPARE(date, today + u" 10:00:00"_s);
        const int column = int(gridTitles(*window->DBGrid2).indexOf(u"日期"_s));
        QVERIFY(column >= 0);
        // The date column must be wider than the full date and time as the grid's own font draws
        // it.
        QVERIFY2(window->DBGrid2->columnWidth(column) >
                     window->DBGrid2->fontMetrics().horizontalAdvance(date),
                 qPrintable(QString::number(window->DBGrid2->columnWidth(column))));
        screenshot(window, u"customer-goods.png"_s);
    }

    // Per customer: each move in the summary loads that customer's lines; Esc closes the window.
    void customersMoveLoadsLines() {
        // N86 lists one row per customer, 张三 and 李四, with no Label4 and with 数量备注 hidden.
        auto* window = open<TForm63>(u"N86"_s);
        QVERIFY(window);
        QVERIFY(!window->Label4->isVisibleTo(window));
        QCOMPARE(window->ClientDataSet1->RecordCount(), 2);
        QVERIFY(!window->ClientDataSet1->FieldByName(u"数量备注"_s)->Visible);
        window->ClientDataSet1->First();
        const QString first = window->ClientDataSet1->FieldByName(u"名称"_s)->AsString();
        // Moving the summary cursor queries ClientDataSet4 again, so its first line's 往来单位 follows
        // the current row.
        QCOMPARE(window->ClientDataSet4->FieldByName(u"往来单位"_s)->AsString(), first);
        window->ClientDataSet1->Next();
        const QString second = window->ClientDataSet1->FieldByName(u"名称"_s)->AsString();
        QVERIFY(first != second);
        QCOMPARE(window->ClientDataSet4->FieldByName(u"往来单位"_s)->AsString(), second);
        // The current customer's name in @yewu is followed by 21 spaces.
        QCOMPARE(window->ClientDataSet4->ParamByName(u"@yewu"_s).value, QVariant(second + QString(21, u' ')));
        screenshot(window, u"customers.png"_s);
        QTest::keyClick(window->Edit1, Qt::Key_Escape);
        // QTRY, because the subwindow finishes closing in later events.
        QTRY_VERIFY(fixture.form->ChildWindows().isEmpty());
    }

    // Per customer the goods box takes the focus each time the window becomes the active one again, also
    // after the focus went elsewhere in it, and with the windows side by side (层叠) as well as maximised.
    void customersFocusTheGoodsBoxOnEveryActivation() {
        // Focus moves only inside an active top-level window, so the test first waits for the main
        // form.
        QVERIFY(QTest::qWaitForWindowActive(fixture.form.get()));
        auto* window = open<TForm63>(u"N86"_s);
        QVERIFY(window);
        // QTRY, because focus arrives through queued events after activation.
        QTRY_COMPARE(QApplication::focusWidget(), window->Edit1);
        auto* other = open<TForm63>(u"N107"_s);
        QVERIFY(other && other != window);
        // Cascading takes the windows out of the maximised layout, so activation is checked there
        // as well.
        fixture.form->MdiArea->cascadeSubWindows();
        fixture.form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        QTRY_COMPARE(QApplication::focusWidget(), window->Edit1);
        // Focus is first moved into the grid, so reactivation must bring it back to Edit1 and not
        // to the widget focused last.
        window->DBGrid1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window->DBGrid1);
        fixture.form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
        QTRY_VERIFY(other->isAncestorOf(QApplication::focusWidget()));
        fixture.form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        QTRY_COMPARE(QApplication::focusWidget(), window->Edit1);
        // The wait and the plain compare make sure no later event moves the focus away again.
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), window->Edit1);
        // The other modes leave the focus where the frame puts it.
        fixture.form->MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
        QTest::qWait(50);
        // N107 keeps no such rule: after its activation the focus is expected anywhere but its
        // Edit1.
        QVERIFY(QApplication::focusWidget() != other->Edit1);
    }
};

KV_WINDOW_TEST(TestSummaryWindows)
#include "tst_summarywindows.moc"
