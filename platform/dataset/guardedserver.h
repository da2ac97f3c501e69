#pragma once
// A server between a window's datasets and the connection: reads go through as they are, and every write
// and every transaction's begin asks `beforeWrite` first, which refuses by throwing DataError, so that
// nothing of a refused save is sent. The view-only server and the write guard are its two kinds.

#include "platform/dataset/appserver.h"

#include <QObject>

namespace Platform {

// A QObject so that it goes with its owner.
class GuardedServer : public QObject, public AppServer {
    Q_OBJECT
public:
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
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;

    // The connection behind it, for a read that the protocol carries as a write (ReadingServer).
    AppServer& connection() const { return m_server; }

protected:
    GuardedServer(AppServer& server, QObject* owner) : QObject(owner), m_server(server) {}
    // Asked before each write and before a transaction begins; throws DataError to refuse.
    virtual void beforeWrite() = 0;

private:
    AppServer& m_server;
};

} // namespace Platform
