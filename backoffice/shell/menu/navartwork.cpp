/*
 * Draws the navigation pictures' symbols with QPainter. DrawGlyph maps a 48 x 44 design grid into
 * the caller's box, keeping its shape and centring it, then picks one drawing helper by
 * Artwork::glyph. Each helper draws in grid coordinates, using the artwork's colour and sometimes
 * fixed colours. Four of them end with badge, a filled circle that carries Artwork::mark. The
 * helpers change pen, brush and font freely; DrawGlyph's save and restore keep those changes and
 * the transform away from the caller's painter.
 */
#include "backoffice/shell/menu/navartwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Kavrel {

namespace {

// Colours shared by several symbols, which derive darker and lighter shades from them with
// QColor::darker and lighter.
const QColor kOutline(0x37474F);
const QColor kPaper(0xFFFDF5);
const QColor kGold(0xF2C230);

// The symbols are drawn on a 48 x 44 grid and scaled into the box.
constexpr qreal kGridW = 48;
// DrawGlyph scales both axes by one factor, so the grid keeps its 48:44 shape and a box of another
// shape leaves equal margins on its longer axis.
constexpr qreal kGridH = 44;

// Draws a filled circle with a white outline and, when mark is not empty, the mark in bold white
// centred in the circle's square. The pixel size is radius times 1.3, truncated, so radius 10
// gives 13 and radius 9 gives 11. An empty mark returns before the painter's font is touched.
void badge(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour, const QString& mark) {
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    if (mark.isEmpty())
        return;
    QFont font = p.font();
    font.setPixelSize(int(radius * 1.3));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter,
               mark);
}

// A page whose top right corner is cut from (30,2) to (38,10), with the fold triangle in a lighter
// artwork colour, a header bar, four text lines and a badge at the lower right.
void sheet(QPainter& p, const Artwork& a) {
    QPainterPath page;
    page.moveTo(8, 2);
    page.lineTo(30, 2);
    page.lineTo(38, 10);
    page.lineTo(38, 42);
    page.lineTo(8, 42);
    page.closeSubpath();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(a.colour.lighter(160));
    p.drawPolygon(QPolygonF{QPointF(30, 2), QPointF(30, 10), QPointF(38, 10)});
    p.fillRect(QRectF(11, 7, 16, 5), a.colour);
    p.setPen(QPen(QColor(0x90A4AE), 1.6));
    for (int row = 0; row < 4; ++row)
        p.drawLine(QPointF(12, 17 + row * 6), QPointF(row % 2 ? 28 : 34, 17 + row * 6));
    // The badge centre (37,33) plus radius 10 reaches x 47 and y 43, just inside the 48 x 44 grid.
    badge(p, QPointF(37, 33), 10, a.colour, a.mark);
}

void coins(QPainter& p, const Artwork& a) {
    p.setPen(QPen(kGold.darker(150), 1.2));
    // Coins with tops at 10, 16 and 22 are drawn from the top one down. Each lower coin covers the
    // one above it, and the bottom coin, drawn last in full gold, is the front one.
    for (int i = 2; i >= 0; --i) {
        p.setBrush(i == 0 ? kGold : kGold.darker(115));
        p.drawEllipse(QRectF(4, 22 - i * 6, 30, 12));
    }
    p.setBrush(kGold.lighter(110));
    // A large coin is drawn over the stack and carries the currency sign in its own bold 16 px
    // font.
    p.drawEllipse(QRectF(8, 2, 24, 24));
    QFont font = p.font();
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kGold.darker(190));
    p.drawText(QRectF(8, 2, 24, 24), Qt::AlignCenter, QStringLiteral("¥"));
    badge(p, QPointF(37, 33), 10, a.colour, a.mark);
}

// A crate: a filled rectangle with a darker outline and a light vertical stroke from top + 1 to
// the middle. For the 17-high crates this runs from top + 1 to top + 8.5.
void box(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour.darker(160), 1.2));
    p.setBrush(colour);
    p.drawRect(r);
    p.setPen(QPen(colour.lighter(150), 2));
    p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.top() + r.height() / 2));
}

void boxes(QPainter& p, const Artwork& a) {
    box(p, QRectF(4, 24, 19, 17), a.colour);
    box(p, QRectF(25, 24, 19, 17), a.colour.darker(110));
    box(p, QRectF(14, 5, 19, 17), a.colour.lighter(120));
}

// A brown crate beside a triangle pointing up in the artwork colour and a triangle pointing down
// in a fixed colour, with dashed lines across at y 12 and 42.
void gauge(QPainter& p, const Artwork& a) {
    box(p, QRectF(6, 16, 22, 24), QColor(0xA1662F));
    p.setPen(Qt::NoPen);
    p.setBrush(a.colour);
    p.drawPolygon(QPolygonF{QPointF(38, 3), QPointF(46, 14), QPointF(30, 14)});
    p.setBrush(QColor(0x1E88E5));
    p.drawPolygon(QPolygonF{QPointF(38, 42), QPointF(46, 31), QPointF(30, 31)});
    p.setPen(QPen(kOutline, 1.5, Qt::DashLine));
    p.drawLine(QPointF(2, 12), QPointF(29, 12));
    p.drawLine(QPointF(2, 42), QPointF(29, 42));
}

void card(QPainter& p, const Artwork& a) {
    p.setPen(QPen(a.colour.darker(150), 1.2));
    p.setBrush(a.colour);
    p.drawRoundedRect(QRectF(2, 8, 40, 27), 4, 4);
    p.fillRect(QRectF(3, 13, 38, 5), a.colour.darker(160));
    p.setPen(QPen(kGold.darker(130), 1));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(7, 21, 9, 7), 1.5, 1.5);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawLine(QPointF(20, 27), QPointF(36, 27));
    // The card itself is filled with the artwork colour, so its badge takes a fixed colour and
    // radius 9 to stand out against it.
    badge(p, QPointF(38, 34), 9, QColor(0xE53935), a.mark);
}

void person(QPainter& p, const Artwork& a) {
    p.setPen(QPen(a.colour.darker(150), 1.2));
    p.setBrush(QColor(0xFFCC80));
    p.drawEllipse(QRectF(13, 2, 16, 16));
    p.setBrush(a.colour);
    QPainterPath body;
    body.moveTo(4, 42);
    // The curve starts and ends on y 42 and rises to y 27 at its middle (0.125*42 + 0.75*22 +
    // 0.125*42). closeSubpath joins the ends with a straight base.
    body.cubicTo(4, 22, 38, 22, 38, 42);
    body.closeSubpath();
    p.drawPath(body);
    // This badge always shows "+", whatever the artwork's mark is.
    badge(p, QPointF(39, 13), 8, QColor(0x43A047), QStringLiteral("+"));
}

void gift(QPainter& p, const Artwork& a) {
    p.setPen(QPen(a.colour.darker(150), 1.2));
    p.setBrush(a.colour);
    p.drawRect(QRectF(6, 18, 36, 24));
    p.setBrush(a.colour.lighter(115));
    p.drawRect(QRectF(3, 12, 42, 8));
    // The ribbon is one fill from the lid's top (y 12) to the box's bottom (y 42). It is drawn
    // after both rectangles so it runs over them.
    p.fillRect(QRectF(21, 12, 6, 30), kGold);
    p.setPen(QPen(kGold.darker(130), 2.4));
    // With no brush the two bow loops are drawn as rings only.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(12, 3, 11, 9));
    p.drawEllipse(QRectF(25, 3, 11, 9));
}

void star(QPainter& p, const Artwork& a) {
    QPolygonF points;
    // Ten vertices alternate between outer radius 21 and inner radius 9, 36 degrees apart,
    // starting straight up around (24,23). i = 0 gives (24,2); i = 1, at -54 degrees, gives about
    // (29.3,15.7).
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? 9 : 21;
        const qreal angle = qDegreesToRadians(-90 + i * 36);
        points << QPointF(24 + radius * qCos(angle), 23 + radius * qSin(angle));
    }
    p.setPen(QPen(a.colour.darker(150), 1.4));
    p.setBrush(a.colour);
    p.drawPolygon(points);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The fixed label fills a 20 x 14 box at the star's centre.
    p.drawText(QRectF(14, 16, 20, 14), Qt::AlignCenter, QStringLiteral("VIP"));
}

void cake(QPainter& p, const Artwork& a) {
    p.setPen(QPen(a.colour.darker(150), 1.2));
    p.setBrush(QColor(0xFFE0B2));
    p.drawRoundedRect(QRectF(6, 26, 36, 15), 3, 3);
    p.setBrush(a.colour);
    p.drawRoundedRect(QRectF(10, 16, 28, 11), 3, 3);
    p.fillRect(QRectF(23, 6, 3, 10), QColor(0x42A5F5));
    // The flame is drawn without an outline over the top of the candle.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFFB300));
    p.drawEllipse(QRectF(21.5, 0.5, 6, 7));
    p.setBrush(Qt::white);
    // x takes the values 12, 19, 26 and 33, giving four dots along the base.
    for (int x = 12; x <= 34; x += 7)
        p.drawEllipse(QRectF(x, 30, 3, 3));
}

// A ring, a shaft and two teeth of different lengths. The white hole is painted last so that it
// shows through the ring.
void key(QPainter& p, const Artwork& a) {
    p.setPen(QPen(a.colour.darker(160), 1.4));
    p.setBrush(a.colour);
    p.drawEllipse(QRectF(3, 10, 20, 20));
    p.drawRect(QRectF(21, 17, 22, 6));
    p.drawRect(QRectF(34, 23, 4, 7));
    p.drawRect(QRectF(40, 23, 4, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(8, 16, 7, 7));
}

void lock(QPainter& p, const Artwork& a) {
    p.setPen(QPen(QColor(0x90A4AE), 4));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of the 20 x 24
    // ellipse, ending at y 15. The two lines carry the shackle down to y 20, and the body drawn
    // next covers their ends from y 19.
    p.drawArc(QRectF(13, 3, 20, 24), 0, 180 * 16);
    p.drawLine(QPointF(13, 15), QPointF(13, 20));
    p.drawLine(QPointF(33, 15), QPointF(33, 20));
    p.setPen(QPen(a.colour.darker(150), 1.2));
    p.setBrush(a.colour);
    p.drawRoundedRect(QRectF(7, 19, 32, 23), 3, 3);
    p.setBrush(kGold);
    p.drawEllipse(QRectF(20, 25, 6, 6));
    // The keyhole is a circle with a slot below it.
    p.fillRect(QRectF(22, 30, 2, 7), kGold);
}

void door(QPainter& p, const Artwork& a) {
    p.setPen(QPen(QColor(0x5D4037), 1.2));
    p.setBrush(QColor(0x8D6E63));
    p.drawRect(QRectF(4, 3, 24, 39));
    p.setBrush(QColor(0xA1887F));
    // The open leaf is drawn over the left side of the frame and reaches y 46, below the grid's 44
    // rows.
    p.drawPolygon(QPolygonF{QPointF(4, 3), QPointF(18, 8), QPointF(18, 46), QPointF(4, 42)});
    p.setBrush(kGold);
    p.drawEllipse(QRectF(13, 24, 3, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(a.colour);
    // An arrow pointing right, with its tip at (47,23), beside the door.
    p.drawPolygon(QPolygonF{QPointF(28, 19), QPointF(37, 19), QPointF(37, 13), QPointF(47, 23),
                            QPointF(37, 33), QPointF(37, 27), QPointF(28, 27)});
}

void tag(QPainter& p, const Artwork& a) {
    QPainterPath shape;
    // The tag's point is at (4,22) and its body spans x 18 to 44. The mark is centred in the body,
    // so an empty mark leaves the body blank.
    shape.moveTo(4, 22);
    shape.lineTo(18, 6);
    shape.lineTo(44, 6);
    shape.lineTo(44, 38);
    shape.lineTo(18, 38);
    shape.closeSubpath();
    p.setPen(QPen(a.colour.darker(150), 1.2));
    p.setBrush(a.colour);
    p.drawPath(shape);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(11, 19, 6, 6));
    QFont font = p.font();
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(19, 8, 25, 28), Qt::AlignCenter, a.mark);
}

} // namespace

// The scale is the smaller of the two ratios, and the translation centres the scaled grid. For
// NavPicture's box (16,4,48,44) the scale is 1 and the grid lands at (16,4). A 96 x 66 box gives
// scale 1.5: the grid becomes 72 x 66, with 12 px margins left and right.
void DrawGlyph(QPainter& painter, const QRectF& box, const Artwork& art) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = qMin(box.width() / kGridW, box.height() / kGridH);
    painter.translate(box.center().x() - kGridW * scale / 2, box.center().y() - kGridH * scale / 2);
    painter.scale(scale, scale);
    // Each of the thirteen Glyph values has a case; any other value draws nothing.
    switch (art.glyph) {
    case Glyph::Sheet:
        sheet(painter, art);
        break;
    case Glyph::Coins:
        coins(painter, art);
        break;
    case Glyph::Boxes:
        boxes(painter, art);
        break;
    case Glyph::Gauge:
        gauge(painter, art);
        break;
    case Glyph::Card:
        card(painter, art);
        break;
    case Glyph::Person:
        person(painter, art);
        break;
    case Glyph::Gift:
        gift(painter, art);
        break;
    case Glyph::Star:
        star(painter, art);
        break;
    case Glyph::Cake:
        cake(painter, art);
        break;
    case Glyph::Key:
        key(painter, art);
        break;
    case Glyph::Lock:
        lock(painter, art);
        break;
    case Glyph::Door:
        door(painter, art);
        break;
    case Glyph::Tag:
        tag(painter, art);
        break;
    }
    painter.restore();
}

} // namespace Kavrel
