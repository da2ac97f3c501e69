#pragma once
// Tcomtest, the remote data module: one instance per client session with its own database connection
// and, per provider, the command text that the session sent last. It answers the session's requests
// one at a time on the session's thread.
//
// A database server that restarts ends the session's connection. Before each request the module looks
// whether that happened and connects anew, so the first request after the database is back is served;
// a request under which the connection breaks is answered after one new connection: a read is run again
// on it, a write is answered in the system's words and left for the client to send again (what the
// broken connection had begun, the database undid). Inside a client's transaction nothing is run on a
// new connection until the client has ended the transaction that the old one lost.
//
// A client's transaction that can no longer be stored whole fails: one whose begin failed, one whose
// connection to the database went, one whose client fell silent past the limit, one of whose requests
// failed (as PostgreSQL fails a transaction at its first error): the server rolls it back, freeing the
// rows and the turn it held. Nothing of a failed transaction runs: each of its requests is refused with
// what made it fail until the client ends it (its rollback, or its commit, refused).
//
// A request runs under the session's RequestWatch, when it has one: it is stopped when its client has
// gone, when it runs past the server's limit, or when the server ends; its answer says which.

#include "svr/execution/groupcommit.h"
#include "svr/execution/joinedwrites.h"
#include "svr/execution/requestserver.h"
#include "svr/execution/requestwatch.h"
#include "svr/execution/statementcache.h"
#include "svr/execution/transactionguard.h"
#include "svr/execution/writerturn.h"
#include "svr/module/checkedtexts.h"
#include "svr/schema/database.h"
#include "svr/schema/sqldialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <functional>
#include <optional>

namespace Sedran {

struct ProviderDef;

inline const QString kProgId = QStringLiteral("Sedran.comtest");
inline const QString kClassId = QStringLiteral("{840AC7B9-A2D7-4755-BEB9-B11C9B046763}");

class Tcomtest : public Sedran::RequestHandler {
public:
    using DbHook = std::function<void(QSqlDatabase&)>;

    // Connects with the first request that needs the database (a session that only answers a hello, as the
    // one the dispatcher activates before it hands the client's connection over, holds none); a failed
    // connection is retried on every request, which fails with its error.
    Tcomtest(const DbSettings& settings, const QString& connectionName, DbHook initHook = {},
             QHash<QString, DbHook> afterApplyHooks = {});
    ~Tcomtest() override; // rolls back an open transaction and closes the connection

    Platform::Wire::Response handle(const Platform::Wire::Request& request) override;
    // A client's transaction waits for the client's next request; one that stays silent past the limit
    // is rolled back and fails.
    bool holdsForClient() const override { return m_inTransaction; }
    void clientSilent(int silenceMs) override;

    bool inTransaction() const { return m_inTransaction; }
    // Asked just before a commit: a client that has gone was told its request failed, so what it sent is
    // undone rather than committed behind its back.
    void setClientLeft(std::function<bool()> left) { m_clientLeft = std::move(left); }
    // The watch over the session's requests (see requestwatch.h), set before the first request; it must
    // outlive the module. Its time limit is also set on each connection where the database keeps one.
    void setWatch(Sedran::RequestWatch* watch) { m_watch = watch; }
    // The text the provider runs when a request brings none.
    QString commandText(const ProviderDef& provider) const;

private:
    void ensureOpen();
    void connectAnew();
    void dropLostConnection();
    void releaseConnection();
    // The request served, on a connection made anew where the database server had ended the old one.
    Platform::Wire::Response serveConnected(const Platform::Wire::Request& request);
    // The client's transaction fails: what the database holds of it is undone, and its later requests
    // are refused with `why`.
    void failTransaction(const QString& why);
    // What a request's failure tells the client: why the watch stopped it, if it did, or `failure`.
    QString stoppedMessage(Sedran::RequestWatch::Stop stop, const QString& failure) const;
    // What the later requests of a transaction that failed with one of its requests are refused with.
    static QString failedRequestMessage(const QString& failure);
    // A request stopped at the time limit (Server.ini [server] statement_timeout).
    static QString statementTimeLimitMessage(int limitMs);
    // A request while the client's transaction has failed.
    Platform::Wire::Response answerFailedTransaction(const Platform::Wire::Request& request);
    Platform::Wire::Response serve(const Platform::Wire::Request& request);
    const ProviderDef& provider(const QString& name) const;
    // The table of the database that a name refers to, as the database spells it (PostgreSQL lists the
    // tables of a schema other than public as "schema.table"); empty when there is none.
    QString existingTable(const QString& name);
    QString takeCommandText(const ProviderDef& provider, const std::optional<QString>& sql);
    void fetch(const Platform::Wire::Request& request, Platform::Wire::Response& response);
    QList<Platform::ApplyFailure> apply(const Platform::Wire::Request& request);
    Platform::ExecuteResult execute(const Platform::Wire::Request& request);
    // Returns the first row of each fetch the batch held.
    QList<QVariantList> batch(const QList<Platform::Wire::Request>& requests);
    // The batch's requests in a savepoint of their own inside the open transaction; a client that left
    // (clientLeft, when given) has them undone.
    // With `commitFollows`, the writes it holds back go with the commit.
    QList<QVariantList> runBatch(const QList<Platform::Wire::Request>& requests,
                                 const std::function<bool()>& clientLeft = {}, bool commitFollows = false);
    // Where sessions write side by side, the goods rows the batch's stock postings take, all held first in
    // one order (holdGoodsRowsInOrder): the lock order does not rest on the order the client sent.
    void holdGoodsFirst(const QList<Platform::Wire::Request>& requests);
    // A save that arrives whole, on a database whose writers take turns, is committed with the others
    // that come meanwhile (GroupCommit); each of its requests carries its text, as the leading session
    // runs it.
    bool joinsGroup(const QList<Platform::Wire::Request>& requests) const;
    QList<QVariantList> storeInGroup(const QList<Platform::Wire::Request>& requests);
    void runGroup(const Sedran::GroupCommit::NextSave& next);
    void begin();
    // askClient: whether a client that left has the transaction undone (a group asks each save's own).
    void commit(bool askClient = true);
    void rollback();
    // Inside a batch, on a database that takes several statements in one call, what needs no answer at once
    // waits to go with what does (JoinedWrites).
    bool joinsStatements() const { return m_inBatch && m_dialect.runsSeveralStatementsInOneCall(); }
    // What a batch held back runs before anything else reaches the database; the rows of its reads take
    // their places among the transaction's reads.
    void sendHeld();
    // Holds back a read of a batch, its row kept in the transaction's reads once sent; false when it is
    // to run now (nothing held to go with, a procedure, a statement whose fields this session has not read).
    bool holdRead(const Platform::Wire::Request& request);

    // Runs one statement; inside the session's transaction it gets a savepoint of its own, so that a
    // failure undoes only itself and the transaction stays usable.
    template <typename F> auto insideTransaction(F run) {
        if (!m_inTransaction || m_inBatch)
            return run();
        Sedran::TransactionGuard guard(m_db, m_dialect, true);
        auto result = run();
        guard.commit();
        return result;
    }
    // Runs a request that writes in several steps: in a transaction of its own, or a savepoint inside the
    // session's. A request of a batch needs neither: the batch's savepoint undoes the whole batch when any
    // of it fails (on PostgreSQL each savepoint would cost a round trip, on every line of a save).
    template <typename F> auto asOneStep(F run) {
        if (m_inBatch)
            return run();
        Sedran::TransactionGuard guard(m_db, m_dialect, m_inTransaction);
        auto result = run();
        guard.commit();
        return result;
    }

    DbSettings m_settings;
    const SqlDialect& m_dialect;
    QString m_connectionName;
    DbHook m_initHook;
    QHash<QString, DbHook> m_afterApply; // by lower-case provider name
    QSqlDatabase m_db;
    Sedran::StatementCache m_statements;
    Sedran::JoinedWrites m_joined; // a batch's writes held back (PostgreSQL)
    CheckedTexts m_checked{m_dialect};
    QHash<const ProviderDef*, QString> m_commandTexts; // by the catalogue's provider
    // The database's tables as last listed: reading the catalogue for every packet cost a round trip and a
    // millisecond inside each save; a name not in the list has it read again.
    QStringList m_tables;
    bool m_inTransaction = false;
    // Why the client's transaction failed, while the client has not ended it.
    std::optional<QString> m_failure;
    // Where writers take turns, the client's transaction holds the server's turn from begin to its end.
    Sedran::WriterTurnHold m_turn;
    bool m_inBatch = false;      // serving the requests of a batch, inside the batch's savepoint
    QList<QVariantList> m_reads; // the first rows the transaction's batches read, from its begin
    // Whether the session holds a connection that opened (Qt's driver calls one that the server ended
    // closed, so isOpen() cannot tell a lost connection from none).
    bool m_connected = false;
    bool m_hadConnection = false; // a later failure to connect is the database going away
    QString m_fault;              // why connecting fails, while it does (said once in the log)
    std::function<bool()> m_clientLeft;
    Sedran::RequestWatch* m_watch = nullptr;
};

} // namespace Sedran
