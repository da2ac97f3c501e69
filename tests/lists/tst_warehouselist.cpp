// The warehouse list TForm21 and its box TForm22 against a live server: the box only posts, code and
// name must be free among the unsent rows as well, 保 存 sends and refused rows show the server's reason.

#include "backoffice/masterdata/lists/chancu.h"
#include "backoffice/masterdata/lists/chancushuri.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/lists/windowfixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>

using namespace Kavrel;
using Platform::MessageCapture;

class TestWarehouseList : public QObject {
    Q_OBJECT
    ListsWindowFixture fx;
    // QPointer becomes null once the window is deleted, so cleanup() can tell whether there is
    // still a window to close.
    QPointer<TForm21> list;

    // Adds through the box in add mode; returns what the box said.
    QStringList addThroughBox(const QList<QPair<QString, QString>>& entries) {
        MessageCapture capture;
        // The handler runs when the box opens; the capture collects every message text shown while
        // it is alive.
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm22&>(dialog);
            // Every entry is typed and saved in the same box, so a later entry can collide with an
            // earlier one that is still unsent.
            for (const auto& [code, name] : entries) {
                box.SetInputText(u"仓库编号"_qs, code);
                box.SetInputText(u"仓库名称"_qs, name);
                box.Save();
            }
            // Rejecting only closes the box; rows it saved stay in the list's change log until 保
            // 存.
            dialog.reject();
        };
        list->SpeedButton1Click();
        return capture.texts();
    }

private slots:
    void initTestCase() { QVERIFY(fx.open(u"warehouselist"_qs)); }
    void cleanupTestCase() { fx.close(); }
    void init() {
        // Each test sees one server row, 01 总仓, and a new list window placed in the main window's
        // MDI area.
        QVERIFY(fx.exec(u"delete from chancu"_qs));
        QVERIFY(fx.exec(u"insert into chancu (仓库编号, 仓库名称) values ('01', '总仓')"_qs));
        list = new TForm21;
        fx.form->ShowChild(list);
    }
    void cleanup() {
        if (list) {
            // Unsent rows are dropped before SpeedButton7Click closes the window, so closing finds
            // no pending changes.
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        // This runs pending deleteLater calls now, so the closed window is destroyed before the
        // next test opens another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void plainListWindow() {
        QCOMPARE(list->windowTitle(), u"仓库资料"_qs);
        QCOMPARE(Form21(), list.data());
        QVERIFY(!list->Edit1->isVisible());
        QVERIFY(!list->SpeedButton8->isVisible());
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
    }

    void normalSizeCentredOnTheMainWindow() {
        // The main window is sized and shown first, and the window from init() is replaced, so the
        // new window is placed against a real 1024×768 area.
        fx.form->resize(1024, 768);
        fx.form->show();
        list->SpeedButton7Click();
        list = new TForm21;
        fx.form->ShowChild(list);
        auto* sub = qobject_cast<QMdiSubWindow*>(list->parentWidget());
        QVERIFY(sub);
        QVERIFY(!sub->isMaximized());
        const QRect area = sub->mdiArea()->viewport()->rect();
        QVERIFY(sub->width() < area.width());
        // A tolerance of one pixel absorbs rounding when the area and the window differ by an odd
        // number of pixels, e.g. 1001 against 600.
        QVERIFY(qAbs(sub->geometry().center().x() - area.center().x()) <= 1);
        QVERIFY(qAbs(sub->geometry().center().y() - area.center().y()) <= 1);
    }

    void titleClickDoesNotSort() {
        // The header signal is emitted directly, as a click would emit it; neither the dataset's
        // index nor the Sort state may change.
        emit list->DBGrid1->horizontalHeader()->sectionClicked(0);
        QVERIFY(list->ClientDataSet1->IndexName().isEmpty());
        QVERIFY(list->Sort().State().indexName.isEmpty());
    }

    void boxButtons() {
        QStringList captions;
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm22&>(dialog);
            QCOMPARE(box.windowTitle(), u"仓库资料输入框"_qs);
            for (QPushButton* button : {box.Button1, box.Button2, box.Button3, box.Button4})
                captions << button->text();
            dialog.reject();
        };
        list->SpeedButton1Click();
        QCOMPARE(captions, QStringList({u"确定[F6]"_qs, u"退出"_qs, u"上一记录"_qs, u"下一记录"_qs}));
    }

    void duplicateCodeAmongUnsentRowsRefused() {
        // " 07" differs from the first entry only by a blank and is refused with one message; the
        // first save shows nothing.
        const QStringList said = addThroughBox({{u"07"_qs, u"北仓"_qs}, {u" 07"_qs, u"南仓"_qs}});
        QCOMPARE(said, QStringList{u"仓库编号已存在，请重输!"_qs});
        // Two rows are the server's 01 plus the unsent 07; the server keeps one row until
        // SpeedButton3Click sends, after which 07 holds 北仓, not 南仓.
        QCOMPARE(list->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 1);
        QCOMPARE(fx.scalar(u"select count(*) from chancu"_qs).toInt(), 1);
        list->SpeedButton3Click();
        QCOMPARE(fx.scalar(u"select 仓库名称 from chancu where 仓库编号 = '07'"_qs).toString(), u"北仓"_qs);
    }

    void duplicateNameAndEmptyCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("server's name") << u"02"_qs << u"总仓"_qs << u"仓库名称已存在，请重输!"_qs;
        // An empty message column means the box must say nothing: a quote is kept as a character,
        // and a blank alone counts as an empty code.
        QTest::newRow("quote in code") << u"0'2"_qs << u"东仓"_qs << QString();
        QTest::newRow("empty code") << u" "_qs << u"东仓"_qs << u"仓库编号不能为空!"_qs;
        QTest::newRow("empty name") << u"03"_qs << QString() << u"仓库名称不能为空!"_qs;
        // With code and name both empty, only the code's message is shown.
        QTest::newRow("both empty") << QString() << QString() << u"仓库编号不能为空!"_qs;
    }
    void duplicateNameAndEmptyCode() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const QStringList said = addThroughBox({{code, name}});
        QCOMPARE(said, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void editThroughBox_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unchanged") << u"01"_qs << QString();
        QTest::newRow("another warehouse's code") << u"02"_qs << u"仓库编号已存在，请重输!"_qs;
        QTest::newRow("a free code") << u"09"_qs << QString();
    }
    void editThroughBox() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QVERIFY(fx.exec(u"insert into chancu (仓库编号, 仓库名称) values ('02', '分仓')"_qs));
        list->SpeedButton4Click();
        // The box opened by SpeedButton2Click works on the current row, 01, so its name field
        // comes filled with 总仓.
        QVERIFY(list->ClientDataSet1->Locate(u"仓库编号"_qs, u"01"_qs));
        MessageCapture capture;
        bool saved = false;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm22&>(dialog);
            QCOMPARE(box.InputText(u"仓库名称"_qs), u"总仓"_qs);
            box.SetInputText(u"仓库编号"_qs, code);
            saved = box.Save();
        };
        list->SpeedButton2Click();
        // Keeping 01 is allowed because the edited row does not count against itself; a successful
        // save leaves one change, a refused one none.
        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(capture.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(list->ClientDataSet1->ChangeCount(), message.isEmpty() ? 1 : 0);
    }

    // A text its column cannot hold is refused by the box, in the server's words, before the row reaches
    // the list's change log: 保 存 then has nothing to send.
    void overLongTextIsRefusedBeforeTheListHoldsIt() {
        MessageCapture capture;
        // Starting as true makes the check fail if Save was never reached.
        bool saved = true;
        capture.onDialog = [&](QDialog& dialog) {
            auto& box = static_cast<TForm22&>(dialog);
            box.SetInputText(u"仓库编号"_qs, u"05"_qs);
            box.SetInputText(u"仓库名称"_qs, u"东仓"_qs);
            // Thirty 路 characters overflow the 地址 column; the refusal text is expected to name
            // that column.
            box.SetInputText(u"地址"_qs, QString(30, QChar(u'路')));
            saved = box.Save();
            dialog.reject();
        };
        list->SpeedButton1Click();
        QVERIFY(!saved);
        QCOMPARE(capture.shown.size(), 1);
        QVERIFY2(capture.last().text.contains(u"“地址”的内容过长"_qs), qPrintable(capture.last().text));
        QCOMPARE(list->ClientDataSet1->ChangeCount(), 0);
        list->SpeedButton3Click();
        // Sending after the refusal shows no further message and writes no 东仓 row, since the
        // change log is empty.
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(fx.scalar(u"select count(*) from chancu where 仓库名称 = '东仓'"_qs).toInt(), 0);
    }
};

KV_WINDOW_TEST(TestWarehouseList)
#include "tst_warehouselist.moc"
