#include "platform/ui/windowframes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#endif

namespace Platform {

namespace {

#if QT_CONFIG(xcb)

template <class Reply> using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t existingAtom(xcb_connection_t* x, const QByteArray& name) {
    const XReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, true, quint16(name.size()), name.constData()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window a window's property of type WINDOW names, or none.
xcb_window_t windowProperty(xcb_connection_t* x, xcb_window_t window, xcb_atom_t property) {
    const XReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, false, window, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4)
        return XCB_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A window manager owns the selection WM_S<screen> (ICCCM), or names a live window of its own on the root
// window that names itself (_NET_SUPPORTING_WM_CHECK): a name left behind by one that has ended names a
// window that is gone.
bool xWindowManagerRuns() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!x)
        return true; // nothing to ask: no caption of our own rather than a second one
    const xcb_atom_t check = existingAtom(x, QByteArrayLiteral("_NET_SUPPORTING_WM_CHECK"));
    int number = 0;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(x)); screen.rem;
         xcb_screen_next(&screen), ++number) {
        if (const xcb_atom_t selection = existingAtom(x, "WM_S" + QByteArray::number(number))) {
            const XReply<xcb_get_selection_owner_reply_t> owner(
                xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr), &std::free);
            if (owner && owner->owner != XCB_NONE)
                return true;
        }
        if (check) {
            const xcb_window_t named = windowProperty(x, screen.data->root, check);
            if (named != XCB_NONE && windowProperty(x, named, check) == named)
                return true;
        }
    }
    return false;
}

// A window of the program on the screen with a frame round it: a window manager that announces itself
// neither way (twm) still frames the windows.
bool framedWindowShown() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* window) {
        return window->isVisible() && !window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
               window->frameGeometry() != window->geometry();
    });
}

#endif

// The frame the platform gives a window of its own, made for the question and never shown.
bool platformFramesWindows() {
    QWindow probe;
    probe.create();
    return !probe.frameMargins().isNull();
}

} // namespace

bool WindowFramesDrawn() {
    const QString platform = QGuiApplication::platformName();
#if QT_CONFIG(xcb)
    if (platform == QLatin1String("xcb"))
        return xWindowManagerRuns() || framedWindowShown();
#endif
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    static const bool framed = platformFramesWindows();
    return framed;
}

} // namespace Platform
