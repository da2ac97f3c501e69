/*
 * Guards writes with a caller-given test, asked before each write outside a transaction. Once a
 * transaction has begun, its writes pass without asking again.
 */
#include "platform/dataset/writeguard.h"

#include "platform/dataset/dataerror.h"
#include "platform/dataset/viewonly.h"

namespace Platform {

namespace {
const QString kGuardName = QStringLiteral("WriteGuard");
} // namespace

WriteGuardServer::WriteGuardServer(AppServer& server, MayWrite mayWrite, QObject& window)
    : GuardedServer(server, &window), m_mayWrite(std::move(mayWrite)) {
    // The name is what Of searches for.
    setObjectName(kGuardName);
}

WriteGuardServer* WriteGuardServer::Of(const QObject* object) {
    for (; object; object = object->parent()) {
        // Looks only at direct children of each owner in the chain, from the object upward.
        if (auto* guard = object->findChild<WriteGuardServer*>(kGuardName, Qt::FindDirectChildrenOnly))
            return guard;
    }
    return nullptr;
}

void WriteGuardServer::beforeWrite() {
    if (!m_inTransaction && !m_mayWrite())
        throw DataError(kViewOnlyMessage);
}

void WriteGuardServer::beginTransaction() {
    GuardedServer::beginTransaction();
    // The flag is set only after the begin gets through, so a refused begin leaves it false.
    m_inTransaction = true;
}

void WriteGuardServer::commitTransaction() {
    // The flag is cleared before forwarding, so it stays cleared even if the connection throws.
    m_inTransaction = false;
    GuardedServer::commitTransaction();
}

void WriteGuardServer::rollbackTransaction() {
    m_inTransaction = false;
    GuardedServer::rollbackTransaction();
}

} // namespace Platform
