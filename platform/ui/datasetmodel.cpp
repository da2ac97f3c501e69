/*
 * Shows a ClientDataSet as a Qt table model. refreshColumns picks the visible fields as columns,
 * data and headerData read values, labels and widths from those fields, and setData writes an edit
 * after moving the dataset to the edited row. Signals from the dataset reset the model, repaint a
 * changed row or pass on a move of the current row. Record numbers are one-based and model rows
 * zero-based, so each crossing between them adds or subtracts one.
 */
#include "platform/ui/datasetmodel.h"

#include "platform/dataset/formatfloat.h"

#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>

namespace Platform {

DataSetModel::DataSetModel(ClientDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet) {
    // The column list is rebuilt between the reset notifications, so views see the old columns
    // before the reset and the new ones after it.
    const auto reset = [this] {
        beginResetModel();
        refreshColumns();
        endResetModel();
    };
    connect(dataSet, &ClientDataSet::dataReset, this, reset);
    connect(dataSet, &ClientDataSet::aboutToBeDestroyed, this, reset);
    connect(dataSet, &ClientDataSet::rowChanged, this, [this](int row) {
        // A row outside the model, or a model without columns, has no cells to repaint.
        if (row >= 0 && row < rowCount() && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    connect(dataSet, &ClientDataSet::currentChanged, this, &DataSetModel::currentRowChanged);
    // Once the dataset is gone the QPointer is null and refreshColumns would leave no columns
    // anyway; clearing here drops the Field pointers inside a proper reset.
    connect(dataSet, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        endResetModel();
    });
    refreshColumns();
}

void DataSetModel::refreshColumns() {
    m_columns.clear();
    if (!m_dataSet)
        return;
    // Named fields come first, and names not found, hidden fields and repeats are skipped: the
    // order {"B","A","B"} over fields A, B, C gives B, A, C.
    for (const QString& name : m_columnOrder) {
        Field* f = m_dataSet->FindField(name);
        if (f && f->Visible && !m_columns.contains(f))
            m_columns.append(f);
    }
    for (Field* f : m_dataSet->Fields())
        if (f->Visible && !m_columns.contains(f))
            m_columns.append(f);
}

void DataSetModel::setColumnOrder(const QStringList& fieldNames) {
    beginResetModel();
    m_columnOrder = fieldNames;
    refreshColumns();
    endResetModel();
}

Field* DataSetModel::fieldAt(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    // Rows are the dataset's records; a table has no child rows, and a model without a dataset has
    // none.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const Field* field = fieldAt(index.column());
    if (!field || !m_dataSet || index.row() >= m_dataSet->RecordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Display goes through the field's own format, while editing gets the raw stored value.
        return field->DisplayTextOf(m_dataSet->ValueAt(index.row(), field->Index()));
    case Qt::EditRole:
        return m_dataSet->ValueAt(index.row(), field->Index());
    case Qt::TextAlignmentRole:
        if (field->Alignment)
            return int(*field->Alignment);
        // Without an alignment of its own, a number or money column aligns right and any other
        // column aligns left.
        if (field->DataType() == FieldType::Int || field->DataType() == FieldType::Float ||
            field->DataType() == FieldType::Money)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (rowColor) {
            const QColor color = rowColor(index.row());
            // An invalid colour from the callback means the view's own background.
            if (color.isValid())
                return color;
        }
        return {};
    case Qt::ToolTipRole:
        if (rowToolTip) {
            const QString tip = rowToolTip(index.row());
            if (!tip.isEmpty())
                return tip;
        }
        return {};
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Field* field = fieldAt(index.column());
    if (role != Qt::EditRole || !field || field->ReadOnly || !m_dataSet)
        return false;
    try {
        // setCurrentRow does nothing on an inactive dataset, so the RecNo check refuses the edit
        // there instead of writing it to another record.
        setCurrentRow(index.row());
        if (m_dataSet->RecNo() != index.row() + 1)
            return false;
        m_dataSet->Edit();
        field->SetValue(value);
    } catch (const DataError& e) {
        emit errorOccurred(e.message());
        return false;
    }
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const Field* field = fieldAt(section);
    if (!field)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return field->Label();
    case Qt::SizeHintRole: {
        const QFontMetrics metrics(QGuiApplication::font());
        // The width is DisplayChars digit widths plus 8: ten characters at a 7-pixel digit give 78
        // pixels.
        return QSize(metrics.horizontalAdvance(u'0') * field->DisplayChars() + 8, metrics.height() + 6);
    }
    default:
        return {};
    }
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    const Field* field = fieldAt(index.column());
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only writable data fields can be edited; fields of any other kind show but take no typing.
    if (!field->ReadOnly && field->Kind() == FieldKind::Data)
        flags |= Qt::ItemIsEditable;
    return flags;
}

int DataSetModel::currentRow() const {
    // RecNo is one-based, so record 1 is row 0; without a dataset the row is -1.
    return m_dataSet ? m_dataSet->RecNo() - 1 : -1;
}

void DataSetModel::setCurrentRow(int row) {
    // Moving only to a different row avoids asking the dataset for a move it does not need.
    if (m_dataSet && m_dataSet->Active() && row >= 0 && row != currentRow())
        m_dataSet->SetRecNo(row + 1);
}

} // namespace Platform
