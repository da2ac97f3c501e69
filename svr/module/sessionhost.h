#pragma once
// Runs the client sessions of the data server: each accepted connection gets its own thread, its own
// Tcomtest instance and its own database connection, and is served in arrival order until it closes.

#include "svr/module/sessionlimit.h"
#include "svr/schema/database.h"

#include <QObject>
#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace Sedran {

// How long a client's transaction may wait for the client's next request before the server rolls it back,
// unless the settings say otherwise: a stalled or unplugged PC holds no till longer.
inline constexpr int kIdleTransactionLimitMs = 10000;
// How long one request may run before the server stops it, unless the settings say otherwise: long enough
// for any report of a shop's years, short enough that a runaway query gives its processor back.
inline constexpr int kStatementTimeLimitMs = 300000;

class SessionHost : public QObject {
    Q_OBJECT
public:
    explicit SessionHost(const DbSettings& db, QObject* parent = nullptr);
    ~SessionHost() override; // ends all sessions, stopping the requests they run

    void startLocalSession(
        quintptr descriptor); // a QLocalSocket descriptor accepted by QLocalServer; the session takes it over
    void startTcpSession(qintptr descriptor); // a QTcpSocket descriptor (tests, direct use)
    // A client's connection that the dispatcher handed over, what it had read of it, and the lifeline to the
    // dispatcher; the session takes both descriptors over.
    void startHandedSession(qintptr connection, const QByteArray& alreadyRead, qintptr lifeline);
    int sessionCount() const;

    // For the sessions started from now on (kIdleTransactionLimitMs until set).
    void setIdleTransactionLimit(int ms);
    // For the sessions started from now on (kStatementTimeLimitMs until set; 0: without a limit).
    void setStatementTimeLimit(int ms);
    // A local or TCP connection beyond the sessions that Server.ini's max_sessions (configured, 0: not set)
    // and the limit of open files in force as it arrives leave room for (sessionLimit) is refused with the
    // limit's words (sessionrefusal.h); a connection the dispatcher hands over is the client that an admitted
    // local session was started for, and is not counted against it. No limit until set. Whatever the limit,
    // a connection no session's descriptors are free for is refused saying so: a thread started without
    // them would end the process.
    void limitSessions(int configured);

    // Runs on the session's thread right after its connection opened (e.g. creating per-session temp tables).
    void setSessionInitHook(std::function<void(QSqlDatabase&)> hook);
    // Runs on the session's thread after a successful apply through that provider, inside nothing (after
    // commit); a throw (Platform::DataError) turns into the request's error.
    void setAfterApplyHook(const QString& provider, std::function<void(QSqlDatabase&)> hook);

signals:
    void sessionCountChanged(int count); // emitted on the host's thread

private:
    struct Private;
    std::unique_ptr<Private> d;
    void start(class SessionThread* session);
    QString refusal(bool counted);
};

} // namespace Sedran
