// The look for what the peer sends before sleeping gives way on a busy machine: a look whose turn came back
// late (the processor went to another thread) makes the looks that follow sleep at once for a while, so that
// looking never takes the processor of the side that is to answer.

#include "platform/remote/quicklook.h"
#include "tests/runner/testentry.h"

#include <QBuffer>
#include <QTest>
#include <QThread>

using namespace Platform;

class QuickLook : public QObject {
    Q_OBJECT
private slots:
    void stopsAtWhatItLooksFor() {
        QBuffer device;
        device.open(QIODevice::ReadOnly);
        int looks = 0;
        lookWithoutSleeping(device, [&] { return ++looks == 1; });
        QCOMPARE(looks, 1);
    }

    void givesWayWhileTheMachineIsBusy() {
        QBuffer device;
        device.open(QIODevice::ReadOnly);
        int looks = 0;
        // A turn that takes a tenth of a millisecond: the look was preempted.
        lookWithoutSleeping(device, [&] {
            ++looks;
            QThread::usleep(100);
            return false;
        });
        QCOMPARE(looks, 1);
        looks = 0;
        lookWithoutSleeping(device, [&] { return ++looks > 0; });
        QCOMPARE(looks, 0);
        // Some time later it looks again.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                lookWithoutSleeping(device, [&] { return ++looks > 0; });
                return looks > 0;
            }(),
            5000);
    }
};

KV_TEST_APPLESS(QuickLook)
#include "tst_quicklook.moc"
