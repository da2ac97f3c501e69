#pragma once
// The tie between a data-aware control and one field of a dataset: it tells the control to show the
// field's value whenever the current row, the row's values or the dataset change, and writes the
// control's value into the field (putting the dataset into edit state first, so the field's change
// event runs). Posting is left to the window, as with the grid.

#include "platform/dataset/clientdataset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace Platform {

class FieldLink : public QObject {
    Q_OBJECT
public:
    // show is called with the field of the current row, or nullptr when there is none to show.
    FieldLink(QObject* control, std::function<void(Field*)> show);

    void setDataField(ClientDataSet* dataSet, const QString& fieldName);
    ClientDataSet* dataSet() const { return m_dataSet; }
    QString fieldName() const { return m_fieldName; }
    Field* field() const; // nullptr while the dataset is closed, empty or lacks the field
    bool canWrite() const;

    void write(const QVariant& value);
    void refresh();

private:
    QPointer<ClientDataSet> m_dataSet;
    QString m_fieldName;
    std::function<void(Field*)> m_show;
    bool m_writing = false;
};

} // namespace Platform
