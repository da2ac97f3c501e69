/*
 * Keeps the change log that sits on each row's status, original values and sequence number, and
 * reads, sends, undoes or merges it. Delta and ApplyUpdates both walk the pending rows in seq
 * order, so the index of a change in the list sent to the server is the index its failures come
 * back with. Merging a row clears its status, originals and seq, which makes it part of what the
 * server holds. Deleted rows stay in `rows` until a merge or an accepted apply removes them. Undo
 * calls cancel any open edit first and then rebuild the view.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/clientdataset_p.h"

#include <algorithm>
#include <optional>

namespace Platform {

namespace {

// The rows of the change log in the order their changes were made.
std::vector<DataRow*> pendingRows(const std::vector<std::unique_ptr<DataRow>>& rows) {
    std::vector<DataRow*> pending;
    for (const auto& row : rows)
        if (row->status != RowStatus::Unchanged)
            pending.push_back(row.get());
    // A logged change takes a fresh nextSeq only when the row first leaves Unchanged, so later
    // edits or a delete keep its place in this order.
    std::sort(pending.begin(), pending.end(),
              [](const DataRow* a, const DataRow* b) { return a->seq < b->seq; });
    return pending;
}

// The default case also covers Unchanged, which pendingRows never returns.
ChangeKind kindOf(RowStatus status) {
    switch (status) {
    case RowStatus::Inserted:
        return ChangeKind::Insert;
    case RowStatus::Deleted:
        return ChangeKind::Delete;
    default:
        return ChangeKind::Modify;
    }
}

// The row as last merged: its change is now part of what the server holds.
void merge(DataRow* row) {
    row->status = RowStatus::Unchanged;
    row->original.clear();
    row->seq = 0;
}

} // namespace

// Counts over `rows`, so deleted rows that are hidden from the view are included.
int ClientDataSet::ChangeCount() const {
    return int(std::count_if(d->rows.begin(), d->rows.end(),
                             [](const auto& row) { return row->status != RowStatus::Unchanged; }));
}

QList<Change> ClientDataSet::Delta() const {
    QList<Change> changes;
    for (const DataRow* row : pendingRows(d->rows)) {
        Change change;
        change.kind = kindOf(row->status);
        // An insert has only new values, a delete only old ones, and a modify has both; dataValues
        // reduces each set to match dataFieldDefs.
        if (row->status != RowStatus::Inserted)
            change.oldValues = d->dataValues(row->original);
        if (row->status != RowStatus::Deleted)
            change.newValues = d->dataValues(row->values);
        changes.append(change);
    }
    return changes;
}

void ClientDataSet::CancelUpdates() {
    if (!Active())
        return;
    Cancel();
    const DataRow* current = d->cur >= 0 ? d->view[size_t(d->cur)] : nullptr;
    // An inserted current row is erased below, so the view then keeps the old position instead.
    if (current && current->status == RowStatus::Inserted)
        current = nullptr;
    // Inserted rows go first, so the loop below restores only rows that have originals; deleted
    // rows come back into the view on rebuild.
    std::erase_if(d->rows, [](const auto& row) { return row->status == RowStatus::Inserted; });
    for (const auto& row : d->rows) {
        if (row->status == RowStatus::Modified || row->status == RowStatus::Deleted)
            row->values = row->original;
        merge(row.get());
    }
    // The recorded errors refer to changes that no longer exist.
    m_updateErrors.clear();
    d->rebuildView(current);
    d->emitReset();
    d->emitCurrent();
}

void ClientDataSet::RevertRecord() {
    if (!Active())
        return;
    Cancel();
    // Cancel has already removed an unposted insert; cur is -1 only when the view is empty.
    if (d->cur < 0)
        return;
    DataRow* row = d->view[size_t(d->cur)];
    if (row->status == RowStatus::Inserted) {
        std::erase_if(d->rows, [row](const auto& r) { return r.get() == row; });
        d->rebuildView(nullptr); // the cursor stays at the place, on the row that follows
    } else if (row->status == RowStatus::Modified) {
        row->values = row->original;
        merge(row);
        d->rebuildView(row);
    } else {
        return;
    }
    d->emitReset();
    d->emitCurrent();
}

void ClientDataSet::MergeChangeLog() {
    if (!Active())
        return;
    // An open edit is posted or dropped first, so it is logged or discarded before the merge.
    CheckBrowseMode();
    // Deleted rows are not in the view, so erasing them leaves every view pointer valid and no
    // rebuild is needed.
    std::erase_if(d->rows, [](const auto& row) { return row->status == RowStatus::Deleted; });
    for (const auto& row : d->rows)
        merge(row.get());
    m_updateErrors.clear();
}

int ClientDataSet::ApplyUpdates(int maxErrors) {
    if (!m_server)
        throw DataError(d->qualified(QStringLiteral("没有连接数据服务器")));
    d->requireActive();
    CheckBrowseMode();
    // Taken before Delta builds its own list in the same seq order, so failure.index i names
    // pending[i].
    const std::vector<DataRow*> pending = pendingRows(d->rows);
    m_updateErrors.clear();
    if (pending.empty())
        return 0;
    const QList<ApplyFailure> failures =
        m_server->apply(ProviderName, CommandText, maxErrors, d->dataFieldDefs(), Delta());

    // Only the first message for each index is kept, and indexes outside the range are ignored:
    // with 3 pending rows, failures {2,"x"}, {2,"y"}, {7,...} leave only refused[2] = "x".
    std::vector<std::optional<QString>> refused(pending.size());
    for (const ApplyFailure& failure : failures)
        if (failure.index >= 0 && size_t(failure.index) < pending.size() && !refused[size_t(failure.index)])
            refused[size_t(failure.index)] = failure.message;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!refused[i])
            continue;
        const DataRow* row = pending[i];
        // A deleted row, or one hidden by the filter, has no view position, so its error reports
        // record number 0.
        const int pos = row->status == RowStatus::Deleted ? -1 : d->viewPos(row);
        m_updateErrors.append(UpdateError{pos + 1, kindOf(row->status), *refused[i]});
    }
    // Deleted rows the server took are gone for good; refused changes wait for the next apply.
    std::vector<const DataRow*> gone;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (refused[i])
            continue;
        if (pending[i]->status == RowStatus::Deleted)
            gone.push_back(pending[i]);
        else
            merge(pending[i]);
    }
    // Sorting the pointers lets each row be checked with a binary search.
    std::sort(gone.begin(), gone.end());
    std::erase_if(d->rows,
                  [&](const auto& row) { return std::binary_search(gone.begin(), gone.end(), row.get()); });
    return int(m_updateErrors.size());
}

} // namespace Platform
