#include "platform/ui/mdiactivation.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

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

} // namespace

void OnMdiActivate(QWidget* window, std::function<void()> activate) {
    new MdiActivation(window, std::move(activate));
}

void FocusAfterActivation(QWidget* window, QWidget* box) {
    QMetaObject::invokeMethod(
        box,
        [window = QPointer<QWidget>(window), box] {
            auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
            if (sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
                return;
            box->setFocus();
        },
        Qt::QueuedConnection);
}

} // namespace Platform
