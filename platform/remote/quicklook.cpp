#include "platform/remote/quicklook.h"

#include <QElapsedTimer>
#include <QThread>

#include <chrono>

namespace Platform {

namespace {

constexpr qint64 kLookWithoutSleepingNs = 250000;
// A turn of the look takes a few microseconds while a processor stands idle. One that comes back later was
// preempted or gave the processor away: the machine is busy, and looking takes the time of the very thread
// that is to answer (on two cores the client, the dispatcher and the data server share them).
constexpr qint64 kTurnGivenAwayNs = 50000;
// While the machine is busy a thread sleeps at once; after this long it looks again.
constexpr std::chrono::milliseconds kSleepWhileBusy{10};

using Clock = std::chrono::steady_clock;

} // namespace

void lookWithoutSleeping(QIODevice& device, const std::function<bool()>& found) {
    thread_local Clock::time_point busyUntil;
    if (Clock::now() < busyUntil)
        return;
    QElapsedTimer looking;
    looking.start();
    qint64 turnStarted = 0;
    while (!found() && device.isOpen()) {
        const qint64 now = looking.nsecsElapsed();
        if (now - turnStarted > kTurnGivenAwayNs) {
            busyUntil = Clock::now() + kSleepWhileBusy;
            return;
        }
        if (now >= kLookWithoutSleepingNs)
            return;
        turnStarted = now;
        device.waitForReadyRead(0);
        QThread::yieldCurrentThread();
    }
}

} // namespace Platform
