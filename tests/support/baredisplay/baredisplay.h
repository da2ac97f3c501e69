#pragma once
// A test on an X display without a window manager (Xvfb), as a till's kiosk or a bare back-office display
// runs: its main starts a display of its own per screen size and runs the test again on each with the xcb
// platform; the X server's own mouse and keyboard (XTest) stand in for a person's.

#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

class QPoint;

namespace TestSupport {

using TestMain = int (*)(int argc, char** argv);

// Runs `test` once per size ("1280x1024") on an Xvfb display of its own, in a child process of this
// program with the xcb platform; without Xvfb (or xwininfo) the child runs with the reason to skip
// (bareDisplaySkip). Called again inside the child, runs `test` at once. The exit codes added up.
int runOnBareDisplays(int argc, char** argv, const QStringList& sizes, TestMain test);

// In the child: the size its display has, and why it has none (empty when it has one).
QString bareDisplaySize();
QString bareDisplaySkip();

// Registers TestClass (tests/runner/testentry.h) to run on a display of each size, with the programs'
// application (the test includes platform/ui/application.h):
//     KV_BARE_DISPLAY_TEST(TestBoxCaption, u"1024x768"_s, u"800x600"_s)
#define KV_BARE_DISPLAY_TEST(TestClass, ...)                                                                 \
    static int kvBareDisplayMain_##TestClass(int argc, char** argv) {                                        \
        return TestSupport::runOnBareDisplays(argc, argv, {__VA_ARGS__}, [](int argc, char** argv) {         \
            Platform::Application app(argc, argv);                                                           \
            TestClass test;                                                                                  \
            QTEST_SET_MAIN_SOURCE_PATH                                                                       \
            return QTest::qExec(&test, argc, argv);                                                          \
        });                                                                                                  \
    }                                                                                                        \
    KV_TEST_FUNCTION(kvBareDisplayMain_##TestClass)

// First in such a test's initTestCase: skipped where its run has no display (no Xvfb), and on the X one.
#define KV_SKIP_WITHOUT_BARE_DISPLAY()                                                                       \
    do {                                                                                                     \
        if (!TestSupport::bareDisplaySkip().isEmpty())                                                       \
            QSKIP(qPrintable(TestSupport::bareDisplaySkip()));                                               \
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));                                    \
    } while (false)

// The test application's connection to the X server (the xcb platform's).
xcb_connection_t* xConnection();

// The window the X server sends the keys to (a scanner's too).
xcb_window_t keyboardFocus();

// A click of the X server's mouse at a point of the screen, as a person's.
void clickOnTheScreen(const QPoint& at);

// A key pressed and let go on the X server's keyboard, as a person or a scanner does: the X server sends
// it to the window that has the keyboard.
void pressOnTheKeyboard(xcb_keysym_t keysym);
// Keys for it that have no letter (a letter's key is its lower-case letter: 'y').
inline constexpr xcb_keysym_t kReturnKey = 0xff0d;
inline constexpr xcb_keysym_t kEscapeKey = 0xff1b;

// A picture of the whole screen as it stands, for a person to look at: `name`.png in `folder` (made when
// missing).
void keepScreenPicture(const QString& folder, const QString& name);

} // namespace TestSupport
