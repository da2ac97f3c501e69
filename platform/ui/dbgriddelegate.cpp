#include "platform/ui/dbgriddelegate.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace Platform {

namespace {

// The text the editor was opened with; only a changed text is written back, so that passing through a
// cell does not run the field's change event.
const char* const kShownText = "kvShownText";
// Set on an editor holding a text refused as its dataset posted, until it writes or the focus moves on
// within its window.
const char* const kHeldRefusal = "kvHeldRefusal";

QString editorText(QWidget* editor) {
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    return QString();
}

} // namespace

DBGridDelegate::DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* DBGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex& index) const {
    Field* field = m_grid->columnField(index.column());
    if (!field || m_grid->isColumnReadOnly(field->FieldName()))
        return nullptr;
    const QStringList items = m_grid->pickList(field->FieldName());
    if (items.isEmpty()) {
        // A text editor whatever the field's type: the field converts what was typed.
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        m_editor = line;
        return line;
    }
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setFrame(false);
    auto* self = const_cast<DBGridDelegate*>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
    m_editor = combo;
    return combo;
}

void DBGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // A flag shows its display text ("是"), anything else its plain value ("12.5", not "12.50").
    const Field* field = m_grid->columnField(index.column());
    const QString text = field && field->DataType() == FieldType::Bool
                             ? index.data(Qt::DisplayRole).toString()
                             : valueToText(index.data(Qt::EditRole));
    editor->setProperty(kShownText, text);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(combo->findText(text));
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    }
}

void DBGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    editor->setProperty(kHeldRefusal, QVariant());
    const QString text = editorText(editor);
    if (text == editor->property(kShownText).toString())
        return;
    editor->setProperty(kShownText, text);
    m_grid->writeCell(index, text);
}

void DBGridDelegate::showRefusedText(QWidget* editor, const QModelIndex& index, const QString& text) const {
    setEditorData(editor, index);
    auto* combo = qobject_cast<QComboBox*>(editor);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QSignalBlocker blocker(combo);
    line->setText(text);
    line->selectAll();
}

void DBGridDelegate::holdRefusedText(QWidget* editor) const {
    editor->setProperty(kHeldRefusal, true);
}

void DBGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const DataSetModel* model = m_grid->dataModel();
    if (!model || !model->rowColor)
        return;
    const QColor color = model->rowColor(index.row());
    if (!color.isValid())
        return;
    option->backgroundBrush = color;
    if (m_grid->shadesSelected())
        option->state &= ~QStyle::State_Selected;
}

bool DBGridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::FocusOut && object->isWidgetType()) {
        auto* editor = static_cast<QWidget*>(object);
        const QWidget* focus = QApplication::focusWidget();
        // The focus passing through the MDI child's frame does not leave the cell: Qt would close it, and
        // a text its field refused would be lost behind the stored value, the save going on.
        if (qobject_cast<const QMdiSubWindow*>(focus) && focus->isAncestorOf(editor)) {
            m_grid->writePassingThroughFrame(editor);
            return false;
        }
        const bool away = !focus || focus->window() != editor->window();
        if (away && editor->property(kHeldRefusal).toBool())
            return false;
        editor->setProperty(kHeldRefusal, QVariant());
    }
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_grid->handleEditorKey(*key))
        return true;
    // Up and Down move between rows in a pick-list cell as in any other cell, instead of stepping
    // through the list's items.
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::NoModifier &&
        qobject_cast<QComboBox*>(object)) {
        QCoreApplication::sendEvent(m_grid, key);
        return true;
    }
    // Enter writes the cell at once (Qt would only queue it), so that what follows sees the new value; a
    // text the field refuses keeps its editor open.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && object->isWidgetType() &&
        !m_grid->writeEditor(static_cast<QWidget*>(object)))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace Platform
