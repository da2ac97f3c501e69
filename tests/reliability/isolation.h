#pragma once
// Named steps of several client connections replayed in a chosen order against a live server, in the
// manner of PostgreSQL's isolation tests: each client runs on its own thread; a step that has not
// finished shortly after it was started is logged as waiting (it is blocked by another client's
// transaction) and the schedule goes on with the next step; it is logged again once it finishes.

#include "platform/remote/clienttransaction.h"
#include "platform/remote/socketconnection.h"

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
    explicit IsolationSchedule(ConnectClient connect);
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
    // ends there.
    QStringList run(const QStringList& order);

private:
    struct Client;
    Client& client(const QString& name);

    ConnectClient m_connect;
    // In name order, so that two steps released by one commit are logged alike in every run.
    std::map<QString, std::unique_ptr<Client>> m_clients;
    QHash<QString, std::pair<QString, StepAction>> m_steps; // "s1 begin" -> (client, action)
};

// One client connection on its own thread, with the transaction its steps share.
class IsolationClient {
public:
    explicit IsolationClient(std::unique_ptr<Platform::TSocketConnection> connection)
        : m_connection(std::move(connection)) {}

    Platform::AppServer& server() { return *m_connection; }
    std::optional<Platform::ClientTransaction> transaction;
    QVariantHash state; // what one step leaves for a later one (a quantity read before it is posted)

private:
    std::unique_ptr<Platform::TSocketConnection> m_connection;
};

} // namespace Reliability
