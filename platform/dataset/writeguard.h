#pragma once
// A window that its operator could change when it opened, whose right may be taken away while it stays
// open (in another office, or by deleting the operator): what it sends goes through a WriteGuardServer,
// which reads as the connection does and asks, before a transaction or a write outside one, whether the
// window may still store. When it may not, the write is refused with kViewOnlyMessage and nothing is sent,
// so the window keeps what was typed; a right given back counts at the next save.

#include "platform/dataset/appserver.h"

#include <QObject>
#include <functional>

namespace Platform {

class WriteGuardServer : public QObject, public AppServer {
    Q_OBJECT
public:
    // Asked before each write; a DataError it throws (the question could not be asked) is the write's.
    using MayWrite = std::function<bool()>;

    // Owned by the window it guards.
    WriteGuardServer(AppServer& server, MayWrite mayWrite, QObject& window);

    // The guard of the object's window (the object or one of its owners), or null.
    static WriteGuardServer* Of(const QObject* object);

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
    qint64 readLater(const QString& provider, const QString& sql, const QList<Param>& params,
                     const QString& missing) override;
    QVariantList earlierRow(qint64 read) const override;
    bool writersTakeTurns() const override { return m_server.writersTakeTurns(); }
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

private:
    friend AppServer* ReadingServer(AppServer* server);
    // Refuses unless the window may still store; a transaction it began was asked once, at its begin.
    void check();

    AppServer& m_server;
    MayWrite m_mayWrite;
    bool m_inTransaction = false;
};

} // namespace Platform
