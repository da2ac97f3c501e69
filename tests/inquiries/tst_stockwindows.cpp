// The stock status (TForm45) and the stock limit report (TForm51) opened from the main menu on a live
// server: the all-warehouse rows with their packing notes and totals, the search by text and warehouse,
// the limit modes and the tint of low stock with null limits, the printouts (build/tests/stock-*.pdf) and
// screenshots (build/tests/stock-*.png).

#include "backoffice/inquiries/kuchun.h"
#include "backoffice/inquiries/shanxiaxian.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>

using namespace Kavrel;
using namespace Qt::StringLiterals;

namespace {

// Screenshots and PDFs go beside the test executable with a stock- prefix, so each run replaces
// the files of the last.
QString stockOutput(const QString& name) {
    return QCoreApplication::applicationDirPath() + u"/stock-"_s + name;
}

// Reads by record index through ValueAt, so, unlike a First/Next walk, it leaves the dataset's
// cursor where it was.
QStringList names(Platform::ClientDataSet& rows) {
    QStringList found;
    for (int r = 0; r < rows.RecordCount(); ++r)
        found << rows.ValueAt(r, rows.FieldByName(u"名称"_s)->Index()).toString();
    return found;
}

// The rows of the grid painted in the windows' tint.
QStringList tinted(Platform::DBGrid& grid) {
    // Only column 0's background is compared, against the colour from kRowShadeValue; grid row r
    // is read as dataset record r, which holds while the grid shows the rows in dataset order.
    QStringList found;
    Platform::ClientDataSet& rows = *grid.dataSet();
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (grid.model()->index(r, 0).data(Qt::BackgroundRole).value<QColor>() ==
            Platform::colorFromValue(Platform::kRowShadeValue))
            found << rows.ValueAt(r, rows.FieldByName(u"名称"_s)->Index()).toString();
    return found;
}

} // namespace

class TestStockWindows : public QObject {
    Q_OBJECT
    MasterFixture fixture;

    // Opens the menu item of the given component name and returns the active MDI child cast to T,
    // or null if that child is of another class.
    template <class T> T* open(const QString& component) {
        OpenMenuItem(*fixture.form, *FindMenuItem(component));
        return qobject_cast<T*>(fixture.form->MdiArea->activeSubWindow()->widget());
    }
    // 编号 is the name's first character, so both 可乐 rows share one code; an empty subPath is stored
    // as null, and every row gets 进货均价 2.5 with the units 瓶 and 箱.
    void stock(const QString& name, const QVariant& warehouse, double quantity, const QVariant& upper,
               const QVariant& lower, const QVariant& perPack, const QString& subPath = {}) {
        fixture.sql(
            u"insert into fact_kuchun (编号, 名称, 仓库, 库存数量, 进货均价, 库存上限, 库存下限, 辅助数量, "
            "单位, 辅助单位, 子路径) values (?, ?, ?, ?, 2.5, ?, ?, ?, '瓶', '箱', ?)"_s,
            {name.left(1), name, warehouse, quantity, upper, lower, perPack,
             subPath.isEmpty() ? QVariant() : QVariant(subPath)});
    }

private slots:
    void initTestCase() {
        QVERIFY(fixture.start(u"stock-windows"_s));
        fixture.form->resize(1280, 720);
        fixture.form->show();
        const QVariant none;
        // 可乐 41 lies above its upper limit 40 with 12 to the pack; 雪碧 has no limits; 芬达 3 lies
        // below its lower limit 4. These three have a null warehouse and form the all-warehouse
        // rows; the second 可乐 of 30 is in 一号仓.
        stock(u"可乐"_s, none, 41, 40.0, 5.0, 12.0, u"饮料\\"_s);
        stock(u"雪碧"_s, none, 0, none, none, none);
        stock(u"芬达"_s, none, 3, none, 4.0, 0.0);
        stock(u"可乐"_s, u"一号仓"_s, 30, none, none, 12.0);
        fixture.sql(u"delete from chancu"_s); // in place of the new shop's 主仓
        fixture.sql(u"insert into chancu (仓库编号, 仓库名称) values ('1', '一号仓')"_s);
    }
    // The subwindows are closed and FormModeTag zeroed after each test, so the next menu open
    // starts from the same state.
    void cleanup() {
        fixture.form->MdiArea->closeAllSubWindows();
        fixture.form->FormModeTag = 0;
    }
    void cleanupTestCase() { fixture.stop(); }

    // The window opens on the all-warehouse rows with their notes and totals.
    void statusOpens() {
        Platform::MessageCapture capture;
        auto* window = open<TForm45>(u"N66"_s);
        QVERIFY(window);
        QVERIFY2(capture.shown.isEmpty(), capture.shown.isEmpty() ? "" : qPrintable(capture.last().text));
        QCOMPARE(window->ComboBox2->currentText(), u"全部仓库"_s);
        // Two entries: 全部仓库 and the single warehouse left in chancu after the delete in
        // initTestCase.
        QCOMPARE(window->ComboBox2->count(), 2);
        QCOMPARE(names(*window->ClientDataSet1), (QStringList{u"可乐"_s, u"雪碧"_s, u"芬达"_s}));
        window->ClientDataSet1->First();
        // 41 bottles at 12 to the box give 3 boxes with 5 left over; the amount is 41 × 2.5 =
        // 102.50.
        QCOMPARE(window->ClientDataSet1->FieldByName(u"数量备注"_s)->AsString(), u"1箱=12瓶,共3箱5瓶"_s);
        QCOMPARE(window->ClientDataSet1->FieldByName(u"库存金额"_s)->DisplayText(), u"102.50"_s);
        // The totals cover the all-warehouse rows only: 41 + 0 + 3 = 44 and 44 × 2.5 = 110.00;
        // 一号仓's 30 is not added.
        QCOMPARE(window->Panels[0]->text(), u"库存数量：44"_s);
        QCOMPARE(window->Panels[1]->text(), u"库存金额：110.00"_s);
        QCOMPARE(tinted(*window->DBGrid1), QStringList{u"可乐"_s});
        window->grab().save(stockOutput(u"status.png"_s));
        // Prepare must succeed before the report can be exported.
        QVERIFY(window->Printout().Prepare());
        QVERIFY(window->Printout().Report().ExportToPdf(stockOutput(u"status.pdf"_s)));
    }

    // A search text narrows the list; choosing a warehouse clears it and lists that warehouse.
    void statusSearch() {
        auto* window = open<TForm45>(u"N66"_s);
        window->Edit1->insert(u"可"_s);
        QCOMPARE(names(*window->ClientDataSet1), QStringList{u"可乐"_s});
        window->ComboBox2->setCurrentIndex(1);
        // The change handler is called directly after setCurrentIndex, so the test does not depend
        // on the signal reaching it.
        window->ComboBox2Change();
        QCOMPARE(window->Edit1->text(), QString());
        QCOMPARE(window->ClientDataSet1->FieldByName(u"仓库"_s)->AsString(), u"一号仓"_s);
        // Only the 一号仓 row of 30 remains.
        QCOMPARE(window->Panels[0]->text(), u"库存数量：30"_s);
    }

    // Title clicks sort by turns; 零售价 stands for 单价, the calculated columns leave the order alone.
    void statusTitleSort() {
        auto* window = open<TForm45>(u"N66"_s);
        const auto click = [window](const QString& title) { emit window->DBGrid1->titleClicked(0, title); };
        click(u"库存数量"_s);
        // The first click sorts by 库存数量 ascending, 0 < 3 < 41; the click on the calculated 库存金额
        // leaves that order, and a second click on 库存数量 reverses it.
        QCOMPARE(names(*window->ClientDataSet1), (QStringList{u"雪碧"_s, u"芬达"_s, u"可乐"_s}));
        click(u"库存金额"_s);
        QCOMPARE(names(*window->ClientDataSet1), (QStringList{u"雪碧"_s, u"芬达"_s, u"可乐"_s}));
        click(u"库存数量"_s);
        QCOMPARE(names(*window->ClientDataSet1), (QStringList{u"可乐"_s, u"芬达"_s, u"雪碧"_s}));
        click(u"零售价"_s);
        QCOMPARE(window->ClientDataSet1->IndexName(), u"单价Index"_s);
        // Typing a character and clearing the search runs the query again, which drops the sort
        // and brings back the stored order.
        window->Edit1->insert(u"a"_s);
        window->Edit1->clear();
        QCOMPARE(names(*window->ClientDataSet1), (QStringList{u"可乐"_s, u"雪碧"_s, u"芬达"_s}));
    }

    // Enter in the search text opens the stock-limit dialog on the current row.
    void statusLimitDialog() {
        auto* window = open<TForm45>(u"N66"_s);
        // Record numbers start at 1 here: record 3 is 芬达, the third all-warehouse row.
        window->ClientDataSet1->SetRecNo(3);
        Platform::MessageCapture capture;
        QString shown;
        // The handler reads the dialog's Edit2 and rejects the dialog, so the modal call returns
        // and the test goes on.
        capture.onDialog = [&shown](QDialog& dialog) {
            shown = dialog.findChild<QLineEdit*>(u"Edit2"_s)->text();
            dialog.reject();
        };
        QTest::keyClick(window->Edit1, Qt::Key_Return);
        QCOMPARE(capture.dialogs, QStringList{u"Form53"_s});
        QCOMPARE(shown, u"芬达"_s);
    }

    void limitModes_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("listed");
        // Each mode lists the goods past the named limit: 可乐 41 > 40 and 芬达 3 < 4; 雪碧's null
        // limits keep it out of all three.
        QTest::newRow("上下限") << u"RadioButton3"_s << QStringList{u"可乐"_s, u"芬达"_s};
        QTest::newRow("上限") << u"RadioButton1"_s << QStringList{u"可乐"_s};
        QTest::newRow("下限") << u"RadioButton2"_s << QStringList{u"芬达"_s};
    }
    // Null limits list nothing; the low stock is tinted.
    void limitModes() {
        QFETCH(QString, radio);
        auto* window = open<TForm51>(u"N74"_s);
        QVERIFY(window);
        window->findChild<QRadioButton*>(radio)->click();
        QTEST(names(*window->ClientDataSet1), "listed");
        // 芬达 is tinted exactly when it is listed, and 可乐, past its upper limit only, is never
        // tinted in this window.
        QCOMPARE(tinted(*window->DBGrid1).contains(u"芬达"_s),
                 names(*window->ClientDataSet1).contains(u"芬达"_s));
        QVERIFY(!tinted(*window->DBGrid1).contains(u"可乐"_s));
        window->grab().save(stockOutput(radio + u".png"_s));
        QVERIFY(window->Printout().Prepare());
        // The report's title is read back through OnGetValue after Prepare.
        QCOMPARE(window->Printout().Report().OnGetValue(u"title"_s).toString(), u"库存上下限表"_s);
    }
};

KV_WINDOW_TEST(TestStockWindows)
#include "tst_stockwindows.moc"
