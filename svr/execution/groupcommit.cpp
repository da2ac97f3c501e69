#include "svr/execution/groupcommit.h"

#include <QMutex>
#include <QWaitCondition>

#include <deque>

namespace Sedran {

namespace {

struct Waiting {
    GroupCommit::Save* save = nullptr;
    QWaitCondition woken;
    bool done = false;
    bool leads = false; // handed the lead by the group before it
};

struct Groups {
    QMutex mutex;
    std::deque<Waiting*> queue; // in the order they came
    bool running = false;
};

Groups& groups() {
    static Groups g;
    return g;
}

} // namespace

void GroupCommit::store(Save& save, const RunGroup& runGroup) {
    Groups& g = groups();
    Waiting me;
    me.save = &save;
    QMutexLocker lock(&g.mutex);
    g.queue.push_back(&me);
    while (!me.done && !me.leads && g.running)
        me.woken.wait(&g.mutex);
    if (me.done)
        return;
    g.running = true; // or handed on running by the group before
    // This session leads, its own save first: every save queued until the group commits joins it.
    QList<Waiting*> group;
    lock.unlock();
    const NextSave next = [&]() -> Save* {
        const QMutexLocker taking(&g.mutex);
        if (g.queue.empty() || group.size() >= kMostSaves)
            return nullptr;
        group.append(g.queue.front());
        g.queue.pop_front();
        return group.constLast()->save;
    };
    try {
        runGroup(next);
    } catch (...) {
        // runGroup sets the saves' errors; anything else it throws leaves them unstored all the same.
        for (Waiting* w : group)
            if (!w->save->error)
                w->save->error = QStringLiteral("保存失败, 修改已撤销");
    }
    lock.relock();
    for (Waiting* w : group) {
        w->done = true;
        if (w != &me)
            w->woken.wakeOne();
    }
    // The lead passes to the first save waiting, so that no session that comes meanwhile leads beside it.
    g.running = !g.queue.empty();
    if (g.running) {
        g.queue.front()->leads = true;
        g.queue.front()->woken.wakeOne();
    }
}

int GroupCommit::waiting() {
    Groups& g = groups();
    const QMutexLocker lock(&g.mutex);
    return int(g.queue.size());
}

} // namespace Sedran
