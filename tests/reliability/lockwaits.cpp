#include "tests/reliability/lockwaits.h"

#include "svr/execution/writerturn.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <map>
#include <mutex>
#include <thread>

#include <sqlite3.h>

namespace Reliability {

namespace {

// SQLite's busy handler sleeps through the connection's file-system layer (VFS) between tries for a lock,
// from 1 ms up to 100 ms at a time. A layer over the default one, made the default for connections opened
// from now on, notes the sleeps of each thread: one that slept twice since a moment has tried for a lock
// and found it held after that moment.
class SleepLog {
public:
    static SleepLog& instance() {
        static SleepLog log;
        return log;
    }

    int threadsSleepingTwiceSince(LockWaits::Clock::time_point since) {
        std::lock_guard lock(m_mutex);
        int threads = 0;
        for (const auto& [thread, sleeps] : m_sleeps)
            if (sleeps.previous >= since)
                ++threads;
        return threads;
    }

private:
    struct Sleeps {
        LockWaits::Clock::time_point previous;
        LockWaits::Clock::time_point last;
    };

    SleepLog() {
        m_base = sqlite3_vfs_find(nullptr);
        m_layer = *m_base; // the base's own methods, which read only its app data and sizes
        m_layer.zName = "kv-lock-waits";
        m_layer.xSleep = [](sqlite3_vfs*, int microseconds) {
            instance().noteSleep();
            return instance().m_base->xSleep(instance().m_base, microseconds);
        };
        sqlite3_vfs_register(&m_layer, 1);
    }

    void noteSleep() {
        std::lock_guard lock(m_mutex);
        Sleeps& sleeps = m_sleeps[std::this_thread::get_id()];
        sleeps.previous = sleeps.last;
        sleeps.last = LockWaits::Clock::now();
    }

    sqlite3_vfs* m_base = nullptr;
    sqlite3_vfs m_layer{};
    std::mutex m_mutex;
    std::map<std::thread::id, Sleeps> m_sleeps;
};

// A client transaction waits first for the server's turn to write, which shows who waits now; a single
// statement (or a writer of another process) waits in SQLite's busy handler.
class SqliteLockWaits : public LockWaits {
public:
    SqliteLockWaits() { SleepLog::instance(); }
    int waiting(Clock::time_point since) override {
        return Sedran::WriterTurn::waiting() + SleepLog::instance().threadsSleepingTwiceSince(since);
    }
};

// The lock manager grants a released lock to its next waiter at once, so the blocked backends it shows
// are waiting now, whenever the lock was released.
class PostgresLockWaits : public LockWaits {
public:
    explicit PostgresLockWaits(const Sedran::DbSettings& db) {
        static int count = 0;
        m_connection = QStringLiteral("lock-waits-%1").arg(++count);
        Sedran::openConnection(db, m_connection);
    }
    ~PostgresLockWaits() override { QSqlDatabase::removeDatabase(m_connection); }

    int waiting(Clock::time_point) override {
        QSqlQuery q(QSqlDatabase::database(m_connection));
        if (q.exec(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                  "and cardinality(pg_blocking_pids(pid)) > 0")) &&
            q.next())
            return q.value(0).toInt();
        qWarning("the blocked sessions cannot be read: %s", qPrintable(q.lastError().text()));
        return 0;
    }

private:
    QString m_connection;
};

} // namespace

std::unique_ptr<LockWaits> LockWaits::of(const Sedran::DbSettings& db) {
    if (db.kind == Sedran::DbSettings::Kind::Postgres)
        return std::make_unique<PostgresLockWaits>(db);
    return std::make_unique<SqliteLockWaits>();
}

} // namespace Reliability
