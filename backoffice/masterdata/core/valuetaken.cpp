/*
 * Decides whether a value is used by another row. It scans the list's cached rows first, then
 * fetches the provider's rows afresh and compares the server's count with the rows the list
 * already accounts for.
 */
#include "backoffice/masterdata/core/valuetaken.h"

#include "platform/dataset/clientdataset.h"

namespace Kavrel {

namespace {

bool Same(const QVariant& stored, const QString& value) {
    return stored.toString().trimmed().compare(value, Qt::CaseInsensitive) == 0;
}

// Rows of the server that the list's change log has deleted or changed away from the value.
int RowsLeftByChanges(const Platform::ClientDataSet& list, int fieldIndex, const QString& value) {
    int left = 0;
    for (const Platform::Change& change : list.Delta())
        if (change.kind != Platform::ChangeKind::Insert && Same(change.oldValues.value(fieldIndex), value))
            ++left;
    return left;
}

} // namespace

bool ValueTaken(Platform::ClientDataSet& list, const QString& field, const QString& value, bool editing) {
    const QString wanted = value.trimmed();
    const int fieldIndex = list.FieldByName(field)->Index();
    // RecNo counts from 1, hence row + 1 in the test below; 0 excludes no row when adding.
    const int own = editing ? list.RecNo() : 0;
    for (int row = 0; row < list.RecordCount(); ++row)
        if (row + 1 != own && Same(list.ValueAt(row, fieldIndex), wanted))
            return true;

    Platform::ClientDataSet fresh;
    fresh.SetRemoteServer(list.RemoteServer());
    fresh.ProviderName = list.ProviderName;
    fresh.CommandText = list.CommandText;
    fresh.Open();
    const int freshIndex = fresh.FieldByName(field)->Index();
    int onServer = 0;
    for (int row = 0; row < fresh.RecordCount(); ++row)
        if (Same(fresh.ValueAt(row, freshIndex), wanted))
            ++onServer;
    // The server's rows that the list already holds unchanged were counted above.
    int heldUnchanged = 0;
    for (int row = 0; row < list.RecordCount(); ++row)
        if (Same(list.ValueAt(row, fieldIndex), wanted))
            ++heldUnchanged;
    // Example: the server holds 2 rows with the value, and the list holds 1 of them unchanged and
    // has changed the other away. Then 2 > 1 + 1 is false, so the value is free.
    return onServer > heldUnchanged + RowsLeftByChanges(list, fieldIndex, wanted);
}

} // namespace Kavrel
