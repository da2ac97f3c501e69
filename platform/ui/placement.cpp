#include "platform/ui/placement.h"

#include "platform/ui/screenfit.h"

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
// so a title bar's height and thin borders are assumed, except round a window that asks for no frame.
QSize frameExtra(const QWidget& window) {
    if (window.windowFlags().testFlag(Qt::FramelessWindowHint))
        return {0, 0};
    const QSize known = window.frameGeometry().size() - window.geometry().size();
    return known.isEmpty() ? QSize(8, 32) : known;
}

// The least size of the window as it is arranged now. Its layouts are laid out innermost first, as the
// event loop would once it ran: a box's layout tells its band's, and the band's the window's, what it
// needs only once it is laid out itself.
QSize leastSize(QWidget& window) {
    window.ensurePolished();
    const QList<QWidget*> inside = window.findChildren<QWidget*>();
    for (auto widget = inside.crbegin(); widget != inside.crend(); ++widget)
        if (QLayout* layout = (*widget)->layout())
            layout->activate();
    if (QLayout* layout = window.layout())
        layout->activate();
    return window.minimumSizeHint().expandedTo(window.minimumSize());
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
    const QRect target = over && over->window()->isVisible() ? over->window()->frameGeometry() : QRect();
    window.move(
        FitToScreen(ScreenFitting::Centred, window.size(), area, placement::frameExtra(window), target)
            .position);
}

void CentreAbove(QWidget& window, const QWidget& keptInView) {
    const QWidget* over = keptInView.window();
    const QRect area = placement::availableArea(window);
    if (area.isEmpty() || !over->isVisible()) {
        CentreOver(window, over);
        return;
    }
    QRect above = over->frameGeometry();
    above.setBottom(keptInView.mapToGlobal(QPoint(0, 0)).y() - 1);
    const QSize frame = placement::frameExtra(window);
    QPoint position = FitToScreen(ScreenFitting::Centred, window.size(), area, frame, above).position;
    // Too tall to stand above the control: as high as it may, so that as little as can be is covered.
    if (window.height() + frame.height() > above.height())
        position.setY(std::max(area.top(), above.top()));
    window.move(position);
}

void CentreWhenShown(QWidget& window) {
    window.installEventFilter(new placement::CentreOnShow(&window));
}

void FitOnScreen(QWidget& window, const QSize& wanted) {
    const QRect area = placement::availableArea(window);
    if (area.isEmpty()) {
        window.resize(wanted);
        return;
    }
    window.resize(FitToScreen(ScreenFitting::Centred, wanted, area, placement::frameExtra(window)).size);
    CentreOnScreen(window); // at the size it took, which its least size may have made larger
}

void FillScreen(QWidget& window, const std::function<void(bool narrow)>& arrange) {
    const QRect area = placement::availableArea(window);
    if (!area.isEmpty()) {
        const ScreenFit fit = FitToScreen(ScreenFitting::Filling, placement::leastSize(window), area);
        if (arrange) {
            arrange(fit.narrow);
            placement::leastSize(window); // the arrangement's own, so that the window may take the area
        }
        window.setGeometry(QRect(fit.position, fit.size));
    }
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
