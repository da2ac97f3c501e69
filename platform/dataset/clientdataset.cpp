/*
 * Holds a provider's rows on the client. Open fetches a packet through the bound AppServer, and
 * Private::load turns it into fields and rows, either keeping the declared fields or building them
 * from the packet. Private holds the rows, the filtered and ordered view, the current position and
 * the edit buffer. Values read through ValueAt and Private::value pass through typed(), so date
 * text becomes a QDateTime only when it is read. Signals go through Private's emit helpers, which
 * stay silent while controls are disabled. Close clears all row state but keeps the fields.
 */
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/clientdataset_p.h"
#include "platform/dataset/fieldvalue.h"

#include <algorithm>
#include <utility>

namespace Platform {

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

ClientDataSet::~ClientDataSet() {
    // Views drop their columns now, while the fields exist: QObject::destroyed comes after they are freed.
    const QList<Field*> fields = std::exchange(m_fields, {});
    emit aboutToBeDestroyed();
    qDeleteAll(fields);
}

// --- fields

Field* ClientDataSet::AddField(const QString& name, FieldType type, int size, FieldKind kind) {
    if (Active())
        throw DataError(d->qualified(QStringLiteral("数据集已打开，不能增加字段 '%1'").arg(name)));
    // Fields built from an earlier packet (not declared) are dropped before the first declared one
    // is added, so a declared layout never mixes with an old result's fields.
    if (std::any_of(m_fields.begin(), m_fields.end(), [](Field* f) { return !f->m_declared; }))
        ClearFields();
    // FindField ignores case, so "Name" and "NAME" count as duplicates.
    if (FindField(name))
        throw DataError(d->qualified(QStringLiteral("字段 '%1' 重复").arg(name)));
    auto* field = new Field(this, name, type, size, kind);
    field->m_declared = true;
    // The index is the field's position in each row's value list, and dataValues and value() read
    // by it.
    field->m_index = int(m_fields.size());
    m_fields.append(field);
    return field;
}

void ClientDataSet::ClearFields() {
    if (Active())
        throw DataError(d->qualified(QStringLiteral("数据集已打开，不能清除字段")));
    // Declared fields and fields built from a packet go alike.
    qDeleteAll(m_fields);
    m_fields.clear();
    d->emitReset();
}

Field* ClientDataSet::FindField(const QString& name) const {
    for (Field* f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

Field* ClientDataSet::FieldByName(const QString& name) const {
    if (Field* f = FindField(name))
        return f;
    throw DataError(d->qualified(QStringLiteral("字段 '%1' 不存在").arg(name)));
}

void ClientDataSet::NotifyFieldsChanged() {
    d->emitReset();
}

// --- opening and closing

void ClientDataSet::Open() {
    if (Active())
        return;
    if (!m_server)
        throw DataError(d->qualified(QStringLiteral("没有连接数据服务器")));
    // An empty CommandText sends no text, so the provider reruns the text it ran last for this
    // session.
    const DataPacket packet = m_server->fetch(
        ProviderName, CommandText.isEmpty() ? std::nullopt : std::optional(CommandText), m_params);
    d->load(packet);
}

void ClientDataSet::LoadPacket(const DataPacket& packet) {
    // Closing first runs BeforeClose and drops the edit buffer and modified flag, which load does
    // not reset.
    Close();
    d->load(packet);
}

void ClientDataSet::CreateDataSet() {
    Close();
    // Any existing field counts here, including fields built from an earlier result, since Close
    // keeps them.
    if (m_fields.isEmpty())
        throw DataError(d->qualified(QStringLiteral("没有定义字段，不能创建数据集")));
    DataPacket packet;
    // The packet carries only the Data fields' definitions and no rows, so load finds each Data
    // field by name and opens empty.
    packet.fields = d->dataFieldDefs();
    d->load(packet);
}

void ClientDataSet::Close() {
    if (!Active())
        return;
    // BeforeClose runs while the dataset is still active, so a handler can read the current row;
    // if it throws, the dataset stays open.
    if (BeforeClose)
        BeforeClose(*this);
    d->editRow = nullptr;
    d->editBuf.clear();
    d->modified = false;
    d->rows.clear();
    d->view.clear();
    d->cur = -1;
    d->invalidate();
    m_updateErrors.clear();
    // Both flags are set, as on an empty dataset.
    m_bof = m_eof = true;
    d->setState(DataSetState::Inactive);
    d->emitReset();
    d->emitCurrent();
}

void ClientDataSet::Refresh() {
    d->requireActive();
    // A pending edit is posted first, so its change is counted by ChangeCount below.
    CheckBrowseMode();
    if (ChangeCount() > 0)
        throw DataError(d->qualified(QStringLiteral("有未提交的修改，不能刷新")));
    const int recNo = RecNo();
    Close();
    Open();
    // Example: if the dataset was on row 7 of 10 and reopens on 5 rows, it goes to row 5. On row 1
    // nothing is set, because load already puts the dataset on the first row.
    if (recNo > 1)
        SetRecNo(std::min(recNo, RecordCount()));
}

DataPacket ClientDataSet::Data() const {
    DataPacket packet;
    packet.fields = d->dataFieldDefs();
    packet.rows.reserve(qsizetype(d->rows.size()));
    for (const auto& row : d->rows)
        if (row->status != RowStatus::Deleted)
            packet.rows.append(d->dataValues(row->values));
    return packet;
}

// --- parameters and statements

Param* ClientDataSet::FindParam(const QString& name) {
    for (Param& p : m_params)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& ClientDataSet::ParamByName(const QString& name) {
    if (Param* p = FindParam(name))
        return *p;
    throw DataError(d->qualified(QStringLiteral("参数 '%1' 不存在").arg(name)));
}

Param& ClientDataSet::AddParam(const QString& name, FieldType type, ParamDirection dir) {
    if (Param* p = FindParam(name))
        return *p;
    // A new parameter starts null. An existing name keeps its own type and direction, and the
    // given ones are ignored.
    m_params.append(Param{name, type, QVariant(), dir});
    return m_params.last();
}

void ClientDataSet::Execute() {
    if (!m_server)
        throw DataError(d->qualified(QStringLiteral("没有连接数据服务器")));
    const ExecuteResult result = m_server->execute(
        ProviderName, CommandText.isEmpty() ? std::nullopt : std::optional(CommandText), m_params);
    m_rowsAffected = result.rowsAffected;
    // Output values overwrite parameters of the same name; names the dataset did not have are
    // appended, so ParamByName finds them after the call.
    for (const Param& out : result.params) {
        if (Param* p = FindParam(out.name))
            p->value = out.value;
        else
            m_params.append(out);
    }
}

QVariant ClientDataSet::ValueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(d->view.size()))
        return {};
    const DataRow* r = d->view[size_t(row)];
    // The row being edited shows its edit buffer, so views see assigned values that are not yet
    // posted.
    const QVariantList& values = r == d->editRow ? d->editBuf : r->values;
    return fieldIndex >= 0 && fieldIndex < values.size() ? d->typed(fieldIndex, values[fieldIndex])
                                                         : QVariant();
}

// --- Private: loading

QString ClientDataSet::Private::qualified(const QString& message) const {
    return q->objectName().isEmpty() ? message : q->objectName() + QStringLiteral(": ") + message;
}

bool ClientDataSet::Private::hasCalcFields() const {
    return std::any_of(q->m_fields.begin(), q->m_fields.end(),
                       [](const Field* f) { return f->Kind() != FieldKind::Data; });
}

QList<FieldDef> ClientDataSet::Private::dataFieldDefs() const {
    QList<FieldDef> defs;
    for (const Field* f : q->m_fields)
        if (f->Kind() == FieldKind::Data)
            defs.append(FieldDef{f->FieldName(), f->DataType(), f->Size()});
    return defs;
}

QVariantList ClientDataSet::Private::dataValues(const QVariantList& values) const {
    // Without calculated fields, each row's values are already the Data values in field order, so
    // the list is returned as it is.
    if (!hasCalcFields())
        return values;
    QVariantList out;
    out.reserve(values.size());
    for (const Field* f : q->m_fields)
        if (f->Kind() == FieldKind::Data)
            out.append(values.value(f->Index()));
    return out;
}

void ClientDataSet::Private::buildFields(const QList<FieldDef>& defs) {
    QList<Field*>& fields = q->m_fields;
    // Same names (compared case-sensitively here), types and sizes in the same order keep the
    // existing Field objects, so views and code holding Field pointers stay valid across a reopen.
    const bool same =
        fields.size() == defs.size() &&
        std::equal(defs.begin(), defs.end(), fields.begin(), [](const FieldDef& def, Field* f) {
            return def.name == f->FieldName() && def.type == f->DataType() && def.size == f->Size();
        });
    if (same)
        return;
    // Views drop the old columns before those fields are freed.
    const QList<Field*> old = std::exchange(fields, {});
    emitReset();
    qDeleteAll(old);
    for (const FieldDef& def : defs) {
        auto* field = new Field(q, def.name, def.type, def.size, FieldKind::Data);
        field->m_index = int(fields.size());
        fields.append(field);
    }
}

void ClientDataSet::Private::load(const DataPacket& packet) {
    const QList<Field*>& fields = q->m_fields;
    // A single declared field means the caller owns the layout: packet columns that were not
    // declared are ignored.
    const bool declared = std::any_of(fields.begin(), fields.end(), [](Field* f) { return f->m_declared; });
    if (!declared)
        buildFields(packet.fields);

    const qsizetype n = fields.size();
    // column maps each field to its position in the packet, with -1 for calculated fields, which
    // have no column.
    std::vector<int> column(static_cast<size_t>(n), -1);
    std::vector<FieldType> types(static_cast<size_t>(n));
    // identity holds when the fields are exactly the packet's columns in order. Fields A,B from a
    // packet A,B keep it, and rows are copied whole; declared B,A give column {1,0}, and each row
    // is rebuilt.
    bool identity = n == packet.fields.size();
    for (qsizetype i = 0; i < n; ++i) {
        const Field* f = fields[i];
        types[size_t(i)] = f->DataType();
        if (f->Kind() != FieldKind::Data) {
            identity = false;
            continue;
        }
        const auto it = std::find_if(packet.fields.begin(), packet.fields.end(), [f](const FieldDef& def) {
            return def.name.compare(f->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (it == packet.fields.end())
            throw DataError(qualified(QStringLiteral("字段 '%1' 不存在").arg(f->FieldName())));
        column[size_t(i)] = int(it - packet.fields.begin());
        fields[i]->m_storedWidth = it->size;
        identity = identity && column[size_t(i)] == i;
    }
    bindFilter();

    rows.clear();
    rows.reserve(size_t(packet.rows.size()));
    for (const QVariantList& source : packet.rows) {
        auto row = std::make_unique<DataRow>();
        // The id comes from a counter that load does not reset, so rows of different loads never
        // share an id.
        row->id = nextId++;
        // A row whose length differs from the field count takes the mapped path; values it lacks
        // stay null.
        if (identity && source.size() == n) {
            row->values = source;
        } else {
            row->values.resize(n);
            for (qsizetype i = 0; i < n; ++i)
                if (column[size_t(i)] >= 0 && column[size_t(i)] < source.size())
                    row->values[i] = source[column[size_t(i)]];
        }
        // Values the server sent in another form (whole numbers for a float) are stored typed; one that
        // does not convert is kept as it came. Dates stay text until read: building a local QDateTime
        // costs microseconds, which would dominate the opening of a large result.
        for (qsizetype i = 0; i < n; ++i) {
            const QVariant& v = row->values.at(i);
            // Calculated columns, values already stored in the field's type, and date text are
            // left as they are.
            if (column[size_t(i)] < 0 || hasStorageType(types[size_t(i)], v) ||
                (types[size_t(i)] == FieldType::DateTime && v.typeId() == QMetaType::QString))
                continue;
            QVariant typed;
            if (tryConvertFieldValue(types[size_t(i)], row->values.at(i), &typed))
                row->values[i] = typed;
        }
        rows.push_back(std::move(row));
    }

    q->m_updateErrors.clear();
    // The state is set directly, without a signal, and is announced once below, after the view is
    // built.
    q->m_state = DataSetState::Browse;
    rebuildView(nullptr);
    // An open dataset starts on its first row with Bof set; Eof is set only when the view is
    // empty.
    cur = view.empty() ? -1 : 0;
    q->m_bof = true;
    q->m_eof = view.empty();
    // Signals are sent only after every piece of state is in place, so handlers see a fully open
    // dataset; AfterOpen runs last.
    emitState();
    emitReset();
    emitCurrent();
    if (q->AfterOpen)
        q->AfterOpen(*q);
}

// --- Private: values and signals

const QVariantList* ClientDataSet::Private::activeValues() const {
    // A set context comes first, then the edit buffer, then the current view row; with none of
    // these, reads give null.
    if (context)
        return context;
    if (editRow)
        return &editBuf;
    if (cur >= 0 && cur < int(view.size()))
        return &view[size_t(cur)]->values;
    return nullptr;
}

QVariant ClientDataSet::Private::value(int fieldIndex) const {
    const QVariantList* values = activeValues();
    return values && fieldIndex >= 0 && fieldIndex < values->size()
               ? typed(fieldIndex, values->at(fieldIndex))
               : QVariant();
}

QVariant ClientDataSet::Private::typed(int fieldIndex, const QVariant& raw) const {
    // Only text in a DateTime field is parsed; any other value is returned as stored.
    if (raw.typeId() != QMetaType::QString || q->m_fields[fieldIndex]->DataType() != FieldType::DateTime)
        return raw;
    const QDateTime dt = parseDateTimeText(raw.toString(), DateTextForms::Lenient);
    // Text that does not parse as a date stays text.
    return dt.isValid() ? QVariant(dt) : raw;
}

void ClientDataSet::Private::requireActive() const {
    if (!q->Active())
        throw DataError(qualified(QStringLiteral("数据集没有打开")));
}

void ClientDataSet::Private::emitReset() {
    // Each emit helper stays silent while DisableControls calls outnumber EnableControls calls.
    if (q->m_disableCount == 0)
        emit q->dataReset();
}

void ClientDataSet::Private::emitCurrent() {
    if (q->m_disableCount == 0)
        emit q->currentChanged(cur);
}

void ClientDataSet::Private::emitRow(int pos) {
    // A negative position, such as no current row, sends nothing.
    if (q->m_disableCount == 0 && pos >= 0)
        emit q->rowChanged(pos);
}

void ClientDataSet::Private::emitState() {
    if (q->m_disableCount == 0)
        emit q->stateChanged(q->m_state);
}

void ClientDataSet::Private::setState(DataSetState state) {
    // An unchanged state sends no signal.
    if (q->m_state == state)
        return;
    q->m_state = state;
    emitState();
}

} // namespace Platform
