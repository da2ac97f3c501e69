#pragma once
// A click as a person makes it on a desktop: the window under the pointer is activated first, as a window
// manager does (an offscreen or bare display activates nothing by itself), then the press goes through the
// program's event loop.

#include <QTest>
#include <QWidget>

namespace TestSupport {

// False when the control's window did not become active.
inline bool personClick(QWidget* control) {
    QWidget* window = control->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
    }
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    return true;
}

} // namespace TestSupport
