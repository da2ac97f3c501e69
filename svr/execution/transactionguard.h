#pragma once
// A database transaction that rolls back unless committed. Inside a transaction that is already open
// it is a savepoint, so that a failing step undoes only itself and the outer transaction goes on
// (PostgreSQL would otherwise refuse every later statement of the outer transaction).

#include <QSqlDatabase>

namespace Sedran {

class QueryDialect;

class TransactionGuard {
public:
    TransactionGuard(QSqlDatabase& db, const QueryDialect& dialect, bool nested);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();   // throws DataError when the database refuses
    void rollback(); // also what the destructor does when neither ran

    // Whoever begins, commits or rolls back the connection's transaction without a guard says so here:
    // a step's savepoint whose release is still to be sent ends with the transaction. False when the
    // transaction never reached the database (its opening still waited for a first step).
    static bool transactionEnds(const QSqlDatabase& db);
    // The statements that open the connection's transaction go with its first step, not on their own:
    // only where one call carries several statements.
    static void openWithFirstStep(const QSqlDatabase& db, const QString& statements);

private:
    QSqlDatabase& m_db;
    QString m_savepoint; // empty: a whole transaction
    bool m_deferRelease; // a savepoint's release goes with the connection's next savepoint or its end
    bool m_done = false;
};

} // namespace Sedran
