#include "platform/ui/mdiactivation.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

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
    void run() {
        m_ran = true;
        m_activate();
    }

    QWidget* m_window;
    std::function<void()> m_activate;
    bool m_connected = false;
    bool m_ran = false;
};

// The box focused as the child hides, put back as it shows again: the hiding has passed the focus on to
// the next box by then, and the frame stores whichever box has it when it deactivates the child.
class FocusedBoxKeeper : public QObject {
public:
    explicit FocusedBoxKeeper(QMdiSubWindow* child) : QObject(child), m_child(child) {
        child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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

    QMdiSubWindow* m_child;
    QPointer<QWidget> m_box;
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
