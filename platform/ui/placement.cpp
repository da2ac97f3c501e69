#include "platform/ui/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace Platform {

namespace placement {

QRect availableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// What the window manager adds around the window; before the window is shown Qt does not know it yet,
// so a title bar's height and thin borders are assumed.
QSize frameExtra(const QWidget& window) {
    const QSize known = window.frameGeometry().size() - window.geometry().size();
    return known.isEmpty() ? QSize(8, 32) : known;
}

class CentreOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* window = static_cast<QWidget*>(watched);
            CentreOver(*window, window->parentWidget());
        }
        return false;
    }
};

} // namespace placement

void CentreOnScreen(QWidget& window) {
    CentreOver(window, nullptr);
}

void CentreOver(QWidget& window, const QWidget* over) {
    const QRect area = placement::availableArea(window);
    if (area.isEmpty())
        return;
    const QRect target = over && over->window()->isVisible() ? over->window()->frameGeometry() : area;
    const QSize outer = window.size() + placement::frameExtra(window);
    const int x = target.left() + (target.width() - outer.width()) / 2;
    const int y = target.top() + (target.height() - outer.height()) / 2;
    window.move(std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
}

void CentreWhenShown(QWidget& window) {
    window.installEventFilter(new placement::CentreOnShow(&window));
}

void FitOnScreen(QWidget& window, const QSize& wanted) {
    const QRect area = placement::availableArea(window);
    QSize size = wanted;
    if (!area.isEmpty())
        size = size.boundedTo(area.size() - placement::frameExtra(window));
    window.resize(size);
    CentreOnScreen(window);
}

void FillScreen(QWidget& window) {
    const QRect area = placement::availableArea(window);
    if (!area.isEmpty())
        window.setGeometry(area);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void SizeBeforeShown(QWidget& window) {
    if (window.isVisible())
        return;
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate(); // grows the window to its layout's least size
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
}

} // namespace Platform
