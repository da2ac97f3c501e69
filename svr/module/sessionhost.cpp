#include "svr/module/sessionhost.h"

#include "svr/module/sessionrefusal.h"
#include "svr/module/sessionthread.h"

#include <QHash>
#include <QList>

#include <atomic>

namespace Sedran {

namespace {

// Database connections and the sessions' memory are kept by this name for the whole process: two hosts in
// one process (a test's second server) must never hand out the same one.
QString nextConnectionName() {
    static std::atomic<int> started = 0;
    return QStringLiteral("kv_session_%1").arg(++started);
}

} // namespace

struct SessionHost::Private {
    DbSettings settings;
    int idleTransactionLimitMs = kIdleTransactionLimitMs;
    int statementTimeLimitMs = kStatementTimeLimitMs;
    SessionLimit limit;
    QList<SessionThread*> sessions;
    Tcomtest::DbHook initHook;
    QHash<QString, Tcomtest::DbHook> afterApply;
};

SessionHost::SessionHost(const DbSettings& db, QObject* parent)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->settings = db;
}

SessionHost::~SessionHost() {
    for (SessionThread* session : std::as_const(d->sessions)) {
        session->disconnect(this);
        session->stopRequests(); // a query that runs on would hold the server's end
        session->quit();
    }
    for (SessionThread* session : std::as_const(d->sessions)) {
        session->wait();
        delete session;
    }
}

void SessionHost::startLocalSession(quintptr descriptor) {
    if (full()) {
        refuseSession(RefusedTransport::Local, qintptr(descriptor), d->limit.refusal, this);
        return;
    }
    start(new SessionThread(SessionThread::Transport::Local, qintptr(descriptor), d->settings,
                            nextConnectionName(), d->initHook, d->afterApply, nullptr));
}

void SessionHost::startTcpSession(qintptr descriptor) {
    if (full()) {
        refuseSession(RefusedTransport::Tcp, descriptor, d->limit.refusal, this);
        return;
    }
    start(new SessionThread(SessionThread::Transport::Tcp, descriptor, d->settings, nextConnectionName(),
                            d->initHook, d->afterApply, nullptr));
}

void SessionHost::startHandedSession(qintptr connection, const QByteArray& alreadyRead, qintptr lifeline) {
    auto* session = new SessionThread(SessionThread::Transport::Handed, connection, d->settings,
                                      nextConnectionName(), d->initHook, d->afterApply, nullptr);
    session->setHandover(alreadyRead, lifeline);
    start(session);
}

void SessionHost::start(SessionThread* session) {
    session->setIdleTransactionLimit(d->idleTransactionLimitMs);
    session->setStatementTimeLimit(d->statementTimeLimitMs);
    d->sessions.append(session);
    connect(session, &QThread::finished, this, [this, session] {
        d->sessions.removeOne(session);
        session->wait();
        delete session;
        emit sessionCountChanged(sessionCount());
    });
    session->start();
    emit sessionCountChanged(sessionCount());
}

int SessionHost::sessionCount() const {
    return int(d->sessions.size());
}

void SessionHost::setIdleTransactionLimit(int ms) {
    d->idleTransactionLimitMs = ms;
}

void SessionHost::setStatementTimeLimit(int ms) {
    d->statementTimeLimitMs = ms;
}

void SessionHost::setSessionLimit(const SessionLimit& limit) {
    d->limit = limit;
}

bool SessionHost::full() const {
    return d->limit.maxSessions > 0 && sessionCount() >= d->limit.maxSessions;
}

void SessionHost::setSessionInitHook(std::function<void(QSqlDatabase&)> hook) {
    d->initHook = std::move(hook);
}

void SessionHost::setAfterApplyHook(const QString& provider, std::function<void(QSqlDatabase&)> hook) {
    d->afterApply.insert(provider, std::move(hook));
}

} // namespace Sedran
