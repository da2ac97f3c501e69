/*
 * Builds `view` from `rows`, keeping rows that are not deleted and, while Filtered is on, pass the
 * filter expression and then OnFilterRecord, and orders them with a stable sort by the active
 * index, either a named one or the list from SetIndexFieldNames. Each rebuild keeps the current
 * row where it can, then reruns calculated fields and invalidates aggregates. ContextGuard
 * redirects Field values and RecNo to the row an event is looking at and puts the previous context
 * back afterwards, so guards nest. Sum aggregates are computed over the view on demand and cached
 * until the next invalidate.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/clientdataset_p.h"
#include "platform/dataset/fieldvalue.h"

#include <algorithm>

namespace Platform {

namespace {

// Names are trimmed and blanks dropped: "a; ;b" gives a and b.
QStringList splitNames(const QString& names) {
    QStringList out;
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            out.append(name.trimmed());
    return out;
}

} // namespace

ClientDataSet::Private::ContextGuard::ContextGuard(Private* d, QVariantList* values, int recNo,
                                                   bool calculating)
    : m_d(d), m_values(d->context), m_recNo(d->contextRecNo), m_calculating(d->calculating) {
    d->context = values;
    d->contextRecNo = recNo;
    d->calculating = calculating;
}

ClientDataSet::Private::ContextGuard::~ContextGuard() {
    m_d->context = m_values;
    m_d->contextRecNo = m_recNo;
    m_d->calculating = m_calculating;
}

// --- calculated fields

void ClientDataSet::Private::recalc(QVariantList& values, int recNo) {
    if (!q->OnCalcFields || !hasCalcFields())
        return;
    // Calculated fields start empty on each calculation; internal ones keep what was stored.
    for (const Field* f : q->m_fields)
        if (f->Kind() == FieldKind::Calculated)
            values[f->Index()] = QVariant();
    // Field values and RecNo now refer to `values` until the handler returns.
    ContextGuard guard(this, &values, recNo, true);
    q->OnCalcFields(*q);
}

void ClientDataSet::Private::recalcAll() {
    if (!q->OnCalcFields || !hasCalcFields())
        return;
    for (size_t pos = 0; pos < view.size(); ++pos)
        recalc(view[pos] == editRow ? editBuf : view[pos]->values, int(pos) + 1);
}

// --- the view: filter and order

bool ClientDataSet::Private::accepts(DataRow* row) {
    if (!q->m_filtered)
        return true;
    // The expression is checked first, and OnFilterRecord sees only rows it passes, with RecNo 0
    // because the row has no position yet.
    if (filter && !filter->matches(row->values))
        return false;
    if (q->OnFilterRecord) {
        ContextGuard guard(this, &row->values, 0, false);
        return q->OnFilterRecord(*q);
    }
    return true;
}

const IndexDef* ClientDataSet::Private::activeIndex() const {
    // A named index takes precedence; a name with no matching index gives natural order.
    if (!q->m_indexName.isEmpty()) {
        for (const IndexDef& index : indexes)
            if (index.name.compare(q->m_indexName, Qt::CaseInsensitive) == 0)
                return &index;
        return nullptr;
    }
    return fieldNamesIndex.fields.isEmpty() ? nullptr : &fieldNamesIndex;
}

void ClientDataSet::Private::sortView() {
    const IndexDef* index = activeIndex();
    if (!index)
        return;
    struct Key {
        int field;
        bool descending;
    };
    std::vector<Key> keys;
    for (const QString& name : index->fields) {
        const Field* f = q->FindField(name);
        if (!f)
            throw DataError(qualified(QStringLiteral("索引字段 '%1' 不存在").arg(name)));
        // Descending names are kept in lower case, so they match whatever the case of the index
        // field name.
        keys.push_back({f->Index(), index->descending.contains(name.toLower())});
    }
    // The stable sort keeps natural order among equal keys; with City ascending and Amount
    // descending, rows of one city come highest Amount first.
    std::stable_sort(view.begin(), view.end(), [&keys](const DataRow* a, const DataRow* b) {
        for (const Key& key : keys) {
            const int c = collateValues(a->values.at(key.field), b->values.at(key.field));
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

int ClientDataSet::Private::viewPos(const DataRow* row) const {
    const auto it = std::find(view.begin(), view.end(), row);
    return it == view.end() ? -1 : int(it - view.begin());
}

// Rebuilds the view from the rows; the current row stays `keep` when it is still shown, else the
// position is kept as far as the view allows.
void ClientDataSet::Private::rebuildView(const DataRow* keep) {
    const int oldCur = cur;
    view.clear();
    view.reserve(rows.size());
    for (const auto& row : rows)
        if (row->status != RowStatus::Deleted && accepts(row.get()))
            view.push_back(row.get());
    sortView();
    // When `keep` is missing or filtered out, the old position is kept, clamped to the new size.
    const int pos = keep ? viewPos(keep) : -1;
    placeCursor(pos >= 0 ? pos : oldCur);
    // Row set and record numbers changed, so aggregates and calculated fields are refreshed.
    invalidate();
    recalcAll();
}

// A filter meets the fields only while it is in force: an unused one never stops an Open.
void ClientDataSet::Private::bindFilter() {
    if (!filter || !q->m_filtered)
        return;
    // Each name resolves to its field index and type, or to nullopt when there is no such field.
    filter->bind([this](const QString& name) -> std::optional<FilterExpression::FieldRef> {
        const Field* f = q->FindField(name);
        if (!f)
            return std::nullopt;
        return FilterExpression::FieldRef{f->Index(), f->DataType()};
    });
}

void ClientDataSet::Private::reorder() {
    if (!q->Active())
        return;
    q->CheckBrowseMode();
    // The current row is passed by pointer so it stays current if it is still shown.
    rebuildView(cur >= 0 ? view[size_t(cur)] : nullptr);
    emitReset();
    emitCurrent();
}

void ClientDataSet::SetFilter(const QString& filter) {
    std::unique_ptr<FilterExpression> parsed;
    // Blank text clears the expression.
    if (!filter.trimmed().isEmpty())
        parsed = std::make_unique<FilterExpression>(filter);
    std::swap(d->filter, parsed);
    try {
        if (Active())
            d->bindFilter();
    } catch (...) {
        // A failed bind puts the previous expression back, and the stored text is not changed
        // either.
        std::swap(d->filter, parsed);
        throw;
    }
    m_filter = filter;
    // reorder does nothing on an inactive dataset.
    if (m_filtered)
        d->reorder();
}

void ClientDataSet::SetFiltered(bool on) {
    if (m_filtered == on)
        return;
    m_filtered = on;
    try {
        if (Active())
            d->bindFilter();
    } catch (...) {
        // Binding only happens when filtering is being turned on, so falling back to off restores
        // the previous value.
        m_filtered = false;
        throw;
    }
    d->reorder();
}

// --- indexes

void ClientDataSet::AddIndex(const QString& name, const QString& fields, const QString& descFields) {
    IndexDef index{name, splitNames(fields), splitNames(descFields.toLower())};
    if (index.fields.isEmpty())
        throw DataError(d->qualified(QStringLiteral("索引 '%1' 没有字段").arg(name)));
    // Field names are checked only while active.
    for (const QString& field : index.fields)
        if (Active() && !FindField(field))
            throw DataError(d->qualified(QStringLiteral("索引字段 '%1' 不存在").arg(field)));
    // A new index with the same name, in any case, replaces the old one.
    auto it = std::find_if(d->indexes.begin(), d->indexes.end(),
                           [&](const IndexDef& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it != d->indexes.end())
        *it = index;
    else
        d->indexes.append(index);
    if (m_indexName.compare(name, Qt::CaseInsensitive) == 0)
        d->reorder();
}

void ClientDataSet::DeleteIndex(const QString& name) {
    const qsizetype removed = d->indexes.removeIf(
        [&](const IndexDef& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
    // Removing the index in use goes back to natural order.
    if (removed && m_indexName.compare(name, Qt::CaseInsensitive) == 0) {
        m_indexName.clear();
        d->reorder();
    }
}

QStringList ClientDataSet::IndexNames() const {
    QStringList names;
    for (const IndexDef& index : d->indexes)
        names.append(index.name);
    return names;
}

// An empty name clears the ordering; a named index and a field list never apply together.
void ClientDataSet::SetIndexName(const QString& name) {
    if (!name.isEmpty() && !IndexNames().contains(name, Qt::CaseInsensitive))
        throw DataError(d->qualified(QStringLiteral("索引 '%1' 不存在").arg(name)));
    m_indexName = name;
    d->fieldNamesIndex = IndexDef();
    d->reorder();
}

QString ClientDataSet::IndexFieldNames() const {
    return d->fieldNamesIndex.fields.join(u';');
}

void ClientDataSet::SetIndexFieldNames(const QString& fields) {
    // Every field is checked before anything changes; an empty list clears the ordering.
    for (const QString& field : splitNames(fields))
        if (Active() && !FindField(field))
            throw DataError(d->qualified(QStringLiteral("索引字段 '%1' 不存在").arg(field)));
    d->fieldNamesIndex = IndexDef{QString(), splitNames(fields), {}};
    m_indexName.clear();
    d->reorder();
}

// --- aggregates

void ClientDataSet::AddSumAggregate(const QString& name, const QString& field) {
    // A new aggregate with the same name replaces the old one.
    d->aggregates.removeIf(
        [&](const SumAggregate& a) { return a.name.compare(name, Qt::CaseInsensitive) == 0; });
    d->aggregates.append(SumAggregate{name, field});
    d->invalidate();
}

QVariant ClientDataSet::AggregateValue(const QString& name) const {
    const auto it = std::find_if(d->aggregates.begin(), d->aggregates.end(), [&](const SumAggregate& a) {
        return a.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (it == d->aggregates.end())
        throw DataError(d->qualified(QStringLiteral("汇总 '%1' 不存在").arg(name)));
    // The cache is cleared lazily, on the first lookup after an invalidate.
    if (!d->aggregatesValid) {
        d->aggregateCache.clear();
        d->aggregatesValid = true;
    }
    // The lower-cased key makes cached lookups case-insensitive.
    const QString key = it->name.toLower();
    if (const auto cached = d->aggregateCache.constFind(key); cached != d->aggregateCache.constEnd())
        return *cached;
    QVariant sum;
    // An unknown field or an inactive dataset gives a null sum, which is cached as well.
    if (const Field* f = FindField(it->field); f && Active()) {
        double total = 0;
        bool any = false;
        // Sums the stored values of shown rows, without the edit buffer; nulls are skipped, so 2,
        // null and 3.5 give 5.5, and all-null gives null rather than 0.
        for (const DataRow* row : d->view) {
            const QVariant& v = row->values.at(f->Index());
            if (v.isNull())
                continue;
            total += valueToDouble(v);
            any = true;
        }
        if (any)
            sum = total;
    }
    d->aggregateCache.insert(key, sum);
    return sum;
}

} // namespace Platform
