#include "svr/module/sessionhost.h"

#include "platform/comreg/connectionhandover.h"
#include "svr/module/sessionrefusal.h"
#include "svr/module/sessionthread.h"

#include <QHash>
#include <QList>

#include <atomic>
#include <utility>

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
    bool limited = false;
    int configuredSessions = 0;
    int descriptors = 0; // the limit of open files `limit` was reckoned from
    SessionLimit limit;
    bool outOfDescriptors = false; // said in the log once until a session starts again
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
    if (const QString refused = refusal(true); !refused.isEmpty()) {
        refuseSession(RefusedTransport::Local, qintptr(descriptor), refused, this);
        return;
    }
    start(new SessionThread(SessionThread::Transport::Local, qintptr(descriptor), d->settings,
                            nextConnectionName(), d->initHook, d->afterApply, nullptr));
}

void SessionHost::startTcpSession(qintptr descriptor) {
    if (const QString refused = refusal(true); !refused.isEmpty()) {
        refuseSession(RefusedTransport::Tcp, descriptor, refused, this);
        return;
    }
    start(new SessionThread(SessionThread::Transport::Tcp, descriptor, d->settings, nextConnectionName(),
                            d->initHook, d->afterApply, nullptr));
}

// Refused, the client is told on its own connection, and the dispatcher by the lifeline's closing.
void SessionHost::startHandedSession(qintptr connection, const QByteArray& alreadyRead, qintptr lifeline) {
    if (const QString refused = refusal(false); !refused.isEmpty()) {
        Platform::closeDescriptor(lifeline);
        refuseSession(RefusedTransport::Tcp, connection, refused, this, alreadyRead);
        return;
    }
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

void SessionHost::limitSessions(int configured) {
    d->limited = true;
    d->configuredSessions = configured;
    d->descriptors = descriptorLimit();
    d->limit = sessionLimit(configured, d->descriptors);
}

// Why a new session cannot be served now (empty: it can). The limit of open files is read afresh (a
// lowered one shrinks the limit of sessions at once), and a session's descriptors must be free: its
// thread's event loop takes one as the thread starts, where Qt and GLib end the process when there is none.
QString SessionHost::refusal(bool counted) {
    if (counted && d->limited) {
        if (const int descriptors = descriptorLimit(); descriptors != d->descriptors) {
            d->limit = sessionLimit(d->configuredSessions, descriptors);
            qInfo("sedran: 可打开的文件数上限由 %d 改为 %d, 同时服务的连接上限现为 %d 个", d->descriptors,
                  descriptors, d->limit.maxSessions);
            d->descriptors = descriptors;
        }
        if (sessionCount() >= d->limit.maxSessions)
            return d->limit.refusal;
    }
    if (!descriptorsFree(kDescriptorsPerSession)) {
        const QString message = descriptorsRunOutMessage(QStringLiteral("不能再接受新的连接"));
        if (!std::exchange(d->outOfDescriptors, true))
            qWarning("sedran: %s (已有 %d 个连接)", qPrintable(message), sessionCount());
        return message;
    }
    d->outOfDescriptors = false;
    return QString();
}

void SessionHost::setSessionInitHook(std::function<void(QSqlDatabase&)> hook) {
    d->initHook = std::move(hook);
}

void SessionHost::setAfterApplyHook(const QString& provider, std::function<void(QSqlDatabase&)> hook) {
    d->afterApply.insert(provider, std::move(hook));
}

} // namespace Sedran
