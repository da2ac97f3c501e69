// The sessions' turn to write: one holder at a time, every waiter served once it is given, and a wait that
// runs out leaving the turn to those behind it.

#include "svr/execution/writerturn.h"
#include "tests/runner/testentry.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using namespace Platform;
using namespace Sedran;

class TestWriterTurn : public QObject {
    Q_OBJECT
private slots:
    // Eight sessions writing in turns: never two at once, and every one gets its turns.
    void oneHolderAtATime() {
        std::atomic<int> holders{0};
        std::atomic<int> most{0};
        std::atomic<int> served{0};
        std::vector<std::unique_ptr<QThread>> sessions;
        for (int i = 0; i < 8; ++i) {
            sessions.emplace_back(QThread::create([&] {
                for (int k = 0; k < 50; ++k) {
                    WriterTurnHold turn;
                    if (!turn.take(30000))
                        return;
                    const int now = ++holders;
                    int seen = most.load();
                    while (now > seen && !most.compare_exchange_weak(seen, now)) {
                    }
                    QThread::usleep(50);
                    --holders;
                    ++served;
                }
            }));
            sessions.back()->start();
        }
        for (auto& s : sessions)
            QVERIFY(s->wait(60000));
        QCOMPARE(most.load(), 1);
        QCOMPARE(served.load(), 8 * 50);
    }

    // A session that waited in vain leaves the queue: the next one still gets the turn when it is given.
    void aWaitThatRunsOutLeavesTheQueue() {
        WriterTurnHold first;
        QVERIFY(first.take(1000));
        bool late = true;
        std::unique_ptr<QThread> impatient(QThread::create([&] {
            WriterTurnHold turn;
            late = turn.take(50);
        }));
        impatient->start();
        QVERIFY(impatient->wait(10000));
        QVERIFY(!late);
        bool patient = false;
        std::unique_ptr<QThread> next(QThread::create([&] {
            WriterTurnHold turn;
            patient = turn.take(30000);
        }));
        next->start();
        first.release();
        QVERIFY(next->wait(30000));
        QVERIFY(patient);
        // Given back by the hold going out of scope: taken again at once.
        WriterTurnHold again;
        QVERIFY(again.take(0));
    }
};

KV_TEST_CORE(TestWriterTurn)
#include "tst_writerturn.moc"
