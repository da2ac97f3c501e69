/*
 * Runs a test program again in a child process for each screen size, each on an Xvfb display of
 * its own, and gives the test in that child the means to act on the display as a person would.
 * runOnBareDisplays starts the display, then the same executable with DISPLAY, the xcb platform
 * and KV_BARE_SCREEN set, or with only KV_BARE_SKIP when there is no display. The child sees
 * either variable, runs the test at once, and reads them back through bareDisplaySize and
 * bareDisplaySkip. The other helpers work on the test application's own xcb connection: they read
 * the keyboard focus, send XTest mouse and key events, and save a picture of the screen.
 */
#include "tests/support/baredisplay/baredisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QPoint>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace TestSupport {

namespace {

const char* const kBareScreen = "KV_BARE_SCREEN"; // the size a child run has its display at
const char* const kBareSkip = "KV_BARE_SKIP";     // why a child run has no display

// An Xvfb display of its own, without a window manager, ended with this object.
class BareDisplay {
public:
    // On success m_display holds ":N" and m_missing stays empty; otherwise m_missing holds the
    // reason and m_display stays empty, which runOnBareDisplays turns into a skip.
    explicit BareDisplay(const QString& size) {
        const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (xvfb.isEmpty()) {
            m_missing = u"Xvfb is not installed (Debian package xvfb)"_s;
            return;
        }
        if (QStandardPaths::findExecutable(u"xwininfo"_s).isEmpty()) {
            m_missing = u"xwininfo is not installed (Debian package x11-utils)"_s;
            return;
        }
        // It writes its display number once it takes clients.
        m_xvfb.start(
            xvfb, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, size + u"x24"_s, u"-nolisten"_s, u"tcp"_s});
        QByteArray number;
        // One 60-second budget for all the reads together, not for each one.
        const QDeadlineTimer deadline(60000);
        // The number may arrive in pieces, so output is gathered until the newline that ends it.
        while (!number.contains('\n') && m_xvfb.waitForReadyRead(int(deadline.remainingTime())))
            number += m_xvfb.readAllStandardOutput();
        if (!number.contains('\n'))
            m_missing = u"Xvfb did not start: "_s + QString::fromLocal8Bit(m_xvfb.readAllStandardError());
        else
            m_display = u":"_s + QString::fromLatin1(number.trimmed());
    }
    ~BareDisplay() {
        // Nothing to end when Xvfb was never started or already ended.
        if (m_xvfb.state() == QProcess::NotRunning)
            return;
        m_xvfb.terminate();
        // Asked to end first, killed only after 10 seconds without ending, then waited for again
        // so no process is left behind.
        if (!m_xvfb.waitForFinished(10000))
            m_xvfb.kill();
        m_xvfb.waitForFinished(10000);
    }
    BareDisplay(const BareDisplay&) = delete;
    BareDisplay& operator=(const BareDisplay&) = delete;

    QString display() const { return m_display; }
    QString missing() const { return m_missing; }

private:
    QProcess m_xvfb;
    QString m_display;
    QString m_missing;
};

} // namespace

int runOnBareDisplays(int argc, char** argv, const QStringList& sizes, TestMain test) {
    // The child inherits exactly one of these two variables, so this check keeps it from starting
    // displays and children of its own.
    if (qEnvironmentVariableIsSet(kBareScreen) || qEnvironmentVariableIsSet(kBareSkip))
        return test(argc, argv);
    QCoreApplication app(argc, argv);
    // The folder's test program runs the test by its name, the base name this run was given.
    QStringList arguments{QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()};
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int status = 0;
    for (const QString& size : sizes) {
        // A fresh display per size, ended at the end of each pass once its child has finished.
        BareDisplay display(size);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (display.missing().isEmpty()) {
            environment.insert(u"DISPLAY"_s, display.display());
            environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
            environment.insert(QString::fromLatin1(kBareScreen), size);
        } else {
            environment.insert(QString::fromLatin1(kBareSkip), display.missing());
        }
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        // The same executable the test was started as.
        run.start(u"/proc/self/exe"_s, arguments);
        // A child that crashes or is killed ends the whole run with 1 at once, and the sizes after
        // it are not run; there is no time limit on a child.
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit)
            return 1;
        // Exit codes are combined by bitwise or: 1 and 2 give 3, 1 and 1 give 1.
        status |= run.exitCode();
    }
    return status;
}

QString bareDisplaySize() {
    return qEnvironmentVariable(kBareScreen);
}

QString bareDisplaySkip() {
    return qEnvironmentVariable(kBareSkip);
}

xcb_connection_t* xConnection() {
    // Needs a running QGuiApplication on the xcb platform, as the child has.
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_window_t keyboardFocus() {
    xcb_connection_t* connection = xConnection();
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    // A failed request gives no reply, and then XCB_NONE.
    const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    return focus;
}

void clickOnTheScreen(const QPoint& at) {
    xcb_connection_t* connection = xConnection();
    // The root window of the display's first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Detail 0 makes the motion absolute, to the point in root coordinates.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, qint16(at.x()),
                        qint16(at.y()), 0);
    // Button 1 pressed and released wherever the pointer now is, which the motion above set.
    for (const quint8 type : {quint8(XCB_BUTTON_PRESS), quint8(XCB_BUTTON_RELEASE)})
        xcb_test_fake_input(connection, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // xcb only buffers requests; without the flush the events could reach the server late.
    xcb_flush(connection);
}

void pressOnTheKeyboard(xcb_keysym_t keysym) {
    xcb_connection_t* connection = xConnection();
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // The number of keycodes the server has: minimum 8 and maximum 255 give 248.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, quint8(count)), nullptr);
    QVERIFY(mapping);
    // Frees the reply on every return, the failing QVERIFY below included.
    const auto freeMapping = qScopeGuard([mapping] { std::free(mapping); });
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perKeycode = mapping->keysyms_per_keycode;
    xcb_keycode_t keycode = 0;
    // The map gives perKeycode keysyms to each keycode in turn, so index i belongs to keycode min
    // + i / perKeycode: with 7 per keycode, index 20 is min + 2. The first keycode found wins.
    for (int i = 0; i < count * perKeycode && !keycode; ++i)
        if (keysyms[i] == keysym)
            keycode = xcb_keycode_t(setup->min_keycode + i / perKeycode);
    // A keysym that is on no key fails the test.
    QVERIFY(keycode);
    for (const quint8 type : {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)})
        xcb_test_fake_input(connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection);
}

void keepScreenPicture(const QString& folder, const QString& name) {
    const QDir pictures(folder);
    QVERIFY(pictures.mkpath(u"."_s));
    // Window 0 grabs the whole screen.
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(pictures.filePath(name + u".png"_s)));
}

} // namespace TestSupport
