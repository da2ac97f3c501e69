#include "platform/remote/quicklook.h"

#include <QElapsedTimer>
#include <QThread>

namespace Platform {

namespace {
constexpr qint64 kLookWithoutSleepingNs = 250000;
}

void lookWithoutSleeping(QIODevice& device, const std::function<bool()>& found) {
    QElapsedTimer looking;
    looking.start();
    while (!found() && device.isOpen() && looking.nsecsElapsed() < kLookWithoutSleepingNs) {
        device.waitForReadyRead(0);
        QThread::yieldCurrentThread();
    }
}

} // namespace Platform
