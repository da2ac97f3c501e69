#include "svr/execution/transactionguard.h"

#include "svr/execution/querydialect.h"
#include "svr/execution/sqlerror.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

namespace Sedran {

namespace {
thread_local int savepointCounter = 0;

// What a connection (by name) still owes the database where one call carries several statements: the
// statements that open its transaction, sent with the first step instead of on their own, and the
// savepoint of a step that succeeded, released with the next savepoint or with the transaction's end
// instead of costing a round trip of its own inside every step of a save.
struct Owed {
    QString opening;
    QString unreleased;
};
thread_local QHash<QString, Owed> owed;
} // namespace

TransactionGuard::TransactionGuard(QSqlDatabase& db, const QueryDialect& dialect, bool nested)
    : m_db(db), m_deferRelease(dialect.runsSeveralStatementsInOneCall()) {
    if (!nested) {
        transactionEnds(m_db);
        execStatement(m_db, dialect.beginStatement());
        return;
    }
    m_savepoint = QStringLiteral("kv_sp%1").arg(++savepointCounter);
    QStringList statements;
    if (const Owed o = owed.take(m_db.connectionName()); !o.opening.isEmpty())
        statements << o.opening;
    else if (!o.unreleased.isEmpty()) // first, so that this savepoint is its sibling, not its child
        statements << QStringLiteral("RELEASE SAVEPOINT ") + o.unreleased;
    statements << QStringLiteral("SAVEPOINT ") + m_savepoint;
    execStatement(m_db, statements.join(QStringLiteral("; ")));
}

TransactionGuard::~TransactionGuard() {
    if (!m_done)
        rollback();
}

void TransactionGuard::commit() {
    m_done = true;
    if (m_savepoint.isEmpty()) {
        transactionEnds(m_db);
    } else if (m_deferRelease) {
        // Releasing this one releases a step inside it that is still unreleased.
        owed[m_db.connectionName()].unreleased = m_savepoint;
        return;
    }
    try {
        execStatement(m_db, m_savepoint.isEmpty() ? QStringLiteral("COMMIT")
                                                  : QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    } catch (...) {
        m_done = false;
        rollback();
        throw;
    }
}

void TransactionGuard::rollback() {
    m_done = true;
    QSqlQuery q(m_db);
    if (m_savepoint.isEmpty()) {
        transactionEnds(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        // Rolling back to this savepoint drops every step inside it, released or not.
        owed.remove(m_db.connectionName());
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
}

void TransactionGuard::openWithFirstStep(const QSqlDatabase& db, const QString& statements) {
    owed.insert(db.connectionName(), {statements, QString()});
}

bool TransactionGuard::transactionEnds(const QSqlDatabase& db) {
    return owed.take(db.connectionName()).opening.isEmpty();
}

} // namespace Sedran
