/*
 * Moves a cursor over `view`: cur is an index into it, -1 when it is empty, with Bof and Eof flags
 * beside it. Each navigation call first requires an active dataset, then runs CheckBrowseMode so
 * an open edit is posted or cancelled, then makes the move between the BeforeScroll and
 * AfterScroll events. RecNo is cur + 1, except while an event looks at another row through the
 * context. Bookmarks are row ids looked up in the view, and a counter held by DisableControls and
 * EnableControls marks when controls are disabled.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/clientdataset_p.h"
#include "platform/dataset/fieldvalue.h"

namespace Platform {

namespace {

// Runs the scroll events around a move, as every navigation call does.
template <typename Move> void scroll(ClientDataSet& ds, Move&& move) {
    if (ds.BeforeScroll)
        ds.BeforeScroll(ds);
    move();
    if (ds.AfterScroll)
        ds.AfterScroll(ds);
}

} // namespace

void ClientDataSet::Private::placeCursor(int pos) {
    const int n = int(view.size());
    // With 3 rows, pos 5 becomes 2 and pos -1 becomes 0; an empty view gives cur -1 with both
    // flags set.
    cur = n == 0 ? -1 : std::clamp(pos, 0, n - 1);
    q->m_bof = q->m_eof = n == 0;
}

void ClientDataSet::Private::moveTo(int pos) {
    placeCursor(pos);
    emitCurrent();
}

void ClientDataSet::First() {
    d->requireActive();
    CheckBrowseMode();
    scroll(*this, [this] {
        d->moveTo(0);
        // moveTo clears Bof, so First sets it again afterwards, as Last does with Eof.
        m_bof = true;
    });
}

void ClientDataSet::Last() {
    d->requireActive();
    CheckBrowseMode();
    scroll(*this, [this] {
        d->moveTo(int(d->view.size()) - 1);
        m_eof = true;
    });
}

void ClientDataSet::Next() {
    MoveBy(1);
}

void ClientDataSet::Prior() {
    MoveBy(-1);
}

int ClientDataSet::MoveBy(int distance) {
    d->requireActive();
    CheckBrowseMode();
    int moved = 0;
    scroll(*this, [&] {
        const int last = int(d->view.size()) - 1;
        // Next at Eof, Prior at Bof or a zero distance leaves the cursor alone and returns 0; an
        // empty view always has both flags set, so it stops here.
        if ((distance > 0 && m_eof) || (distance < 0 && m_bof) || distance == 0)
            return;
        m_bof = m_eof = false;
        // With 5 rows (last 4) and cur 2, MoveBy(10) clamps to 4, sets Eof and returns 2; Prior
        // from row 0 clamps to 0, sets Bof and returns 0.
        int target = d->cur + distance;
        if (target > last) {
            target = last;
            m_eof = true;
        } else if (target < 0) {
            target = 0;
            m_bof = true;
        }
        moved = target - d->cur;
        d->cur = target;
        if (moved != 0)
            d->emitCurrent();
    });
    return moved;
}

int ClientDataSet::RecNo() const {
    // Inside OnCalcFields this is the record number of the row being calculated, and inside
    // OnFilterRecord it is 0.
    if (d->context)
        return d->contextRecNo;
    return Active() ? d->cur + 1 : 0;
}

void ClientDataSet::SetRecNo(int recNo) {
    d->requireActive();
    // Asking for the current record returns before CheckBrowseMode, so an open edit stays open;
    // out-of-range numbers are ignored.
    if (recNo == d->cur + 1)
        return;
    CheckBrowseMode();
    if (recNo < 1 || recNo > RecordCount())
        return;
    scroll(*this, [&] { d->moveTo(recNo - 1); });
}

int ClientDataSet::RecordCount() const {
    return Active() ? int(d->view.size()) : 0;
}

bool ClientDataSet::Locate(const QString& fields, const QVariantList& values, bool caseInsensitive,
                           bool partialKey) {
    d->requireActive();
    QList<Field*> keys;
    for (const QString& name : fields.split(u';', Qt::SkipEmptyParts))
        keys.append(FieldByName(name.trimmed()));
    // Field and value counts must match, and this is checked before any open edit is finished.
    if (keys.isEmpty() || keys.size() != values.size())
        return false;
    CheckBrowseMode();

    QVariantList wanted;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QVariant typed;
        // A value that cannot be converted to its field's type means no match, and the cursor does
        // not move.
        if (!tryConvertFieldValue(keys[i]->DataType(), values[i], &typed))
            return false;
        wanted.append(typed);
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](const DataRow* row) {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QVariant& have = row->values.at(keys[i]->Index());
            // Text keys compare as text, optionally case-insensitive and by prefix; every other
            // type needs an exact compareValues match, whatever partialKey says.
            if (keys[i]->DataType() == FieldType::Text) {
                const QString text = valueToText(have);
                const QString key = valueToText(wanted[i]);
                if (partialKey ? !text.startsWith(key, cs) : text.compare(key, cs) != 0)
                    return false;
            } else if (compareValues(have, wanted[i]) != 0) {
                return false;
            }
        }
        return true;
    };
    // Searches in view order and stops at the first match, so rows hidden by the filter are never
    // found.
    for (size_t pos = 0; pos < d->view.size(); ++pos) {
        if (matches(d->view[pos])) {
            scroll(*this, [&] { d->moveTo(int(pos)); });
            return true;
        }
    }
    return false;
}

ClientDataSet::Bookmark ClientDataSet::GetBookmark() const {
    // 0 when inactive or when there is no current row.
    return Active() && d->cur >= 0 ? d->view[size_t(d->cur)]->id : 0;
}

bool ClientDataSet::BookmarkValid(Bookmark bookmark) const {
    // Only rows in the view count, so a filtered-out or deleted row is not valid even though it is
    // still kept.
    return std::any_of(d->view.begin(), d->view.end(),
                       [bookmark](const DataRow* r) { return r->id == bookmark; });
}

void ClientDataSet::GotoBookmark(Bookmark bookmark) {
    d->requireActive();
    CheckBrowseMode();
    const auto it = std::find_if(d->view.begin(), d->view.end(),
                                 [bookmark](const DataRow* r) { return r->id == bookmark; });
    if (it == d->view.end())
        throw DataError(d->qualified(QStringLiteral("记录不存在")));
    scroll(*this, [&] { d->moveTo(int(it - d->view.begin())); });
}

void ClientDataSet::DisableControls() {
    ++m_disableCount;
}

void ClientDataSet::EnableControls() {
    // Enable calls beyond the matching Disable calls are ignored; the last one re-sends reset,
    // state and current so the controls redraw in full.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    emit dataReset();
    emit stateChanged(m_state);
    emit currentChanged(d->cur);
}

} // namespace Platform
