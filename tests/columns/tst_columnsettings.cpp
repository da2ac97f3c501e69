// Column settings against a live server: the component that applies a title's `xianshi` rows to a list
// dataset, and the dialog TForm48 that edits them and calls the opening window back.

#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/startup.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/runner/windowtest.h"
#include "tests/support/bindvalues.h"
#include "tests/support/liveserver.h"
#include "tests/support/tempdatabase.h"

#include <QApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace Kavrel;
using Platform::ClientDataSet;
using Platform::FieldType;

namespace Kavrel {

// A list window in the way the list windows use the component: a list dataset, its grid, and the
// hidden handler that the dialog calls back.
class TForm26 : public QWidget {
    Q_OBJECT
public:
    // Tracks the window before building anything, then adds one text field of width 20 per name
    // and creates the dataset before the grid and ColumnSettings are attached. The widths the
    // tests expect (8, 18, 7, 33) therefore come from xianshi rows, not from this 20.
    TForm26(Platform::AppServer* server, const QString& title, const QStringList& fields,
            ColumnAliases aliases = {}) {
        // The bill-window test reaches a TForm9 that is never passed to ShowColumnSettings, so
        // tracking is what lets the dialog's callback find an open window other than the one that
        // opened it.
        WindowRegistry::Track(this);
        list = new ClientDataSet(this);
        list->SetRemoteServer(server);
        for (const QString& name : fields)
            list->AddField(name, FieldType::Text, 20);
        list->CreateDataSet();
        grid = new Platform::DBGrid(this);
        grid->setDataSet(list);
        // Aliases map a xianshi 字段名 to a dataset field name, as 送货人 to songhuoren in
        // nullShownHidesAndAliasesNameFields, for rows whose names differ from the dataset's.
        columns = new ColumnSettings(this, title, list, std::move(aliases));
    }
    ClientDataSet* list;
    Platform::DBGrid* grid;
    ColumnSettings* columns;
    // Counts Button2Click calls: the tests expect 1 after an accepted dialog and 0 after
    // cancelling, after an unknown code or when no window is called back.
    int applied = 0;

public slots:
    // Counts first and then re-applies, so after OK the list and grid reflect the rows just stored
    // without reopening the window.
    void Button2Click() {
        ++applied;
        columns->Apply();
    }
};

// The bill window: its title follows its bill type, its handler is Button12Click.
class TForm9 : public QWidget {
    Q_OBJECT
public:
    // Has no fields and a fixed title 销售. Its handler only counts, so the bill test checks that
    // the callback arrived, not what it applied.
    explicit TForm9(Platform::AppServer* server) {
        WindowRegistry::Track(this);
        list = new ClientDataSet(this);
        list->SetRemoteServer(server);
        columns = new ColumnSettings(this, u"销售"_s, list);
    }
    ClientDataSet* list;
    ColumnSettings* columns;
    int applied = 0;

public slots:
    void Button12Click() { ++applied; }
};

} // namespace Kavrel

// The database, server and TForm1 connection live for the whole run and are shared by all test
// functions, while the staff window is rebuilt in init for each one.
class TestColumnSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::TempDatabase> database;
    std::unique_ptr<TestSupport::LiveServer> server;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm26> staff;

    // Splitting on single spaces gives 19 names, one per staff row in xianshi, which is the 19
    // that dialogListsTheCodesRowsByNumberAsText counts.
    static QStringList staffFields() {
        return QString(u"编号 姓名 职务 电话 手机 地址 QQ Email 部门 帮组 生日 籍贯 学历 身份证号 入职日期 "
                       u"工资帐户 "
                       "底薪 津贴 备注"_s)
            .split(u' ');
    }
    // Runs directly on the test's own "columns" connection, bypassing the server. A failing
    // statement only warns, so the test goes on and fails at its next comparison instead.
    QSqlQuery sql(const QString& text, const QVariantList& values = {}) {
        QSqlQuery query(QSqlDatabase::database(u"columns"_s));
        query.prepare(text);
        TestSupport::bindAll(query, values);
        if (!query.exec())
            qWarning() << query.lastError().text();
        return query;
    }
    // The column name is spliced in with arg because it cannot be bound. With no matching row an
    // invalid QVariant is returned, and toInt then gives 0.
    QVariant stored(const QString& title, const QString& field, const QString& column) {
        QSqlQuery query =
            sql(u"select %1 from xianshi where 表名 = ? and 字段名 = ?"_s.arg(column), {title, field});
        return query.next() ? query.value(0) : QVariant();
    }
    static ClientDataSet& rows(QDialog& dialog) { return *static_cast<TForm48&>(dialog).ClientDataSet1; }
    // Writes the shown flag as the text 是 or 否, the same as the dialog's pick list.
    // okHidesTheFieldAtOnce then reads 0 from the table after 否, and init stores 1, which the
    // dialog shows as 是.
    static void setShown(QDialog& dialog, const QString& field, bool shown) {
        ClientDataSet& data = rows(dialog);
        QVERIFY(data.Locate(u"字段名"_s, field));
        data.Edit();
        data.FieldByName(u"显示"_s)->SetAsString(shown ? u"是"_s : u"否"_s);
        data.Post();
    }
    // A key pressed where the person would press it: in the dialog's grid.
    static void press(QDialog& dialog, Qt::Key key) {
        // Activating the dialog first gives setFocus a window that can take focus. If focus still
        // lands nowhere, the key goes to the dialog itself.
        QApplication::setActiveWindow(&dialog);
        static_cast<TForm48&>(dialog).DBGrid2->setFocus();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &dialog, key);
    }

private slots:
    // Order matters: the server opens the temporary database, the direct connection opens the same
    // one, and only then does TForm1 connect to the server's port. A failure here stops every
    // later test.
    void initTestCase() {
        database = TestSupport::TempDatabase::create(Sedran::DbSettings::Kind::Sqlite);
        server = std::make_unique<TestSupport::LiveServer>(database->settings());
        database->connect(u"columns"_s);
        StartupSettings settings;
        settings.port = server->port();
        form = std::make_unique<TForm1>(settings);
        QVERIFY(ConnectAndTest(*form->SocketConnection1, *form->ClientDataSet2, u"127.0.0.1"_s));
    }
    // Teardown runs in dependency order: the staff window, which uses the form's connection, goes
    // first, then the form, then the server, and the named connection is removed last.
    void cleanupTestCase() {
        staff.reset();
        form->FormModeTag = 1;
        form.reset();
        server.reset();
        QSqlDatabase::removeDatabase(u"columns"_s);
    }
    void init() {
        // Every staff row is set back to shown so that a field hidden by one test is not still
        // hidden in the next. Apply then starts each test from that state.
        sql(u"update xianshi set 显示 = 1 where 表名 = '内部职员资料表'"_s);
        staff = std::make_unique<TForm26>(form->SocketConnection1, u"内部职员资料表"_s, staffFields());
        staff->columns->Apply();
    }
    void cleanup() { staff.reset(); }

    // Hides 职务 only under the title 客户资料表. The staff field stays visible while staff widths such
    // as 8 and 18 still apply, and the last statement restores the other title's rows.
    void applyTakesTheTitlesRowsOnly() {
        sql(u"update xianshi set 显示 = 0 where 表名 = '客户资料表' and 字段名 = '职务'"_s);
        staff->columns->Apply();
        QVERIFY(staff->list->FieldByName(u"职务"_s)->Visible);
        QCOMPARE(staff->list->FieldByName(u"编号"_s)->DisplayWidth, 8);
        QCOMPARE(staff->list->FieldByName(u"身份证号"_s)->DisplayWidth, 18);
        sql(u"update xianshi set 显示 = 1 where 表名 = '客户资料表'"_s);
    }

    // A null 显示 counts as hidden. The row's width of 7 reaches the field through the alias, and a
    // hidden field gets no grid column (-1).
    void nullShownHidesAndAliasesNameFields() {
        sql(u"insert into xianshi (表名, 字段名, 显示, 宽度, 编号) values ('别名表', '送货人', null, 7, '1')"_s);
        TForm26 list(form->SocketConnection1, u"别名表"_s, {u"songhuoren"_s},
                     {{u"送货人"_s, u"songhuoren"_s}});
        list.columns->Apply();
        QVERIFY(!list.list->FieldByName(u"songhuoren"_s)->Visible);
        QCOMPARE(list.list->FieldByName(u"songhuoren"_s)->DisplayWidth, 7);
        QCOMPARE(list.grid->columnOfField(u"songhuoren"_s), -1);
    }

    void unknownFieldStopsAtItsRow() {
        sql(u"insert into xianshi (表名, 字段名, 显示, 宽度, 编号) values ('缺字段表', '名称', 0, 5, '1'), "
            "('缺字段表', '不存在', 1, 5, '2'), ('缺字段表', '备注', 0, 5, '3')"_s);
        // Rows apply in the order of 编号: the one before the bad row stays applied, the one after is not.
        TForm26 list(form->SocketConnection1, u"缺字段表"_s, {u"名称"_s, u"备注"_s});
        // Apply throws when a row names a field the dataset lacks. 名称 (编号 1) is already hidden,
        // while 备注 (编号 3) keeps its visibility despite its 0.
        QVERIFY_THROWS_EXCEPTION(Platform::DataError, list.columns->Apply());
        QVERIFY(!list.list->FieldByName(u"名称"_s)->Visible);
        QVERIFY(list.list->FieldByName(u"备注"_s)->Visible);
        QCOMPARE(list.grid->columnOfField(u"名称"_s), -1);
    }

    // The numbers sort as text. Of 1 to 19 that gives 1, 10, 11 … 19, then 2 at index 11, and
    // removeDuplicates returning 18 means all 19 rows share one title.
    void dialogListsTheCodesRowsByNumberAsText() {
        Platform::MessageCapture capture;
        QStringList numbers, titles, columns;
        capture.onDialog = [&](QDialog& dialog) {
            auto& dlg = static_cast<TForm48&>(dialog);
            for (int c = 0; c < dlg.DBGrid2->model()->columnCount(); ++c)
                columns << dlg.DBGrid2->columnField(c)->FieldName();
            ClientDataSet& data = rows(dialog);
            for (data.First(); !data.Eof(); data.Next()) {
                numbers << data.FieldByName(u"编号"_s)->AsString();
                titles << data.FieldByName(u"表名"_s)->AsString();
            }
            QCOMPARE(data.FieldByName(u"显示"_s)->DisplayText(), u"是"_s);
            QCOMPARE(dlg.DBGrid2->pickList(u"显示"_s), QStringList({u"是"_s, u"否"_s}));
            QVERIFY(dlg.DBGrid2->isColumnReadOnly(u"字段名"_s));
            QVERIFY(dlg.DBGrid2->isColumnReadOnly(u"表名"_s));
            QVERIFY(!dlg.DBGrid2->isColumnReadOnly(u"宽度"_s));
            QDir().mkpath(QDir::currentPath() + u"/screenshots"_s);
            dialog.grab().save(QDir::currentPath() + u"/screenshots/TForm48.png"_s);
        };
        ShowColumnSettings(staff.get(), 904);
        // ShowColumnSettings leaves the code it was given in the form's FormModeTag.
        QCOMPARE(form->FormModeTag, 904);
        QCOMPARE(capture.dialogs, QStringList{u"Form48"_s});
        QCOMPARE(columns, QStringList({u"表名"_s, u"字段名"_s, u"显示"_s, u"宽度"_s, u"编号"_s}));
        QCOMPARE(numbers.size(), 19);
        QCOMPARE(numbers.mid(0, 4), QStringList({u"1"_s, u"10"_s, u"11"_s, u"12"_s}));
        QCOMPARE(numbers.mid(11, 3), QStringList({u"2"_s, u"3"_s, u"4"_s}));
        QCOMPARE(titles.removeDuplicates(), 18);
    }

    // OK by F6 calls the handler exactly once, hides the field, drops its grid column and stores
    // 0, with no message box shown.
    void okHidesTheFieldAtOnce() {
        QCOMPARE(staff->grid->columnOfField(u"职务"_s) >= 0, true);
        Platform::MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            setShown(dialog, u"职务"_s, false);
            press(dialog, Qt::Key_F6);
        };
        ShowColumnSettings(staff.get(), 904);
        QCOMPARE(staff->applied, 1);
        QVERIFY(!staff->list->FieldByName(u"职务"_s)->Visible);
        QCOMPARE(staff->grid->columnOfField(u"职务"_s), -1);
        QCOMPARE(stored(u"内部职员资料表"_s, u"职务"_s, u"显示"_s).toInt(), 0);
        QVERIFY(capture.shown.isEmpty());
    }

    void okTakesTheCellBeingTyped_data() {
        QTest::addColumn<bool>("byF6");
        QTest::newRow("F6") << true;
        QTest::newRow("确 定 clicked") << false;
    }
    // Ctrl+A selects the old width so that 33 replaces it. The cell is still being edited when OK
    // arrives by F6 or by clicking SpeedButton6, yet the width is stored and applied all the same.
    void okTakesTheCellBeingTyped() {
        QFETCH(bool, byF6);
        Platform::MessageCapture capture;
        capture.onDialog = [&](QDialog& dialog) {
            auto& dlg = static_cast<TForm48&>(dialog);
            QApplication::setActiveWindow(&dialog);
            QVERIFY(rows(dialog).Locate(u"字段名"_s, u"地址"_s));
            dlg.DBGrid2->setFocus();
            dlg.DBGrid2->setSelectedField(u"宽度"_s);
            dlg.DBGrid2->openEditor();
            QWidget* editor = dlg.DBGrid2->currentEditor();
            QVERIFY(editor);
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, u"33"_s);
            if (byF6)
                QTest::keyClick(editor, Qt::Key_F6);
            else
                QTest::mouseClick(dlg.SpeedButton6, Qt::LeftButton);
        };
        ShowColumnSettings(staff.get(), 904);
        QCOMPARE(stored(u"内部职员资料表"_s, u"地址"_s, u"宽度"_s).toInt(), 33);
        QCOMPARE(staff->list->FieldByName(u"地址"_s)->DisplayWidth, 33);
        QVERIFY(capture.shown.isEmpty());
    }

    void cancelDiscards_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("取 消") << false;
        QTest::newRow("Esc") << true;
    }
    // SpeedButton4 and Esc both reject the dialog: the edit to 电话 is not stored (it stays 1 from
    // init) and no handler runs.
    void cancelDiscards() {
        QFETCH(bool, byEscape);
        Platform::MessageCapture capture;
        int result = -1;
        capture.onDialog = [&](QDialog& dialog) {
            setShown(dialog, u"电话"_s, false);
            if (byEscape)
                press(dialog, Qt::Key_Escape);
            else
                static_cast<TForm48&>(dialog).SpeedButton4->click();
            result = dialog.result();
        };
        ShowColumnSettings(staff.get(), 904);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(staff->applied, 0);
        QVERIFY(staff->list->FieldByName(u"电话"_s)->Visible);
        QCOMPARE(stored(u"内部职员资料表"_s, u"电话"_s, u"显示"_s).toInt(), 1);
    }

    void unknownCodeStoresAndStaysOpen() {
        Platform::MessageCapture capture;
        bool stillOpen = false;
        capture.onDialog = [&](QDialog& dialog) {
            // FormActivate runs again while the tag holds 904, and the tag is changed to 4711 only
            // before OK. The edit is stored, but the dialog stays open and no window is called
            // back.
            form->FormModeTag = 904;
            static_cast<TForm48&>(dialog).FormActivate();
            setShown(dialog, u"QQ"_s, false);
            form->FormModeTag = 4711;
            static_cast<TForm48&>(dialog).SpeedButton6->click();
            stillOpen = dialog.isVisible();
        };
        ShowColumnSettings(staff.get(), 904);
        QVERIFY(stillOpen);
        QCOMPARE(staff->applied, 0);
        QCOMPARE(stored(u"内部职员资料表"_s, u"QQ"_s, u"显示"_s).toInt(), 0);
    }

    void closedWindowIsNotCalledBack() {
        QWidget other;
        Platform::MessageCapture capture;
        bool accepted = false;
        capture.onDialog = [&](QDialog& dialog) {
            // The staff window is destroyed while the dialog is open, and the dialog was opened
            // from an unrelated widget. OK still accepts and stores, and no message box appears.
            staff.reset();
            setShown(dialog, u"手机"_s, false);
            static_cast<TForm48&>(dialog).SpeedButton6->click();
            accepted = dialog.result() == QDialog::Accepted;
        };
        ShowColumnSettings(&other, 904);
        QVERIFY(accepted);
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(stored(u"内部职员资料表"_s, u"手机"_s, u"显示"_s).toInt(), 0);
    }

    void billWindowListsItsBillTypesRows() {
        TForm9 bill(form->SocketConnection1);
        QWidget inpatientList;
        Platform::MessageCapture capture;
        QString title;
        capture.onDialog = [&](QDialog& dialog) {
            title = static_cast<TForm48&>(dialog).Title();
            QVERIFY(rows(dialog).RecordCount() > 0);
            rows(dialog).First();
            QCOMPARE(rows(dialog).FieldByName(u"表名"_s)->AsString(), u"销售"_s);
            static_cast<TForm48&>(dialog).SpeedButton6->click();
        };
        // Opened from an unrelated widget with 1000, the dialog takes the title 销售 and lists that
        // title's rows. OK then reaches TForm9's Button12Click once.
        ShowColumnSettings(&inpatientList, 1000);
        QCOMPARE(title, u"销售"_s);
        QCOMPARE(bill.applied, 1);
    }
};

KV_WINDOW_TEST(TestColumnSettings)
#include "tst_columnsettings.moc"
