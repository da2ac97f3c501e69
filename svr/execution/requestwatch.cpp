/*
 * Watches each session's running request from one process-wide thread, and interrupts it when its
 * time limit passes, its client has left or the session is ending. Each RequestWatch owns a State
 * shared with the Watcher, whose thread wakes every kLookEveryMs, or on a new registration, and
 * checks every state marked running. started() and finished() bracket one request, and finished()
 * tells why it was stopped, if it was. State's mutex guards its fields against both threads, while
 * the Watcher's mutex guards only its list.
 */
#include "svr/execution/requestwatch.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Sedran {

using Clock = std::chrono::steady_clock;

// Shared by its RequestWatch and the watcher thread, so a removed state lives on while the thread
// still holds its copy of the list.
struct RequestWatch::State {
    std::mutex mutex;
    std::function<bool()> clientLeft;
    std::function<void()> interrupt;
    int limitMs = 0;
    bool running = false;
    Clock::time_point since;
    Stop stop = Stop::None;
    bool ending = false;

    // With the mutex held: why the running request is to stop now.
    Stop dueStop(Clock::time_point now) const {
        if (ending)
            return Stop::Ending;
        const auto ran = std::chrono::duration_cast<std::chrono::milliseconds>(now - since).count();
        if (limitMs > 0 && ran >= limitMs)
            return Stop::TimeLimit;
        // A request shorter than a look costs no question to its socket.
        if (ran >= kLookEveryMs && clientLeft && clientLeft())
            return Stop::ClientLeft;
        return Stop::None;
    }
    void stopWith(Stop why) {
        // The first reason is kept, yet each look that finds one calls the interrupt again until
        // finished().
        if (stop == Stop::None)
            stop = why;
        if (interrupt)
            interrupt();
    }
};

namespace {

// One thread for the whole process, awake only while sessions are registered.
class Watcher {
public:
    static Watcher& instance() {
        static Watcher watcher;
        return watcher;
    }
    void add(const std::shared_ptr<RequestWatch::State>& state) {
        {
            std::lock_guard lock(m_mutex);
            m_states.append(state);
            // The thread starts with the first registration and then stays, sleeping while the
            // list is empty.
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_wake.notify_one();
    }
    void remove(const std::shared_ptr<RequestWatch::State>& state) {
        std::lock_guard lock(m_mutex);
        m_states.removeOne(state);
    }

private:
    ~Watcher() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }
    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_states.isEmpty()) {
                m_wake.wait(lock);
                continue;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(RequestWatch::kLookEveryMs));
            // The list is copied and its lock let go, so registering or removing never waits on a
            // state's lock or an interrupt.
            const QList<std::shared_ptr<RequestWatch::State>> states = m_states;
            lock.unlock();
            const Clock::time_point now = Clock::now();
            for (const auto& state : states) {
                std::lock_guard stateLock(state->mutex);
                if (!state->running)
                    continue;
                if (const RequestWatch::Stop why = state->dueStop(now); why != RequestWatch::Stop::None)
                    state->stopWith(why);
            }
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    QList<std::shared_ptr<RequestWatch::State>> m_states;
    std::thread m_thread;
    bool m_quit = false;
};

} // namespace

RequestWatch::RequestWatch(std::function<bool()> clientLeft) : m_state(std::make_shared<State>()) {
    m_state->clientLeft = std::move(clientLeft);
    Watcher::instance().add(m_state);
}

RequestWatch::~RequestWatch() {
    Watcher::instance().remove(m_state);
}

void RequestWatch::setInterrupt(std::function<void()> interrupt) {
    std::function<void()> gone;
    {
        std::lock_guard lock(m_state->mutex);
        gone = std::exchange(m_state->interrupt, std::move(interrupt));
    }
    // What the old one holds (a cancel request's connection details) goes outside the lock.
}

void RequestWatch::setTimeLimit(int ms) {
    std::lock_guard lock(m_state->mutex);
    // A negative limit becomes 0, which dueStop reads as no limit.
    m_state->limitMs = std::max(0, ms);
}

int RequestWatch::timeLimit() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->limitMs;
}

void RequestWatch::started() {
    std::lock_guard lock(m_state->mutex);
    m_state->running = true;
    m_state->since = Clock::now();
    // A session already ending marks its new request Ending at once, and its interrupt comes at
    // the next look.
    m_state->stop = m_state->ending ? Stop::Ending : Stop::None;
}

RequestWatch::Stop RequestWatch::finished() {
    std::lock_guard lock(m_state->mutex);
    // The watcher skips a state not running, so no interrupt reaches the session between requests.
    m_state->running = false;
    return m_state->stop;
}

qint64 RequestWatch::elapsed() const {
    std::lock_guard lock(m_state->mutex);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_state->since).count();
}

void RequestWatch::end() {
    std::lock_guard lock(m_state->mutex);
    m_state->ending = true;
    if (m_state->running)
        m_state->stopWith(Stop::Ending);
}

} // namespace Sedran
