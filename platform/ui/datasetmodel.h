#pragma once
// A table model over a client dataset for grids: the visible fields are the columns, with their
// labels, display formats and widths; the current row follows the view and the view the current row.

#include "platform/dataset/clientdataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace Platform {

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet* dataSet, QObject* parent = nullptr);

    ClientDataSet* dataSet() const { return m_dataSet; }
    Field* fieldAt(int column) const; // the visible field shown in that column

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Background colour per row, e.g. the shading of odd or flagged rows; returns an invalid QColor for none.
    std::function<QColor(int row)> rowColor;
    // Tooltip per row, e.g. why the server refused it; "" for none.
    std::function<QString(int row)> rowToolTip;

    int currentRow() const;
    // These fields' columns come first, in this order; the other visible fields follow in field order.
    // Kept whenever the columns change.
    void setColumnOrder(const QStringList& fieldNames);

public slots:
    void setCurrentRow(int row); // moves the dataset's current row
signals:
    void currentRowChanged(int row);            // the dataset moved
    void errorOccurred(const QString& message); // a typed value was refused (e.g. not a number)

private:
    void refreshColumns();

    QPointer<ClientDataSet> m_dataSet;
    QList<Field*> m_columns;
    QStringList m_columnOrder;
};

} // namespace Platform
