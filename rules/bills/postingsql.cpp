/*
 * Each save request becomes a call on the held AppServer, with value lists wrapped as BoundParams.
 * execute, rows and firstRow wait for the server's answer. send, call and append hand their
 * requests to executeLater or applyLater. readLater and readCall keep the server's read handle in
 * a LaterRow, whose values later writes can refer to.
 */
#include "rules/bills/postingsql.h"

#include "platform/dataset/boundquery.h"

namespace Rules {

using Platform::Param;

qint64 PostingSql::execute(const QString& provider, const QString& sql, const QVariantList& values) {
    return m_server.execute(provider, sql, Platform::BoundParams(values)).rowsAffected;
}

void PostingSql::send(const QString& provider, const QString& sql, const QVariantList& values) {
    m_server.executeLater(provider, sql, Platform::BoundParams(values));
}

Platform::DataPacket PostingSql::rows(const QString& provider, const QString& sql,
                                      const QVariantList& values) {
    return m_server.fetch(provider, sql, Platform::BoundParams(values));
}

QVariantList PostingSql::firstRow(const QString& provider, const QString& sql, const QVariantList& values) {
    const Platform::DataPacket packet = rows(provider, sql, values);
    // A query with no rows gives an empty list rather than an error, and findSaveAttempt tests for
    // exactly that.
    return packet.rows.isEmpty() ? QVariantList() : packet.rows.first();
}

LaterRow PostingSql::readLater(const QString& provider, const Platform::BoundQuery& query,
                               const QString& missing) {
    return LaterRow(m_server.readLater(provider, query.sql, Platform::BoundParams(query.values), missing));
}

LaterRow PostingSql::readCall(const QString& provider, const QString& procedure, const QList<Param>& params,
                              const QString& missing) {
    return LaterRow(m_server.readLater(provider, procedure, params, missing));
}

void PostingSql::append(const QString& provider, const RowsToAppend& rows) {
    // An empty batch sends nothing, so a table with no rows for this bill adds no request to the
    // transaction.
    if (rows.rows.isEmpty())
        return;
    QList<Platform::Change> changes;
    changes.reserve(rows.rows.size());
    // Each row becomes one Insert change carrying its values, which must follow the order of
    // rows.fields.
    for (const QVariantList& row : rows.rows)
        changes.append({Platform::ChangeKind::Insert, {}, row});
    // No error allowed: the first refused row ends the packet and the save.
    m_server.applyLater(provider, QStringLiteral("select * from ") + rows.table, rows.fields, changes);
}

void PostingSql::call(const QString& provider, const QString& procedure, const QList<Param>& params) {
    m_server.executeLater(provider, procedure, params);
}

} // namespace Rules
