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
    // show is called with the field of the current row, or nullptr when there is none to show;
    // writeTyped writes what the control holds typed and not yet written, when the dataset asks for it
    // before it posts (ClientDataSet::updatingRecord); none for a control that writes at once.
    FieldLink(QObject* control, std::function<void(Field*)> show, std::function<void()> writeTyped = {});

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
    std::function<void()> m_writeTyped;
    bool m_writing = false;
};

} // namespace Platform
