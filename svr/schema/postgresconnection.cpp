// PostgreSQL: telling why a connection failed, and noticing a connection that the server has ended.

#include "svr/schema/libpqhandle.h"
#include "svr/schema/postgresdialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QUuid>

#include <algorithm>
#include <memory>

#ifdef Q_OS_WIN
#include <winsock2.h>
#define poll WSAPoll
#else
#include <poll.h>
#endif

namespace Sedran {

namespace {

constexpr int kProbeWaitMs = 3000;
// How long a failed statement's connection may take to show that the server closed it.
constexpr int kLastWordsWaitMs = 1000;

bool answersAt(const QString& host, int port) {
    if (host.startsWith(u'/'))
        return true; // a socket folder: the connection attempt itself said what there is to say
    QTcpSocket probe;
    probe.connectToHost(host.isEmpty() ? QStringLiteral("localhost") : host, quint16(port));
    const bool answers = probe.waitForConnected(kProbeWaitMs);
    probe.abort();
    return answers;
}

} // namespace

std::optional<PGconn*> libpqConnection(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt's driver names the handle's type after libpq's struct.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return std::nullopt;
    return *static_cast<PGconn* const*>(handle.constData());
}

ConnectionFault PostgresDialect::diagnose(const DbSettings& settings) const {
    if (!answersAt(settings.pgHost, settings.pgPort))
        return ConnectionFault::Unreachable;
    // The same login to the maintenance database tells a refused login from a database that is missing.
    DbSettings maintenance = settings;
    maintenance.pgDatabase = QStringLiteral("postgres");
    const QString name = QStringLiteral("kv-diagnosis-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ConnectionFault fault = ConnectionFault::LoginRefused;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), name);
        configure(db, maintenance);
        if (db.open()) {
            {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("select 1 from pg_database where datname = ?"));
                q.addBindValue(settings.pgDatabase);
                if (!q.exec())
                    fault = ConnectionFault::Unknown;
                else
                    fault = q.next() ? ConnectionFault::NoAccess : ConnectionFault::NoDatabase;
            }
            db.close();
        } else if (const ConnectionFault named = faultNamedBy(db.lastError().text());
                   named != ConnectionFault::Unknown) {
            fault = named; // no connection free: the login was never checked
        }
    }
    QSqlDatabase::removeDatabase(name);
    return fault;
}

// A cancel request goes to the server on a connection of its own, so it may be sent from any thread; its
// details are taken while the connection is open and kept as long as the function.
std::function<void()> PostgresDialect::interrupter(const QSqlDatabase& db) const {
    const std::optional<PGconn*> handle = libpqConnection(db);
    if (!handle || !*handle)
        return {};
    std::shared_ptr<PGcancel> cancel(PQgetCancel(*handle), PQfreeCancel);
    if (!cancel)
        return {};
    return [cancel] {
        char error[256];
        PQcancel(cancel.get(), error, int(sizeof error));
    };
}

void PostgresDialect::limitStatementTime(QSqlDatabase& db, int ms) const {
    QSqlQuery q(db);
    q.exec(QStringLiteral("set statement_timeout = %1").arg(std::max(0, ms)));
}

bool PostgresDialect::connectionLost(const QSqlDatabase& db, bool justFailed) const {
    const std::optional<PGconn*> handle = libpqConnection(db);
    if (!handle)
        return false;
    PGconn* connection = *handle;
    if (!connection)
        return true;
    // A server that ended the session (a restart, a shutdown) has sent its last words and closed the
    // socket: reading what has arrived, without waiting, finds the end. libpq's socket never blocks.
    const auto readArrived = [connection] {
        for (int read = 0; read < 3 && PQstatus(connection) == CONNECTION_OK; ++read)
            if (!PQconsumeInput(connection))
                break;
    };
    readArrived();
    // A statement that has just failed and still waits for the server's "ready" may have met the end of
    // the session: its last words come first and the closed socket a moment after, while an ordinary
    // error comes with its "ready" at once.
    if (justFailed && PQstatus(connection) == CONNECTION_OK && PQisBusy(connection)) {
        pollfd socket{PQsocket(connection), POLLIN, 0};
        if (::poll(&socket, 1, kLastWordsWaitMs) > 0)
            readArrived();
    }
    return PQstatus(connection) != CONNECTION_OK;
}

} // namespace Sedran
