// The rule that places top-level windows (screenfit.h): on till screens of 800 × 600, 1024 × 768 and
// 1280 × 1024, filling the screen or centred, with and without a window manager's frame.

#include "platform/ui/screenfit.h"
#include "tests/runner/testentry.h"

#include <QTest>

using namespace Platform;

namespace {

// Wider than the 800-pixel screens below, and narrower than the 1024 and 1280 ones; the narrow
// column follows that.
const QSize kSaleWindow(936, 323);    // the sale window's designed arrangement at its least
const QSize kSuspendedList(960, 420); // 取单 with all its columns
const QSize kHandover(277, 421);      // 交班
const QSize kWindowManagerFrame(8, 32);
const QSize kBareDisplay(0, 0); // no window manager: no frame

} // namespace

// Data-driven: each row gives FitToScreen its inputs, then the window's rectangle and the narrow
// flag it must return.
class TestScreenFit : public QObject {
    Q_OBJECT
private slots:
    void fitToScreen_data() {
        QTest::addColumn<ScreenFitting>("fitting");
        QTest::addColumn<QSize>("designed");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QRect>("expected"); // the frame's top left and the window's size
        QTest::addColumn<bool>("narrow");
        const auto fill = ScreenFitting::Filling;
        const auto centre = ScreenFitting::Centred;
        // Filling takes the whole area, whatever the designed size; narrow is true here because
        // 936 is more than the area's 800.
        QTest::newRow("sale window, 800x600") << fill << kSaleWindow << QRect(0, 0, 800, 600) << kBareDisplay
                                              << QRect() << QRect(0, 0, 800, 600) << true;
        QTest::newRow("sale window, 1024x768") << fill << kSaleWindow << QRect(0, 0, 1024, 768)
                                               << kBareDisplay << QRect() << QRect(0, 0, 1024, 768) << false;
        QTest::newRow("sale window, 1280x1024")
            << fill << kSaleWindow << QRect(0, 0, 1280, 1024) << kBareDisplay << QRect()
            << QRect(0, 0, 1280, 1024) << false;
        // The area's own offset is kept: the window starts at the area's top left, not at the
        // screen's.
        QTest::newRow("sale window, second screen of 800x600 below a panel")
            << fill << kSaleWindow << QRect(1280, 24, 800, 576) << kBareDisplay << QRect()
            << QRect(1280, 24, 800, 576) << true;
        // Centred, the halves are dropped: (800 − 277) / 2 = 261.5 gives 261, and (600 − 421) / 2
        // = 89.5 gives 89.
        QTest::newRow("hand-over, 800x600") << centre << kHandover << QRect(0, 0, 800, 600) << kBareDisplay
                                            << QRect() << QRect(261, 89, 277, 421) << false;
        // 960 plus the frame's 8 is more than 800, so the width shrinks to 800 − 8 = 792 at x 0;
        // the height still centres: (600 − 420 − 32) / 2 = 74.
        QTest::newRow("suspended list, 800x600, gives up width")
            << centre << kSuspendedList << QRect(0, 0, 800, 600) << kWindowManagerFrame << QRect()
            << QRect(0, 74, 792, 420) << true;
        // 960 + 8 fits in 1024: x = (1024 − 968) / 2 = 28, y = (768 − 452) / 2 = 158.
        QTest::newRow("suspended list, 1024x768")
            << centre << kSuspendedList << QRect(0, 0, 1024, 768) << kWindowManagerFrame << QRect()
            << QRect(28, 158, 960, 420) << false;
        // With an over rectangle, the box centres on it rather than on the screen: (800 − 300) / 2
        // = 250, (600 − 200) / 2 = 200.
        QTest::newRow("box over the sale window, larger screen")
            << centre << QSize(300, 200) << QRect(0, 0, 1280, 1024) << kBareDisplay << QRect(0, 0, 800, 600)
            << QRect(250, 200, 300, 200) << false;
        // Centred on that small window, the box would start at (762, 534) and run off the area; it
        // is pulled back to 1024 − 400 = 624 and 768 − 300 = 468.
        QTest::newRow("box over a window at the corner, kept inside")
            << centre << QSize(400, 300) << QRect(0, 0, 1024, 768) << kBareDisplay
            << QRect(900, 600, 124, 168) << QRect(624, 468, 400, 300) << false;
    }
    void fitToScreen() {
        QFETCH(ScreenFitting, fitting);
        QFETCH(QSize, designed);
        QFETCH(QRect, area);
        QFETCH(QSize, frame);
        QFETCH(QRect, over);
        QFETCH(QRect, expected);
        QFETCH(bool, narrow);
        const ScreenFit fit = FitToScreen(fitting, designed, area, frame, over);
        QCOMPARE(QRect(fit.position, fit.size), expected);
        QCOMPARE(fit.narrow, narrow);
        // Every row must also keep the window, with its frame added, wholly inside the area.
        QVERIFY(area.contains(QRect(fit.position, fit.size + frame)));
    }
};

KV_TEST_APPLESS(TestScreenFit)
#include "tst_screenfit.moc"
