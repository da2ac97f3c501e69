#pragma once
// The requests that the sessions run, watched from a thread of their own. A session's thread is busy while
// its request runs and reads nothing else, so a query that never ends (an unbounded recursion) would run
// on after its client left, past any limit, and keep the server from ending. The watch stops such a
// request through its database's own interrupt (SQLite's sqlite3_interrupt, PostgreSQL's cancel request):
// when the client has gone, when it has run past the time limit, or when the session is to end. It tries
// again at every look until the request ends, since an interrupt that falls between two statements of
// one request is lost.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace Sedran {

class RequestWatch {
public:
    enum class Stop { None, ClientLeft, TimeLimit, Ending };

    // Registers a session with the watch; `clientLeft` is asked on the watch's thread.
    explicit RequestWatch(std::function<bool()> clientLeft);
    ~RequestWatch();
    RequestWatch(const RequestWatch&) = delete;
    RequestWatch& operator=(const RequestWatch&) = delete;

    // How the running request is stopped; empty while the session holds no connection. Set and cleared
    // on the session's thread; the connection must outlive the interrupt that was set for it.
    void setInterrupt(std::function<void()> interrupt);
    // How long a request may run (0: without a limit).
    void setTimeLimit(int ms);
    int timeLimit() const;

    // Around each request, on the session's thread.
    void started();
    // Why the request was stopped, if the watch stopped it.
    Stop finished();
    // Milliseconds since the running request started.
    qint64 elapsed() const;

    // The session is to end: its running request and every later one is stopped (any thread).
    void end();

    // How often the watch looks at the running requests.
    static constexpr int kLookEveryMs = 200;

    // One session as the watch's thread sees it (requestwatch.cpp).
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace Sedran
