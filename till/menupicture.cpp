/*
 * Draws the main window's menu pictures in code rather than loading images. Each TImage is a
 * QLabel whose pixmap holds one of five vector drawings in a 96-pixel square, with its caption in
 * a band beneath. render runs once in the constructor and again only when SetTransparent changes
 * the state. A left-button release inside the widget emits clicked().
 */
#include "till/menupicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Tolvin {

namespace {

// The side of the square drawing area in pixels. Every coordinate in the draw functions lies
// within it.
constexpr int kSize = 96;
// The caption's band beneath the picture: a cashier new to the till, or at a touch screen without a
// pointer to hover with, reads what each picture does.
constexpr int kCaptionHeight = 28;

// One text serves as both the tooltip and the drawn caption. A value outside the enum gets an
// empty string.
QString captionOf(MenuPicture picture) {
    switch (picture) {
    case MenuPicture::Sale:
        return QStringLiteral("销售");
    case MenuPicture::Return:
        return QStringLiteral("退货");
    case MenuPicture::Handover:
        return QStringLiteral("交班");
    case MenuPicture::Password:
        return QStringLiteral("修改密码");
    case MenuPicture::Exit:
        return QStringLiteral("退出");
    }
    return QString();
}

void drawSale(QPainter& p) {
    // A shopping cart.
    p.setPen(QPen(QColor(30, 90, 170), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{10, 18}, {24, 18}, {34, 62}, {78, 62}, {86, 30}, {28, 30}}));
    p.setBrush(QColor(30, 90, 170));
    p.drawEllipse(QPointF(40, 78), 6, 6);
    p.drawEllipse(QPointF(72, 78), 6, 6);
}

void drawReturn(QPainter& p) {
    // An arrow that turns back.
    p.setPen(QPen(QColor(190, 70, 40), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path(QPointF(78, 76));
    path.lineTo(78, 44);
    path.arcTo(QRectF(30, 20, 48, 48), 0, 180);
    path.lineTo(30, 56);
    p.drawPath(path);
    p.setBrush(QColor(190, 70, 40));
    p.drawPolygon(QPolygonF({{16, 52}, {44, 52}, {30, 72}}));
}

void drawHandover(QPainter& p) {
    // Two arrows passing each other: one shift to the next.
    p.setPen(QPen(QColor(40, 140, 80), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(16, 34, 76, 34);
    p.drawPolyline(QPolygonF({{62, 20}, {78, 34}, {62, 48}}));
    p.drawLine(80, 64, 20, 64);
    p.drawPolyline(QPolygonF({{34, 50}, {18, 64}, {34, 78}}));
}

void drawPassword(QPainter& p) {
    // A key.
    p.setPen(QPen(QColor(200, 150, 20), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawEllipse(QPointF(30, 48), 14, 14);
    p.drawLine(44, 48, 84, 48);
    p.drawLine(72, 48, 72, 62);
    p.drawLine(82, 48, 82, 58);
}

void drawExit(QPainter& p) {
    // A door with an arrow leaving it.
    p.setPen(QPen(QColor(110, 110, 120), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRect(QRectF(18, 14, 40, 68));
    p.setPen(QPen(QColor(190, 40, 40), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(40, 48, 86, 48);
    p.drawPolyline(QPolygonF({{72, 34}, {86, 48}, {72, 62}}));
}

} // namespace

TImage::TImage(MenuPicture picture, QWidget* parent) : QLabel(parent), m_picture(picture) {
    // The widget is 8 pixels larger than the 96 × 124 pixmap, so 104 × 132. Centred alignment
    // leaves a 4-pixel margin on each side.
    setFixedSize(kSize + 8, kSize + kCaptionHeight + 8);
    setToolTip(captionOf(picture));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    // Tracking makes move events arrive with no button held; the main window's event filter uses
    // them to switch the plate on.
    setMouseTracking(true);
    render();
}

void TImage::SetTransparent(bool transparent) {
    // An unchanged state skips the redraw, so the steady stream of move events costs nothing.
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    render();
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Only the left button counts, and only when released inside the widget. A press dragged off
    // the picture is therefore dropped.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void TImage::render() {
    // The transparent fill lets the panel show through wherever neither the plate nor a stroke
    // covers it.
    QPixmap pixmap(kSize, kSize + kCaptionHeight);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_transparent) {
        p.setPen(QPen(QColor(120, 140, 180), 2));
        p.setBrush(QColor(245, 248, 255));
        // The plate is inset 1 pixel so that its 2-pixel pen stays inside the pixmap. The brush is
        // reset so that the return arrow's path and the key's ring stay outlines in both states.
        p.drawRoundedRect(QRectF(1, 1, kSize - 2, kSize + kCaptionHeight - 2), 10, 10);
        p.setBrush(Qt::NoBrush);
    }
    switch (m_picture) {
    case MenuPicture::Sale:
        drawSale(p);
        break;
    case MenuPicture::Return:
        drawReturn(p);
        break;
    case MenuPicture::Handover:
        drawHandover(p);
        break;
    case MenuPicture::Password:
        drawPassword(p);
        break;
    case MenuPicture::Exit:
        drawExit(p);
        break;
    }
    QFont font = p.font();
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(QColor(30, 50, 90));
    // The caption band starts at 92 (kSize − 4) and ends at 120, so it overlaps the picture's
    // bottom 4 pixels.
    p.drawText(QRectF(0, kSize - 4, kSize, kCaptionHeight), Qt::AlignCenter, captionOf(m_picture));
    // Painting is ended before the pixmap is handed to the label.
    p.end();
    setPixmap(pixmap);
}

} // namespace Tolvin
