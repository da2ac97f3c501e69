#pragma once
// One client session on a thread of its own: takes over the accepted socket, builds its Tcomtest and
// serves requests until the peer closes or the host stops it; then rolls back what is left open. A client
// transaction that waits longer than the limit for the client's next request is rolled back meanwhile.
// A connection the dispatcher handed over comes with what the dispatcher had read of it and a lifeline to
// the dispatcher: the session tells the dispatcher over it that it serves, ends when it closes, and closes
// it as it ends. A request runs under the watch (requestwatch.h): stopped when its client leaves, past the
// time limit, or when the session is to end.

#include "svr/module/tcomtest.h"

#include <QThread>

#include <mutex>

namespace Sedran {

class SessionThread : public QThread {
    Q_OBJECT
public:
    enum class Transport { Tcp, Local, Handed };

    SessionThread(Transport transport, qintptr descriptor, const DbSettings& settings,
                  const QString& connectionName, Tcomtest::DbHook initHook,
                  QHash<QString, Tcomtest::DbHook> afterApplyHooks, QObject* parent);

    // For a handed-over connection (Transport::Handed): the bytes read before and the lifeline's descriptor.
    void setHandover(const QByteArray& alreadyRead, qintptr lifeline);
    // How long the client's transaction waits for its next request before it is rolled back.
    void setIdleTransactionLimit(int ms) { m_idleTransactionLimitMs = ms; }
    // How long one request may run before it is stopped (0: without a limit).
    void setStatementTimeLimit(int ms) { m_statementTimeLimitMs = ms; }
    // The session is to end: the request it runs is stopped, and so is any it starts (any thread).
    void stopRequests();

protected:
    void run() override;

private:
    Transport m_transport;
    qintptr m_descriptor;
    DbSettings m_settings;
    QString m_connectionName;
    Tcomtest::DbHook m_initHook;
    QHash<QString, Tcomtest::DbHook> m_afterApply;
    QByteArray m_alreadyRead;
    qintptr m_lifeline = -1;
    int m_idleTransactionLimitMs = 0;
    int m_statementTimeLimitMs = 0;
    std::mutex m_watchMutex;
    Sedran::RequestWatch* m_watch = nullptr; // while the session serves
    bool m_stopping = false;
};

} // namespace Sedran
