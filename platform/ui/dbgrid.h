#pragma once
// DBGrid: the data-aware grid over a client dataset. One column per visible field, titled with the
// field's label, as wide as its display width in characters and never narrower than its title or the
// widest value among the rows shown (rows scrolled into view, a value grown, widen it). The grid's current
// row is the dataset's current row, both ways. A typed cell is written into the field when the cell is left
// or Enter is pressed, with the dataset put into edit state first, so the field's change event runs; a value
// the field refuses shows the error box. An open cell is also written when the dataset posts or checks its
// mode (a 保存 that took no focus from the cell); Escape drops it. Posting is left to the dataset's own moves
// (leaving a row posts it) and to the window. Down on the last row appends a row; leaving the grid drops it
// while nobody wrote into it. A grid set to start its first row does so on a click or a typed key while it
// holds no rows.
//
//     grid->setDataSet(ClientDataSet1);
//     grid->setPickList("赠品", {"是", "否"});
//     grid->setRowColor(oddRowShading());
//     connect(grid, &DBGrid::titleClicked, this, &TForm3::DBGrid1TitleClick);
//     grid->OnKeyDown = [this](QKeyEvent& key) { return DBGrid1KeyDown(key); };

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <functional>
#include <optional>

class QComboBox;

namespace Platform {

class ClientDataSet;
class DataSetModel;
class Field;

class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSet(ClientDataSet* dataSet);
    ClientDataSet* dataSet() const;
    DataSetModel* dataModel() const { return m_model; }

    // Columns follow the dataset's visible fields; call after changing Visible, DisplayWidth or
    // DisplayLabel of fields (column settings, a mode that renames a title).
    void refreshColumns();
    // These fields' columns come first, in this order, the other visible fields after them in field order
    // (a window whose dataset's fields come in the server's order but whose grid reads otherwise).
    void setColumnOrder(const QStringList& fieldNames);
    Field* columnField(int column) const;
    // The width that shows every column without scrolling sideways, a vertical scroll bar included (a
    // dialog sizes itself to its list with it).
    int widthForAllColumns() const;
    // The width that shows the columns from the first up to that field's, as they stand; all when the field
    // is not shown.
    int widthThroughField(const QString& fieldName) const;
    int columnOfField(const QString& fieldName) const; // -1 when not shown

    // The field of the current cell (nullptr without columns), and moving the current cell to a field.
    Field* selectedField() const;
    void setSelectedField(const QString& fieldName);

    // A pick list turns the column's cell editor into a combo box with these items (free typing stays);
    // an editor of that column that is open takes the new items at once, its text kept.
    void setPickList(const QString& fieldName, const QStringList& items);
    QStringList pickList(const QString& fieldName) const;

    void setColumnReadOnly(const QString& fieldName, bool readOnly);
    bool isColumnReadOnly(const QString& fieldName) const; // also true for a read-only field or grid
    void setReadOnly(bool readOnly); // no cell can be edited; an open one closes, unwritten
    bool isReadOnly() const { return m_readOnly; }

    // Editor always shown: moving to a cell opens its editor at once (the bill and till line grids).
    void setAlwaysShowEditor(bool on);
    // While the dataset holds no rows, a click in the grid, a typed character, Enter or F2 appends its first
    // row with the editor open on the first editable column, the key in it (off by default: the bill
    // windows add lines through their goods, not by typing into an empty grid).
    void setStartsFirstRow(bool on) { m_startsFirstRow = on; }
    // Columns as wide as what their rows show rather than their fields' display widths: a narrow pick list
    // then shows a short code and the name beside it.
    void setColumnsFitContents(bool on) { m_columnsFitContents = on; }
    // Leaving the grid drops a new row that nobody has written into (on by default).
    void setCancelOnExit(bool on) { m_cancelOnExit = on; }
    // Ctrl+Delete deletes the current row; with confirmDelete only after "删除记录吗?" is answered yes.
    void setConfirmDelete(bool on) { m_confirmDelete = on; }

    // Per-row background (0-based row of the dataset's view); an invalid colour keeps the grid's own.
    // With shadeSelected the colour shows on selected rows too, in place of the selection colour.
    void setRowColor(std::function<QColor(int row)> rowColor, bool shadeSelected = false);
    bool shadesSelected() const { return m_shadeSelected; }
    // Per-row tooltip (0-based row of the dataset's view); "" shows none.
    void setRowToolTip(std::function<QString(int row)> rowToolTip);

    // Opens the current cell's editor, as typing into it would (VCL EditorMode := true).
    void openEditor();
    using QTableView::edit;
    QWidget* currentEditor() const;
    // Writes what the open cell editor holds into its field, as Enter in it would; for a window that
    // takes Enter before the grid sees it. The editor stays open. False when the field refused the text:
    // after the error box the editor is open on that cell again, the text typed selected for the correction.
    bool commitEditor();
    // Opens (true) or closes (false) the current cell's pick list; opens the cell editor first.
    void sendPickKey(bool open);

    // The field whose cell the grid is writing into the dataset, while the field's change event runs for a
    // typed or picked value; nullptr otherwise (a write by code).
    Field* fieldBeingWritten() const { return m_writing; }

    // Sees every key pressed in the grid or in its cell editor before the grid does; true takes it.
    std::function<bool(QKeyEvent&)> OnKeyDown;

signals:
    void titleClicked(int column, const QString& title);
    void columnEntered(int column); // the current cell moved to another column
    void exited(); // the focus left the grid (and its editor) for another control of its window

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override; // rows and columns follow the grid's font
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override; // rows that come into view widen their columns

protected slots:
    void reset() override;

private:
    friend class DBGridDelegate;
    bool handleKey(QKeyEvent& event); // OnKeyDown, Down, Ctrl+Delete; true when the key was taken
    bool handleEditorKey(QKeyEvent& event);
    bool appendBelowLastRow();
    bool startFirstRow(); // appends the first row of an empty grid and makes its first editable cell current
    bool editAfterClick(const QModelIndex& index); // a click on the selected cell: its editor after a delay
    bool hasFocusWithin() const;                   // the grid or its cell editor has the focus
    bool writeEditor(QWidget* editor);             // commitEditor for that editor
    bool writeOpenCell(QWidget* editor);           // writeEditor, leaving the focus where it is
    void writePassingThroughFrame(QWidget* editor);
    void writeBeforePost(); // the dataset's updatingRecord
    void writeCell(const QModelIndex& index, const QString& text);
    void followDataSet(int row);
    void applyColumnWidths();
    int titleWidth(int column) const;
    std::pair<int, int> shownRows() const;  // first and last row the viewport shows; last < first: none
    void widenForRows(int first, int last); // the columns as wide as the values of those rows shown need
    void widenForShownRows();
    void fitFont();
    void onFocusChanged(QWidget* old, QWidget* now);

    DataSetModel* m_model = nullptr;
    QHash<QString, QStringList> m_pickLists; // by field name, lower case
    QStringList m_columnOrder;
    QSet<QString> m_readOnlyColumns; // field names, lower case
    std::function<QColor(int)> m_rowColor;
    std::function<QString(int)> m_rowToolTip;
    bool m_readOnly = false;
    bool m_confirmDelete = true;
    bool m_cancelOnExit = true;
    bool m_shadeSelected = false;
    bool m_alwaysShowEditor = false;
    bool m_startsFirstRow = false;
    bool m_columnsFitContents = false;
    bool m_followingDataSet = false;
    Field* m_writing = nullptr;             // the field writeCell is writing
    std::optional<QString> m_refusedText;   // the text the last writeCell could not write
    QString* m_heldRefusal = nullptr;       // takes the field's message instead of the error box
    const QKeyEvent* m_keyInHand = nullptr; // the key the grid is handing on to a new cell editor
    QString m_columnBeforeReset; // the current cell's field keeps its column when the columns change
    QBasicTimer m_clickEdit;     // the clicked cell's editor opens unless a double-click comes first
    QPersistentModelIndex m_clickedCell;
};

} // namespace Platform
