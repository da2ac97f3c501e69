#pragma once
// A window manager as the X server knows one, without one drawing anything: what a program asks to learn
// whether its windows get title bars, given by a window of the test's own.

#include <xcb/xcb.h>

namespace TestSupport {

class WindowManagerSign {
public:
    enum Kind {
        Selection,       // owns the selection WM_S0 (ICCCM)
        CheckWindow,     // named by the root window's _NET_SUPPORTING_WM_CHECK, naming itself (EWMH)
        CheckWindowGone, // the root window's _NET_SUPPORTING_WM_CHECK left behind, its window gone
    };
    // Given on the test application's display (the xcb platform's), taken back when this object goes.
    explicit WindowManagerSign(Kind kind);
    ~WindowManagerSign();
    WindowManagerSign(const WindowManagerSign&) = delete;
    WindowManagerSign& operator=(const WindowManagerSign&) = delete;

private:
    xcb_window_t m_window;
    bool m_windowLives = true;
};

} // namespace TestSupport
