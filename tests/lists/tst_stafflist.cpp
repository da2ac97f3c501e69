// The staff list TForm26 and its box TForm27 against a live server: search, the full mobile number, the
// untouched join date, unreadable dates, and StaffPick into the rights editor.

#include "backoffice/masterdata/lists/zhigong.h"
#include "backoffice/masterdata/lists/zhigongshuri.h"
#include "backoffice/shell/admin/qianxian.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/datebox.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/lists/windowfixture.h"
#include "tests/runner/windowtest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Kavrel;
using Platform::MessageCapture;

class TestStaffList : public QObject {
    Q_OBJECT
    ListsWindowFixture fx;
    QPointer<TForm26> list;

    // Mode 1 opens the box through SpeedButton1 for a new entry, any other value through
    // SpeedButton2 on the current row; fill runs inside the open box, which is rejected afterwards
    // so the click returns. A QVERIFY failing inside fill only returns from the lambda, but QTest
    // still records the failure. The result is the texts the capture collected, empty when no
    // message appeared.
    QStringList boxSays(int mode, const std::function<void(TForm27&)>& fill) {
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            fill(static_cast<TForm27&>(dialog));
            dialog.reject();
        };
        mode == 1 ? list->SpeedButton1Click() : list->SpeedButton2Click();
        return capture.texts();
    }

private slots:
    void initTestCase() { QVERIFY(fx.open(u"stafflist"_qs)); }
    void cleanupTestCase() { fx.close(); }
    void init() {
        QVERIFY(fx.exec(u"delete from yuangon"_qs));
        // Two rows: 001/张三 with a real join date, and 201/李四 whose join date is the text 00:00:00,
        // which unreadableDateStillFillsTheBox relies on.
        QVERIFY(
            fx.exec(u"insert into yuangon (编号, 姓名, 入职日期) values ('001', '张三', '2020-01-02')"_qs));
        QVERIFY(fx.exec(u"insert into yuangon (编号, 姓名, 入职日期) values ('201', '李四', '00:00:00')"_qs));
        list = new TForm26;
        fx.form->ShowChild(list);
    }
    void cleanup() {
        // Unsaved changes are dropped before SpeedButton7Click closes the list, then deferred
        // deletes run so init builds a fresh window; the mode tag is reset so a pick mode set by
        // one test cannot reach the next.
        if (list) {
            list->ClientDataSet1->CancelUpdates();
            list->SpeedButton7Click();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fx.form->FormModeTag = 0;
    }

    void toolbarHasTheSearchBoxBetweenTheButtons() {
        QStringList order;
        QLayout* bar = list->Panel1->layout();
        // Walks the toolbar layout in order, naming buttons by their text and other widgets by
        // object name; widgets hidden in the list are skipped, so the hidden ComboBox1 never
        // enters the order.
        for (int i = 0; i < bar->count(); ++i)
            if (QWidget* w = bar->itemAt(i)->widget(); w && w->isVisibleTo(list))
                order << (qobject_cast<QToolButton*>(w) ? qobject_cast<QToolButton*>(w)->text()
                                                        : w->objectName());
        QCOMPARE(order,
                 (QStringList{u"新  增"_qs, u"编  辑"_qs, u"打 印"_qs, u"保 存"_qs, u"删 除"_qs, u"关闭"_qs,
                              u"SearchLabel"_qs, u"Edit1"_qs, u"刷 新"_qs, u"字段设置"_qs}));
    }

    void searchBoxIsLabelledWithoutASelector() {
        QVERIFY(list->SearchLabel->isVisibleTo(list));
        QCOMPARE(list->SearchLabel->text(), u"查询："_qs);
        QVERIFY(!list->ComboBox1->isVisibleTo(list));
    }

    void titleClickDoesNotSort() {
        emit list->DBGrid1->horizontalHeader()->sectionClicked(0);
        QVERIFY(list->ClientDataSet1->IndexName().isEmpty());
        QVERIFY(list->Sort().State().indexName.isEmpty());
    }

    void searchCodeOrName_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // '01' matches both 001 and 201, so the search takes part of a code; blanks list everyone,
        // and a lone quote matches nothing instead of breaking the query.
        QTest::newRow("code part") << u"01"_qs << 2;
        QTest::newRow("name") << u"李"_qs << 1;
        QTest::newRow("blanks list all") << u"   "_qs << 2;
        QTest::newRow("quote") << u"'"_qs << 0;
    }
    void searchCodeOrName() {
        QFETCH(QString, text);
        QFETCH(int, rows);
        // Setting the text alone filters the list; no button is pressed.
        list->Edit1->setText(text);
        QCOMPARE(list->ClientDataSet1->RecordCount(), rows);
    }

    void refreshListsEveryoneWhateverTheSearch() {
        list->Edit1->setText(u"李"_qs);
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
        // Refresh drops the filter yet keeps the search text, so both rows come back while 李 stays
        // in the box.
        list->SpeedButton4Click();
        QCOMPARE(list->ClientDataSet1->RecordCount(), 2);
        QCOMPARE(list->Edit1->text(), u"李"_qs);

        MessageCapture capture;
        // With an unsaved Delete pending, refresh refuses with a message, and the deleted row
        // stays out of the count.
        list->ClientDataSet1->Delete();
        list->SpeedButton4Click();
        QCOMPARE(capture.texts(), QStringList{u"数据已修改，请保存后再刷新。"_qs});
        QCOMPARE(list->ClientDataSet1->RecordCount(), 1);
    }

    void fullMobileAndUntouchedJoinDate() {
        // Only code, name and mobile are given: the eleven-digit mobile is stored whole, and the
        // untouched 入职日期 and 生日 are stored as null.
        const QStringList said = boxSays(1, [](TForm27& box) {
            box.SetInputText(u"编号"_qs, u"003"_qs);
            box.SetInputText(u"姓名"_qs, u"王五"_qs);
            box.SetInputText(u"手机"_qs, u"13812345678"_qs);
            QVERIFY(box.Save());
        });
        QCOMPARE(said.join(u'|'), QString());
        QCOMPARE(fx.scalar(u"select 手机 from yuangon where 姓名 = '王五'"_qs).toString(), u"13812345678"_qs);
        QVERIFY(fx.scalar(u"select 入职日期 from yuangon where 姓名 = '王五'"_qs).isNull());
        QVERIFY(fx.scalar(u"select 生日 from yuangon where 姓名 = '王五'"_qs).isNull());
    }

    void addKeepsTheDatesJustUsed() {
        const QDate birthday(1990, 5, 6);
        QDate shownAfter;
        QString codeAfter = u"?"_qs;
        // After a successful add the box stays open and clears the code for the next entry, while
        // the birthday picker keeps the date just used.
        boxSays(1, [&](TForm27& box) {
            box.SetInputText(u"编号"_qs, u"004"_qs);
            box.SetInputText(u"姓名"_qs, u"钱七"_qs);
            auto* picker = qobject_cast<QDateEdit*>(box.Input(u"生日"_qs));
            picker->setFocus();
            QVERIFY(picker->hasFocus());
            picker->setDate(birthday);
            QVERIFY(box.Save());
            shownAfter = picker->date();
            codeAfter = box.InputText(u"编号"_qs);
        });
        QCOMPARE(codeAfter, QString());
        QCOMPARE(shownAfter, birthday);
        // Only the first ten characters are compared, so a time part in the stored value does not
        // matter.
        QCOMPARE(fx.scalar(u"select 生日 from yuangon where 姓名 = '钱七'"_qs).toString().left(10),
                 u"1990-05-06"_qs);
    }

    // 张三's birthday is none and his join date given: the box of the one shows empty, the other the date;
    // a birthday typed is stored, a join date emptied with Delete is none again.
    void datesShowWhatIsStoredAndStoreWhatIsTyped() {
        QVERIFY(list->ClientDataSet1->Locate(u"姓名"_qs, u"张三"_qs));
        boxSays(2, [](TForm27& box) {
            auto* birthday = qobject_cast<Platform::DateBox*>(box.Input(u"生日"_qs));
            auto* joined = qobject_cast<Platform::DateBox*>(box.Input(u"入职日期"_qs));
            QVERIFY(birthday && joined);
            QVERIFY(birthday->isEmpty());
            QCOMPARE(birthday->text().trimmed(), QString());
            QCOMPARE(joined->value(), QDate(2020, 1, 2));
            birthday->setFocus();
            QVERIFY(birthday->hasFocus());
            // Typing 19900506 key by key goes through the box's own entry handling, which must
            // store it as 1990-05-06.
            QTest::keyClicks(birthday, u"19900506"_qs);
            joined->setFocus();
            joined->selectAll();
            // Selecting all and pressing Delete empties the join date, which must then be stored
            // as null.
            QTest::keyClick(joined, Qt::Key_Delete);
            QVERIFY(joined->isEmpty());
            // The grab is written beside the executable and must succeed; it plays no part in the
            // checks.
            QVERIFY(box.grab().save(QCoreApplication::applicationDirPath() + u"/staff-box-dates.png"_qs));
            QVERIFY(box.Save());
        });
        QCOMPARE(fx.scalar(u"select 生日 from yuangon where 姓名 = '张三'"_qs).toString().left(10),
                 u"1990-05-06"_qs);
        QVERIFY(fx.scalar(u"select 入职日期 from yuangon where 姓名 = '张三'"_qs).isNull());
    }

    void emptyAmountsStoreNothing() {
        QString salaryAfterRefusal = u"?"_qs;
        boxSays(1, [&](TForm27& box) {
            box.SetInputText(u"姓名"_qs, u"孙八"_qs);
            // A save refused for the missing code must leave 底薪 empty; after adding the code, the
            // empty 底薪 is stored as null and 津贴 as 200.
            QVERIFY(!box.Save()); // no code
            salaryAfterRefusal = box.InputText(u"底薪"_qs);
            box.SetInputText(u"编号"_qs, u"008"_qs);
            box.SetInputText(u"津贴"_qs, u"200"_qs);
            QVERIFY(box.Save());
        });
        QCOMPARE(salaryAfterRefusal, QString());
        QVERIFY(fx.scalar(u"select 底薪 from yuangon where 姓名 = '孙八'"_qs).isNull());
        QCOMPARE(fx.scalar(u"select 津贴 from yuangon where 姓名 = '孙八'"_qs).toDouble(), 200.0);

        QVERIFY(list->ClientDataSet1->Locate(u"姓名"_qs, u"张三"_qs));
        QString shown = u"?"_qs;
        // Editing 张三 shows his null 底薪 as empty text, and saving it unchanged keeps it null.
        boxSays(2, [&](TForm27& box) {
            shown = box.InputText(u"底薪"_qs);
            QVERIFY(box.Save());
        });
        QCOMPARE(shown, QString());
        QVERIFY(fx.scalar(u"select 底薪 from yuangon where 姓名 = '张三'"_qs).isNull());
    }

    void nameTakenAndRequired_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("name taken") << u"009"_qs << u" 张三 "_qs << u"职员名称已存在，请重输!"_qs;
        QTest::newRow("empty code") << u""_qs << u"赵六"_qs << u"内部人员编号不能为空!"_qs;
        QTest::newRow("empty name") << u"009"_qs << u" "_qs << u"内部人员姓名不能为空!"_qs;
    }
    void nameTakenAndRequired() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Each failing save returns false and gives exactly one message; the taken name carries
        // blanks around it and is still caught.
        const QStringList said = boxSays(1, [&](TForm27& box) {
            box.SetInputText(u"编号"_qs, code);
            box.SetInputText(u"姓名"_qs, name);
            QVERIFY(!box.Save());
        });
        QCOMPARE(said, QStringList{message});
    }

    void editNameChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("unchanged") << u"张三"_qs << QString();
        QTest::newRow("blanks around") << u" 张三 "_qs << QString();
        QTest::newRow("another's name") << u"李四"_qs << u"职员名称已存在，请重输!"_qs;
        QTest::newRow("a new name") << u"张山"_qs << QString();
    }
    void editNameChecks() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QVERIFY(list->ClientDataSet1->Locate(u"姓名"_qs, u"张三"_qs));
        // Save's result must match whether a message is expected: the own name with or without
        // blanks and a new name pass, another staff member's name fails.
        const QStringList said = boxSays(2, [&](TForm27& box) {
            box.SetInputText(u"姓名"_qs, name);
            QCOMPARE(box.Save(), message.isEmpty());
        });
        QCOMPARE(said, message.isEmpty() ? QStringList() : QStringList{message});
    }

    void twoStaffMayShareACode() {
        // Codes are not unique: adding a second 001 gives no message and leaves two rows with that
        // code.
        const QStringList said = boxSays(1, [](TForm27& box) {
            box.SetInputText(u"编号"_qs, u"001"_qs);
            box.SetInputText(u"姓名"_qs, u"周九"_qs);
            QVERIFY(box.Save());
        });
        QCOMPARE(said, QStringList());
        QCOMPARE(fx.scalar(u"select count(*) from yuangon where 编号 = '001'"_qs).toInt(), 2);
    }

    void controlsKeepTheirNames_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("control");
        QTest::newRow("编号") << u"编号"_qs << u"Edit1"_qs;
        QTest::newRow("帮组") << u"帮组"_qs << u"Edit10"_qs;
        QTest::newRow("生日") << u"生日"_qs << u"DateTimePicker1"_qs;
        QTest::newRow("籍贯") << u"籍贯"_qs << u"Edit12"_qs;
        QTest::newRow("身份证号") << u"身份证号"_qs << u"Edit14"_qs;
        QTest::newRow("入职日期") << u"入职日期"_qs << u"DateTimePicker2"_qs;
        QTest::newRow("工资帐户") << u"工资帐户"_qs << u"Edit16"_qs;
        QTest::newRow("底薪") << u"底薪"_qs << u"Edit17"_qs;
        QTest::newRow("津贴") << u"津贴"_qs << u"Edit18"_qs;
        QTest::newRow("备注") << u"备注"_qs << u"Edit19"_qs;
    }
    void controlsKeepTheirNames() {
        QFETCH(QString, field);
        QFETCH(QString, control);
        boxSays(1, [&](TForm27& box) {
            // The input for each field must be the only child carrying the given object name.
            const QList<QWidget*> named = box.findChildren<QWidget*>(control);
            QCOMPARE(named.size(), 1);
            QCOMPARE(named.first(), box.Input(field));
        });
    }

    void enterFromAddressGoesBackToName_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("手机 to 地址") << u"手机"_qs << u"地址"_qs;
        QTest::newRow("地址 back to 姓名") << u"地址"_qs << u"姓名"_qs;
        QTest::newRow("QQ to Email") << u"QQ"_qs << u"Email"_qs;
        QTest::newRow("备注 to 确定") << u"备注"_qs << QString();
    }
    void enterFromAddressGoesBackToName() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        boxSays(1, [&](TForm27& box) {
            box.Input(from)->setFocus();
            // Return moves focus along a fixed order: from 地址 back to 姓名, from 备注 to Button1.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget* expected = to.isEmpty() ? static_cast<QWidget*>(box.Button1) : box.Input(to);
            QWidget* focus = QApplication::focusWidget();
            // A child of the expected input also counts, for inputs whose focus lands inside a
            // composite widget.
            QVERIFY(focus == expected || expected->isAncestorOf(focus));
        });
    }

    void unreadableDateStillFillsTheBox() {
        // 李四's stored 00:00:00 join date is unreadable, yet the box still fills the other fields,
        // saves 职务, and leaves the stored text as it was.
        QVERIFY(list->ClientDataSet1->Locate(u"姓名"_qs, u"李四"_qs));
        boxSays(2, [](TForm27& box) {
            QCOMPARE(box.InputText(u"编号"_qs), u"201"_qs);
            QCOMPARE(box.InputText(u"备注"_qs), QString());
            box.SetInputText(u"职务"_qs, u"店长"_qs);
            QVERIFY(box.Save());
        });
        QCOMPARE(fx.scalar(u"select 职务 from yuangon where 姓名 = '李四'"_qs).toString(), u"店长"_qs);
        QCOMPARE(fx.scalar(u"select 入职日期 from yuangon where 姓名 = '李四'"_qs).toString(),
                 u"00:00:00"_qs);
    }

    void staffPickCreatesTheOperatorWithItsRights() {
        auto* editor = new TForm16;
        fx.form->ShowChild(editor);
        // With the rights editor TForm16 open and mode 51, the double click adds 张三 to
        // chaozhuoyuan as 后台操作员 and the list deletes itself.
        fx.form->FormModeTag = 51;
        QVERIFY(list->ClientDataSet1->Locate(u"姓名"_qs, u"张三"_qs));
        list->DBGrid1DblClick();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
        QCOMPARE(fx.scalar(u"select 属性 from chaozhuoyuan where 姓名 = '张三'"_qs).toString(),
                 u"后台操作员"_qs);
        QVERIFY(editor->ClientDataSet1->Locate(u"姓名"_qs, u"张三"_qs));
        editor->LoadOperatorRights();
        // Loading the rights for 张三 in the editor writes 61 rows into qian under that name.
        QCOMPARE(fx.scalar(u"select count(*) from qian where Xinming = '张三'"_qs).toInt(), 61);
        editor->close();
    }

    void otherCodeEditsInstead() {
        // Any operator row for 张三 is removed first, so the final count of 0 shows this double
        // click made none.
        QVERIFY(fx.exec(u"delete from chaozhuoyuan where 姓名 = '张三'"_qs));
        fx.form->FormModeTag = 23;
        bool opened = false;
        // boxSays(2, ...) confirms the edit box opens at all before the double click is tried in
        // mode 23.
        boxSays(2, [&](TForm27&) { opened = true; });
        QVERIFY(opened);
        MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        };
        opened = false;
        list->DBGrid1DblClick();
        QVERIFY(opened);
        QCOMPARE(fx.scalar(u"select count(*) from chaozhuoyuan where 姓名 = '张三'"_qs).toInt(), 0);
    }
};

KV_WINDOW_TEST(TestStaffList)
#include "tst_stafflist.moc"
