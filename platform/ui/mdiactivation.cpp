#include "platform/ui/mdiactivation.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>
#include <utility>

namespace Platform {

namespace {

class MdiActivation : public QObject {
public:
    MdiActivation(QWidget* window, std::function<void()> activate)
        : QObject(window), m_window(window), m_activate(std::move(activate)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show)
            return false;
        auto* sub = qobject_cast<QMdiSubWindow*>(m_window->parentWidget());
        if (!sub)
            return false;
        if (!m_connected) {
            m_connected = true;
            connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { run(); });
        }
        // A child shown as the active one may have been activated before it could hear of it.
        if (!m_ran && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
            run();
        return false;
    }

private:
    // An activation that cannot read what it shows (the server or its database gone) leaves the window as it
    // is and says why once the frame has done, once: each box that goes activates the child again, and
    // the frame, in the middle of changing its active child, must not be left half-way by an error.
    void run() {
        m_ran = true;
        try {
            m_activate();
            m_failing = false;
        } catch (...) {
            if (!std::exchange(m_failing, true))
                errorBoxLater(errorBoxText(std::current_exception()));
        }
    }

    QWidget* m_window;
    std::function<void()> m_activate;
    bool m_connected = false;
    bool m_ran = false;
    bool m_failing = false; // the last activation failed and said so
};

// The box focused as the child hides, put back as it shows again: the hiding has passed the focus on to
// the next box by then, and the frame stores whichever box has it when it deactivates the child.
// A focused box that is disabled (a bill locked by its save) keeps the cursor as well: Qt passed it on to the
// next box in the tab order, a date box where the next code typed garbled the date. The cursor waits in the
// child's window, which takes no text but still sees its keys, also when the child is active again (the
// frame would give it to the first button), until the box is enabled again or another box takes it.
class FocusedBoxKeeper : public QObject {
public:
    explicit FocusedBoxKeeper(QMdiSubWindow* child) : QObject(child), m_child(child) {
        child->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (within(old) && !old->isEnabled() && (!now || within(now)))
                holdFor(old);
            else if (within(old) && !within(now))
                m_left = old;
        });
        connect(child, &QMdiSubWindow::aboutToActivate, this, [this] {
            QWidget* window = m_child->widget();
            if (m_disabledBox && window && m_left == window)
                FocusAfterActivation(window, window);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_disabledBox && event->type() == QEvent::EnabledChange)
            giveBack();
        if (watched != m_child)
            return false;
        if (event->type() == QEvent::Hide)
            m_box = within(QApplication::focusWidget());
        else if (event->type() == QEvent::Show && m_box) {
            QWidget* now = within(QApplication::focusWidget());
            if (now && now != m_box && m_box->isVisible())
                m_box->setFocus();
            m_box = nullptr;
        }
        return false;
    }

private:
    QWidget* within(QWidget* widget) const {
        return widget && m_child->isAncestorOf(widget) ? widget : nullptr;
    }

    void holdFor(QWidget* box) {
        QWidget* window = m_child->widget();
        if (!window || box == window)
            return;
        if (m_disabledBox)
            m_disabledBox->removeEventFilter(this);
        m_disabledBox = box;
        box->installEventFilter(this);
        window->setFocus(Qt::OtherFocusReason);
    }

    // Only while the cursor still waits for the box: the window may have put it elsewhere meanwhile.
    void giveBack() {
        if (!m_disabledBox->isEnabled())
            return;
        QWidget* box = m_disabledBox;
        box->removeEventFilter(this);
        m_disabledBox = nullptr;
        if (m_child->widget() && m_child->widget()->hasFocus() && box->isVisible())
            box->setFocus(Qt::OtherFocusReason);
    }

    QMdiSubWindow* m_child;
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_disabledBox;
    QPointer<QWidget> m_left; // where the cursor was as the child was left
};

} // namespace

void OnMdiActivate(QWidget* window, std::function<void()> activate) {
    new MdiActivation(window, std::move(activate));
}

void FocusAfterActivation(QWidget* window, QWidget* box) {
    const auto focusWhileActive = [window = QPointer<QWidget>(window), box] {
        auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
        if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
            return;
        box->setFocus();
    };
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || area->activeSubWindow() == sub) {
        QMetaObject::invokeMethod(box, focusWhileActive, Qt::QueuedConnection);
        return;
    }
    // Called from the activation itself: the frame names the child active only after its handlers, and a
    // handler that reads from the server runs an event loop meanwhile, in which a queued focus found no
    // child active and was dropped. The focus waits for the frame's word, and is dropped when another
    // child is named instead.
    auto named = std::make_shared<QMetaObject::Connection>();
    *named = QObject::connect(area, &QMdiArea::subWindowActivated, box,
                              [named, sub, box, focusWhileActive](QMdiSubWindow* active) {
                                  QObject::disconnect(*named);
                                  if (active == sub)
                                      QMetaObject::invokeMethod(box, focusWhileActive, Qt::QueuedConnection);
                              });
}

void KeepFocusedBox(QMdiSubWindow* child) {
    new FocusedBoxKeeper(child);
}

} // namespace Platform
