#include "platform/ui/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Platform {

KeyPreview::KeyPreview(QWidget* window, Handler keyDown, Handler keyPress)
    : QObject(window), m_window(window), m_keyDown(std::move(keyDown)), m_keyPress(std::move(keyPress)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key that a control ignores travels on to its parents: preview it once, at the control that had it
    // first, which is the focus widget (or the window itself when nothing inside has the focus).
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : widget->window();
    if (widget != first || (widget != m_window && !m_window->isAncestorOf(widget)))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_keyDown && m_keyDown(*key))
        return true;
    return !key->text().isEmpty() && m_keyPress && m_keyPress(*key);
}

} // namespace Platform
