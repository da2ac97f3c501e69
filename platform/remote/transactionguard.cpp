#include "platform/remote/transactionguard.h"

#include "platform/remote/sqldialect.h"
#include "platform/remote/sqlerror.h"

#include <QHash>
#include <QSqlQuery>

namespace Platform {

namespace {
thread_local int savepointCounter = 0;

// Per connection (by name), the savepoint whose step succeeded but which is not released yet: where one
// call carries several statements, its release travels with the next savepoint or ends with the
// transaction, instead of costing a round trip of its own inside every step of a save.
thread_local QHash<QString, QString> unreleasedSavepoint;
} // namespace

TransactionGuard::TransactionGuard(QSqlDatabase& db, const SqlDialect& dialect, bool nested)
    : m_db(db), m_deferRelease(dialect.runsSeveralStatementsInOneCall()) {
    if (!nested) {
        transactionEnds(m_db);
        execStatement(m_db, dialect.beginStatement());
        return;
    }
    m_savepoint = QStringLiteral("kv_sp%1").arg(++savepointCounter);
    QString statement = QStringLiteral("SAVEPOINT ") + m_savepoint;
    // A step that succeeded is released first, so that this savepoint is its sibling, not its child.
    if (const QString earlier = unreleasedSavepoint.take(m_db.connectionName()); !earlier.isEmpty())
        statement.prepend(QStringLiteral("RELEASE SAVEPOINT %1; ").arg(earlier));
    execStatement(m_db, statement);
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
        unreleasedSavepoint.insert(m_db.connectionName(), m_savepoint);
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
        unreleasedSavepoint.remove(m_db.connectionName());
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
}

void TransactionGuard::transactionEnds(const QSqlDatabase& db) {
    unreleasedSavepoint.remove(db.connectionName());
}

} // namespace Platform
