/*
 * Paints the picture area's background and its ellipse, and reports mouse moves that fall inside
 * the ellipse. On every resize it moves the pictures to their design positions plus Origin.
 */
#include "backoffice/shell/menu/navigationarea.h"

#include "backoffice/shell/menu/navigationlayout.h"
#include "backoffice/shell/menu/navpicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Kavrel {

namespace {
// The ellipse in design coordinates; Shape2 shifts it by Origin.
const QRect kDesignEllipse(64, 48, 465, 377);
}

NavigationArea::NavigationArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel3"));
    setMouseTracking(true);
}

QPoint NavigationArea::Origin() const {
    // Centres the design area and clamps at zero. A 783 x 400 area gives (100, 0), so a short area
    // keeps the design's top edge.
    return QPoint(qMax(0, (width() - kNavDesignArea.width()) / 2),
                  qMax(0, (height() - kNavDesignArea.height()) / 2));
}

QRect NavigationArea::Shape2() const {
    return kDesignEllipse.translated(Origin());
}

void NavigationArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xC0C4C9));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xB0CECD));
    painter.drawEllipse(Shape2());
}

void NavigationArea::mouseMoveEvent(QMouseEvent* event) {
    QPainterPath ellipse;
    ellipse.addEllipse(Shape2());
    // The path test follows the curve, so the corners of the bounding rectangle do not count.
    if (ellipse.contains(event->position()))
        emit ellipseMouseMoved();
    QWidget::mouseMoveEvent(event);
}

void NavigationArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placePictures();
}

void NavigationArea::placePictures() {
    const QPoint origin = Origin();
    // The pictures are direct children of the area. Moving them on every resize keeps them aligned
    // with the ellipse.
    for (NavPicture* picture : findChildren<NavPicture*>(Qt::FindDirectChildrenOnly))
        picture->move(origin + picture->DesignPosition());
}

} // namespace Kavrel
