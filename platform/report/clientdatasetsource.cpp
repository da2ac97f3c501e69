/*
 * Presents a client dataset to a report as columns, leaving out hidden fields and showing some
 * under template names. Hidden and renamed fields are keyed by their lower-case name. offered()
 * rebuilds the visible list, in the dataset's field order, on every call, so the column numbers
 * that value() and displayText() take follow fieldNames(). While the dataset is inactive there are
 * no rows.
 */
#include "platform/report/clientdatasetsource.h"

#include "platform/dataset/clientdataset.h"

#include <algorithm>

namespace Platform {

ClientDataSetSource::ClientDataSetSource(const ClientDataSet* dataSet) : m_dataSet(dataSet) {}

void ClientDataSetSource::hideFields(const QStringList& fieldNames) {
    for (const QString& name : fieldNames)
        m_hidden.append(name.toLower());
}

void ClientDataSetSource::renameField(const QString& fieldName, const QString& templateName) {
    m_renamed.insert(fieldName.toLower(), templateName);
}

// Names match the dataset's fields in any case, and entries that name no field change nothing. A
// pair whose template name equals its first name exactly adds no rename. Fields hidden earlier
// stay hidden.
void ClientDataSetSource::offerOnly(const QList<std::pair<QString, QString>>& fields) {
    for (const Field* field : m_dataSet->Fields()) {
        const auto named = std::find_if(fields.begin(), fields.end(), [&](const auto& entry) {
            return entry.first.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (named == fields.end())
            m_hidden.append(field->FieldName().toLower());
        else if (named->second != named->first)
            renameField(field->FieldName(), named->second);
    }
}

// A field is left out when its lower-case name is in m_hidden, so hideFields("Qty") also hides
// "QTY".
QList<const Field*> ClientDataSetSource::offered() const {
    QList<const Field*> fields;
    for (const Field* field : m_dataSet->Fields())
        if (!m_hidden.contains(field->FieldName().toLower()))
            fields.append(field);
    return fields;
}

int ClientDataSetSource::rowCount() const {
    return m_dataSet->Active() ? m_dataSet->RecordCount() : 0;
}

QStringList ClientDataSetSource::fieldNames() const {
    QStringList names;
    for (const Field* field : offered())
        names.append(m_renamed.value(field->FieldName().toLower(), field->FieldName()));
    return names;
}

// Column numbers map through the offered list to the dataset's own field index. An out-of-range
// row or column gives a null QVariant.
QVariant ClientDataSetSource::value(int row, int field) const {
    const QList<const Field*> fields = offered();
    if (field < 0 || field >= fields.size() || row < 0 || row >= rowCount())
        return QVariant();
    return m_dataSet->ValueAt(row, fields[field]->Index());
}

QString ClientDataSetSource::displayText(int row, int field) const {
    const QList<const Field*> fields = offered();
    if (field < 0 || field >= fields.size())
        return QString();
    // An out-of-range row is caught by value(), which hands a null QVariant to the field's
    // formatting.
    return fields[field]->DisplayTextOf(value(row, field));
}

} // namespace Platform
