/*
 * Draws one task picture: a rounded background when not transparent, the symbol, and the caption.
 * A left press followed by a left release inside the picture emits clicked, and every mouse move
 * emits mouseMoved. A disabled picture is drawn into an offscreen image that is recoloured pixel
 * by pixel.
 */
#include "backoffice/shell/menu/navpicture.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace Kavrel {

NavPicture::NavPicture(const QString& name, const Artwork& art, const QPoint& designPosition, QWidget* parent)
    : QWidget(parent), m_art(art), m_designPosition(designPosition) {
    setObjectName(name);
    setToolTip(art.caption);
    setFixedSize(kSize);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void NavPicture::SetTransparent(bool transparent) {
    // Repaints only on a real change, because the window sets every picture on each mouse move
    // over the ellipse.
    if (m_transparent == transparent)
        return;
    m_transparent = transparent;
    update();
}

void NavPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isEnabled()) {
        Draw(painter);
        return;
    }
    // A picture the operator may not use is greyed and faded, as a disabled button is.
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels so the greyed picture stays sharp on scaled screens.
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter artwork(&image);
        Draw(artwork);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Maps grey 0 to 140 and grey 255 to 240, and keeps three fifths of the alpha. An
            // opaque pixel gets alpha 153; a transparent pixel stays transparent.
            const int grey = 140 + qGray(line[x]) * 100 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 5);
        }
    }
    painter.drawImage(QPointF(0, 0), image);
}

void NavPicture::Draw(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_transparent) {
        painter.setPen(QPen(QColor(0x025B7D), 1));
        painter.setBrush(QColor(0xF7F4E3));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    // At scale 1, a 48 x 44 box at (16,4) centres the symbol in the 80 px width and leaves rows 50
    // to 70 for the caption.
    DrawGlyph(painter, QRectF(16, 4, 48, 44), m_art);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x1B2A38));
    painter.drawText(QRect(0, 50, width(), 20), Qt::AlignCenter, m_art.caption);
}

void NavPicture::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved();
    event->accept(); // the area beneath would make every picture transparent again
}

void NavPicture::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
}

void NavPicture::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the picture, or without a left press first, cancels the click.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

} // namespace Kavrel
