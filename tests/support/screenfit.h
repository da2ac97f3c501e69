#pragma once
// Whether an MDI child can be worked on a small screen: what of it stands outside the frame's MDI area,
// which does not scroll, when the child is maximised in it.

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

namespace TestSupport {

// The child's width beyond the area's (none: 0), and each shown button that the area cuts off or hides,
// by its objectName and caption.
inline QStringList outOfReach(const QMdiArea& area, const QWidget& window) {
    QStringList out;
    const QWidget* viewport = area.viewport();
    const auto* sub = qobject_cast<const QMdiSubWindow*>(window.parentWidget());
    if (sub && sub->width() > viewport->width())
        out << QStringLiteral("%1 px wide in %2").arg(sub->width()).arg(viewport->width());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window))
            continue;
        const QRect at(button->mapTo(viewport, QPoint(0, 0)), button->size());
        if (!viewport->rect().contains(at))
            out << button->objectName() + QLatin1Char(' ') + button->text();
    }
    return out;
}

} // namespace TestSupport
