#include "platform/ui/fieldlink.h"

#include "platform/dataset/clientdataset.h"

#include <QScopedValueRollback>

namespace Platform {

FieldLink::FieldLink(QObject* control, std::function<void(Field*)> show, std::function<void()> writeTyped)
    : QObject(control), m_show(std::move(show)), m_writeTyped(std::move(writeTyped)) {}

void FieldLink::setDataField(ClientDataSet* dataSet, const QString& fieldName) {
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    m_fieldName = fieldName;
    if (dataSet) {
        connect(dataSet, &ClientDataSet::dataReset, this, &FieldLink::refresh);
        connect(dataSet, &ClientDataSet::currentChanged, this, &FieldLink::refresh);
        connect(dataSet, &ClientDataSet::stateChanged, this, &FieldLink::refresh);
        // Not while this control writes: the Append that its write into an empty dataset makes asks too.
        if (m_writeTyped)
            connect(dataSet, &ClientDataSet::updatingRecord, this, [this] {
                if (!m_writing)
                    m_writeTyped();
            });
        connect(dataSet, &ClientDataSet::rowChanged, this, [this](int row) {
            if (m_dataSet && row == m_dataSet->RecNo() - 1)
                refresh();
        });
        // A control that outlives its dataset shows nothing once the dataset is gone; queued, so that a
        // window deleting its dataset among its children has none of its controls redrawn meanwhile.
        connect(dataSet, &QObject::destroyed, this, &FieldLink::refresh, Qt::QueuedConnection);
    }
    refresh();
}

Field* FieldLink::field() const {
    if (!m_dataSet || !m_dataSet->Active() ||
        (m_dataSet->IsEmpty() && m_dataSet->State() != DataSetState::Insert))
        return nullptr;
    return m_dataSet->FindField(m_fieldName);
}

bool FieldLink::canWrite() const {
    const Field* f = m_dataSet && m_dataSet->Active() ? m_dataSet->FindField(m_fieldName) : nullptr;
    return f && !f->ReadOnly && f->Kind() == FieldKind::Data;
}

void FieldLink::write(const QVariant& value) {
    if (!canWrite())
        return;
    {
        // The control keeps what was typed while its field takes it (and when the field refuses it).
        const QScopedValueRollback<bool> writing(m_writing, true);
        if (m_dataSet->State() == DataSetState::Browse)
            m_dataSet->Edit();
        m_dataSet->FindField(m_fieldName)->SetValue(value);
    }
    refresh();
}

void FieldLink::refresh() {
    if (!m_writing)
        m_show(field());
}

} // namespace Platform
