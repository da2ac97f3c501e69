/*
 * Forwards each AppServer call to the connection it wraps. Writes and beginTransaction call
 * beforeWrite first, so a throw there stops the call before the connection sees it. Reads,
 * earlierRow, and commit and rollback pass straight through; leaving commit and rollback unguarded
 * lets a transaction already begun still be ended.
 */
#include "platform/dataset/guardedserver.h"

namespace Platform {

DataPacket GuardedServer::fetch(const QString& provider, const std::optional<QString>& sql,
                                const QList<Param>& params) {
    return m_server.fetch(provider, sql, params);
}

QList<DataPacket> GuardedServer::fetchEach(const QList<Query>& queries) {
    return m_server.fetchEach(queries);
}

QList<ApplyFailure> GuardedServer::apply(const QString& provider, const QString& sql, int maxErrors,
                                         const QList<FieldDef>& fields, const QList<Change>& changes) {
    // beforeWrite runs before the connection is called, so a refused apply sends no change.
    beforeWrite();
    return m_server.apply(provider, sql, maxErrors, fields, changes);
}

ExecuteResult GuardedServer::execute(const QString& provider, const std::optional<QString>& sql,
                                     const QList<Param>& params) {
    beforeWrite();
    return m_server.execute(provider, sql, params);
}

QList<ExecuteResult> GuardedServer::executeEach(const QString& provider, const std::optional<QString>& sql,
                                                const QList<QList<Param>>& calls) {
    beforeWrite();
    return m_server.executeEach(provider, sql, calls);
}

void GuardedServer::executeLater(const QString& provider, const std::optional<QString>& sql,
                                 const QList<Param>& params) {
    beforeWrite();
    m_server.executeLater(provider, sql, params);
}

void GuardedServer::applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                               const QList<Change>& changes) {
    beforeWrite();
    m_server.applyLater(provider, sql, fields, changes);
}

// Not asked, like fetch: it queues a read.
qint64 GuardedServer::readLater(const QString& provider, const QString& sql, const QList<Param>& params,
                                const QString& missing) {
    return m_server.readLater(provider, sql, params, missing);
}

QVariantList GuardedServer::earlierRow(qint64 read) const {
    return m_server.earlierRow(read);
}

void GuardedServer::beginTransaction() {
    // Refusing here keeps a refused save from opening a transaction at all.
    beforeWrite();
    m_server.beginTransaction();
}

void GuardedServer::commitTransaction() {
    m_server.commitTransaction();
}

void GuardedServer::rollbackTransaction() {
    m_server.rollbackTransaction();
}

} // namespace Platform
