#pragma once
// A window that its operator could change when it opened, whose right may be taken away while it stays
// open (in another office, or by deleting the operator): what it sends goes through a WriteGuardServer,
// which reads as the connection does and asks, before a transaction or a write outside one, whether the
// window may still store. When it may not, the write is refused with kViewOnlyMessage and nothing is sent,
// so the window keeps what was typed; a right given back counts at the next save.

#include "platform/dataset/guardedserver.h"

#include <QObject>
#include <functional>

namespace Platform {

class WriteGuardServer : public GuardedServer {
    Q_OBJECT
public:
    // Asked before each write; a DataError it throws (the question could not be asked) is the write's.
    using MayWrite = std::function<bool()>;

    // Owned by the window it guards.
    WriteGuardServer(AppServer& server, MayWrite mayWrite, QObject& window);

    // The guard of the object's window (the object or one of its owners), or null.
    static WriteGuardServer* Of(const QObject* object);

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

protected:
    // Refuses unless the window may still store; a transaction it began was asked once, at its begin.
    void beforeWrite() override;

private:
    MayWrite m_mayWrite;
    bool m_inTransaction = false;
};

} // namespace Platform
