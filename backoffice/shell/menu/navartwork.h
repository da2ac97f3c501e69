#pragma once
// The navigation window's own pictures: simple drawn symbols in a colour, with the task's caption.

#include <QColor>
#include <QString>

class QPainter;
class QRectF;

namespace Kavrel {

enum class Glyph { Sheet, Coins, Boxes, Gauge, Card, Person, Gift, Star, Cake, Key, Lock, Door, Tag };

struct Artwork {
    Glyph glyph = Glyph::Sheet;
    QString caption;
    QColor colour;
    QString mark; // one character on the symbol's badge, where the symbol has one
};

// Draws the symbol centred in the box (about 48 x 44 looks best).
void DrawGlyph(QPainter& painter, const QRectF& box, const Artwork& art);

} // namespace Kavrel
