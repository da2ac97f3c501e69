// Bad input in every window of the back office: quotes, "%", "_", a statement, an over-long text, a
// non-numeric text, an empty text and a newline, typed into every search and input box of every
// registered window and acted on (Enter; the save of a list's input box). Whatever a window makes of it,
// the program stays up, says what is wrong in Chinese, stores nothing wrongly and runs no statement the
// text changed. One server on a temporary database serves the whole table.

#include "backoffice/bills/linwupin.h"
#include "backoffice/listwindows/masterlistwindow.h"
#include "backoffice/listwindows/recordinputbox.h"
#include "backoffice/shell/denlu.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/menuitems.h"
#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagecapture.h"
#include "tests/reliability/badinput.h"
#include "tests/runner/windowtest.h"
#include "tests/tour/tourframe.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Kavrel;

namespace BadInput {

// Rows that hold the search wildcards literally, beside the tour's rows that hold none: a search for "%"
// or "_" must list these and nothing else. Then a row for each list typed into in its grid.
const char16_t* const kAddedRows[] = {
    u"insert into gonyinshan (供应商编号, 供应商名称, 拼音码) values ('G100', '百分百%果汁厂', 'BFB'), "
    u"('G101', '下划_线商行', 'XHX')",
    u"insert into neibuzenyuan (编号, 姓名, 拼音码) values ('K100', '利率5%客户', 'LL'), ('K101', 'A_B商店', "
    u"'AB')",
    u"insert into kuchun (编号, 条码, 名称, 单位, 拼音码) values ('1100', '6909999999991', '75%酒精', '瓶', "
    u"'JJ'), "
    u"('1101', '6909999999992', '笔_芯', '支', 'BX')",
    u"insert into kehuchuxiao (客户名称, 商品名称, 单位, 任务量, 成交量, 状态) values ('张明', "
    u"'农夫山泉矿泉水', '瓶', "
    u"100, 20, '进行中')",
    u"insert into liping (商品编号, 商品名称, 数量, 开始积分, 结束积分, 每次赠送量) values ('1003', "
    u"'蓝月亮洗衣液', 5, "
    u"100, 500, 1)",
};

// A row for each bad text in each of the windows.
void addRows(const QStringList& classes) {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("typed");
    if (classes.isEmpty())
        QFAIL("no window to type into");
    for (const QString& className : classes)
        for (const BadText& bad : badTexts())
            QTest::newRow(qPrintable(className + u' ' + QLatin1StringView(bad.name)))
                << className << bad.text;
}

// The bill window's code for a sale (销售单).
constexpr int kSaleCode = 1;

// The code the first menu item that opens the class writes before it does (a bill's kind, ...).
int menuCodeOf(const QString& className) {
    for (const MenuItemDef& item : MenuItems())
        if (item.windowClass == className)
            return item.code;
    return kNoCode;
}

// The window's 查询 button, or null.
QAbstractButton* searchButtonOf(QWidget& window) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && button->text().remove(u' ') == u"查询"_s)
            return button;
    return nullptr;
}

// Types the text into the cell of the field in the current row and writes it as Enter does. False for a
// cell that takes no typing: not shown, read-only, or a pick list's box that takes only its items.
bool typeIntoCell(Platform::DBGrid& grid, const Platform::Field& field, const QString& text) {
    if (!field.Visible || field.Kind() != Platform::FieldKind::Data ||
        grid.isColumnReadOnly(field.FieldName()))
        return false;
    grid.setFocus();
    grid.setSelectedField(field.FieldName());
    grid.openEditor();
    auto* editor = qobject_cast<QLineEdit*>(grid.currentEditor());
    if (!editor)
        return false;
    typeInto(*editor, text);
    Platform::runGuarded([&grid] { grid.commitEditor(); });
    return true;
}

} // namespace BadInput

using namespace BadInput;

class TestBadInput : public QObject {
    Q_OBJECT
    std::unique_ptr<Tour::Frame> tour;
    TForm1* frame = nullptr;
    std::unique_ptr<Platform::MessageCapture> capture;
    QSqlDatabase db;
    std::unique_ptr<DigestCache> digests;
    QPointer<QWidget> window;
    QString windowClass;
    int uniqueCount = 0;
    QStringList boxLists;          // the list windows with an input box
    QStringList gridLists;         // the list windows typed into in their grid
    QSet<QString> listedWildcards; // "TForm3 %": the window listed rows for a wildcard

    void closeWindows() {
        delete window;
        tour->closeChildren();
    }

    // The window of the row: the one already open when the previous row had the same class. It opens as
    // the first menu item that opens its class does.
    QWidget* windowOf(const QString& className, int code = kNoCode) {
        if (window && windowClass == className)
            return window;
        closeWindows();
        windowClass = className;
        code = code == kNoCode ? menuCodeOf(className) : code;
        if (code != kNoCode)
            frame->FormModeTag = code;
        std::unique_ptr<QWidget> created(WindowRegistry::Create(className));
        if (!created)
            return nullptr;
        if (qobject_cast<QDialog*>(created.get())) {
            created->setParent(frame, created->windowFlags() | Qt::Dialog);
            created->show();
        } else {
            frame->ShowChild(created.get());
        }
        window = created.release();
        QTest::qWait(10);
        return window;
    }

    // The messages shown since the last check, each required to be clear.
    void checkMessages(const QString& where, const QStringList& typed) {
        const QList<Platform::MessageRequest> shown = capture->shown;
        capture->clear();
        for (const Platform::MessageRequest& message : shown)
            QVERIFY2(isClearMessage(message.text, typed),
                     qPrintable(where + u" showed an unclear message: "_s + message.text.left(300)));
    }

    // A wildcard lists only the rows holding it literally: every dataset of the window that the typing
    // refilled (a row being edited is no listing).
    void checkLiteralRows(QWidget& owner, const QHash<Platform::ClientDataSet*, QStringList>& before,
                          const QString& where, const QString& typed) {
        if (!isWildcard(typed))
            return;
        for (Platform::ClientDataSet* rows : owner.findChildren<Platform::ClientDataSet*>()) {
            const QStringList after = rowsOf(*rows);
            if (rows->State() != Platform::DataSetState::Browse || before.value(rows) == after)
                continue;
            if (!after.isEmpty())
                listedWildcards.insert(windowClass + u' ' + typed);
            for (const QString& row : after)
                QVERIFY2(row.contains(typed),
                         qPrintable(u"%1 listed %2 (%3) for %4"_s.arg(
                             where, QString(row).replace(u'\x1f', u' '), rows->objectName(), typed)));
        }
    }

    void checkNothingStored(const Digest& before, const QString& where) {
        const auto changes = changesBetween(before, digests->current());
        QVERIFY2(changes.isEmpty(), qPrintable(where + u" changed the database: "_s + describe(changes)));
    }

    // Whatever a save stored, it kept the schema, lost no row and did not store the over-long text.
    void checkSoundChanges(const QMap<QString, TableChange>& changes, const QString& where) {
        QVERIFY2(!changes.contains(u"sqlite_master"_s), qPrintable(where + u" changed the schema"_s));
        const QString overLong(100, u'长');
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            QVERIFY2(it.value().added.size() >= it.value().removed.size(),
                     qPrintable(where + u" lost rows: "_s + describe(changes)));
            for (const QString& row : it.value().added)
                QVERIFY2(!row.contains(overLong),
                         qPrintable(where + u" stored the over-long text in "_s + it.key()));
        }
    }

    // Fills an input box with the bad text where it is meant to go (a number input takes the non-numeric
    // text, the others every other text) and the rest with valid values, then presses F6 as a person
    // saves. Returns whether the box has a number input.
    bool saveBadBox(RecordInputBox& box, const QString& typed) {
        const bool numeric = typed == kNonNumeric;
        bool hasNumber = false;
        QWidget* first = nullptr;
        for (const BoxInput& input : box.Config().inputs) {
            QWidget* widget = box.Input(input.field);
            if (input.hidden || !widget || !widget->isEnabled())
                continue;
            first = first ? first : widget;
            hasNumber = hasNumber || input.kind == InputKind::Number;
            if (input.kind == InputKind::Number)
                box.SetInputText(input.field, numeric ? typed : u"1"_s);
            else if (input.kind == InputKind::Text || input.kind == InputKind::Choice)
                box.SetInputText(input.field, numeric ? u"甲%1"_s.arg(++uniqueCount) : typed);
        }
        QTest::keyClick(first ? first : &box, Qt::Key_F6);
        return hasNumber;
    }

private slots:
    void initTestCase() {
        tour = std::make_unique<Tour::Frame>();
        db = tour->database().connect(u"badinput"_s);
        digests = std::make_unique<DigestCache>(db);
        for (const char16_t* row : kAddedRows) {
            QSqlQuery query(db);
            QVERIFY2(query.exec(QString::fromUtf16(row)), qPrintable(query.lastError().text()));
        }
        QVERIFY(tour->connect());
        frame = &tour->window();
        frame->resize(1366, 768);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        capture = std::make_unique<Platform::MessageCapture>();
        for (const QString& className : WindowRegistry::RegisteredClasses()) {
            const std::unique_ptr<QWidget> built(WindowRegistry::Create(className));
            if (const auto* list = qobject_cast<MasterListWindow*>(built.get()))
                (list->Config().editInPlace ? gridLists : boxLists).append(className);
        }
        capture->clear();
    }

    void cleanupTestCase() {
        delete window;
        digests.reset();
        db = {};
        tour.reset();
        capture.reset();
    }

    void boxes_data() { addRows(WindowRegistry::RegisteredClasses()); }

    // Every box of the window takes the text, then Enter and the window's 查询: a search lists only what
    // holds the text, and nothing is stored nor shown but clear messages.
    void boxes() {
        QFETCH(QString, className);
        QFETCH(QString, typed);
        QWidget* opened = windowOf(className);
        QVERIFY2(opened, "the registered factory built nothing");
        checkMessages(className + u" opening"_s, {});
        const Digest before = digests->current();
        for (QLineEdit* found : typingBoxes(*opened)) {
            QPointer<QLineEdit> box = found;
            const QString original = box->text();
            const QString where = className + u'.' + nameOf(*box);
            if (isWildcard(typed))
                box->setText(kFindsNothing); // so that a wildcard's listing differs from what was listed
            QHash<Platform::ClientDataSet*, QStringList> listed;
            for (Platform::ClientDataSet* rows : opened->findChildren<Platform::ClientDataSet*>())
                listed.insert(rows, rowsOf(*rows));
            typeInto(*box, typed);
            const QStringList texts{typed, box->text()};
            checkLiteralRows(*opened, listed, where, typed);
            if (box->isVisible())
                QTest::keyClick(box, Qt::Key_Return);
            if (QAbstractButton* search = searchButtonOf(*opened); search && box && box->text() == typed)
                Platform::runGuarded([search] { search->click(); });
            QTest::qWait(1);
            QVERIFY2(window, qPrintable(where + u": Enter closed the window"_s));
            if (box && box->text() == typed) // a search on Enter; a box emptied by its action lists anew
                checkLiteralRows(*opened, listed, where, typed);
            checkNothingStored(before, where);
            checkMessages(where, texts);
            if (box && box->isVisible() && box->isEnabled() && !box->isReadOnly())
                box->setText(original); // a mode selector's text is the next box's search mode
            capture->clear();
        }
    }

    // The lists of the tables with rows holding a wildcard found them: the check above saw real rows.
    void wildcardsListed_data() {
        QTest::addColumn<QString>("className");
        for (const char* className : {"TForm3", "TForm5", "TForm7", "TForm9"})
            QTest::newRow(className) << QString::fromLatin1(className);
    }

    void wildcardsListed() {
        QFETCH(QString, className);
        for (const QString& wildcard : {u"%"_s, u"_"_s})
            QVERIFY2(listedWildcards.contains(className + u' ' + wildcard), qPrintable(wildcard));
    }

    // The lists typed into in their grid: each cell of the first row that a person can type into takes
    // the text, then 保存. The row is refused with a clear message, or stored holding the text as typed.
    void gridCells_data() { addRows(gridLists); }

    void gridCells() {
        QFETCH(QString, className);
        QFETCH(QString, typed);
        auto* list = qobject_cast<MasterListWindow*>(windowOf(className));
        QVERIFY(list);
        Platform::ClientDataSet& rows = *list->ClientDataSet1;
        Platform::DBGrid& grid = *list->DBGrid1;
        QVERIFY2(!rows.IsEmpty(), "the list has no row to type into");
        int typedCells = 0;
        for (const Platform::Field* field : rows.Fields()) {
            const QString where = className + u'.' + field->FieldName();
            const Digest before = digests->current();
            rows.First();
            if (!typeIntoCell(grid, *field, typed))
                continue;
            ++typedCells;
            Platform::runGuarded([list] { list->SpeedButton3Click(); });
            checkMessages(where, {typed});
            const auto changes = changesBetween(before, digests->current());
            rows.CancelUpdates(); // a refused row leaves the next cell its stored values
            if (changes.isEmpty())
                continue;
            const QString table = list->Config().table;
            QVERIFY2(changes.size() == 1 && changes.contains(table) && changes[table].added.size() == 1 &&
                         changes[table].removed.size() == 1,
                     qPrintable(where + u" stored "_s + describe(changes)));
            QVERIFY2(changes[table].added.first().split(u'\x1f').contains(typed),
                     qPrintable(where + u" stored the text otherwise: "_s +
                                changes[table].added.first().left(300)));
            list->Reload();
        }
        QVERIFY2(typedCells > 0, "no cell took typing");
    }

    // The windows that store what their own boxes hold: every box takes the text, then the window's
    // save. Whatever it stores, it keeps the schema, loses no row, and never stores the over-long text.
    void windowSaves_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("typed");
        const std::pair<const char*, const char*> saves[] = {
            {"TForm9", "SpeedButton1"},  {"TForm16", "SpeedButton6"}, {"TForm20", "BitBtn1"},
            {"TForm23", "SpeedButton1"}, {"TForm24", "SpeedButton1"}, {"TForm33", "SpeedButton2"},
            {"TForm34", "SpeedButton2"}, {"TForm36", "SpeedButton2"}, {"TForm39", "BitBtn4"},
            {"TForm40", "SpeedButton3"}, {"TForm61", "SpeedButton1"}, {"TForm62", "SpeedButton3"},
        };
        for (const auto& [className, save] : saves)
            for (const BadText& bad : badTexts())
                QTest::newRow(qPrintable(QLatin1StringView(className) + u' ' + QLatin1StringView(bad.name)))
                    << QString::fromLatin1(className) << QString::fromLatin1(save) << bad.text;
    }

    void windowSaves() {
        QFETCH(QString, className);
        QFETCH(QString, save);
        QFETCH(QString, typed);
        closeWindows(); // each row starts from a window just opened
        QWidget* opened = windowOf(className);
        QVERIFY2(opened, "the registered factory built nothing");
        auto* button = opened->findChild<QAbstractButton*>(save);
        QVERIFY2(button, qPrintable(save));
        checkMessages(className + u" opening"_s, {});
        const Digest before = digests->current();
        QStringList texts{typed};
        for (QLineEdit* box : typingBoxes(*opened)) {
            typeInto(*box, typed);
            texts.append(box->text());
        }
        Platform::runGuarded([button] { button->click(); });
        QTest::qWait(1);
        const QString where = className + u'.' + save;
        checkMessages(where, texts);
        checkSoundChanges(changesBetween(before, digests->current()), where);
    }

    // The lines of a sale, every cell typed into, then the sale saved: refused with clear messages, or
    // stored soundly.
    void billLines_data() { addRows({u"TForm9"_s}); }

    void billLines() {
        QFETCH(QString, className);
        QFETCH(QString, typed);
        closeWindows();
        auto* bill = qobject_cast<TForm9*>(windowOf(className, kSaleCode));
        QVERIFY(bill);
        bill->Edit2->setText(u"张明"_s);
        bill->Edit3->setText(u"康师傅红烧牛肉面"_s);
        QVERIFY(bill->ClientDataSet2->Locate(u"名称"_s, u"康师傅红烧牛肉面"_s));
        bill->DBGrid2DblClick();
        QCOMPARE(bill->ClientDataSet1->RecordCount(), 1);
        checkMessages(u"the sale's line"_s, {});
        const Digest before = digests->current();
        int typedCells = 0;
        for (const Platform::Field* field : bill->ClientDataSet1->Fields())
            typedCells += typeIntoCell(*bill->DBGrid1, *field, typed) ? 1 : 0;
        QVERIFY2(typedCells > 0, "no cell took typing");
        Platform::runGuarded([bill] { bill->SpeedButton1Click(); });
        checkMessages(u"the sale"_s, {typed});
        checkSoundChanges(changesBetween(before, digests->current()), u"the sale"_s);
    }

    // The login, with the bad text as the operator's name and as the password of the seed operator, and
    // with statements aimed at a login: nobody logs in, the dialog says why in Chinese and stays open.
    void login_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        for (const BadText& bad : badTexts()) {
            QTest::newRow(qPrintable(u"name "_s + QLatin1StringView(bad.name))) << bad.text << bad.text;
            QTest::newRow(qPrintable(u"password "_s + QLatin1StringView(bad.name)))
                << kAdministratorName << bad.text;
        }
        QTest::newRow("name ending the statement") << kAdministratorName + u"' --"_s << u"x"_s;
        QTest::newRow("password always true") << kAdministratorName << u"' or '1'='1"_s;
    }

    void login() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        closeWindows();
        TForm15 dialog(frame->SocketConnection1, frame);
        dialog.show();
        const Digest before = digests->current();
        typeInto(*dialog.ComboBox1->lineEdit(), name);
        typeInto(*dialog.Edit1, password);
        QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
        QCOMPARE(dialog.Tag, 0);
        QVERIFY2(dialog.isVisible(), "the login closed, and with it the program");
        QCOMPARE(capture->shown.size(), 1);
        checkMessages(u"the login"_s, {name, password});
        checkNothingStored(before, u"the login"_s);
    }

    // The input box of every list, adding and editing, saved with the bad text in it: it stores nothing
    // (saying why in clear Chinese, if anything), or the one row of the list's table, holding the text as
    // typed.
    void inputBoxes_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("badText");
        QVERIFY(!boxLists.isEmpty());
        for (const QString& className : boxLists)
            for (const bool edit : {false, true})
                for (const BadText& bad : badTexts())
                    QTest::newRow(qPrintable(className + (edit ? u" edit "_s : u" add "_s) +
                                             QLatin1StringView(bad.name)))
                        << className << edit << bad.text;
    }

    void inputBoxes() {
        QFETCH(QString, className);
        QFETCH(bool, edit);
        QFETCH(QString, badText);
        // An edit takes the text after a character of its own, so that it meets no duplicate of a row added.
        const QString typed =
            edit && !badText.isEmpty() && badText != kNonNumeric ? u"改"_s + badText : badText;
        auto* list = qobject_cast<MasterListWindow*>(windowOf(className));
        QVERIFY(list);
        bool opened = false;
        bool hadNumber = false;
        Digest before;
        capture->onDialog = [&](QDialog& dialog) {
            auto* box = qobject_cast<RecordInputBox*>(&dialog);
            if (!box)
                return;
            opened = true;
            capture->clear();
            before = digests->current();
            hadNumber = saveBadBox(*box, typed);
        };
        Platform::runGuarded([list, edit] {
            if (edit) {
                list->Reload();
                list->ClientDataSet1->First();
                list->SpeedButton2Click();
            } else if (QAction* blank = list->findChild<QAction*>(u"N1"_s)) {
                blank->trigger();
            } else {
                list->SpeedButton1Click();
            }
        });
        capture->onDialog = nullptr;
        if (!opened)
            QSKIP("no input box opens here");
        if (list->ClientDataSet1->ChangeCount() > 0) // a box that leaves the sending to the list's 保存
            Platform::runGuarded([list] { list->SendChangeLog(); });
        const auto changes = changesBetween(before, digests->current());
        const QString where = className + u" input box"_s;
        checkMessages(where, {typed});
        if (changes.isEmpty())
            return;
        QVERIFY2(!(typed == kNonNumeric && hadNumber),
                 qPrintable(where + u" stored a record with a non-numeric number"_s));
        const QString table = list->Config().table;
        // An edited goods item's stock rows repeat its new data: changed in place, none added or lost.
        auto own = changes;
        if (table == u"kuchun"_s && edit && own.contains(u"fact_kuchun"_s) &&
            own[u"fact_kuchun"_s].added.size() == own[u"fact_kuchun"_s].removed.size())
            own.remove(u"fact_kuchun"_s);
        QVERIFY2(own.size() == 1 && own.contains(table) && own[table].added.size() == 1 &&
                     own[table].removed.size() == (edit ? 1 : 0),
                 qPrintable(where + u" stored "_s + describe(changes)));
        if (typed != kNonNumeric) {
            const QStringList values = changes[table].added.first().split(u'\x1f');
            QVERIFY2(values.contains(typed), qPrintable(where + u" stored the text otherwise: "_s +
                                                        changes[table].added.first().left(300)));
        }
    }
};

KV_WINDOW_TEST(TestBadInput)

#include "tst_badinput.moc"
