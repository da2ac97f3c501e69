#include "svr/execution/writerturn.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

#include <algorithm>
#include <deque>
#include <utility>

namespace Sedran {

namespace {

// A waiting session sleeps on a condition of its own: the turn wakes the one it passes to, not every waiter
// (seven threads woken to find the turn not theirs made each hand-over slower).
struct Waiter {
    quint64 session = 0;
    QWaitCondition woken;
};

// The sessions waiting, in the order they came. The turn passes straight to the first of them, so that the
// sessions waiting are those in the queue at any moment.
struct Turns {
    QMutex mutex;
    bool held = false;
    quint64 holder = 0;
    std::deque<Waiter*> waiting;
    quint64 nextSession = 0;
};

Turns& turns() {
    static Turns t;
    return t;
}

} // namespace

bool WriterTurn::take(int waitMs) {
    Turns& t = turns();
    const QMutexLocker lock(&t.mutex);
    const quint64 me = t.nextSession++;
    if (!t.held) {
        t.held = true;
        t.holder = me;
        return true;
    }
    Waiter waiter;
    waiter.session = me;
    t.waiting.push_back(&waiter);
    const QDeadlineTimer deadline(waitMs);
    while (t.holder != me) {
        if (!waiter.woken.wait(&t.mutex, deadline) && t.holder != me) {
            t.waiting.erase(std::find(t.waiting.begin(), t.waiting.end(), &waiter));
            return false;
        }
    }
    return true;
}

void WriterTurn::give() {
    Turns& t = turns();
    const QMutexLocker lock(&t.mutex);
    if (t.waiting.empty()) {
        t.held = false;
        return;
    }
    Waiter* const next = t.waiting.front();
    t.waiting.pop_front();
    t.holder = next->session;
    next->woken.wakeOne();
}

int WriterTurn::waiting() {
    Turns& t = turns();
    const QMutexLocker lock(&t.mutex);
    return int(t.waiting.size());
}

bool WriterTurnHold::take(int waitMs) {
    release();
    m_held = WriterTurn::take(waitMs);
    return m_held;
}

void WriterTurnHold::release() {
    if (std::exchange(m_held, false))
        WriterTurn::give();
}

} // namespace Sedran
