// The header and footer lines (TForm20), the lookup lists (TForm40) and the version box, against a live
// server, opened the way the menu opens them.

#include "adminfixture.h"

#include "backoffice/shell/admin/aboutbox.h"
#include "backoffice/shell/admin/baobiaosezhi.h"
#include "backoffice/shell/admin/shuji.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace Kavrel;

// Stands in for the system's browser: records the addresses it is asked to open.
class Browser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// Each case gets a fresh fixture in init() and drops it in cleanup(), so no case sees another's
// rows or windows.
class TestMaintenance : public QObject {
    Q_OBJECT
    std::unique_ptr<AdminTest::Fixture> fixture;

    // Takes the first row the query returns; init() writes the same values into every row of
    // baobiao.
    QVariantList lines() {
        QSqlQuery query = fixture->sql(u"select A1, A2, A3, A4, i1 from baobiao"_s);
        query.next();
        return {query.value(0), query.value(1), query.value(2), query.value(3), query.value(4)};
    }
    // Opens the lists as the menu does and returns the registry's current TForm40, null when none
    // opened.
    TForm40* openLookupLists() {
        fixture->menu().Run(u"N61"_s);
        return WindowRegistry::Current<TForm40>();
    }
    // Exact caption match; changing the current item is what switches the list, which the cases
    // below rely on.
    static void select(TForm40& lists, const QString& caption) {
        lists.TreeView1->setCurrentItem(lists.TreeView1->findItems(caption, Qt::MatchExactly).first());
    }
    // The row is posted to the client dataset only; it reaches the table when stored with
    // SpeedButton3 or by a yes on switching lists.
    static void addRow(TForm40& lists, const QString& name) {
        lists.SpeedButton1->click();
        lists.ClientDataSet1->Fields().first()->SetAsString(name);
        lists.ClientDataSet1->Post();
    }

private slots:
    void init() {
        fixture = std::make_unique<AdminTest::Fixture>();
        // Known values for every stored field the cases read, so they can tell what the dialog
        // read from what it wrote.
        fixture->sql(u"update baobiao set A1 = '一', A2 = '二', A3 = '三', A4 = '四', i1 = 5"_s);
    }
    void cleanup() { fixture.reset(); }

    void headerFooterShowsAndStoresAllFourLines() {
        TForm20 dialog(&fixture->form());
        dialog.show();
        QCOMPARE(dialog.Edit1->text(), u"一"_s);
        QCOMPARE(dialog.Edit4->text(), u"四"_s);
        // Written while the dialog is open: the stored result keeps 7, so the dialog writes back
        // the four lines and not the value it read. The cleared Edit3 is stored as an empty
        // string.
        fixture->sql(u"update baobiao set i1 = 7"_s); // a bill saved meanwhile
        dialog.Edit1->setText(u"某某商行"_s);
        dialog.Edit3->clear();
        dialog.BitBtn1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(lines(), QVariantList({u"某某商行"_s, u"二"_s, u""_s, u"四"_s, 7}));
    }

    void headerFooterEnterMovesOnAndExitChangesNothing() {
        TForm20 dialog(&fixture->form());
        dialog.show();
        // Key events reach the focus widget only when the dialog is the active window.
        QApplication::setActiveWindow(&dialog);
        dialog.Edit1->setFocus();
        // Each Return moves focus one step, from Edit1 to Edit2, Edit3, Edit4 and finally BitBtn1.
        for (QWidget* next : QList<QWidget*>{dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.BitBtn1}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        dialog.Edit2->setText(u"改"_s);
        // BitBtn2 closes without storing, so the second stored line keeps "二" despite the edit.
        dialog.BitBtn2->click();
        QCOMPARE(lines().at(1), QVariant(u"二"_s));
    }

    void headerFooterEnterOnSetStores() {
        TForm20 dialog(&fixture->form());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.Edit4->setText(u"谢谢惠顾"_s);
        dialog.Edit4->setFocus();
        QTest::keyClick(dialog.Edit4, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog.BitBtn1);
        // Return on BitBtn1 accepts the dialog and stores the fourth line.
        QTest::keyClick(dialog.BitBtn1, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(lines().at(3), QVariant(u"谢谢惠顾"_s));
    }

    void lookupListsOpenMaximisedFromTheMenu() {
        TForm40* lists = openLookupLists();
        QVERIFY(lists);
        // Nine lists in the tree; the maximised state is read from the MDI sub-window that holds
        // the form, not from the form.
        QCOMPARE(lists->TreeView1->topLevelItemCount(), 9);
        QVERIFY(qobject_cast<QMdiSubWindow*>(lists->parentWidget())->isMaximized());
        QVERIFY(!lists->ClientDataSet1->Active());
        // With no list chosen the dataset stays inactive, and the add button does not open it.
        lists->SpeedButton1->click(); // nothing to add to before a list is chosen
        QVERIFY(!lists->ClientDataSet1->Active());
    }

    void switchingAwayAsksToSave_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        // A yes stores the unsaved row into dianwei; a no drops it.
        QTest::newRow("yes") << int(Platform::IdYes) << true;
        QTest::newRow("no") << int(Platform::IdNo) << false;
    }
    void switchingAwayAsksToSave() {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        TForm40* lists = openLookupLists();
        select(*lists, u"单位"_s);
        addRow(*lists, u"箱"_s);
        Platform::MessageCapture capture;
        capture.answers << answer;
        // Switching lists with an unsaved row asks once; whatever the answer, the new list opens
        // on pinpai and shows its empty table.
        select(*lists, u"品牌"_s);
        QCOMPARE(capture.texts(), QStringList{u"数据已修改未保存。要保存吗?"_s});
        QCOMPARE(fixture->column(u"select 名称 from dianwei where 名称 = '箱'"_s).size(), kept ? 1 : 0);
        QCOMPARE(lists->ClientDataSet1->CommandText, u"Select * from pinpai"_s);
        QCOMPARE(fixture->column(u"select count(*) from pinpai"_s).first().toInt(), 0);
    }

    void refusedSaveKeepsTheListAndItsRows() {
        fixture->sql(u"insert into dianwei (名称) values ('箱')"_s);
        TForm40* lists = openLookupLists();
        select(*lists, u"单位"_s);
        lists->ClientDataSet1->Edit();
        lists->ClientDataSet1->Fields().first()->SetAsString(u"件"_s);
        lists->ClientDataSet1->Post();
        // The row being edited is gone from the table before the yes that stores the change.
        fixture->sql(u"delete from dianwei"_s); // removed meanwhile elsewhere
        Platform::MessageCapture capture;
        capture.answers << Platform::IdYes;
        select(*lists, u"品牌"_s);
        // Two messages, the question and then a warning; the editor stays on dianwei with its one
        // pending change, and the tree goes back to 单位.
        QCOMPARE(capture.shown.size(), 2);
        QCOMPARE(capture.texts().first(), u"数据已修改未保存。要保存吗?"_s);
        QCOMPARE(capture.last().icon(), int(Platform::MbIconWarning));
        QCOMPARE(lists->ClientDataSet1->CommandText, u"Select * from dianwei"_s);
        QCOMPARE(lists->ClientDataSet1->ChangeCount(), 1);
        QCOMPARE(lists->ClientDataSet1->Fields().first()->AsString(), u"件"_s);
        QCOMPARE(lists->TreeView1->currentItem()->text(0), u"单位"_s);
    }

    void saveTakesTheCellBeingTyped() {
        TForm40* lists = openLookupLists();
        select(*lists, u"品牌"_s);
        // The mouse clicks below need the main window active, as a user's would be.
        QApplication::setActiveWindow(&fixture->form());
        QTest::mouseClick(lists->SpeedButton1, Qt::LeftButton);
        lists->DBGrid2->setFocus();
        // Text typed into the open cell editor is not yet in the row; SpeedButton3 must take it in
        // before storing, leaving no pending change.
        lists->DBGrid2->openEditor();
        QWidget* editor = lists->DBGrid2->currentEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, u"Giant"_s);
        QTest::mouseClick(lists->SpeedButton3, Qt::LeftButton);
        QCOMPARE(fixture->column(u"select 名称 from pinpai"_s), QVariantList{u"Giant"_s});
        QCOMPARE(lists->ClientDataSet1->ChangeCount(), 0);
    }

    void eachListIsSavedToItsOwnTable() {
        TForm40* lists = openLookupLists();
        select(*lists, u"车号"_s);
        addRow(*lists, u"京A12345"_s);
        // Each list is stored straight after its row is added, so the rows land in chehao and
        // keshi separately.
        lists->SpeedButton3->click();
        select(*lists, u"科室"_s);
        addRow(*lists, u"内科"_s);
        lists->SpeedButton3->click();
        QCOMPARE(fixture->column(u"select 车号 from chehao"_s), QVariantList{u"京A12345"_s});
        QCOMPARE(fixture->column(u"select 科室 from keshi"_s), QVariantList{u"内科"_s});
        Platform::MessageCapture capture;
        capture.answers << Platform::IdYes;
        // SpeedButton2 deletes the current keshi row after its question; storing removes it from
        // keshi only, and chehao keeps its row.
        lists->SpeedButton2->click();
        QCOMPARE(capture.texts(), QStringList{u"确实要删除此记录吗?"_s});
        lists->SpeedButton3->click();
        QVERIFY(fixture->column(u"select 科室 from keshi"_s).isEmpty());
        QCOMPARE(fixture->column(u"select 车号 from chehao"_s).size(), 1);
    }

    void versionBoxIsModalFromTheMenu() {
        Platform::MessageCapture capture;
        QString title;
        // The about box is modal, so the capture clicks its OKButton to let the menu's call
        // return, and records the title on the way.
        capture.onDialog = [&](QDialog& dialog) {
            title = dialog.windowTitle();
            dialog.findChild<QPushButton*>(u"OKButton"_s)->click();
        };
        fixture->menu().Run(u"N68"_s);
        QCOMPARE(capture.dialogs, QStringList{u"AboutBox"_s});
        QCOMPARE(title, u"版本信息"_s);
    }

    void versionBoxWebAddressOpensInTheBrowser_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("opened");
        QTest::newRow("bare host") << u"www.example.com"_s << u"www.example.com"_s
                                   << u"http://www.example.com"_s;
        QTest::newRow("full address")
            << u"https://shop.example.cn/a?b=1&c=2"_s << u"https://shop.example.cn/a?b=1&c=2"_s
            << u"https://shop.example.cn/a?b=1&c=2"_s;
        // A file address and an unset one are shown as plain text and open nothing.
        QTest::newRow("not a web page") << u"file:///etc/passwd"_s << u"file:///etc/passwd"_s << QString();
        QTest::newRow("unset") << QString() << QString() << QString();
    }
    void versionBoxWebAddressOpensInTheBrowser() {
        QFETCH(QString, setting);
        QFETCH(QString, shown);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        const QString oldDir = QDir::currentPath();
        // TAboutBox is built while the temporary folder holding Server.ini is the current
        // directory, and the old directory comes back right after construction, so the setting is
        // read during construction.
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile ini(dir.filePath(u"Server.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The unset row leaves Server.ini empty.
        if (!setting.isEmpty())
            ini.write((u"[config]\nweb="_s + setting + u"\n"_s).toUtf8());
        ini.close();
        Browser browser;
        // Routes the three schemes to Browser::open instead of the system browser until they are
        // unset after the click.
        for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s})
            QDesktopServices::setUrlHandler(scheme, &browser, "open");
        TAboutBox box(&fixture->form());
        QDir::setCurrent(oldDir);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // An href in the label's text, which makes it a link, appears only for rows that open
        // something.
        QCOMPARE(box.WebAddress->text().contains(u"href"_s), !opened.isEmpty());
        // Clicks 3 pixels from the left at half height, which lands on the text even when it is
        // short.
        QTest::mouseClick(box.WebAddress, Qt::LeftButton, {}, QPoint(3, box.WebAddress->height() / 2));
        for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s})
            QDesktopServices::unsetUrlHandler(scheme);
        // When nothing opens, the label shows the setting as written and the browser got no
        // request.
        if (opened.isEmpty()) {
            QCOMPARE(box.WebAddress->text(), shown);
            QVERIFY(browser.opened.isEmpty());
        } else {
            QCOMPARE(browser.opened, QList<QUrl>{QUrl(opened)});
        }
    }
};

KV_WINDOW_TEST(TestMaintenance)
#include "tst_maintenance.moc"
