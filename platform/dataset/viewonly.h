#pragma once
// A window that its operator may look at but not change: the window is marked, and what it sends to the
// server goes through a ViewOnlyServer, which reads as the connection does and refuses every write and
// every transaction with kViewOnlyMessage. Whatever save path the window takes (a dataset's apply, a
// procedure, a save of several requests in a transaction) stores nothing, and what was stored stays.

#include "platform/dataset/guardedserver.h"

#include <QObject>

namespace Platform {

inline const QString kViewOnlyMessage = QStringLiteral("没有修改的权限，不能保存!");

// Marks the window (a QObject owning its datasets and dialogs) as one that only reads.
void MarkViewOnly(QObject& window);
// Whether the object or one of its owners is marked.
bool IsViewOnly(const QObject* object);

// The server for a read that the protocol carries as a write (the picture transfer row): behind a
// view-only server or a write guard, the connection it reads through; any other server as it is.
AppServer* ReadingServer(AppServer* server);

// Refuses every write and every transaction.
class ViewOnlyServer : public GuardedServer {
    Q_OBJECT
public:
    ViewOnlyServer(AppServer& server, QObject* owner) : GuardedServer(server, owner) {}

    // No transaction is ever opened here, so none is committed or rolled back on the connection, which
    // may hold another window's.
    void commitTransaction() override;
    void rollbackTransaction() override {}

protected:
    void beforeWrite() override;
};

} // namespace Platform
