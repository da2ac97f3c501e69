/*
 * Paints the icon with QPainter onto transparent pixmaps: ProgramIconPixmap draws one square size
 * from coordinates fixed on a 64-unit grid, and ProgramIcon gathers eight such sizes into one
 * QIcon, which picks the size nearest to each use.
 */
#include "platform/ui/programicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace Platform {

QPixmap ProgramIconPixmap(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling rather than recomputing coordinates keeps every shape in proportion: at side 16 a
    // grid unit is a quarter pixel, at 256 four pixels.
    painter.scale(side / 64.0, side / 64.0); // drawn on a 64 × 64 grid

    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x1F, 0x9E, 0x9A));
    tile.setColorAt(1, QColor(0x0B, 0x5E, 0x6B));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    // The tile stays 2 units inside each edge of the pixmap.
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The goods box: front, lid and the band across it.
    painter.setBrush(QColor(0xF6, 0xC3, 0x5B));
    painter.drawRect(QRectF(12, 32, 30, 22));
    painter.setBrush(QColor(0xFB, 0xDC, 0x8E));
    // Later shapes paint over earlier ones, so the lid and side overlap the front's edges.
    painter.drawPolygon(QPolygonF({{12, 32}, {18, 25}, {48, 25}, {42, 32}})); // the lid
    painter.setBrush(QColor(0xC9, 0x8A, 0x2B));
    painter.drawPolygon(QPolygonF({{42, 32}, {48, 25}, {48, 47}, {42, 54}})); // the right side
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 200));
    // Alpha 200 of 255 lets the box's colour show faintly through the band.
    painter.drawRect(QRectF(24, 32, 6, 22));

    // The rising line of sales above it.
    QPen line(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Round caps and joins keep the 4.5-unit line's ends and bends smooth at every scale.
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    const QPointF points[] = {{10, 20}, {22, 13}, {32, 17}, {47, 8}};
    painter.drawPolyline(points, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Filled with the pen off, so the head has no outline; it sits past the line's last point at
    // (47, 8).
    painter.drawPolygon(QPolygonF({{54, 4}, {44, 5}, {51, 13}})); // the arrow's head
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is painted at its own resolution rather than scaled down from one pixmap.
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(ProgramIconPixmap(side));
    return icon;
}

} // namespace Platform
