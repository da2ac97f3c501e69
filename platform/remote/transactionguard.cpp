#include "platform/remote/transactionguard.h"

#include "platform/remote/sqldialect.h"
#include "platform/remote/sqlerror.h"

#include <QSqlQuery>

namespace Platform {

namespace {
thread_local int savepointCounter = 0;
}

TransactionGuard::TransactionGuard(QSqlDatabase& db, const SqlDialect& dialect, bool nested) : m_db(db) {
    if (nested) {
        m_savepoint = QStringLiteral("kv_sp%1").arg(++savepointCounter);
        execStatement(m_db, QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        execStatement(m_db, dialect.beginStatement());
    }
}

TransactionGuard::~TransactionGuard() {
    if (!m_done)
        rollback();
}

void TransactionGuard::commit() {
    m_done = true;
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
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint);
        q.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint);
    }
}

} // namespace Platform
