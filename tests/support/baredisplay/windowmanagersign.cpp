/*
 * Makes the X server show the signs by which a program concludes that a window manager runs, using
 * a hidden window of the test's own, and removes them again. The constructor creates that window
 * and, by Kind, makes it own WM_S0 or hangs it on the _NET_SUPPORTING_WM_CHECK property, or leaves
 * the property pointing at a destroyed window. Both the constructor and the destructor end with a
 * round trip, so the change is in place before the code under test looks.
 */
#include "tests/support/baredisplay/windowmanagersign.h"

#include "tests/support/baredisplay/baredisplay.h"

#include <QByteArray>

#include <cstdlib>

namespace TestSupport {

namespace {

// Asks the server for the atom, creating it when it does not exist yet; gives XCB_ATOM_NONE when
// there is no reply.
xcb_atom_t atom(xcb_connection_t* x, const QByteArray& name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, false, quint16(name.size()), name.constData()), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t root(xcb_connection_t* x) {
    return xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
}

void nameWindow(xcb_connection_t* x, xcb_window_t on, xcb_window_t named) {
    // Replaces the property with one 32-bit window id.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, on, atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                        32, 1, &named);
}

// Whatever the test's requests did is done before the program asks (its requests share the connection,
// and a reply comes after every request before it).
void sync(xcb_connection_t* x) {
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

} // namespace

WindowManagerSign::WindowManagerSign(Kind kind) {
    xcb_connection_t* x = xConnection();
    m_window = xcb_generate_id(x);
    // An input-only 1x1 window outside the screen, never mapped, so nothing shows.
    xcb_create_window(x, XCB_COPY_FROM_PARENT, m_window, root(x), -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    if (kind == Selection) {
        // Screen 0's window manager selection.
        xcb_set_selection_owner(x, m_window, atom(x, "WM_S0"), XCB_CURRENT_TIME);
    } else {
        nameWindow(x, m_window, m_window);
        // The sign holds only when the root names the window and the window names itself.
        nameWindow(x, root(x), m_window);
        if (kind == CheckWindowGone) {
            // Leaves the root's property naming a window that no longer exists.
            xcb_destroy_window(x, m_window);
            m_windowLives = false;
        }
    }
    sync(x);
}

WindowManagerSign::~WindowManagerSign() {
    xcb_connection_t* x = xConnection();
    // Deleted for every Kind, including Selection, which never set it.
    xcb_delete_property(x, root(x), atom(x, "_NET_SUPPORTING_WM_CHECK"));
    if (m_windowLives)
        xcb_destroy_window(x, m_window); // its selection with it
    sync(x);
}

} // namespace TestSupport
