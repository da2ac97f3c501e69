#pragma once
// What a client dataset asks of the server it is bound to. The client's socket connection implements
// it over the wire; a test may implement it in memory.

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datapacket.h"

#include <optional>

namespace Platform {

class AppServer {
public:
    virtual ~AppServer() = default;

    // All calls throw DataError with the server's message when the request fails.

    // Rows of the provider's query. A given sql replaces the provider's command text for this session;
    // without one the provider runs the text it ran last.
    virtual DataPacket fetch(const QString& provider, const std::optional<QString>& sql,
                             const QList<Param>& params) = 0;
    // Several queries, each as fetch() runs it, in order; a connection may send them all before it waits
    // for the answers, so that they cost one round trip. The first failure is thrown.
    struct Query {
        QString provider;
        QString sql;
        QList<Param> params;
    };
    virtual QList<DataPacket> fetchEach(const QList<Query>& queries) {
        QList<DataPacket> packets;
        for (const Query& q : queries)
            packets.append(fetch(q.provider, q.sql, q.params));
        return packets;
    }
    // Applies a change packet in one transaction; returns the changes that were refused.
    virtual QList<ApplyFailure> apply(const QString& provider, const QString& sql, int maxErrors,
                                      const QList<FieldDef>& fields, const QList<Change>& changes) = 0;
    // A statement or a procedure call without rows; returns output parameters.
    virtual ExecuteResult execute(const QString& provider, const std::optional<QString>& sql,
                                  const QList<Param>& params) = 0;
    // The same statement or procedure once per parameter list, each its own request, run in order. A
    // connection may send them all before it waits for the answers, so that they cost one round trip;
    // the first failure is thrown once the requests are answered, and whether the later ones ran is
    // left open (a caller inside a transaction rolls it back).
    virtual QList<ExecuteResult> executeEach(const QString& provider, const std::optional<QString>& sql,
                                             const QList<QList<Param>>& calls) {
        QList<ExecuteResult> results;
        for (const QList<Param>& params : calls)
            results.append(execute(provider, sql, params));
        return results;
    }

    // A statement or procedure call whose answer the caller does not need. Inside a transaction a
    // connection may hold it back and send it with the next request, or with the commit, as one batch
    // that the server runs in order, all or nothing: its failure is then thrown by that request. Here it
    // runs at once.
    virtual void executeLater(const QString& provider, const std::optional<QString>& sql,
                              const QList<Param>& params) {
        execute(provider, sql, params);
    }
    // A change packet none of whose changes may be refused (the first refusal is thrown), held back as
    // executeLater is.
    virtual void applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                            const QList<Change>& changes) {
        const QList<ApplyFailure> failed = apply(provider, sql, 0, fields, changes);
        if (!failed.isEmpty())
            throw DataError(failed.constFirst().message);
    }

    // A connection may send the begin with the transaction's first request.
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
};

} // namespace Platform
