#pragma once
// What a client dataset asks of the server it is bound to. The client's socket connection implements
// it over the wire; a test may implement it in memory.

#include "platform/dataset/dataerror.h"
#include "platform/dataset/datapacket.h"
#include "platform/dataset/earliervalue.h"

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
    // that the server runs in order, all or nothing: its failure is then thrown by that request. Its
    // values may be EarlierValues of the transaction's reads (readLater). Here it runs at once.
    virtual void executeLater(const QString& provider, const std::optional<QString>& sql,
                              const QList<Param>& params) {
        QList<Param> resolved = params;
        resolveEarlierValues(resolved, m_earlierRows);
        execute(provider, sql, resolved);
    }
    // A change packet none of whose changes may be refused (the first refusal is thrown), held back as
    // executeLater is, its new values EarlierValues too.
    virtual void applyLater(const QString& provider, const QString& sql, const QList<FieldDef>& fields,
                            const QList<Change>& changes) {
        QList<Change> resolved = changes;
        resolveEarlierValues(resolved, m_earlierRows);
        const QList<ApplyFailure> failed = apply(provider, sql, 0, fields, resolved);
        if (!failed.isEmpty())
            throw DataError(failed.constFirst().message);
    }
    // A query whose first row the transaction's later requests take values from (EarlierValue), held
    // back as executeLater is: the server reads it where it stands among them, so that what the writes
    // before it drew reaches the writes after it without a round trip. `missing`, when given, is the error
    // of a query that finds no row or whose first value is null. Returns the read's number; its row is
    // known once the requests held back were sent (earlierRow). Here it runs at once.
    virtual qint64 readLater(const QString& provider, const QString& sql, const QList<Param>& params,
                             const QString& missing) {
        QList<Param> resolved = params;
        resolveEarlierValues(resolved, m_earlierRows);
        const DataPacket packet = fetch(provider, sql, resolved);
        const QVariantList row = packet.rows.value(0);
        if (!missing.isEmpty() && row.value(0).isNull())
            throw DataError(missing);
        m_earlierRows.append(row);
        return m_earlierRows.size() - 1;
    }
    // The first row of a read of readLater, empty when it found none; throws DataError while it is still
    // held back.
    virtual QVariantList earlierRow(qint64 read) const {
        if (read < 0 || read >= m_earlierRows.size())
            throw DataError(QStringLiteral("读取 %1 的结果尚未收到").arg(read));
        return m_earlierRows.at(read);
    }

    // A connection may send the begin with the transaction's first request.
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;

protected:
    QList<QVariantList> m_earlierRows; // of readLater, in order
};

} // namespace Platform
