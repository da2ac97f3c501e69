#include "rules/bills/postingsql.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/dataerror.h"

namespace Rules {

using Platform::DataError;
using Platform::Param;

qint64 PostingSql::execute(const QString& provider, const QString& sql, const QVariantList& values) {
    return m_server.execute(provider, sql, Platform::BoundParams(values)).rowsAffected;
}

Platform::DataPacket PostingSql::rows(const QString& provider, const QString& sql,
                                      const QVariantList& values) {
    return m_server.fetch(provider, sql, Platform::BoundParams(values));
}

QVariantList PostingSql::firstRow(const QString& provider, const QString& sql, const QVariantList& values) {
    const Platform::DataPacket packet = rows(provider, sql, values);
    return packet.rows.isEmpty() ? QVariantList() : packet.rows.first();
}

void PostingSql::append(const QString& provider, const RowsToAppend& rows) {
    if (rows.rows.isEmpty())
        return;
    QList<Platform::Change> changes;
    changes.reserve(rows.rows.size());
    for (const QVariantList& row : rows.rows)
        changes.append({Platform::ChangeKind::Insert, {}, row});
    // No error allowed: the first refused row ends the packet and the save.
    const QList<Platform::ApplyFailure> failed =
        m_server.apply(provider, QStringLiteral("select * from ") + rows.table, 0, rows.fields, changes);
    if (!failed.isEmpty())
        throw DataError(failed.first().message);
}

void PostingSql::call(const QString& provider, const QString& procedure, const QList<Param>& params) {
    m_server.execute(provider, procedure, params);
}

void PostingSql::callEach(const QString& provider, const QString& procedure,
                          const QList<QList<Param>>& calls) {
    if (!calls.isEmpty())
        m_server.executeEach(provider, procedure, calls);
}

} // namespace Rules
