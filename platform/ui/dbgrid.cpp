#include "platform/ui/dbgrid.h"

#include "platform/dataset/clientdataset.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgriddelegate.h"
#include "platform/ui/indicatorheader.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <utility>

namespace Platform {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new DBGridDelegate(this));
    setVerticalHeader(new IndicatorHeader(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    setTabKeyNavigation(true);
    // Every row has the height of one line of the grid's font: no row is ever measured, so that a
    // dataset of any size shows and scrolls at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fitFont();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // Rows scrolled into view widen the columns their values need.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DBGrid::widenForShownRows);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (Field* field = columnField(column))
            emit titleClicked(column, field->Label());
    });
    connect(qApp, &QApplication::focusChanged, this, &DBGrid::onFocusChanged);
    setAlwaysShowEditor(false);
}

void DBGrid::setDataSet(ClientDataSet* dataSet) {
    DataSetModel* old = m_model;
    m_model = dataSet ? new DataSetModel(dataSet, this) : nullptr;
    if (m_model) {
        m_model->setColumnOrder(m_columnOrder);
        m_model->rowColor = m_rowColor;
        m_model->rowToolTip = m_rowToolTip;
        connect(m_model, &DataSetModel::currentRowChanged, this, &DBGrid::followDataSet);
        connect(m_model, &DataSetModel::errorOccurred, this, [this](const QString& message) {
            if (m_heldRefusal)
                *m_heldRefusal = message;
            else
                errorBox(message, this);
        });
        // The model as the context: the connection goes with it when the grid takes another dataset.
        connect(dataSet, &ClientDataSet::updatingRecord, m_model, [this] { writeBeforePost(); });
        // A grid left without rows has no current cell: its field stays the one the rows come back in.
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (const Field* field = currentIndex().isValid() ? selectedField() : nullptr)
                m_columnBeforeReset = field->FieldName();
        });
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
            applyColumnWidths();
            followDataSet(m_model->currentRow());
        });
        // A value that grows (an amount recomputed, a row added) widens its column while it is shown.
        connect(
            m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { widenForRows(from.row(), to.row()); });
        connect(m_model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) { widenForRows(first, last); });
    }
    setModel(m_model);
    delete old;
    if (m_model) {
        applyColumnWidths();
        followDataSet(m_model->currentRow());
    }
}

ClientDataSet* DBGrid::dataSet() const {
    return m_model ? m_model->dataSet() : nullptr;
}

void DBGrid::setColumnOrder(const QStringList& fieldNames) {
    m_columnOrder = fieldNames;
    if (m_model)
        m_model->setColumnOrder(fieldNames);
}

void DBGrid::refreshColumns() {
    if (ClientDataSet* data = dataSet())
        data->NotifyFieldsChanged();
}

Field* DBGrid::columnField(int column) const {
    return m_model && column >= 0 && column < m_model->columnCount() ? m_model->fieldAt(column) : nullptr;
}

int DBGrid::widthForAllColumns() const {
    return widthThroughField(QString());
}

int DBGrid::widthThroughField(const QString& fieldName) const {
    const int column = columnOfField(fieldName);
    const int columns =
        column < 0 ? horizontalHeader()->length()
                   : horizontalHeader()->sectionPosition(column) + horizontalHeader()->sectionSize(column);
    const int rowHeader = verticalHeader()->isHidden() ? 0 : verticalHeader()->sizeHint().width();
    return 2 * frameWidth() + rowHeader + columns +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int DBGrid::columnOfField(const QString& fieldName) const {
    for (int column = 0; m_model && column < m_model->columnCount(); ++column) {
        if (m_model->fieldAt(column)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return -1;
}

Field* DBGrid::selectedField() const {
    return columnField(currentIndex().isValid() ? currentIndex().column() : 0);
}

void DBGrid::setSelectedField(const QString& fieldName) {
    const int column = columnOfField(fieldName);
    if (column < 0 || !m_model)
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : qMax(m_model->currentRow(), 0);
    if (row < m_model->rowCount())
        setCurrentIndex(m_model->index(row, column));
}

void DBGrid::setPickList(const QString& fieldName, const QStringList& items) {
    m_pickLists.insert(fieldName.toLower(), items);
    auto* combo = qobject_cast<QComboBox*>(currentEditor());
    const Field* field = columnField(currentIndex().column());
    if (!combo || !field || field->FieldName().compare(fieldName, Qt::CaseInsensitive) != 0)
        return;
    const QSignalBlocker blocker(combo);
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

QStringList DBGrid::pickList(const QString& fieldName) const {
    return m_pickLists.value(fieldName.toLower());
}

void DBGrid::setColumnReadOnly(const QString& fieldName, bool readOnly) {
    if (readOnly)
        m_readOnlyColumns.insert(fieldName.toLower());
    else
        m_readOnlyColumns.remove(fieldName.toLower());
}

bool DBGrid::isColumnReadOnly(const QString& fieldName) const {
    if (m_readOnly || m_readOnlyColumns.contains(fieldName.toLower()))
        return true;
    const ClientDataSet* data = dataSet();
    const Field* field = data ? data->FindField(fieldName) : nullptr;
    return !field || field->ReadOnly || field->Kind() != FieldKind::Data;
}

// A cell still open as the grid locks (a bill just saved with the cursor in a line) closes without writing:
// the post that locked it wrote what the cell held, and anything typed after that is not stored, so it must
// not show, nor reach the totals or a print.
void DBGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    setAlwaysShowEditor(m_alwaysShowEditor);
    if (QWidget* editor = readOnly ? currentEditor() : nullptr)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void DBGrid::setAlwaysShowEditor(bool on) {
    m_alwaysShowEditor = on;
    if (m_readOnly)
        setEditTriggers(NoEditTriggers);
    else if (on)
        setEditTriggers(AllEditTriggers);
    else
        setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
}

void DBGrid::setRowColor(std::function<QColor(int)> rowColor, bool shadeSelected) {
    m_rowColor = std::move(rowColor);
    m_shadeSelected = shadeSelected;
    if (m_model)
        m_model->rowColor = m_rowColor;
    viewport()->update();
}

void DBGrid::setRowToolTip(std::function<QString(int)> rowToolTip) {
    m_rowToolTip = std::move(rowToolTip);
    if (m_model)
        m_model->rowToolTip = m_rowToolTip;
}

void DBGrid::openEditor() {
    if (state() == EditingState || !currentIndex().isValid())
        return;
    edit(currentIndex());
    if (QWidget* editor = currentEditor())
        editor->setFocus();
}

QWidget* DBGrid::currentEditor() const {
    return state() == EditingState ? static_cast<DBGridDelegate*>(itemDelegate())->currentEditor() : nullptr;
}

bool DBGrid::commitEditor() {
    QWidget* editor = currentEditor();
    return !editor || writeEditor(editor);
}

bool DBGrid::writeEditor(QWidget* editor) {
    if (writeOpenCell(editor))
        return true;
    if (QWidget* open = currentEditor())
        open->setFocus();
    return false;
}

// A refused text is not lost with the editor: the clerk corrects it in place, where Qt would close the
// editor (also when the error box takes the focus) and leave the field's old value behind unnoticed.
bool DBGrid::writeOpenCell(QWidget* editor) {
    m_refusedText.reset();
    commitData(editor);
    if (!m_refusedText)
        return true;
    const QString text = *std::exchange(m_refusedText, std::nullopt);
    openEditor();
    if (QWidget* open = currentEditor())
        static_cast<DBGridDelegate*>(itemDelegate())->showRefusedText(open, currentIndex(), text);
    return false;
}

// A click on what takes no focus in an MDI child (保存 and the other tool buttons) passes the focus through
// the child's frame, which hands it straight back to the cell: what the click runs sees the cell written,
// but the cell stays open, and a text its field refuses stays in it unsaid, for the post that follows to
// refuse once and stop.
void DBGrid::writePassingThroughFrame(QWidget* editor) {
    QString unsaid;
    const QScopedValueRollback<QString*> held(m_heldRefusal, &unsaid);
    writeOpenCell(editor);
}

// The dataset asks before it posts or checks its mode (保存 or 关闭 clicked on a tool button, which leaves
// the focus in the cell): the open cell is written as leaving it would write it. A text its field refuses
// stops what the dataset was doing, with the field's message, said once by the caller's box, and stays in
// the cell for the correction once the box has gone.
void DBGrid::writeBeforePost() {
    QWidget* editor = currentEditor();
    if (!editor)
        return;
    QString refusal;
    {
        const QScopedValueRollback<QString*> held(m_heldRefusal, &refusal);
        if (writeEditor(editor))
            return;
    }
    if (QWidget* open = currentEditor())
        static_cast<DBGridDelegate*>(itemDelegate())->holdRefusedText(open);
    throw DataError(refusal);
}

void DBGrid::sendPickKey(bool open) {
    if (open)
        openEditor();
    auto* combo = qobject_cast<QComboBox*>(currentEditor());
    if (!combo)
        return;
    open ? combo->showPopup() : combo->hidePopup();
}

bool DBGrid::handleKey(QKeyEvent& event) {
    if (OnKeyDown && OnKeyDown(event))
        return true;
    if (event.key() == Qt::Key_Down && event.modifiers() == Qt::NoModifier)
        return appendBelowLastRow();
    const bool plain = !(event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    const bool opensEditor =
        event.key() == Qt::Key_F2 || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (plain && (opensEditor || (!event.text().isEmpty() && event.text().at(0).isPrint())) &&
        startFirstRow()) {
        // A character opens the new cell's editor as it would any cell's, and goes into it.
        if (!opensEditor)
            return false;
        openEditor();
        return true;
    }
    if (event.key() == Qt::Key_Down && event.modifiers() == Qt::AltModifier && !currentEditor()) {
        sendPickKey(true);
        return true;
    }
    if (event.key() != Qt::Key_Delete || !(event.modifiers() & Qt::ControlModifier) || m_readOnly)
        return false;
    ClientDataSet* data = dataSet();
    if (!data || !data->Active() || data->IsEmpty())
        return true;
    if (QWidget* editor = currentEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    if (!m_confirmDelete || messageBox(QStringLiteral("删除记录吗?"), QStringLiteral("确认"),
                                       MbYesNo | MbIconQuestion, this) == IdYes)
        data->Delete();
    return true;
}

bool DBGrid::appendBelowLastRow() {
    ClientDataSet* data = dataSet();
    if (m_readOnly || !data || !data->Active() || currentIndex().row() < m_model->rowCount() - 1)
        return false;
    // Down on the last row adds a row, unless that row is a new one nobody has written yet.
    if (QWidget* editor = currentEditor())
        commitData(editor);
    if (data->State() != DataSetState::Insert || data->Modified())
        data->Append();
    return true;
}

bool DBGrid::startFirstRow() {
    ClientDataSet* data = dataSet();
    if (!m_startsFirstRow || m_readOnly || !data || !data->Active() || !data->IsEmpty())
        return false;
    int column = 0;
    while (columnField(column) &&
           (isColumnHidden(column) || isColumnReadOnly(columnField(column)->FieldName())))
        ++column;
    if (!columnField(column))
        return false;
    data->Append();
    setCurrentIndex(m_model->index(m_model->currentRow(), column));
    return true;
}

void DBGrid::fitFont() {
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    applyColumnWidths();
}

void DBGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitFont();
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    // A key that the cell editor did not use comes on to the grid: it has been through handleKey.
    const bool fromEditor = QApplication::focusWidget() != this && hasFocusWithin();
    if (!fromEditor && handleKey(*event))
        return;
    // Typing into a cell hands this key on to the editor it opens.
    const QScopedValueRollback<const QKeyEvent*> inHand(m_keyInHand, event);
    QTableView::keyPressEvent(event);
}

void DBGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && hasFocusWithin() && startFirstRow())
        openEditor();
}

bool DBGrid::handleEditorKey(QKeyEvent& event) {
    return &event != m_keyInHand && handleKey(event);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    if (!m_model || !current.isValid())
        return;
    if (!m_followingDataSet && current.row() != m_model->currentRow()) {
        try {
            m_model->setCurrentRow(current.row());
        } catch (...) {
            // The dataset refused the move (a post that failed): the grid stays on the dataset's row.
            followDataSet(m_model->currentRow());
            throw;
        }
    }
    if (!m_followingDataSet && (current.column() != previous.column() || !previous.isValid()))
        emit columnEntered(current.column());
}

// An opened editor takes the focus, so an editor that nobody typed into opens only while the focus is in
// the grid: an always-shown editor as the current cell moves (a row the window moves by code never pulls
// the focus from its other controls), and the editor of a clicked cell once the double-click interval
// has passed. The grid keeps that delay rather than Qt, whose delayed editor opened whatever had happened
// meanwhile: a key typed at once was refused and lost, and a key that took the focus to another MDI child
// had the editor pull it back into this one, whose activation deleted the editor while the focus change
// still used it. Any other edit asked for meanwhile (a key, a move, a double-click) takes its place.
bool DBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    m_clickEdit.stop();
    if (trigger == SelectedClicked)
        return editAfterClick(index);
    if (trigger == CurrentChanged && !hasFocusWithin())
        return false;
    return QTableView::edit(index, trigger, event);
}

bool DBGrid::editAfterClick(const QModelIndex& index) {
    if (!(editTriggers() & SelectedClicked) || state() == EditingState || !index.isValid() ||
        !(index.flags() & Qt::ItemIsEditable) || !selectionModel()->isSelected(index))
        return false;
    m_clickedCell = index;
    m_clickEdit.start(QApplication::doubleClickInterval(), this);
    return true;
}

void DBGrid::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_clickEdit.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    m_clickEdit.stop();
    if (m_clickedCell == currentIndex() && hasFocusWithin())
        openEditor();
}

bool DBGrid::hasFocusWithin() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// While the view resets itself its current cell moves on its own (a hidden editor hands the focus on as
// Tab does); those moves must not move the dataset, which would drop a row just appended.
void DBGrid::reset() {
    {
        const QScopedValueRollback<bool> resetting(m_followingDataSet, true);
        QTableView::reset();
    }
    if (m_model)
        followDataSet(m_model->currentRow());
}

void DBGrid::followDataSet(int row) {
    if (!m_model || row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    // After a reset the current cell is gone: it comes back in the column of the field it was on.
    int column = currentIndex().isValid() ? currentIndex().column() : columnOfField(m_columnBeforeReset);
    column = qBound(0, column, m_model->columnCount() - 1);
    if (currentIndex().row() == row && currentIndex().column() == column)
        return;
    const QScopedValueRollback<bool> following(m_followingDataSet, true);
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
}

void DBGrid::writeCell(const QModelIndex& index, const QString& text) {
    if (!m_model || m_readOnly)
        return;
    const QScopedValueRollback<Field*> writing(m_writing, columnField(index.column()));
    if (!m_model->setData(index, text, Qt::EditRole))
        m_refusedText = text;
}

namespace {

// Rows enough for any screen, few enough that a grid of many rows opens at once.
constexpr int kMostRowsMeasured = 200;
// Room beside a cell's text: the cell's margins and its grid line.
constexpr int kCellMargin = 8;

} // namespace

// Every column is at least as wide as its title and as the widest value among the rows shown: a figure cut
// short is read as another one ("1234567.89" as "123456..."), and a title cut to its first character names
// nothing. The field's display width is the least a column takes, unless the columns fit their contents.
void DBGrid::applyColumnWidths() {
    if (!m_model)
        return;
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const bool titled = !horizontalHeader()->isHidden();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        int width = m_columnsFitContents ? 0 : m_model->fieldAt(column)->DisplayChars() * digit + kCellMargin;
        if (titled)
            width = qMax(width, titleWidth(column));
        horizontalHeader()->resizeSection(column, width);
    }
    widenForRows(0, m_model->rowCount() - 1);
}

// The section the header draws the column's title in, margins (and a sort indicator) included.
int DBGrid::titleWidth(int column) const {
    const QHeaderView* header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = m_model->headerData(column, Qt::Horizontal).toString();
    if (header->isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

std::pair<int, int> DBGrid::shownRows() const {
    const int rows = m_model ? m_model->rowCount() : 0;
    if (rows == 0)
        return {0, -1};
    const int first = qMax(rowAt(0), 0);
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    return {first, qMin(last, first + kMostRowsMeasured - 1)};
}

void DBGrid::widenForRows(int first, int last) {
    if (!m_model)
        return;
    const auto [firstShown, lastShown] = shownRows();
    first = qMax(first, firstShown);
    last = qMin(last, lastShown);
    if (first > last)
        return;
    const QFontMetrics data(font());
    const int margins =
        qMax(kCellMargin, 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2);
    for (int column = 0; column < m_model->columnCount(); ++column) {
        int width = horizontalHeader()->sectionSize(column);
        for (int row = first; row <= last; ++row)
            width =
                qMax(width, data.horizontalAdvance(m_model->index(row, column).data().toString()) + margins);
        if (width > horizontalHeader()->sectionSize(column))
            horizontalHeader()->resizeSection(column, width);
    }
}

void DBGrid::widenForShownRows() {
    const auto [first, last] = shownRows();
    widenForRows(first, last);
}

void DBGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    widenForShownRows();
}

void DBGrid::onFocusChanged(QWidget* old, QWidget* now) {
    // Inside the grid: the grid, its cell editor, or the drop-down list of that editor (a popup window).
    auto inside = [this](QWidget* w) {
        for (; w; w = w->parentWidget()) {
            if (w == this)
                return true;
            if (w->isWindow() && w->windowType() != Qt::Popup)
                return false;
        }
        return false;
    };
    // Leaving means going to another control of the same window: a dialog or another window taking the
    // focus leaves the grid where it is.
    auto form = [](QWidget* w) {
        for (; w && !w->isWindow(); w = w->parentWidget()) {
            if (qobject_cast<QMdiSubWindow*>(w))
                return w;
        }
        return w;
    };
    if (!inside(old) || !now || inside(now) || form(now) != form(this))
        return;
    ClientDataSet* data = dataSet();
    if (m_cancelOnExit && data && data->State() == DataSetState::Insert && !data->Modified())
        data->Cancel();
    emit exited();
}

} // namespace Platform
