#include "svr/schema/sqlitecheckpointer.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <sqlite3.h>
#include <system_error>
#include <thread>

namespace Sedran {

namespace {

// One thread for the process, started by the first request and ended with the process. Each copy opens a
// connection of its own and closes it after: between copies the server holds no file open beyond its
// sessions' connections.
class Checkpointer {
public:
    ~Checkpointer() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    bool request(const QByteArray& file) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return false;
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread([this] { run(); });
                } catch (const std::system_error&) {
                    return false;
                }
            }
            if (!m_pending.insert(file).second)
                return true;
        }
        m_changed.notify_all();
        return true;
    }

    bool waitUntilDone(int ms) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                                  [this] { return m_pending.empty() && !m_copying; });
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_stopping)
                return;
            const QByteArray file = *m_pending.begin();
            m_pending.erase(m_pending.begin());
            m_copying = true;
            lock.unlock();
            copy(file);
            lock.lock();
            m_copying = false;
            m_changed.notify_all();
        }
    }

    // A passive checkpoint: it copies what no reader still needs and waits for no one; what it leaves is
    // copied by the next one asked for. A new connection learns that the database keeps a log once it has
    // read the file.
    static void copy(const QByteArray& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK)
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<QByteArray> m_pending;
    bool m_copying = false;
    bool m_stopping = false;
    std::thread m_thread;
};

Checkpointer& checkpointer() {
    static Checkpointer c;
    return c;
}

} // namespace

bool checkpointSoon(const QByteArray& databaseFile) {
    return checkpointer().request(databaseFile);
}

bool checkpointsDone(int ms) {
    return checkpointer().waitUntilDone(ms);
}

} // namespace Sedran
