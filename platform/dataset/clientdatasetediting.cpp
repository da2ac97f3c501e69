/*
 * Edits one row at a time through a buffer: Edit, Insert and Append set editRow and copy its
 * values into editBuf, Field::SetValue writes into that buffer and reruns calculated fields, and
 * Post copies the buffer back while updating the row's change-log status. Cancel drops the buffer
 * and removes a row that was inserted but not posted. CheckBrowseMode, which navigation calls
 * before every move, first lets the controls write pending text through updateRecord and then
 * posts if something changed, or cancels otherwise. Delete either marks a row Deleted and hides it
 * or removes it outright.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/clientdataset_p.h"
#include "platform/dataset/fieldvalue.h"

#include <QScopedValueRollback>

namespace Platform {

namespace {

// Only data fields take part, and null equals only null; calculated and other non-data fields are
// skipped, so changing just those never counts as a change.
bool sameData(const QList<Field*>& fields, const QVariantList& a, const QVariantList& b) {
    for (const Field* f : fields) {
        if (f->Kind() != FieldKind::Data)
            continue;
        const QVariant& x = a.at(f->Index());
        const QVariant& y = b.at(f->Index());
        if (x.isNull() != y.isNull() || (!x.isNull() && compareValues(x, y) != 0))
            return false;
    }
    return true;
}

} // namespace

void ClientDataSet::Edit() {
    d->requireActive();
    // Editing is already under way, so the call does nothing.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // Editing an empty dataset starts an append instead.
    if (d->view.empty()) {
        Append();
        return;
    }
    // The view is not empty here, so cur is in range; the row itself stays untouched until Post.
    d->editRow = d->view[size_t(d->cur)];
    d->editBuf = d->editRow->values;
    d->modified = false;
    d->setState(DataSetState::Edit);
}

void ClientDataSet::Append() {
    d->beginInsert(true);
}

void ClientDataSet::Insert() {
    d->beginInsert(false);
}

// The new row stands in the view from the start, so that grids show it; it joins the change log
// only when it is posted.
void ClientDataSet::Private::beginInsert(bool append) {
    requireActive();
    // Any open edit is finished before the new row is placed.
    q->CheckBrowseMode();
    if (q->BeforeScroll)
        q->BeforeScroll(*q);
    auto row = std::make_unique<DataRow>();
    row->id = nextId++;
    row->values.resize(q->m_fields.size());
    // Insert goes in front of the current row, or at 0 when the view is empty and cur is -1.
    const int pos = append ? int(view.size()) : std::max(cur, 0);
    auto at = rows.end();
    // The new row also goes into `rows` just before the row it displaces, or at the end, so
    // natural order matches what the unsorted view shows.
    if (pos < int(view.size())) {
        const DataRow* before = view[size_t(pos)];
        at = std::find_if(rows.begin(), rows.end(), [before](const auto& r) { return r.get() == before; });
    }
    editRow = row.get();
    rows.insert(at, std::move(row));
    view.insert(view.begin() + pos, editRow);
    cur = pos;
    q->m_bof = false;
    // Only an append leaves the cursor at Eof.
    q->m_eof = append;
    editBuf = editRow->values;
    setState(DataSetState::Insert);
    // Calculated fields are filled with the new row's record number before OnNewRecord runs.
    recalc(editBuf, cur + 1);
    if (q->OnNewRecord)
        q->OnNewRecord(*q);
    // Defaults set by OnNewRecord do not count as edits, so an insert the user never touched is
    // cancelled rather than posted by CheckBrowseMode.
    modified = false;
    emitReset();
    emitCurrent();
    if (q->AfterScroll)
        q->AfterScroll(*q);
}

void ClientDataSet::Post() {
    // Text still in the controls reaches the buffer before the state is checked.
    d->updateRecord();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (BeforePost)
        BeforePost(*this);
    DataRow* row = d->editRow;
    if (m_state == DataSetState::Insert) {
        // With LogChanges off, the new row stays Unchanged and is never sent to the server.
        row->status = LogChanges ? RowStatus::Inserted : RowStatus::Unchanged;
        row->seq = d->nextSeq++;
    } else if (!sameData(m_fields, d->editBuf, row->values) && LogChanges) {
        if (row->status == RowStatus::Unchanged) {
            row->original = row->values;
            row->status = RowStatus::Modified;
            row->seq = d->nextSeq++;
        } else if (row->status == RowStatus::Modified && sameData(m_fields, d->editBuf, row->original)) {
            row->original.clear();
            row->status = RowStatus::Unchanged;
        }
    }
    row->values = d->editBuf;
    d->editRow = nullptr;
    d->editBuf.clear();
    d->modified = false;
    d->recalc(row->values, d->cur + 1);
    d->invalidate();
    m_state = DataSetState::Browse;
    // A filter or an index can move or hide the posted row, so the view is rebuilt around it;
    // otherwise only that row is redrawn.
    if (m_filtered || d->activeIndex()) {
        d->rebuildView(row);
        d->emitReset();
        d->emitCurrent();
    } else {
        m_bof = m_eof = false;
        d->emitRow(d->cur);
    }
    d->emitState();
    if (AfterPost)
        AfterPost(*this);
}

void ClientDataSet::Cancel() {
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    DataRow* row = d->editRow;
    d->editRow = nullptr;
    d->editBuf.clear();
    d->modified = false;
    const bool inserting = m_state == DataSetState::Insert;
    m_state = DataSetState::Browse;
    // The inserted row was already placed in `rows` and the view, so it must be taken out; an edit
    // only needs a redraw, since the row was never written.
    if (inserting) {
        d->removeRow(row);
        d->emitReset();
        d->emitCurrent();
    } else {
        d->emitRow(d->cur);
    }
    d->emitState();
}

void ClientDataSet::Delete() {
    d->requireActive();
    // Deleting during an insert just discards the unposted row.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (d->view.empty())
        throw DataError(d->qualified(QStringLiteral("数据集为空，不能删除")));
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    // Any edit of the current row is dropped without being posted.
    d->editRow = nullptr;
    d->editBuf.clear();
    d->modified = false;
    m_state = DataSetState::Browse;
    DataRow* row = d->view[size_t(d->cur)];
    // A row inserted since the last merge has nothing on the server, so it is removed outright, as
    // every row is when LogChanges is off.
    if (LogChanges && row->status != RowStatus::Inserted) {
        // A row that is already Modified keeps its first originals and its seq.
        if (row->status == RowStatus::Unchanged) {
            row->original = row->values;
            row->seq = d->nextSeq++;
        }
        row->status = RowStatus::Deleted;
        d->view.erase(d->view.begin() + d->cur);
        // The same index now holds the row that followed, or the last row if the last one was
        // deleted.
        d->placeCursor(d->cur);
    } else {
        d->removeRow(row);
    }
    d->invalidate();
    // Record numbers of the following rows shift, so calculated fields run again.
    d->recalcAll();
    d->emitReset();
    d->emitState();
    d->emitCurrent();
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void ClientDataSet::CheckBrowseMode() {
    d->updateRecord();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (d->modified)
        Post();
    else
        Cancel();
}

void ClientDataSet::Private::updateRecord() {
    // Skipped when the dataset is inactive, controls are disabled, or a slot calls back in while
    // the signal is running.
    if (!q->Active() || q->ControlsDisabled() || updatingRecord)
        return;
    const QScopedValueRollback<bool> updating(updatingRecord, true);
    emit q->updatingRecord();
}

bool ClientDataSet::Modified() const {
    return d->modified;
}

// Drops a row that never reached the server, and its place in the view.
void ClientDataSet::Private::removeRow(DataRow* row) {
    const int pos = viewPos(row);
    if (pos >= 0)
        view.erase(view.begin() + pos);
    std::erase_if(rows, [row](const auto& r) { return r.get() == row; });
    // A row outside the view leaves cur where it was; otherwise, say with 5 rows, removing
    // position 4 puts the cursor on min(4, 3) = 3.
    placeCursor(pos >= 0 ? std::min(pos, int(view.size()) - 1) : cur);
    invalidate();
}

void Field::SetValue(const QVariant& value) {
    ClientDataSet::Private* d = m_owner->d.get();
    // Inside OnCalcFields only non-data fields may be set, and they go to the row being
    // calculated.
    if (d->calculating) {
        if (m_kind == FieldKind::Data)
            throw DataError(d->qualified(QStringLiteral("计算字段事件中不能修改数据字段 '%1'").arg(m_name)));
        (*d->context)[m_index] = convertFieldValue(m_type, value);
        return;
    }
    if (!d->editRow)
        throw DataError(d->qualified(QStringLiteral("数据集不在编辑状态，不能修改字段 '%1'").arg(m_name)));
    d->editBuf[m_index] = convertFieldValue(m_type, value);
    // Writing a calculated field does not mark the record modified, so it alone never forces a
    // post.
    if (m_kind != FieldKind::Calculated)
        d->modified = true;
    // Calculated fields are rerun on each change so the controls show the result at once.
    d->recalc(d->editBuf, d->cur + 1);
    d->emitRow(d->cur);
    if (OnChange)
        OnChange(*this);
}

} // namespace Platform
