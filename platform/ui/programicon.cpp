#include "platform/ui/programicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Platform {

QPixmap ProgramIconPixmap(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0); // drawn on a 64 × 64 grid

    QLinearGradient tile(0, 0, 0, 64);
    tile.setColorAt(0, QColor(0x1F, 0x9E, 0x9A));
    tile.setColorAt(1, QColor(0x0B, 0x5E, 0x6B));
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);

    // The goods box: front, lid and the band across it.
    painter.setBrush(QColor(0xF6, 0xC3, 0x5B));
    painter.drawRect(QRectF(12, 32, 30, 22));
    painter.setBrush(QColor(0xFB, 0xDC, 0x8E));
    QPainterPath lid;
    lid.moveTo(12, 32);
    lid.lineTo(18, 25);
    lid.lineTo(48, 25);
    lid.lineTo(42, 32);
    lid.closeSubpath();
    painter.drawPath(lid);
    painter.setBrush(QColor(0xC9, 0x8A, 0x2B));
    QPainterPath right;
    right.moveTo(42, 32);
    right.lineTo(48, 25);
    right.lineTo(48, 47);
    right.lineTo(42, 54);
    right.closeSubpath();
    painter.drawPath(right);
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF, 200));
    painter.drawRect(QRectF(24, 32, 6, 22));

    // The rising line of sales above it.
    QPen line(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    const QPointF points[] = {{10, 20}, {22, 13}, {32, 17}, {47, 8}};
    painter.drawPolyline(points, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    QPainterPath head;
    head.moveTo(54, 4);
    head.lineTo(44, 5);
    head.lineTo(51, 13);
    head.closeSubpath();
    painter.drawPath(head);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(ProgramIconPixmap(side));
    return icon;
}

} // namespace Platform
