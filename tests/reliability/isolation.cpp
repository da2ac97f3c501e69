#include "tests/reliability/isolation.h"

#include "platform/dataset/dataerror.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace Reliability {

namespace {
// How long a step may run without waiting for a lock, or a client take to connect, on a machine as busy as
// a shared build machine gets. A step waiting for a lock is seen as such within a few tries (SQLite tries
// every 100 ms at most), well inside the database's own lock time-out (15 s a lock on PostgreSQL).
constexpr int kStepLimitMs = 60000;
using Clock = LockWaits::Clock;
} // namespace

// A thread that makes its connection, then runs the steps handed to it one at a time.
struct IsolationSchedule::Client {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<QString, StepAction>> queue;
    std::optional<QString> running; // the step started and not yet finished
    QStringList finished;           // log lines not yet taken by the schedule
    Clock::time_point finishedAt;   // when the last step finished
    bool stopping = false;
    bool connected = false; // the connection was made, or failed
    QThread* thread = nullptr;

    void start(const ConnectClient& connect) {
        thread = QThread::create([this, connect] {
            std::optional<IsolationClient> self;
            QString connectError;
            try {
                self.emplace(connect());
            } catch (const Platform::DataError& e) {
                connectError = e.message();
            }
            {
                std::lock_guard lock(mutex);
                connected = true;
            }
            for (;;) {
                std::pair<QString, StepAction> step;
                {
                    std::unique_lock lock(mutex);
                    wake.wait(lock, [this] { return stopping || !queue.empty(); });
                    if (queue.empty())
                        break;
                    step = std::move(queue.front());
                    queue.pop_front();
                }
                QString outcome;
                if (!self) {
                    outcome = QStringLiteral("error: ") + connectError;
                } else {
                    try {
                        outcome = step.second(*self);
                        if (outcome.isEmpty())
                            outcome = QStringLiteral("ok");
                    } catch (const Platform::DataError& e) {
                        outcome = QStringLiteral("error: ") + e.message();
                    }
                }
                std::lock_guard lock(mutex);
                finished << step.first + QStringLiteral(": ") + outcome;
                finishedAt = Clock::now();
                running.reset();
            }
            // The transaction goes back on the thread that opened it, before its connection closes.
            if (self)
                self->transaction.reset();
        });
        thread->start();
    }

    void post(const QString& name, const StepAction& action) {
        std::lock_guard lock(mutex);
        running = name;
        queue.emplace_back(name, action);
        wake.notify_one();
    }

    bool ready() {
        std::lock_guard lock(mutex);
        return connected;
    }

    bool busy() {
        std::lock_guard lock(mutex);
        return running.has_value();
    }

    Clock::time_point lastFinish() {
        std::lock_guard lock(mutex);
        return finishedAt;
    }

    QStringList takeFinished() {
        std::lock_guard lock(mutex);
        return std::exchange(finished, {});
    }

    ~Client() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            wake.notify_one();
        }
        // The server answers on its own threads; the event loop here only serves the test's listener.
        if (!QTest::qWaitFor([this] { return thread->isFinished(); }, kStepLimitMs))
            qWarning("an isolation client is still in a step after %d ms", kStepLimitMs);
        thread->wait();
        delete thread;
    }
};

IsolationSchedule::IsolationSchedule(ConnectClient connect, const Sedran::DbSettings& db)
    : m_connect(std::move(connect)), m_waits(LockWaits::of(db)) {}

IsolationSchedule::~IsolationSchedule() = default;

IsolationSchedule::Client& IsolationSchedule::client(const QString& name) {
    std::unique_ptr<Client>& c = m_clients[name];
    if (!c) {
        c = std::make_unique<Client>();
        c->start(m_connect);
        // A step's time is its own: the connection is made before the first one starts.
        if (!QTest::qWaitFor([&c] { return c->ready(); }, kStepLimitMs))
            qWarning("an isolation client has not connected after %d ms", kStepLimitMs);
    }
    return *c;
}

void IsolationSchedule::addStep(const QString& client, const QString& name, StepAction action) {
    m_steps.insert(client + QLatin1Char(' ') + name, {client, std::move(action)});
}

void IsolationSchedule::addTransactionSteps(const QString& client) {
    addStep(client, QStringLiteral("begin"), [](IsolationClient& c) {
        c.transaction.emplace(c.server());
        return QString();
    });
    addStep(client, QStringLiteral("commit"), [](IsolationClient& c) {
        if (!c.transaction)
            return QStringLiteral("no transaction");
        try {
            c.transaction->commit();
        } catch (const Platform::DataError&) {
            c.transaction.reset();
            throw;
        }
        c.transaction.reset();
        return QString();
    });
    addStep(client, QStringLiteral("rollback"), [](IsolationClient& c) {
        c.transaction.reset();
        return QString();
    });
}

// Every client's step has finished or waits for a lock: the clients still busy all wait, counting only
// waits seen after `since` and after the last step finished (a finish may have released a lock).
bool IsolationSchedule::settled(Clock::time_point since) {
    int busy = 0;
    for (const auto& [name, c] : m_clients) {
        busy += c->busy() ? 1 : 0;
        since = std::max(since, c->lastFinish());
    }
    return busy == 0 || m_waits->waiting(since) >= busy;
}

QStringList IsolationSchedule::run(const QStringList& order) {
    QStringList log;
    // Every client connects before the first step, so that no step waits for another's connection.
    for (const QString& entry : order)
        for (const QString& name : entry.split(QStringLiteral(" & ")))
            if (const auto step = m_steps.constFind(name); step != m_steps.cend())
                client(step->first);
    for (const QString& entry : order) {
        // The steps of one entry are all posted before any is waited for.
        const Clock::time_point posted = Clock::now();
        QList<std::pair<QString, Client*>> started;
        for (const QString& name : entry.split(QStringLiteral(" & "))) {
            const auto step = m_steps.constFind(name);
            if (step == m_steps.cend()) {
                log << name + QStringLiteral(": no such step");
                return log;
            }
            Client& current = client(step->first);
            if (current.busy()) {
                log << name + QStringLiteral(": its client still waits");
                return log;
            }
            current.post(name, step->second);
            started.append({name, &current});
        }
        // Steps started together may hold each other up, in an order that is the database's to choose:
        // they are waited for to the end, so that the log shows none of them waiting. A step may also have
        // released another client's waiting step: that one finishes or waits again.
        const bool together = started.size() > 1;
        const bool settledInTime = QTest::qWaitFor(
            [&] {
                return (!together || std::none_of(started.cbegin(), started.cend(),
                                                  [](const auto& s) { return s.second->busy(); })) &&
                       settled(posted);
            },
            kStepLimitMs);
        for (const auto& [name, current] : started) {
            log << current->takeFinished();
            if (current->busy())
                log << name +
                           (settledInTime ? QStringLiteral(": waiting") : QStringLiteral(": still running"));
        }
        for (const auto& [other, c] : m_clients)
            log << c->takeFinished();
    }
    const bool ended = QTest::qWaitFor(
        [this] {
            return std::none_of(m_clients.cbegin(), m_clients.cend(),
                                [](const auto& c) { return c.second->busy(); });
        },
        kStepLimitMs);
    for (const auto& [other, c] : m_clients)
        log << c->takeFinished();
    if (!ended)
        log << QStringLiteral("a step still runs after the last");
    return log;
}

void addScheduleColumns() {
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("sqliteLog");
    QTest::addColumn<QString>("postgresLog");
}

QStringList expectedLog(bool postgres) {
    QFETCH(QString, sqliteLog);
    QFETCH(QString, postgresLog);
    const QString& log = postgres ? postgresLog : sqliteLog;
    return log.isEmpty() ? QStringList() : log.split(QLatin1Char('|'));
}

} // namespace Reliability
