// The income and expense type list TForm30 and its box TForm31 against a live server: ItemTypePick into
// the income and expense bill, the box's checks and its save sent at once, the printout from the window.

#include "backoffice/masterdata/lists/itemtypeprintout.h"
#include "backoffice/masterdata/lists/shouzhileixin.h"
#include "backoffice/masterdata/lists/shouzhileixinshuri.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/preparedreport.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/lists/windowfixture.h"
#include "tests/runner/windowtest.h"

#include <QHeaderView>
#include <QLineEdit>

namespace Kavrel {

// The income and expense bill as far as the pick sees it: the item box Edit1.
class TForm23 : public QWidget {
    Q_OBJECT
public:
    // Tracks itself in WindowRegistry and names its box Edit1; pickWritesTheItemIntoTheBill reads
    // the picked name back from that box once this bill is open.
    TForm23() {
        WindowRegistry::Track(this);
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
    }
    QLineEdit* Edit1;
};

} // namespace Kavrel

using namespace Kavrel;
using Platform::MessageCapture;

class TestItemTypeList : public QObject {
    Q_OBJECT
    ListsWindowFixture fx;
    QPointer<TForm30> list;

    // Clicks SpeedButton1 and, once TForm31 opens, fills both fields and saves from inside the
    // dialog hook, then rejects the box so the click can return; the result is the texts the
    // capture collected, empty when the save passed.
    QStringList addThroughBox(const QString& code, const QString& name) {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm31&>(dialog);
            box.SetInputText(u"项目编号"_qs, code);
            box.SetInputText(u"项目名称"_qs, name);
            box.Save();
            dialog.reject();
        };
        list->SpeedButton1Click();
        return capture.texts();
    }
    // Kept in a QPointer so a test can see it turn null when the window deletes itself, as it does
    // after a pick.
    void openList() {
        list = new TForm30;
        fx.form->ShowChild(list);
    }

private slots:
    void initTestCase() { QVERIFY(fx.open(u"itemtypelist"_qs)); }
    void cleanupTestCase() { fx.close(); }
    void init() {
        // Each test starts from the single row 01/房租, which the pick, the edit and the duplicate
        // rows of boxChecksAndSendsAtOnce rely on.
        QVERIFY(fx.exec(u"delete from shouzhileixin"_qs));
        QVERIFY(fx.exec(u"insert into shouzhileixin (项目编号, 项目名称) values ('01', '房租')"_qs));
        openList();
    }
    void cleanup() {
        // Unsaved changes are dropped before SpeedButton7Click closes the list, then deferred
        // deletes run so the next init opens a fresh window; the mode tag goes back to 0 so a pick
        // mode does not carry into the next test.
        if (list) {
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fx.form->FormModeTag = 0;
    }

    void pickWritesTheItemIntoTheBill() {
        auto* bill = new TForm23;
        fx.form->ShowChild(bill);
        // Mode 20 with the bill open makes the double click a pick: 房租 goes into Edit1 and the
        // list deletes itself, seen as a null QPointer once deferred deletes run.
        fx.form->FormModeTag = 20;
        list->DBGrid1DblClick();
        QCOMPARE(bill->Edit1->text(), u"房租"_qs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
        bill->close();
    }

    void titleClickDoesNotSort() {
        // Emitting sectionClicked stands in for a click on the first title; neither the dataset's
        // index name nor the sort state may change.
        emit list->DBGrid1->horizontalHeader()->sectionClicked(0);
        QVERIFY(list->ClientDataSet1->IndexName().isEmpty());
        QVERIFY(list->Sort().State().indexName.isEmpty());
    }

    void menuCodeEditsInstead() {
        // Mode 26 is not the pick mode, so the double click opens TForm31 on the current row
        // instead, its 项目名称 showing 房租.
        fx.form->FormModeTag = 26;
        MessageCapture capture;
        QString shown;
        capture.onDialog = [&](QDialog& dialog) {
            shown = static_cast<TForm31&>(dialog).InputText(u"项目名称"_qs);
            dialog.reject();
        };
        list->DBGrid1DblClick();
        QCOMPARE(shown, u"房租"_qs);
    }

    void emptyListDoubleClickDoesNothing() {
        // The list is closed and reopened after emptying the table so it loads no rows; in pick
        // mode the double click then opens no box and the window stays.
        QVERIFY(fx.exec(u"delete from shouzhileixin"_qs));
        list->SpeedButton7Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openList();
        fx.form->FormModeTag = 20;
        MessageCapture capture;
        bool opened = false;
        capture.onDialog = [&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        };
        list->DBGrid1DblClick();
        QVERIFY(!opened);
        QVERIFY(list);
    }

    void boxChecksAndSendsAtOnce_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Only code 02 with a free name saves; a taken code, a taken name, an empty code and an
        // empty name each give exactly one message.
        QTest::newRow("new") << u"02"_qs << u"水电"_qs << QString();
        QTest::newRow("code taken") << u"01"_qs << u"水电"_qs << u"项目编号已存在，请重输!"_qs;
        QTest::newRow("name taken") << u"02"_qs << u"房租"_qs << u"项目名称已存在，请重输!"_qs;
        QTest::newRow("empty code") << u""_qs << u"水电"_qs << u"项目编号不能为空!"_qs;
        QTest::newRow("empty name") << u"02"_qs << u""_qs << u"项目名称不能为空!"_qs;
    }
    void boxChecksAndSendsAtOnce() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QCOMPARE(addThroughBox(code, name), message.isEmpty() ? QStringList() : QStringList{message});
        // The save reaches the database at once: the count goes from the seeded 1 to 2 only on the
        // clean row, and ChangeCount 0 shows nothing left pending in the client dataset.
        QCOMPARE(fx.scalar(u"select count(*) from shouzhileixin"_qs).toInt(), message.isEmpty() ? 2 : 1);
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
    }

    void printoutFromTheWindow() {
        QVERIFY(fx.exec(u"update baobiao set A1 = ?"_qs, {u"和平路门市部"_qs}));
        // The header line comes from baobiao.A1 through the list's own remote server, and one
        // seeded row fits one page, so Prepare returns 1.
        QCOMPARE(list->Printout().Prepare(ReadReportHeaderLine(list->ClientDataSet1->RemoteServer())), 1);
        const QString page = list->Printout().Report().Prepared().pageText(0);
        QVERIFY(page.contains(u"和平路门市部"_qs));
        QVERIFY(page.contains(u"房租"_qs));
    }
};

KV_WINDOW_TEST(TestItemTypeList)
#include "tst_itemtypelist.moc"
