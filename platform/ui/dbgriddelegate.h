#pragma once
// The cell painter and editor of DBGrid: row colours, a line edit or, for a pick-list column, an editable
// combo box that writes as soon as an item is picked. Internal to DBGrid.

#include <QPointer>
#include <QStyledItemDelegate>

namespace Platform {

class DBGrid;

class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DBGridDelegate(DBGrid* grid);

    QWidget* currentEditor() const { return m_editor; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The editor shows the field's value as its own again and then the text the field refused, selected:
    // Enter on that text unchanged tries it once more, anything typed replaces it.
    void showRefusedText(QWidget* editor, const QModelIndex& index, const QString& text) const;
    // The editor keeps the text its field refused while the box that says so, or any other window, has the
    // focus: it neither writes it a second time nor closes, so the clerk corrects it in place afterwards.
    void holdRefusedText(QWidget* editor) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    DBGrid* m_grid;
    mutable QPointer<QWidget> m_editor;
};

} // namespace Platform
