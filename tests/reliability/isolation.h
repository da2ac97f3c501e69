#pragma once
// Named steps of several client connections replayed in a chosen order against a live server, in the
// manner of PostgreSQL's isolation tests: each client runs on its own thread; a step that the database
// shows waiting for a lock another client holds is logged as waiting and the schedule goes on with the
// next step; it is logged again once it finishes. A step that is merely slow is waited for: the schedule
// goes on only when every step started has finished or waits for a lock. Steps joined by " & " start
// together, as two tills pressing 保存 at the same instant.

#include "platform/remote/clienttransaction.h"
#include "platform/remote/socketconnection.h"
#include "tests/reliability/lockwaits.h"
#include "tests/support/forwardingserver.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Reliability {

class IsolationClient;

// A step returns what the log shows of it (a number taken, a row read), or an empty text for "ok".
using StepAction = std::function<QString(IsolationClient&)>;
using ConnectClient = std::function<std::unique_ptr<Platform::TSocketConnection>()>;

class IsolationSchedule {
public:
    // The clients connect to a server of the database `db`.
    IsolationSchedule(ConnectClient connect, const Sedran::DbSettings& db);
    ~IsolationSchedule();
    IsolationSchedule(const IsolationSchedule&) = delete;
    IsolationSchedule& operator=(const IsolationSchedule&) = delete;

    // A step named "<client> <name>", e.g. "s1 begin"; the client is made on its first step.
    void addStep(const QString& client, const QString& name, StepAction action);
    // Steps common to every scenario: "<client> begin", "commit" and "rollback" of a ClientTransaction.
    void addTransactionSteps(const QString& client);

    // Runs the steps in the order given and returns the log: "s1 number: 20240507XS00001",
    // "s2 begin: waiting", ..., "s2 begin: ok", and "error: <message>" for a step that threw. A step of a
    // client whose previous step still waits is a fault of the schedule: the log says so and the run
    // ends there. An entry "s1 save & s2 save" starts both steps at once and waits until both have
    // finished (whichever of them the database held back for the other); their lines follow in the
    // entry's order. A step that neither finishes nor waits for a lock within a minute is logged as
    // "still running".
    QStringList run(const QStringList& order);

private:
    struct Client;
    Client& client(const QString& name);

    bool settled(std::chrono::steady_clock::time_point since);

    ConnectClient m_connect;
    std::unique_ptr<LockWaits> m_waits;
    // In name order, so that two steps released by one commit are logged alike in every run.
    std::map<QString, std::unique_ptr<Client>> m_clients;
    QHash<QString, std::pair<QString, StepAction>> m_steps; // "s1 begin" -> (client, action)
};

// The columns every schedule table starts with: "order" (the steps, "|" between them), "sqliteLog" and
// "postgresLog".
void addScheduleColumns();

// The log that the running row of a test table expects: its column "sqliteLog" or "postgresLog", lines
// joined by "|"; empty when the row leaves it empty (the order cannot run on that database).
QStringList expectedLog(bool postgres);

// One client connection on its own thread, with the transaction its steps share.
class IsolationClient {
public:
    explicit IsolationClient(std::unique_ptr<Platform::TSocketConnection> connection)
        : m_connection(std::move(connection)), m_saving(*this) {}

    Platform::AppServer& server() { return *m_connection; }
    // The server for a whole save (a till sale, a recharge) that opens and commits its own transaction:
    // while a "begin" step holds one, the save runs inside it and its own begin and commit are left to
    // the steps, so that "s1 begin|s1 sell|s2 sell|s1 commit" holds a finished sale uncommitted. A save
    // that fails rolls the steps' transaction back with it.
    Platform::AppServer& saving() { return m_saving; }
    std::optional<Platform::ClientTransaction> transaction;
    QVariantHash state; // what one step leaves for a later one (a quantity read before it is posted)

private:
    class InStepTransaction : public TestSupport::ForwardingServer {
    public:
        explicit InStepTransaction(IsolationClient& client)
            : ForwardingServer(client.server()), m_client(client) {}
        void beginTransaction() override {
            if (!m_client.transaction)
                ForwardingServer::beginTransaction();
        }
        void commitTransaction() override {
            if (!m_client.transaction)
                ForwardingServer::commitTransaction();
        }

    private:
        IsolationClient& m_client;
    };

    std::unique_ptr<Platform::TSocketConnection> m_connection;
    InStepTransaction m_saving;
};

} // namespace Reliability
