// Saves committed in groups: one group at a time, every save run once by the group it joined, the saves
// that come while a group runs joining the next, and a group that breaks off leaving none of its saves
// stored.

#include "svr/execution/groupcommit.h"
#include "tests/runner/testentry.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Platform;
using namespace Sedran;

namespace {

// A save whose one request names it.
GroupCommit::Save saveNamed(int n) {
    GroupCommit::Save save;
    Wire::Request r;
    r.op = Wire::Op::Execute;
    r.sql = QString::number(n);
    save.requests = {r};
    return save;
}

} // namespace

class TestGroupCommit : public QObject {
    Q_OBJECT
private slots:
    // Eight sessions saving at once: never two groups at once, every save run once, in its session's order.
    void everySaveRunsOnceOneGroupAtATime() {
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        QMutex seenMutex;
        QList<int> seen;
        std::vector<std::unique_ptr<QThread>> sessions;
        for (int i = 0; i < 8; ++i) {
            sessions.emplace_back(QThread::create([&, i] {
                for (int k = 0; k < 50; ++k) {
                    GroupCommit::Save save = saveNamed(i * 1000 + k);
                    GroupCommit::store(save, [&](const GroupCommit::NextSave& next) {
                        const int now = ++running;
                        int before = most.load();
                        while (now > before && !most.compare_exchange_weak(before, now)) {
                        }
                        while (GroupCommit::Save* s = next()) {
                            const QMutexLocker lock(&seenMutex);
                            seen << s->requests.constFirst().sql->toInt();
                            s->reads = {{*s->requests.constFirst().sql}};
                        }
                        QThread::usleep(50);
                        --running;
                    });
                    QCOMPARE(save.reads.value(0).value(0).toInt(), i * 1000 + k);
                }
            }));
            sessions.back()->start();
        }
        for (auto& s : sessions)
            QVERIFY(s->wait(60000));
        QCOMPARE(most.load(), 1);
        QCOMPARE(seen.size(), 8 * 50);
        for (int i = 0; i < 8; ++i) {
            QList<int> own;
            for (int n : std::as_const(seen))
                if (n / 1000 == i)
                    own << n;
            QVERIFY(std::is_sorted(own.begin(), own.end()));
            QCOMPARE(own.size(), 50);
        }
    }

    // The saves that come while a group waits join it behind the one leading; a group that breaks off
    // leaves every save it took unstored, and the saves after it are led by the next.
    void savesThatComeMeanwhileJoinTheGroup() {
        QSemaphore leading, goOn;
        QList<int> firstGroup;
        GroupCommit::Save first = saveNamed(1);
        std::unique_ptr<QThread> leader(QThread::create([&] {
            GroupCommit::store(first, [&](const GroupCommit::NextSave& next) {
                leading.release();
                goOn.acquire();
                while (GroupCommit::Save* s = next())
                    firstGroup << s->requests.constFirst().sql->toInt();
                throw std::runtime_error("the connection broke");
            });
        }));
        leader->start();
        leading.acquire();
        std::vector<GroupCommit::Save> saves;
        for (int n = 2; n <= 4; ++n)
            saves.push_back(saveNamed(n));
        std::vector<std::unique_ptr<QThread>> others;
        for (GroupCommit::Save& save : saves) {
            others.emplace_back(QThread::create([&save] {
                GroupCommit::store(save, [](const GroupCommit::NextSave& next) {
                    while (GroupCommit::Save* s = next())
                        s->reads = {{QStringLiteral("stored")}};
                });
            }));
            others.back()->start();
        }
        QVERIFY(QTest::qWaitFor([] { return GroupCommit::waiting() == 4; }, 10000));
        goOn.release();
        QVERIFY(leader->wait(10000));
        for (auto& t : others)
            QVERIFY(t->wait(10000));
        // The one leading first, then the others in the order they came.
        QCOMPARE(firstGroup.value(0), 1);
        std::sort(firstGroup.begin(), firstGroup.end());
        QCOMPARE(firstGroup, QList<int>({1, 2, 3, 4}));
        QVERIFY(first.error);
        for (const GroupCommit::Save& save : saves) {
            QVERIFY(save.error);
            QVERIFY(save.reads.isEmpty());
        }
        // The next save leads a group of its own.
        GroupCommit::Save later = saveNamed(5);
        GroupCommit::store(later, [](const GroupCommit::NextSave& next) {
            while (GroupCommit::Save* s = next())
                s->reads = {{QStringLiteral("stored")}};
        });
        QVERIFY(!later.error);
        QCOMPARE(later.reads.size(), 1);
    }
};

KV_TEST_CORE(TestGroupCommit)
#include "tst_groupcommit.moc"
