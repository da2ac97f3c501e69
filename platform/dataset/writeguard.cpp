#include "platform/dataset/writeguard.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/viewonly.h"

namespace Platform {

namespace {
const QString kGuardName = QStringLiteral("WriteGuard");
} // namespace

WriteGuardServer::WriteGuardServer(AppServer& server, MayWrite mayWrite, QObject& window)
    : QObject(&window), m_server(server), m_mayWrite(std::move(mayWrite)) {
    setObjectName(kGuardName);
}

WriteGuardServer* WriteGuardServer::Of(const QObject* object) {
    for (; object; object = object->parent()) {
        if (auto* guard = object->findChild<WriteGuardServer*>(kGuardName, Qt::FindDirectChildrenOnly))
            return guard;
    }
    return nullptr;
}

void WriteGuardServer::check() {
    if (!m_inTransaction && !m_mayWrite())
        throw DataError(kViewOnlyMessage);
}

DataPacket WriteGuardServer::fetch(const QString& provider, const std::optional<QString>& sql,
                                   const QList<Param>& params) {
    return m_server.fetch(provider, sql, params);
}

QList<DataPacket> WriteGuardServer::fetchEach(const QList<Query>& queries) {
    return m_server.fetchEach(queries);
}

QList<ApplyFailure> WriteGuardServer::apply(const QString& provider, const QString& sql, int maxErrors,
                                            const QList<FieldDef>& fields, const QList<Change>& changes) {
    check();
    return m_server.apply(provider, sql, maxErrors, fields, changes);
}

ExecuteResult WriteGuardServer::execute(const QString& provider, const std::optional<QString>& sql,
                                        const QList<Param>& params) {
    check();
    return m_server.execute(provider, sql, params);
}

QList<ExecuteResult> WriteGuardServer::executeEach(const QString& provider, const std::optional<QString>& sql,
                                                   const QList<QList<Param>>& calls) {
    check();
    return m_server.executeEach(provider, sql, calls);
}

void WriteGuardServer::executeLater(const QString& provider, const std::optional<QString>& sql,
                                    const QList<Param>& params) {
    check();
    m_server.executeLater(provider, sql, params);
}

void WriteGuardServer::applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                                  const QList<Change>& changes) {
    check();
    m_server.applyLater(provider, sql, fields, changes);
}

qint64 WriteGuardServer::readLater(const QString& provider, const QString& sql, const QList<Param>& params,
                                   const QString& missing) {
    return m_server.readLater(provider, sql, params, missing);
}

QVariantList WriteGuardServer::earlierRow(qint64 read) const {
    return m_server.earlierRow(read);
}

void WriteGuardServer::beginTransaction() {
    check();
    m_server.beginTransaction();
    m_inTransaction = true;
}

void WriteGuardServer::commitTransaction() {
    m_inTransaction = false;
    m_server.commitTransaction();
}

void WriteGuardServer::rollbackTransaction() {
    m_inTransaction = false;
    m_server.rollbackTransaction();
}

} // namespace Platform
