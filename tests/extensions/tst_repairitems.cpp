// The repair-item list TForm57 and its box TForm58 against a live server: the table's rows with its own
// columns, the idle search, refresh and box, deletion sent at once, and closing without a question.

#include "backoffice/extensions/repareitem.h"
#include "backoffice/extensions/repareitemshuri.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/masterdata/masterfixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::IdYes;
using Platform::MessageCapture;

// Each test starts from a table holding exactly W01 and W02 and a freshly opened list; cleanup
// closes that list, so the next init opens a new window instead of reusing one.
class TestRepairItems : public QObject {
    Q_OBJECT
    MasterFixture fx;
    // A QPointer becomes null once the closed window is deleted, which the null check in cleanup
    // and the isNull check after closing rely on.
    QPointer<TForm57> list;

    // Walks the dataset from First to Eof, collecting each row's 编号, then sorts the result so
    // comparisons do not depend on row order; the cursor is left at Eof.
    QStringList codes() {
        QStringList result;
        Platform::ClientDataSet& data = *list->ClientDataSet1;
        for (data.First(); !data.Eof(); data.Next())
            result << data.FieldByName(u"编号"_s)->AsString();
        result.sort();
        return result;
    }
    // Delivers pending deferred deletions so a window closed through SpeedButton7Click is
    // destroyed before a test reopens the list by caption or checks the pointer.
    static void processDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    void initTestCase() { QVERIFY(fx.start(u"repairitems"_s)); }
    void cleanupTestCase() { fx.stop(); }
    void init() {
        fx.sql(u"delete from repareitem"_s);
        fx.sql(u"insert into repareitem (编号, 项目名称, 工时) values ('W01', '换机油', 0.5)"_s);
        fx.sql(u"insert into repareitem (编号, 项目名称, 工时) values ('W02', '补胎', 1)"_s);
        // Opening by caption either creates the list or returns the one already shown.
        list = qobject_cast<TForm57*>(ShowChildByCaption(*fx.form, 78, u"维修项目"_s, u"TForm57"_s));
        QVERIFY(list);
    }
    void cleanup() {
        if (list)
            list->SpeedButton7Click();
        processDeletes();
        // Resets the shell form's FormModeTag so a value set during one test does not carry into
        // the next.
        fx.form->FormModeTag = 0;
    }

    void listsTheTableWithItsOwnColumns() {
        QCOMPARE(list->windowTitle(), u"维修项目"_s);
        QCOMPARE(Form57(), list.data());
        // A second open by the same caption must return the same window, not a second instance.
        QCOMPARE(ShowChildByCaption(*fx.form, 78, u"维修项目"_s, u"TForm57"_s), list.data());
        QCOMPARE(codes(), (QStringList{u"W01"_s, u"W02"_s}));
        QVERIFY(list->ClientDataSet1->FindField(u"项目名称"_s));
        QVERIFY(list->DBGrid1->columnOfField(u"项目名称"_s) >= 0);
        QCOMPARE(list->ComboBox1->currentText(), u"名称编号"_s);
        QCOMPARE(list->ComboBox1->count(), 6);
        QVERIFY(list->SpeedButton8->isVisibleTo(list));
    }

    // The list keeps the rows it loaded when it opened: neither SpeedButton4Click nor a new search
    // text and category changes the count, and only closing and reopening loads W03.
    void aRowAddedElsewhereShowsWhenTheListOpensAgain() {
        fx.sql(u"insert into repareitem (编号, 项目名称) values ('W03', '四轮定位')"_s);
        QCOMPARE(codes().size(), 2); // 刷 新 does nothing, nor does the search
        list->SpeedButton4Click();
        list->Edit1->setText(u"W03"_s);
        list->ComboBox1->setCurrentText(u"类别"_s);
        QCOMPARE(codes().size(), 2);
        list->SpeedButton7Click();
        processDeletes();
        list = qobject_cast<TForm57*>(ShowChildByCaption(*fx.form, 78, u"维修项目"_s, u"TForm57"_s));
        QCOMPARE(codes(), (QStringList{u"W01"_s, u"W02"_s, u"W03"_s}));
    }

    // N1 and N3 are the object names of popup menu actions; the SpeedButton2 row takes the button
    // path instead.
    void everyModeOpensTheSameEmptyBoxThatKeepsNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("blank add") << u"N1"_s;
        QTest::newRow("copy add") << u"N3"_s;
        QTest::newRow("edit") << u"SpeedButton2"_s;
    }
    void everyModeOpensTheSameEmptyBoxThatKeepsNothing() {
        QFETCH(QString, how);
        QStringList labels;
        MessageCapture capture;
        // Runs while the box is open: all 17 edits must start empty, get filled with X, and then
        // meet every button and F6; the checks after the call show that none of this reaches the
        // dataset or the table.
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm58&>(dialog);
            QCOMPARE(box.windowTitle(), u"维修项目输入框"_s);
            for (int i = 1; i <= 17; ++i) {
                auto* edit = box.findChild<QLineEdit*>(u"Edit%1"_s.arg(i));
                QVERIFY(edit && edit->text().isEmpty());
                edit->setText(u"X"_s);
            }
            box.BitBtn4->click();
            box.BitBtn1->click();
            box.BitBtn2->click();
            QTest::keyClick(box.findChild<QLineEdit*>(u"Edit1"_s), Qt::Key_F6);
            for (QLabel* label : box.findChildren<QLabel*>())
                labels << label->text();
            box.BitBtn3->click();
        };
        if (how == u"SpeedButton2"_s)
            list->SpeedButton2Click();
        else
            list->PopupMenu1->findChild<QAction*>(how)->trigger();
        // Each mode must open exactly one box, whose labels include 维修工艺 and 考核金额.
        QCOMPARE(capture.dialogs.size(), 1);
        QVERIFY(labels.contains(u"维修工艺"_s) && labels.contains(u"考核金额"_s));
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        QCOMPARE(fx.value(u"select count(*) from repareitem"_s).toInt(), 2);
    }

    // The list is reopened on an empty table, so edit and delete have no current row and must show
    // neither a message nor a dialog.
    void editAndDeleteDoNothingOnAnEmptyList() {
        fx.sql(u"delete from repareitem"_s);
        list->SpeedButton7Click();
        processDeletes();
        list = qobject_cast<TForm57*>(ShowChildByCaption(*fx.form, 78, u"维修项目"_s, u"TForm57"_s));
        MessageCapture capture;
        list->SpeedButton2Click();
        list->SpeedButton5Click();
        QVERIFY(capture.shown.isEmpty());
        QVERIFY(capture.dialogs.isEmpty());
    }

    // The one queued answer, IdYes, confirms the delete; the row leaves the table only after
    // SpeedButton3Click, taking the count from 2 to 1.
    void deleteAsksThenSendsAtOnce() {
        QVERIFY(list->ClientDataSet1->Locate(u"编号"_s, u"W02"_s));
        MessageCapture capture;
        capture.answers = {IdYes};
        list->SpeedButton5Click();
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_s});
        list->SpeedButton3Click();
        QCOMPARE(fx.value(u"select count(*) from repareitem"_s).toInt(), 1);
    }

    // The delete stays pending in the dataset; closing without SpeedButton3Click asks nothing, and
    // the table still holds both rows.
    void closingDropsPendingRowsWithoutAQuestion() {
        list->ClientDataSet1->Delete();
        MessageCapture capture;
        list->SpeedButton7Click();
        processDeletes();
        QVERIFY(capture.shown.isEmpty());
        QVERIFY(list.isNull());
        QCOMPARE(fx.value(u"select count(*) from repareitem"_s).toInt(), 2);
    }

    // The PDF is rendered into a temporary directory and turned into text by pdftotext (given up
    // to 10000 ms); the text must show a single page and neither a row code nor a column header.
    void printoutShowsNoRows() {
        QVERIFY(list->Printout().Prepare());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"items.pdf"_s);
        QVERIFY(list->Printout().Report().ExportToPdf(pdf));
        QProcess text;
        text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
        QVERIFY(text.waitForFinished(10000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(u"第1页，共1页"_s), qPrintable(out));
        QVERIFY(!out.contains(u"W01"_s));
        QVERIFY(!out.contains(u"项目名称"_s));
    }
};

KV_WINDOW_TEST(TestRepairItems)
#include "tst_repairitems.moc"
