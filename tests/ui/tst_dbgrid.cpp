/*
 * Exercises DBGrid, the grid that shows and edits a ClientDataSet, by sending real keys, clicks
 * and focus changes to it in a shown window. GridFixture loads a bill of numbered lines from
 * lines(), binds a grid and a second line edit to it, and counts OnChange calls on two fields, so
 * a test can tell how many writes its typing, moving or committing caused. Most slots build a
 * fresh fixture and wait for its window to become active before sending input, since key and focus
 * events reach the grid only in an active window. A few slots build their own windows instead, to
 * test MDI activation or a dataset deleted while the grid still uses it.
 */
#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagecapture.h"
#include "platform/ui/picklist.h"
#include "tests/runner/windowtest.h"
#include "tests/support/gridtexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

using namespace Platform;

namespace {

// Bill lines as the line grids show them.
DataPacket lines(int count) {
    // The fields keep this order in the grid, so tests that index the model directly (column 1,
    // column 2) depend on it.
    DataPacket packet;
    packet.fields = {{QStringLiteral("编号"), FieldType::Text, 20},
                     {QStringLiteral("名称"), FieldType::Text, 30},
                     {QStringLiteral("领取数量"), FieldType::Float, 0},
                     {QStringLiteral("追踪"), FieldType::Text, 4},
                     {QStringLiteral("备注"), FieldType::Text, 80}};
    // Row i holds a code zero-padded to four digits (i = 7 gives "0007"), "商品" followed by i, the
    // quantity i as a double, "是" and a null remark. Grid row r is therefore RecNo r + 1 with
    // quantity r + 1; a count of 0 gives fields and no rows, which the empty-grid tests use.
    for (int i = 1; i <= count; ++i)
        packet.rows << QVariantList{QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("商品%1").arg(i), double(i), QStringLiteral("是"),
                                    QVariant()};
    return packet;
}

// Members are destroyed in reverse order, so window, and with it the grid and the line edit it
// parents, goes before data. The grid never outlives its dataset here.
struct GridFixture {
    ClientDataSet data;
    QWidget window;
    DBGrid* grid = new DBGrid(&window);
    QLineEdit* other = new QLineEdit(&window);
    // Bumped by the OnChange handlers set in the constructor. A test that replaces a field's
    // OnChange stops that counter from moving.
    int quantityChanges = 0;
    int trackChanges = 0;

    // With the default 6 rows, grid rows run 0 to 5 and RecNo runs 1 to 6.
    explicit GridFixture(int rows = 6) {
        data.LoadPacket(lines(rows));
        // columnWidthsFollowDisplayWidths expects this 17, not the field's size of 20, to set the
        // column's width.
        data.FieldByName(QStringLiteral("编号"))->DisplayWidth = 17;
        // titleClickReportsTheColumnsTitle expects this label, not the field name, in the
        // titleClicked signal.
        data.FieldByName(QStringLiteral("追踪"))->DisplayLabel = QStringLiteral("价格追踪");
        // The handlers capture this, so the fixture has to stay where it was built while the
        // dataset can still fire them.
        data.FieldByName(QStringLiteral("领取数量"))->OnChange = [this](Field&) { ++quantityChanges; };
        data.FieldByName(QStringLiteral("追踪"))->OnChange = [this](Field&) { ++trackChanges; };
        // Fields are set up before the dataset is bound. Tests that change widths or visibility
        // later call refreshColumns before checking.
        grid->setDataSet(&data);
        // Gives the "追踪" cells a combo editor with two items. Index 1 is "否", the item
        // pickListOpensAndTakesAValue clicks.
        grid->setPickList(QStringLiteral("追踪"), {QStringLiteral("是"), QStringLiteral("否")});
        window.resize(760, 320);
        // The grid ends at y = 280 and the line edit starts at 290, so clicks into the grid never
        // land on the edit that tests use to draw the focus away.
        grid->setGeometry(0, 0, 760, 280);
        other->setGeometry(0, 290, 200, 24);
        window.show();
    }
    // Returns false if the window does not become active in time. Tests wrap it in QVERIFY so no
    // input goes to an inactive window.
    bool shown() { return QTest::qWaitForWindowActive(&window); }
    // Types into the current cell as a person would: the first key opens the editor, the rest go to it.
    void type(const QString& text) {
        // With "25", "2" goes to the grid, which opens the editor holding it, and "5" goes to that
        // editor. The editor must exist once the first key is in.
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(grid->currentEditor(), text.mid(1));
    }
    // Field names come in as UTF-8 literals of this source. A hidden field gives -1, as
    // columnWidthsFollowDisplayWidths checks.
    int column(const char* name) const { return grid->columnOfField(QString::fromUtf8(name)); }
    void goTo(int row, const char* field) {
        // Focus is set first so the cell becomes current inside a focused grid.
        // rowsMovedByCodeLeaveTheFocusWhereItIs shows the grid acts differently when the focus is
        // elsewhere.
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column(field)));
    }
    QColor cellBackground(int row, const char* field) {
        // visualRect is in viewport coordinates, so the point is mapped into the grid's own
        // coordinates to index the grabbed image.
        const QImage image = grid->grab().toImage();
        const QRect cell = grid->visualRect(grid->model()->index(row, column(field)));
        // Right of the text, clear of the grid line and the focus frame.
        return image.pixelColor(grid->viewport()->mapTo(grid, QPoint(cell.right() - 8, cell.center().y())));
    }
};

} // namespace

// Local to this file, like the fixture types that its members hold.
namespace {

// Each private slot is a QtTest function. A slot ending in _data supplies the rows that the slot
// of the same name, without the suffix, runs once for each.
class TstDBGrid : public QObject {
    Q_OBJECT
private slots:
    void currentRowFollowsBothWays() {
        GridFixture f;
        QVERIFY(f.shown());
        // Grid row 2 is the third record, so RecNo is 3 and its name is "商品3".
        f.goTo(2, "名称");
        QCOMPARE(f.data.RecNo(), 3);
        QCOMPARE(f.data.FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("商品3"));
        QTest::keyClick(f.grid, Qt::Key_Down);
        QCOMPARE(f.data.RecNo(), 4);
        // The move runs the other way here: the dataset moves and the grid follows to row 5, the
        // last of six, keeping its column.
        f.data.Last();
        QCOMPARE(f.grid->currentIndex().row(), 5);
        QCOMPARE(f.grid->selectedField()->FieldName(), QStringLiteral("名称")); // the column is kept
    }

    void typedCellRunsTheChangeEventOnce() {
        GridFixture f;
        QVERIFY(f.shown());
        // Row 1 holds the quantity 2 before typing.
        f.goTo(1, "领取数量");
        f.type(QStringLiteral("25"));
        QWidget* editor = f.grid->currentEditor();
        QVERIFY(editor);
        QCOMPARE(f.quantityChanges, 0); // nothing is written while typing
        QTest::keyClick(editor, Qt::Key_Return);
        // Return writes the typed 25 once and leaves the current record at RecNo 2.
        QCOMPARE(f.quantityChanges, 1);
        QCOMPARE(f.data.RecNo(), 2);
        QCOMPARE(f.data.FieldByName(QStringLiteral("领取数量"))->AsFloat(), 25.0);
        // Leaving the row keeps the value; passing through the cell again writes nothing.
        QTest::keyClick(f.grid, Qt::Key_Down);
        QTest::keyClick(f.grid, Qt::Key_Up);
        QCOMPARE(f.data.FieldByName(QStringLiteral("领取数量"))->AsFloat(), 25.0);
        QCOMPARE(f.quantityChanges, 1);
    }

    void movingThroughCellsWithTheEditorShownWritesNothing() {
        GridFixture f;
        QVERIFY(f.shown());
        // With editors always shown, the focus sits in an open editor, so each Tab below goes to
        // that editor and opens the next cell's editor without a key typed into it.
        f.grid->setAlwaysShowEditor(true);
        f.goTo(0, "编号");
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(f.quantityChanges, 0);
        QCOMPARE(f.trackChanges, 0);
        // ChangeCount 0 means no cell was written just by opening and closing editors.
        QVERIFY(f.data.ChangeCount() == 0);
    }

    void rowsMovedByCodeLeaveTheFocusWhereItIs() {
        GridFixture f;
        QVERIFY(f.shown());
        f.grid->setAlwaysShowEditor(true);
        // Everything from here on happens in code while the focus is outside the grid. The grid
        // must neither take the focus nor open an editor.
        f.other->setFocus();
        f.data.Last();
        f.data.Append();
        f.data.FieldByName(QStringLiteral("编号"))->SetAsString(QStringLiteral("0099"));
        f.data.Post();
        QVERIFY(f.other->hasFocus());
        QVERIFY(!f.grid->currentEditor());
        // In the grid the editor follows the rows the window moves.
        f.grid->setFocus();
        // Once the grid holds the focus again, a move made in code opens the editor on the new
        // current row.
        f.data.First();
        QVERIFY(f.grid->currentEditor());
        QCOMPARE(f.grid->currentIndex().row(), 0);
    }

    // A key typed at once after a click on the current cell, within the double-click interval, opens the
    // cell's editor and goes into it; the click opens no second editor afterwards.
    void keyRightAfterAClickGoesIntoTheCell_data() {
        // alwaysShown toggles setAlwaysShowEditor. text is what the editor must hold: row 1's
        // quantity is 2, so F2 opens it showing "2", while the digit 9 replaces the value with
        // "9".
        QTest::addColumn<bool>("alwaysShown");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("F2") << false << int(Qt::Key_F2) << QStringLiteral("2");
        QTest::newRow("a digit") << false << int(Qt::Key_9) << QStringLiteral("9");
        QTest::newRow("F2, editor always shown") << true << int(Qt::Key_F2) << QStringLiteral("2");
        QTest::newRow("a digit, editor always shown") << true << int(Qt::Key_9) << QStringLiteral("9");
    }
    void keyRightAfterAClickGoesIntoTheCell() {
        QFETCH(bool, alwaysShown);
        QFETCH(int, key);
        QFETCH(QString, text);
        GridFixture f;
        QVERIFY(f.shown());
        f.grid->setAlwaysShowEditor(alwaysShown);
        f.other->setFocus(); // as after a scan: the cell is current, the focus elsewhere
        // Makes row 1's quantity cell current while the focus stays in the other line edit.
        f.grid->setCurrentIndex(f.grid->model()->index(1, f.column("领取数量")));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {},
                          f.grid->visualRect(f.grid->currentIndex()).center());
        // The key goes to whatever took the focus from the click, since that is where a person's
        // key would land.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // QPointer turns null if the editor is deleted, so the comparison below also catches an
        // editor that was replaced.
        const QPointer<QWidget> editor = f.grid->currentEditor();
        QVERIFY(editor);
        // Waiting past the double-click interval lets any editor opening that the click delayed
        // happen before the checks.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QCOMPARE(f.grid->currentEditor(), editor.data());
        QCOMPARE(qobject_cast<QLineEdit*>(editor.data())->text(), text);
        QCOMPARE(f.grid->currentIndex().row(), 1);
    }

    // A window's key that opens another MDI child right after a click on the bill's current cell leaves the
    // focus in that child: the clicked cell's editor, opened late, pulled the focus back into the bill,
    // whose activation (reading from the server) deleted the editor while the focus change still used it.
    void clickedCellOpensNoEditorOnceAKeyOpenedAnotherChild() {
        QMainWindow main;
        auto* area = new QMdiArea;
        main.setCentralWidget(area);
        main.resize(800, 600);
        ClientDataSet data;
        data.LoadPacket(lines(3));
        // The bill is a plain widget holding a search edit above the grid, as the MDI child.
        auto* bill = new QWidget;
        auto* search = new QLineEdit(bill);
        auto* grid = new DBGrid(bill);
        auto* layout = new QVBoxLayout(bill);
        layout->addWidget(search);
        layout->addWidget(grid);
        grid->setDataSet(&data);
        grid->setAlwaysShowEditor(true);
        // As the bill's FormActivate: its columns set again, then a read from the server, which runs an
        // event loop of its own until the answer comes.
        OnMdiActivate(bill, [grid, bill, search] {
            grid->refreshColumns();
            QEventLoop roundTrip;
            // The zero timer quits the nested loop once it starts, so pending events, the key and
            // the delayed click among them, are processed inside the activation.
            QTimer::singleShot(0, &roundTrip, &QEventLoop::quit);
            roundTrip.exec();
            FocusAfterActivation(bill, search);
        });
        QMdiSubWindow* list = nullptr;
        // Returning true tells the grid the window took the key. F2 here opens a second MDI child
        // and moves the focus into it, and every other key is left to the grid.
        grid->OnKeyDown = [area, &list](QKeyEvent& key) {
            if (key.key() != Qt::Key_F2)
                return false;
            auto* find = new QLineEdit;
            list = area->addSubWindow(find);
            list->show();
            find->setFocus();
            return true;
        };
        area->addSubWindow(bill)->showMaximized();
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // The search edit holds the focus so the click below is the first thing to reach the grid,
        // as in the scan case of the previous test.
        search->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, grid->columnOfField(QStringLiteral("领取数量"))));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->currentIndex()).center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        // Long enough for anything the click delayed to run, including a late editor.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(list);
        QCOMPARE(area->activeSubWindow(), list);
        // The focus must end in the new child, not back in the bill.
        QCOMPARE(QApplication::focusWidget(), list->widget());
        // With editors always shown, this still must be null: no editor opened late in the bill.
        QVERIFY(!grid->currentEditor());
        QCOMPARE(data.ChangeCount(), 0);
    }

    void pickListOpensAndTakesAValue() {
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(2, "追踪");
        // true opens the current cell's drop-down list.
        f.grid->sendPickKey(true);
        auto* combo = qobject_cast<QComboBox*>(f.grid->currentEditor());
        QVERIFY(combo);
        // The popup shows asynchronously, so QTRY_VERIFY polls until it is visible.
        QTRY_VERIFY(combo->view()->isVisible());
        saveScreenshot(f.grid, combo);
        QAbstractItemView* list = combo->view();
        // Row 1 of the list is "否", the second pick-list item.
        const QRect no = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, no.center());
        QTRY_VERIFY(!list->isVisible());
        // Picking an item writes the field once and leaves the dataset on record 3, the row the
        // list was opened on.
        QCOMPARE(f.trackChanges, 1);
        QCOMPARE(f.data.RecNo(), 3);
        QCOMPARE(f.data.FieldByName(QStringLiteral("追踪"))->AsString(), QStringLiteral("否"));
    }

    void pickListOpensOnRequestAndClosesWithoutAChoice_data() {
        // 0 calls the grid's own method, 1 the free function on the focused grid, and 2 types
        // Alt+Down.
        QTest::addColumn<int>("how");
        QTest::newRow("the grid's own call") << 0;
        QTest::newRow("SendPickKey on the focused grid") << 1;
        QTest::newRow("Alt+Down typed") << 2;
    }
    void pickListOpensOnRequestAndClosesWithoutAChoice() {
        QFETCH(int, how);
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(0, "追踪");
        if (how == 0)
            f.grid->sendPickKey(true);
        else if (how == 1)
            Platform::sendPickKey(true);
        else
            QTest::keyClick(f.grid, Qt::Key_Down, Qt::AltModifier);
        auto* combo = qobject_cast<QComboBox*>(f.grid->currentEditor());
        QVERIFY(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        // false closes the list without a choice, so nothing is written and the field keeps "是".
        Platform::sendPickKey(false);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(f.trackChanges, 0);
        QCOMPARE(f.data.FieldByName(QStringLiteral("追踪"))->AsString(), QStringLiteral("是"));
    }

    void pickListGivenToAnOpenEditorShowsAtOnce() {
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(1, "追踪");
        // The "追踪" editor opens as a combo holding the two fixture items.
        f.grid->openEditor();
        // A list for another column must leave the open combo at its two items.
        f.grid->setPickList(QStringLiteral("名称"), {QStringLiteral("x")}); // another column's list
        auto* combo = qobject_cast<QComboBox*>(f.grid->currentEditor());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        f.grid->setPickList(QStringLiteral("追踪"),
                            {QStringLiteral("个"), QStringLiteral("盒"), QStringLiteral("箱")});
        // A new list for the open cell's own column replaces the combo's items at once: three
        // items, "箱" last.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QStringLiteral("箱"));
        QCOMPARE(combo->currentText(), QStringLiteral("是")); // the cell's text stays
        QTest::keyClick(combo, Qt::Key_Return);
        // The text was not changed by the new list, so Return writes nothing.
        QCOMPARE(f.trackChanges, 0); // and is not written
    }

    void fieldBeingWrittenIsTheTypedCellOnly() {
        GridFixture f;
        QVERIFY(f.shown());
        QStringList seen;
        // Records the field the grid reports as writing during each change, or "code" when it
        // reports none.
        f.data.FieldByName(QStringLiteral("领取数量"))->OnChange = [&](Field&) {
            const Field* writing = f.grid->fieldBeingWritten();
            seen << (writing ? writing->FieldName() : QStringLiteral("code"));
        };
        f.goTo(0, "领取数量");
        f.type(QStringLiteral("7"));
        // This write comes from the editor, so the grid reports "领取数量".
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        // This write comes from code, with no editor involved, so the grid reports none.
        f.data.Edit();
        f.data.FieldByName(QStringLiteral("领取数量"))->SetAsFloat(8);
        f.data.Post();
        QCOMPARE(seen, (QStringList{QStringLiteral("领取数量"), QStringLiteral("code")}));
        // Once all writes are done, none is reported.
        QVERIFY(!f.grid->fieldBeingWritten());
    }

    void upAndDownInAPickListCellMoveBetweenRows() {
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(2, "追踪");
        f.grid->openEditor();
        // The focus is taken before the key, since the combo can hand it to an inner widget.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QComboBox*>(f.grid->currentEditor()));
        // Down in the combo moves to the next record, 3 to 4, instead of choosing another item.
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(f.data.RecNo(), 4);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(f.data.RecNo(), 3);
        QCOMPARE(f.trackChanges, 0);
        QCOMPARE(f.data.FieldByName(QStringLiteral("追踪"))->AsString(), QStringLiteral("是"));
    }

    void downInTheLastRowsEditorKeepsTheNewRows() {
        // One row, so the row at 0 is also the last.
        GridFixture f(1);
        QVERIFY(f.shown());
        f.grid->setAlwaysShowEditor(true);
        f.goTo(0, "名称");
        for (const char* name : {"甲", "乙"}) {
            // Down in the last row's editor posts what was typed and appends a new row with its
            // editor open. With "甲" typed, the second Down keeps that row and adds one for "乙".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); // a new row, its editor open
            auto* editor = qobject_cast<QLineEdit*>(f.grid->currentEditor());
            QVERIFY(editor);
            editor->insert(QString::fromUtf8(name));
        }
        // Leaving the grid posts the last typed row, leaving 3 records: the original one, "甲" and
        // "乙".
        f.other->setFocus();
        QCOMPARE(f.data.RecordCount(), 3);
        f.data.Last();
        QCOMPARE(f.data.FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("乙"));
        f.data.Prior();
        QCOMPARE(f.data.FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("甲"));
    }

    void readOnlyColumnOpensNoEditor() {
        GridFixture f;
        QVERIFY(f.shown());
        // Only "名称" is made read-only. The check on "编号" below shows other columns still open
        // editors.
        f.grid->setColumnReadOnly(QStringLiteral("名称"), true);
        f.goTo(0, "名称");
        // The typed x is swallowed: no editor opens and the value stays "商品1".
        QTest::keyClicks(f.grid, QStringLiteral("x"));
        QVERIFY(!f.grid->currentEditor());
        QCOMPARE(f.data.FieldByName(QStringLiteral("名称"))->AsString(), QStringLiteral("商品1"));
        f.goTo(0, "编号");
        QTest::keyClicks(f.grid, QStringLiteral("x"));
        QVERIFY(f.grid->currentEditor());
    }

    void oddRowsAreShaded_data() {
        QTest::addColumn<bool>("shadeSelected");
        QTest::newRow("selection colours kept") << false;
        QTest::newRow("selected rows shaded too") << true;
    }
    void oddRowsAreShaded() {
        QFETCH(bool, shadeSelected);
        GridFixture f;
        QVERIFY(f.shown());
        // shadeSelected decides whether the shading also covers selected rows or leaves them their
        // selection colours.
        f.grid->setRowColor(oddRowShading(), shadeSelected);
        // Whole rows are selected, so row 0, the current one, counts as selected in every column.
        f.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        f.goTo(0, "名称");
        const QColor shade(226, 199, 156);
        // Rows 2 and 4 get the shade, and rows 1 and 3 keep the palette's Base colour.
        QCOMPARE(f.cellBackground(2, "名称"), shade);
        QCOMPARE(f.cellBackground(4, "编号"), shade);
        QCOMPARE(f.cellBackground(1, "名称"), f.grid->palette().color(QPalette::Base));
        QCOMPARE(f.cellBackground(3, "编号"), f.grid->palette().color(QPalette::Base));
        // The selected row, away from the current cell's focus frame.
        QCOMPARE(f.cellBackground(0, "编号") == shade, shadeSelected);
    }

    void rowToolTipsStayAcrossANewDataSet() {
        GridFixture f;
        // The callback is given a row index, so the tip follows row 1 whatever dataset is bound.
        // An empty string means no tip.
        f.grid->setRowToolTip([](int row) { return row == 1 ? QStringLiteral("编号重复") : QString(); });
        ClientDataSet other;
        other.LoadPacket(lines(3));
        // The tip must survive a rebind to the same dataset and to a new one. Model column 2 is
        // "领取数量".
        for (ClientDataSet* data : {&f.data, &other}) {
            f.grid->setDataSet(data);
            QCOMPARE(f.grid->model()->index(1, 2).data(Qt::ToolTipRole).toString(),
                     QStringLiteral("编号重复"));
            // An empty string from the callback must give an invalid value, not an empty tip.
            QVERIFY(!f.grid->model()->index(0, 2).data(Qt::ToolTipRole).isValid());
        }
    }

    void downOnTheLastRowAddsARowThatLeavingDropsWhileUntouched() {
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(5, "编号");
        // Down on row 5, the last, appends record 7 in Insert state and moves the grid to it.
        QTest::keyClick(f.grid, Qt::Key_Down);
        QCOMPARE(f.data.RecordCount(), 7);
        QCOMPARE(f.data.State(), DataSetState::Insert);
        QCOMPARE(f.grid->currentIndex().row(), 6);
        QTest::keyClick(f.grid, Qt::Key_Down); // a second Down adds no second empty row
        QCOMPARE(f.data.RecordCount(), 7);
        // Leaving the grid with the new row untouched cancels it: back to 6 records in Browse
        // state.
        f.other->setFocus();
        QCOMPARE(f.data.RecordCount(), 6);
        QCOMPARE(f.data.State(), DataSetState::Browse);

        f.goTo(5, "编号");
        QTest::keyClick(f.grid, Qt::Key_Down);
        // This time a code is typed and written, so leaving the grid keeps record 7 with "0099".
        f.type(QStringLiteral("0099"));
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        f.other->setFocus();
        QCOMPARE(f.data.RecordCount(), 7);
        QCOMPARE(f.data.FieldByName(QStringLiteral("编号"))->AsString(), QStringLiteral("0099"));
    }

    // An empty grid set to start its first row starts it on a click in it or a key typed into it, the
    // editor open on the first editable cell with the key in it; a read-only grid, or one not set to,
    // starts none. The row started goes again when the grid is left with nothing typed, a typed one stays.
    void emptyGridStartsItsFirstRow_data() {
        // starts is the value given to setStartsFirstRow. readOnly makes the whole grid read-only,
        // which must win even when starts is true.
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("readOnly");
        // 0 means a click in the grid. Any other value is a key pressed in the grid, and text is
        // what that key must leave in the editor: empty for F2 and Enter.
        QTest::addColumn<int>("key"); // 0: a click in the grid
        QTest::addColumn<QString>("text");
        QTest::newRow("a click") << true << false << 0 << QString();
        QTest::newRow("a digit") << true << false << int(Qt::Key_7) << QStringLiteral("7");
        QTest::newRow("a letter") << true << false << int(Qt::Key_A) << QStringLiteral("a");
        QTest::newRow("F2") << true << false << int(Qt::Key_F2) << QString();
        QTest::newRow("Enter") << true << false << int(Qt::Key_Return) << QString();
        QTest::newRow("read-only, a click") << true << true << 0 << QString();
        QTest::newRow("read-only, a digit") << true << true << int(Qt::Key_7) << QString();
        QTest::newRow("not set to, a click") << false << false << 0 << QString();
        QTest::newRow("not set to, a digit") << false << false << int(Qt::Key_7) << QString();
    }
    void emptyGridStartsItsFirstRow() {
        QFETCH(bool, starts);
        QFETCH(bool, readOnly);
        QFETCH(int, key);
        QFETCH(QString, text);
        GridFixture f(0);
        QVERIFY(f.shown());
        // The dataset has no rows here, so any row that appears was started by the grid.
        f.grid->setStartsFirstRow(starts);
        f.grid->setReadOnly(readOnly);
        // With "编号" read-only, the first editable cell is "名称", where the editor is expected to
        // open.
        f.grid->setColumnReadOnly(QStringLiteral("编号"), true);
        if (key == 0) {
            // The grid is empty, so this point lies in blank viewport space, not on a cell.
            QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(60, 40));
        } else {
            f.grid->setFocus();
            QTest::keyClick(f.grid, Qt::Key(key));
        }
        auto* editor = qobject_cast<QLineEdit*>(f.grid->currentEditor());
        // When no row is started, the dataset stays empty and in Browse state.
        if (!starts || readOnly) {
            QVERIFY(!editor);
            QCOMPARE(f.data.RecordCount(), 0);
            QCOMPARE(f.data.State(), DataSetState::Browse);
            return;
        }
        QVERIFY(editor);
        // The editor takes the focus, so a typed key continues in it.
        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(editor->text(), text);
        QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(0, f.column("名称")));
        QCOMPARE(f.data.RecordCount(), 1);
        QCOMPARE(f.data.State(), DataSetState::Insert);
        f.other->setFocus();
        // Leaving the grid keeps the started row only if the key put text in it.
        QCOMPARE(f.data.RecordCount(), text.isEmpty() ? 0 : 1);
        QCOMPARE(f.data.FieldByName(QStringLiteral("名称"))->AsString(), text);
        QCOMPARE(f.data.ChangeCount(), 0);
    }

    void keysReachTheWindowsHandlerFirst() {
        GridFixture f;
        QVERIFY(f.shown());
        QList<int> seen;
        // The handler sees every key before the grid does. It returns true only for Down, so only
        // Down is kept from the grid.
        f.grid->OnKeyDown = [&seen](QKeyEvent& key) {
            seen << key.key();
            return key.key() == Qt::Key_Down; // the window takes Down
        };
        f.goTo(1, "领取数量");
        QTest::keyClick(f.grid, Qt::Key_Down);
        // Down was taken, so the current record stays 2.
        QCOMPARE(f.data.RecNo(), 2);
        QTest::keyClicks(f.grid, QStringLiteral("3"));
        // "3" opened the editor through the grid, and Return from that editor reaches the handler
        // too. Since Return is not taken, the grid writes the cell once.
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        QCOMPARE(seen, (QList<int>{Qt::Key_Down, Qt::Key_3, Qt::Key_Return}));
        QCOMPARE(f.quantityChanges, 1);
    }

    void windowTakingEnterWritesTheCellFirst() {
        GridFixture f;
        QVERIFY(f.shown());
        // A window that takes Enter itself writes the open cell first with commitEditor, then
        // moves the focus away.
        f.grid->OnKeyDown = [&f](QKeyEvent& key) {
            if (key.key() != Qt::Key_Return)
                return false;
            f.grid->commitEditor();
            f.other->setFocus();
            return true;
        };
        f.goTo(1, "领取数量");
        f.type(QStringLiteral("7"));
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        // The typed 7 is written exactly once, by the commitEditor call.
        QCOMPARE(f.quantityChanges, 1);
        QCOMPARE(f.data.FieldByName(QStringLiteral("领取数量"))->AsFloat(), 7.0);
        QVERIFY(f.other->hasFocus());
    }

    void rowAppendedByCodeWhileTheEditorHasTheFocusStays() {
        GridFixture f;
        QVERIFY(f.shown());
        // The editor is open on row 1 and holds the focus when code appends and posts.
        f.grid->setAlwaysShowEditor(true);
        f.goTo(1, "名称");
        QVERIFY(f.grid->currentEditor());
        f.data.Append();
        QCOMPARE(f.data.State(), DataSetState::Insert);
        f.data.FieldByName(QStringLiteral("名称"))->SetAsString(QStringLiteral("新行"));
        f.data.Post();
        // The posted row becomes record 7 and the current one, and the focus stays in the grid or
        // in one of its editors.
        QCOMPARE(f.data.RecordCount(), 7);
        QCOMPARE(f.data.RecNo(), 7);
        QVERIFY(f.grid->hasFocus() || f.grid->isAncestorOf(QApplication::focusWidget()));
    }

    void ctrlDeleteAsksAndDeletesOnlyOnYes() {
        MessageCapture capture;
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(1, "名称");
        // Answers are used in order: the first question gets No, the second Yes.
        capture.answers << IdNo << IdYes;
        QTest::keyClick(f.grid, Qt::Key_Delete, Qt::ControlModifier);
        // After No, all 6 records remain and exactly one question was shown, with Yes/No buttons
        // and a question icon.
        QCOMPARE(f.data.RecordCount(), 6);
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().flags, MbYesNo | MbIconQuestion);
        QTest::keyClick(f.grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.data.RecordCount(), 5);
        // After Yes, the current record 2, with code "0002", is gone.
        QCOMPARE(f.data.Locate(QStringLiteral("编号"), QStringLiteral("0002")), false);
        // A plain Delete deletes nothing.
        QTest::keyClick(f.grid, Qt::Key_Delete);
        QCOMPARE(f.data.RecordCount(), 5);
        // A plain Delete asks nothing: the count of boxes stays at the two Ctrl+Delete questions.
        QCOMPARE(capture.shown.size(), 2);
    }

    void titleClickReportsTheColumnsTitle() {
        GridFixture f;
        QVERIFY(f.shown());
        QSignalSpy spy(f.grid, &DBGrid::titleClicked);
        QHeaderView* header = f.grid->horizontalHeader();
        const int column = f.column("追踪");
        // 5 pixels into the section and halfway down the header puts the click inside the title,
        // clear of the section borders.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        QCOMPARE(spy.size(), 1);
        // The signal carries the column index, then the title text, which is the DisplayLabel.
        QCOMPARE(spy.at(0).at(0).toInt(), column);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("价格追踪"));
    }

    void columnWidthsFollowDisplayWidths() {
        GridFixture f;
        QVERIFY(f.shown());
        const QFontMetrics metrics(f.grid->font());
        const int code = f.grid->columnWidth(f.column("编号"));
        // The width comes from DisplayWidth 17, measured in zeros of the grid's font, so it fits
        // 17 zeros but stays under 20.
        QVERIFY(code >= metrics.horizontalAdvance(QString(17, QLatin1Char('0'))));
        QVERIFY(code < metrics.horizontalAdvance(QString(20, QLatin1Char('0'))));
        Field* remark = f.data.FieldByName(QStringLiteral("备注"));
        remark->DisplayWidth = 8;
        f.data.FieldByName(QStringLiteral("名称"))->Visible = false;
        f.grid->refreshColumns();
        // A field set not Visible has no column after refreshColumns.
        QCOMPARE(f.column("名称"), -1);
        // DisplayWidth 8 gives the remark column less than the width of 10 zeros.
        QVERIFY(f.grid->columnWidth(f.column("备注")) <
                metrics.horizontalAdvance(QString(10, QLatin1Char('0'))));
    }

    // A value wider than its column widens it: "1234567.89" cut to "123456..." reads as another number, and
    // a text cut short ("1箱=6瓶,共5...") says only half of what it holds.
    void numbersStandWhole() {
        GridFixture f;
        QVERIFY(f.shown());
        f.data.First();
        f.data.Edit();
        // Values far wider than 6 characters are stored in the first record before the columns are
        // remeasured.
        f.data.FieldByName(QStringLiteral("领取数量"))->SetAsFloat(1234567.89);
        f.data.FieldByName(QStringLiteral("备注"))->SetAsString(QStringLiteral("一段长长的备注文字"));
        f.data.Post();
        for (const char* name : {"领取数量", "备注"})
            f.data.FieldByName(QString::fromUtf8(name))->DisplayWidth = 6;
        f.grid->refreshColumns();
        // cellShownWhole, from tests/support/gridtexts.h, is the check that the cell's text fits
        // unclipped.
        QVERIFY(TestSupport::cellShownWhole(*f.grid, 0, f.column("领取数量")));
        QVERIFY(TestSupport::cellShownWhole(*f.grid, 0, f.column("备注")));
    }

    // A column given fewer characters than its title (column settings of one character) still shows the
    // whole title: "金" alone names no column.
    void titleStandsWhole() {
        GridFixture f;
        QVERIFY(f.shown());
        Field* quantity = f.data.FieldByName(QStringLiteral("领取数量"));
        // One character of width, against a six-character label.
        quantity->DisplayWidth = 1;
        quantity->DisplayLabel = QStringLiteral("销售金额合计");
        f.grid->refreshColumns();
        const int column = f.column("领取数量");
        // The header adds its margin on both sides of the title, so the section must fit the
        // label's advance plus two margins.
        const int margins = 2 * f.grid->style()->pixelMetric(QStyle::PM_HeaderMargin);
        QVERIFY(f.grid->horizontalHeader()->sectionSize(column) >=
                f.grid->horizontalHeader()->fontMetrics().horizontalAdvance(quantity->DisplayLabel) +
                    margins);
    }

    // Values are measured among the rows shown: a row scrolled into view widens its column, and so does a
    // value that grows while it is shown (an amount recomputed).
    void rowsComingIntoViewAndValuesGrowingWidenTheirColumns() {
        // 300 rows, far more than the 280-pixel grid shows, so the last row starts out of view.
        GridFixture f(300);
        QVERIFY(f.shown());
        const QString note = QStringLiteral("1箱=6瓶,共5箱4瓶");
        f.data.FieldByName(QStringLiteral("备注"))->DisplayWidth = 6;
        f.data.FieldByName(QStringLiteral("领取数量"))->DisplayWidth = 6;
        const int remark = f.column("备注");
        // The long note goes into the last record, row 299.
        f.data.Last();
        f.data.Edit();
        f.data.FieldByName(QStringLiteral("备注"))->SetAsString(note);
        f.data.Post();
        f.data.First();
        f.grid->scrollToTop();
        f.grid->refreshColumns(); // measured afresh on the first rows: the last one is not shown
        // Only rows in view are measured, so row 299's note is still cut while the top is shown.
        QVERIFY(!TestSupport::cellShownWhole(*f.grid, 299, remark));
        f.grid->scrollToBottom();
        // Scrolling the row into view widens the column to fit it.
        QVERIFY(TestSupport::cellShownWhole(*f.grid, 299, remark));

        f.grid->scrollToTop();
        f.data.First();
        f.data.Edit();
        // The amount grows while the record is still being edited and the row is shown.
        f.data.FieldByName(QStringLiteral("领取数量"))->SetAsFloat(98765432.25);
        // The column widens during the edit, before the post, and stays wide after it.
        QVERIFY(TestSupport::cellShownWhole(*f.grid, 0, f.column("领取数量")));
        f.data.Post();
        QVERIFY(TestSupport::cellShownWhole(*f.grid, 0, f.column("领取数量")));
    }

    void rowsAndColumnsFollowTheGridsFont() {
        GridFixture f;
        QVERIFY(f.shown());
        // The row height and code column width are taken under the default font for comparison.
        const int rowHeight = f.grid->rowHeight(0);
        const int codeWidth = f.grid->columnWidth(f.column("编号"));
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(20);
        f.grid->setFont(font);
        // A 20-pixel font must give rows at least the font's height and taller than before, and a
        // wider code column.
        QVERIFY(f.grid->rowHeight(0) >= QFontMetrics(font).height());
        QVERIFY(f.grid->rowHeight(0) > rowHeight);
        QVERIFY(f.grid->columnWidth(f.column("编号")) > codeWidth);
    }

    void errorInAChangeEventShowsTheErrorBox() {
        MessageCapture capture;
        GridFixture f;
        QVERIFY(f.shown());
        // Every write of the field throws a DataError.
        f.data.FieldByName(QStringLiteral("领取数量"))->OnChange = [](Field&) {
            throw DataError(QStringLiteral("编号不存在。"));
        };
        f.goTo(0, "领取数量");
        QTest::keyClicks(f.grid, QStringLiteral("7"));
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        // The commit turns the thrown error into one Error box carrying the exception's message,
        // and the grid stays shown.
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(capture.last().kind, MessageKind::Error);
        QCOMPARE(capture.last().text, QStringLiteral("编号不存在。"));
        QVERIFY(f.grid->isVisible());
    }

    // A text the field refuses stays in its open editor, selected, for the correction, whether the grid
    // takes Enter or a window that moves on after a written cell.
    void refusedTextStaysInItsEditor_data() {
        // false lets the grid handle Enter. true installs a window handler that moves the focus on
        // only when commitEditor reports success.
        QTest::addColumn<bool>("windowTakesEnter");
        QTest::newRow("grid") << false;
        QTest::newRow("window") << true;
    }
    void refusedTextStaysInItsEditor() {
        QFETCH(bool, windowTakesEnter);
        MessageCapture capture;
        GridFixture f;
        QVERIFY(f.shown());
        if (windowTakesEnter)
            f.grid->OnKeyDown = [&f](QKeyEvent& key) {
                if (key.key() != Qt::Key_Return)
                    return false;
                if (f.grid->commitEditor())
                    f.other->setFocus();
                return true;
            };
        f.goTo(1, "领取数量");
        // "2" opens the editor and "x" makes the text one that the float field refuses.
        f.type(QStringLiteral("2x"));
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        // One box with the refusal message. The editor stays, focused, with the whole "2x"
        // selected, and the field keeps its old 2.
        QCOMPARE(capture.texts(), QStringList{QStringLiteral("'2x' 不是有效的数值")});
        auto* editor = qobject_cast<QLineEdit*>(f.grid->currentEditor());
        QVERIFY(editor);
        QVERIFY(editor->hasFocus());
        QCOMPARE(editor->selectedText(), QStringLiteral("2x"));
        QCOMPARE(f.data.FieldByName(QStringLiteral("领取数量"))->AsFloat(), 2.0);
        // Typing replaces the selected "2x" with "5", which Return then writes with no further box
        // and exactly one change.
        QTest::keyClicks(editor, QStringLiteral("5"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(capture.shown.size(), 1);
        QCOMPARE(f.data.FieldByName(QStringLiteral("领取数量"))->AsFloat(), 5.0);
        QCOMPARE(f.quantityChanges, 1);
        // The window handler moves the focus away only after the successful commit.
        QCOMPARE(f.other->hasFocus(), windowTakesEnter);
    }

    // A tool button (保存, 关闭) leaves the focus in the open cell: the dataset's post or check takes the
    // typed text as leaving the cell would; Escape still drops it; a refused text stops the post, its one
    // box left to the caller, and stays in the editor for the correction.
    void openCellIsWrittenBeforeThePost_data() {
        // escape drops the typed text before the check. stored is the value expected afterwards:
        // row 1 held 2. refusal is the message the check must throw, empty when none.
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("typed") << false << QStringLiteral("25") << 25.0 << QString();
        QTest::newRow("escape") << true << QStringLiteral("25") << 2.0 << QString();
        QTest::newRow("refused") << false << QStringLiteral("2x") << 2.0
                                 << QStringLiteral("'2x' 不是有效的数值");
    }
    void openCellIsWrittenBeforeThePost() {
        QFETCH(bool, escape);
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, refusal);
        MessageCapture capture;
        GridFixture f;
        QVERIFY(f.shown());
        f.goTo(1, "领取数量");
        f.type(typed);
        if (escape)
            QTest::keyClick(f.grid->currentEditor(), Qt::Key_Escape);
        QString thrown;
        try {
            // CheckBrowseMode stands for a tool button's save or close: it must write the open
            // cell as leaving it would, and throw DataError when the text is refused.
            f.data.CheckBrowseMode();
        } catch (const DataError& error) {
            thrown = error.message();
        }
        QCOMPARE(thrown, refusal);
        // The refusal shows no box of its own, leaving the box to whoever called the check.
        QVERIFY(capture.shown.isEmpty());
        QCOMPARE(f.data.FieldByName(QStringLiteral("领取数量"))->AsFloat(), stored);
        // ChangeCount is 1 only when 25 was written, and 0 where the value stayed at 2.
        QCOMPARE(f.data.ChangeCount(), stored == 2.0 ? 0 : 1);
        if (!refusal.isEmpty()) {
            auto* editor = qobject_cast<QLineEdit*>(f.grid->currentEditor());
            QVERIFY(editor);
            // After a refusal, the editor is still open with the typed text selected.
            QCOMPARE(editor->selectedText(), typed);
        }
    }

    void refusedPostKeepsTheGridOnTheDataSetsRow() {
        MessageCapture capture;
        GridFixture f;
        QVERIFY(f.shown());
        // Every post throws, so the record stays in edit after the cell is written.
        f.data.BeforePost = [](ClientDataSet&) { throw DataError(QStringLiteral("数量不能为零")); };
        f.goTo(1, "领取数量");
        f.type(QStringLiteral("0"));
        // Return writes 0 into the record being edited. Down then tries to post, which BeforePost
        // refuses.
        QTest::keyClick(f.grid->currentEditor(), Qt::Key_Return);
        QTest::keyClick(f.grid, Qt::Key_Down);
        QCOMPARE(capture.texts(), QStringList{QStringLiteral("数量不能为零")});
        QCOMPARE(f.data.RecNo(), 2);
        // After the refusal, the dataset stays on record 2 and the grid stays on row 1, with one
        // box showing the refusal.
        QCOMPARE(f.grid->currentIndex().row(), 1);
    }

    void leavingTheGridIsReported() {
        GridFixture f;
        QVERIFY(f.shown());
        QSignalSpy spy(f.grid, &DBGrid::exited);
        f.goTo(0, "追踪");
        // Opening and closing the drop-down list moves the focus into and out of its popup without
        // counting as leaving.
        f.grid->sendPickKey(true); // the drop-down list is part of the grid
        f.grid->sendPickKey(false);
        QCOMPARE(spy.size(), 0);
        // A dialog over the window takes the focus without counting as leaving the grid.
        QDialog dialog(&f.window); // a box over the window leaves the grid as it is
        auto* input = new QLineEdit(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        input->setFocus();
        QCOMPARE(spy.size(), 0);
        dialog.close();
        // Moving the focus to another widget in the same window is what counts: exited fires
        // exactly once.
        f.other->setFocus();
        QCOMPARE(spy.size(), 1);
    }

    // A window deletes its datasets after its grids or before them, as its children happen to lie: the grid
    // still reads its current column's field while the dataset goes, so the fields must exist then.
    void aGridSeesItsDataSetGoWhileTheFieldsExist() {
        QWidget window;
        // The grid and the dataset are both children of window, so the window alone would delete
        // them, in whatever order they lie.
        auto* grid = new DBGrid(&window);
        auto* data = new ClientDataSet(&window);
        data->LoadPacket(lines(3));
        grid->setDataSet(data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Model column 1 is "名称", the field the grid must still see while the dataset goes.
        grid->setCurrentIndex(grid->model()->index(1, 1));
        auto* model = qobject_cast<DataSetModel*>(grid->model());
        QVERIFY(model);
        int resets = 0;
        bool dataSetSeen = false;
        QString columnSeen;
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [&] {
            // Only the first reset is recorded. A later reset would find the dataset gone.
            if (resets++ > 0)
                return;
            // At the first reset the model still holds the dataset, and the current column's field
            // is still readable.
            dataSetSeen = model->dataSet() != nullptr;
            columnSeen = grid->selectedField() ? grid->selectedField()->FieldName() : QString();
        });
        delete data;
        QVERIFY(dataSetSeen);
        QCOMPARE(columnSeen, QStringLiteral("名称"));
        // Once the dataset is gone, the model has no columns.
        QCOMPARE(grid->model()->columnCount(), 0);
    }

private:
    // The grid with its drop-down list over it, as a person would see it.
    static void saveScreenshot(QWidget* grid, QComboBox* combo) {
        QPixmap shot = grid->grab();
        // The popup list lives in its own top-level window, so it is grabbed on its own and placed
        // by its position relative to the grid.
        QWidget* popup = combo->view()->window();
        const QPoint at = grid->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0)));
        // The canvas grows downward to hold a list that reaches below the grid, and the uncovered
        // area is filled white.
        QPixmap full(shot.width(), qMax(shot.height(), at.y() + popup->height()));
        full.fill(Qt::white);
        QPainter painter(&full);
        painter.drawPixmap(0, 0, shot);
        painter.drawPixmap(at, popup->grab());
        painter.end();
        // Shots go to a screenshots folder next to the test binary, created first if missing.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        QVERIFY(full.save(folder + QStringLiteral("/dbgrid_picklist.png")));
    }
};

} // namespace

// Hands TstDBGrid to the runner macro from tests/runner/windowtest.h. The moc include that follows
// is needed because the Q_OBJECT class is declared in this .cpp file.
KV_WINDOW_TEST(TstDBGrid)
#include "tst_dbgrid.moc"
