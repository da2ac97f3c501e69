#include "platform/ui/indicatorheader.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace Platform {

// Paints a narrow vertical header with plain sections: each gets a button-coloured fill with right
// and bottom border lines, and only the section of the parent view's current row also gets a
// filled arrow pointing right.
IndicatorHeader::IndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

QSize IndicatorHeader::sizeHint() const {
    return QSize(14, defaultSectionSize());
}

void IndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().mid().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const auto* view = qobject_cast<const QAbstractItemView*>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        // The arrow is half the row high but at most 8 pixels, so a 20-pixel row gives h = 8 and a
        // 12-pixel row h = 6; the tip sits h/2 right of centre, which centres the triangle
        // horizontally.
        const int h = qMin(rect.height() / 2, 8);
        const QPointF tip(rect.center().x() + h / 2.0, rect.center().y());
        QPainterPath arrow;
        arrow.moveTo(tip.x() - h / 2.0, tip.y() - h / 2.0);
        arrow.lineTo(tip);
        arrow.lineTo(tip.x() - h / 2.0, tip.y() + h / 2.0);
        arrow.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, palette().text());
    }
    painter->restore();
}

} // namespace Platform
