#pragma once
// A window that its operator may look at but not change: the window is marked, and what it sends to the
// server goes through a ViewOnlyServer, which reads as the connection does and refuses every write and
// every transaction with kViewOnlyMessage. Whatever save path the window takes (a dataset's apply, a
// procedure, a save of several requests in a transaction) stores nothing, and what was stored stays.

#include "platform/dataset/appserver.h"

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

// A QObject so that it goes with its owner (the connection it wraps).
class ViewOnlyServer : public QObject, public AppServer {
    Q_OBJECT
public:
    ViewOnlyServer(AppServer& server, QObject* owner) : QObject(owner), m_server(server) {}

    DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                     const QList<Param>& params) override;
    QList<DataPacket> fetchEach(const QList<Query>& queries) override;
    QList<ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                              const QList<FieldDef>& fields, const QList<Change>& changes) override;
    ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                          const QList<Param>& params) override;
    QList<ExecuteResult> executeEach(const QString& provider, const std::optional<QString>& sql,
                                     const QList<QList<Param>>& calls) override;
    void executeLater(const QString& provider, const std::optional<QString>& sql,
                      const QList<Param>& params) override;
    void applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                    const QList<Change>& changes) override;
    bool writersTakeTurns() const override { return m_server.writersTakeTurns(); }
    // No transaction is ever opened here, so none is committed or rolled back on the connection, which
    // may hold another window's.
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override {}

private:
    friend AppServer* ReadingServer(AppServer* server);
    AppServer& m_server;
};

} // namespace Platform
