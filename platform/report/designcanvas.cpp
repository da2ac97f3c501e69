/*
 * Draws a report design as a stack of bands on a zoomable page, and edits that design in place
 * with the mouse and keyboard. Layout is computed in unzoomed report pixels: bandTop stacks each
 * band's caption strip, body and gap, and designRect shifts an object's band-relative rect to its
 * band. Painting and hit tests apply m_zoom only at the widget boundary. The press, move and
 * release handlers share the selection (m_band, m_object) and the Drag mode, and a move ends by
 * handing the object to the band under its top. Edits write straight into the ReportDesign and
 * emit designEdited.
 */
#include "platform/report/designcanvas.h"

#include "platform/report/preparedreport.h"
#include "platform/report/reportdesign.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Platform {

namespace {
constexpr double kCaptionHeight = 18; // strip above each band with its name
// Space between one band's body and the next band's caption strip.
constexpr double kBandGap = 6;
// Space above the first caption, and in sizeHint also below the last band.
constexpr double kTopGap = 8;
constexpr double kHandle = 7; // resize handle at an object's lower right corner
// Smallest width, height or band height a drag may produce; lines are exempt when resized.
constexpr double kMinSize = 4;
} // namespace

// StrongFocus lets the canvas receive arrow and Delete keys after a click. The grey window colour
// shows around the white page, and designReset sizes the widget for the initial design.
DesignCanvas::DesignCanvas(ReportDesign* design, QWidget* parent) : QWidget(parent), m_design(design) {
    setObjectName(QStringLiteral("DesignCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, so mouseMoveEvent sees
    // drags only.
    setMouseTracking(false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(160, 160, 160));
    setPalette(p);
    designReset();
}

void DesignCanvas::setZoom(double zoom) {
    // Limited to 25 % to 400 %; designReset then resizes the widget for the new scale.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    designReset();
}

void DesignCanvas::fitToWidth(int width) {
    // Example: a 794 px wide page in a 600 px view gives zoom 600 / 794 ≈ 0.76; an 800 px view
    // keeps 1.0.
    const double page = m_design->page.sizePx().width();
    setZoom(page > width ? width / page : 1.0);
}

double DesignCanvas::bandLeft() const {
    return mmToPx(m_design->page.marginsMm.left());
}

// Adds the caption, height and gap of every band above, then skips this band's own caption.
// Example: with heights 40 and 60, band 2's body starts at 8 + (18 + 40 + 6) + (18 + 60 + 6) + 18
// = 174. Passing the band count gives the end of the last band plus one caption.
double DesignCanvas::bandTop(int band) const {
    double y = kTopGap;
    for (int i = 0; i < band; ++i)
        y += kCaptionHeight + m_design->bands[i].height + kBandGap;
    return y + kCaptionHeight;
}

QRectF DesignCanvas::designRect(int band, int object) const {
    // normalized, so a rect with negative width or height, which the property spin boxes allow,
    // still gives a proper rectangle to hit-test and outline.
    const QRectF r = m_design->bands[band].objects[object].rect.normalized();
    return r.translated(bandLeft(), bandTop(band));
}

QRectF DesignCanvas::bandArea(int band) const {
    // An index out of range gives an empty rect; otherwise the result is the band body, as wide as
    // the page's content area, scaled to widget coordinates.
    if (band < 0 || band >= m_design->bands.size())
        return QRectF();
    const QRectF r(bandLeft(), bandTop(band), m_design->page.contentPx().width(),
                   m_design->bands[band].height);
    return QRectF(r.topLeft() * m_zoom, r.size() * m_zoom);
}

QRectF DesignCanvas::objectArea(int band, int object) const {
    if (band < 0 || band >= m_design->bands.size() || object < 0 ||
        object >= m_design->bands[band].objects.size())
        return QRectF();
    const QRectF r = designRect(band, object);
    return QRectF(r.topLeft() * m_zoom, r.size() * m_zoom);
}

QSize DesignCanvas::sizeHint() const {
    const double height = bandTop(int(m_design->bands.size())) + kTopGap;
    return QSizeF(m_design->page.sizePx().width() * m_zoom, height * m_zoom).toSize();
}

void DesignCanvas::designReset() {
    // Clamps the selection to what still exists after outside changes: an invalid object index
    // falls back to selecting the band, and with no bands left m_band becomes -1.
    if (m_band >= m_design->bands.size())
        m_band = int(m_design->bands.size()) - 1;
    if (m_band < 0 || m_object >= m_design->bands[m_band].objects.size())
        m_object = -1;
    // The minimum size keeps an enclosing scroll area from squeezing the page, and resize also
    // shrinks the widget when the hint got smaller.
    setMinimumSize(sizeHint());
    resize(sizeHint()); // smaller too, after zooming out
    updateGeometry();
    update();
}

// Stores the indices unchecked and always emits selectionChanged, even when nothing changed.
void DesignCanvas::select(int band, int object) {
    m_band = band;
    m_object = object;
    update();
    emit selectionChanged();
}

void DesignCanvas::deleteSelection() {
    if (m_band < 0)
        return;
    // An object index removes that object; otherwise the whole band, with its objects, is removed.
    if (m_object >= 0)
        m_design->bands[m_band].objects.removeAt(m_object);
    else
        m_design->bands.removeAt(m_band);
    m_object = -1;
    // After the last band is removed, the selection moves to the new last band, or to -1 when none
    // remain.
    if (m_band >= m_design->bands.size())
        m_band = int(m_design->bands.size()) - 1;
    designReset();
    emit designEdited();
    emit selectionChanged();
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Everything below is drawn in unzoomed report pixels because the painter is scaled once here.
    painter.scale(m_zoom, m_zoom);
    const QSizeF page = m_design->page.sizePx();
    const double height = bandTop(int(m_design->bands.size()));
    painter.fillRect(QRectF(0, 0, page.width(), height), Qt::white);
    const double width = m_design->page.contentPx().width();
    for (int b = 0; b < m_design->bands.size(); ++b) {
        const ReportBand& band = m_design->bands[b];
        const QRectF caption(bandLeft(), bandTop(b) - kCaptionHeight, width, kCaptionHeight);
        // The caption is highlighted only when the band itself is selected, not one of its
        // objects.
        painter.fillRect(caption,
                         b == m_band && m_object < 0 ? QColor(170, 200, 240) : QColor(225, 225, 225));
        painter.setPen(Qt::darkGray);
        QString title = bandKindCaption(band.kind) + QStringLiteral(": ") + band.name;
        if (!band.dataSet.isEmpty())
            title += QStringLiteral("  (") + band.dataSet + QLatin1Char(')');
        painter.setFont(QFont(font().family(), 8));
        painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
        const QRectF body(bandLeft(), bandTop(b), width, band.height);
        painter.setPen(QPen(QColor(200, 200, 200), 0, Qt::DashLine));
        painter.drawRect(body);
        // Each object is converted into a PageItem and drawn by the same paintItem that paintPage
        // uses. Its band-relative rect is shifted to the band body's corner.
        for (const ReportObject& object : band.objects) {
            PageItem item;
            item.rect = object.rect.translated(body.topLeft());
            item.frame = object.frame;
            item.frameWidth = object.frameWidth;
            item.frameColor = object.frameColor;
            switch (object.kind) {
            case ObjectKind::Memo:
                item.text = object.text;
                item.font = object.font;
                item.alignment = object.alignment;
                item.wordWrap = object.wordWrap;
                item.textColor = object.textColor;
                item.fill = object.fill;
                break;
            case ObjectKind::Line:
                item.kind = PageItem::Kind::Line;
                // A line runs along its rect's diagonal from top left to bottom right, so a zero
                // height gives a horizontal line.
                item.line = QLineF(item.rect.topLeft(), item.rect.bottomRight());
                break;
            case ObjectKind::Picture:
                item.kind = PageItem::Kind::Picture;
                item.picture = object.picture;
                break;
            case ObjectKind::CrossTab:
                // A cross-tab has no data at design time, so it is drawn as a framed, tinted box
                // captioned with its name.
                item.text = QStringLiteral("交叉表 ") + object.name;
                item.font = object.font;
                item.alignment = Qt::AlignCenter;
                item.fill = QColor(245, 245, 220);
                item.frame = FrameAll;
                break;
            }
            // save/restore keeps paintItem's pen, font and brush from carrying over to the next
            // object.
            painter.save();
            paintItem(painter, item);
            painter.restore();
            // An empty picture would be invisible, so a dotted outline marks where it sits.
            if (object.kind == ObjectKind::Picture && object.picture.isNull()) {
                painter.setPen(QPen(Qt::gray, 0, Qt::DotLine));
                painter.drawRect(item.rect);
            }
        }
    }
    // The selection is drawn last so that it lies on top of every object; the filled handle square
    // is centred on the lower right corner.
    if (m_band >= 0 && m_object >= 0) {
        const QRectF r = designRect(m_band, m_object);
        painter.setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        painter.fillRect(QRectF(r.bottomRight() - QPointF(kHandle, kHandle) / 2, QSizeF(kHandle, kHandle)),
                         QColor(0, 90, 220));
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    // Divided by the zoom to compare with the unzoomed layout.
    const QPointF pos = event->position() / m_zoom;
    m_pressPos = pos;
    m_drag = Drag::None;
    // Bands and objects are searched from last to first, so where objects overlap the one drawn on
    // top wins.
    for (int b = int(m_design->bands.size()) - 1; b >= 0; --b) {
        auto& objects = m_design->bands[b].objects;
        for (int o = int(objects.size()) - 1; o >= 0; --o) {
            const QRectF r = designRect(b, o);
            // The handle's hit zone is twice the drawn handle, centred on the corner; the body is
            // hit with a 2 px margin. A press in the handle zone resizes rather than moves.
            const QRectF handle(r.bottomRight() - QPointF(kHandle, kHandle),
                                QSizeF(2 * kHandle, 2 * kHandle));
            if (handle.contains(pos) || r.adjusted(-2, -2, 2, 2).contains(pos)) {
                m_drag = handle.contains(pos) ? Drag::Resize : Drag::Move;
                // The rect at press time. Moves and resizes add the total mouse offset to it, so
                // rounding does not accumulate over many move events.
                m_startRect = objects[o].rect;
                select(b, o);
                return;
            }
        }
    }
    // When no object was hit, a press on a band's caption, on its body, or within 3 px below the
    // body selects that band.
    const double width = m_design->page.contentPx().width();
    for (int b = 0; b < m_design->bands.size(); ++b) {
        const double top = bandTop(b);
        const double bottom = top + m_design->bands[b].height;
        if (pos.x() < bandLeft() || pos.x() > bandLeft() + width || pos.y() < top - kCaptionHeight ||
            pos.y() > bottom + 3)
            continue;
        // Within 3 px of the body's lower edge, the press also starts a height drag.
        if (std::abs(pos.y() - bottom) <= 3) {
            m_drag = Drag::BandHeight;
            m_startHeight = m_design->bands[b].height;
        }
        select(b, -1);
        return;
    }
    // A press outside every band keeps the band but drops the object selection.
    select(m_band, -1);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None || m_band < 0)
        return;
    const QPointF delta = event->position() / m_zoom - m_pressPos;
    if (m_drag == Drag::BandHeight) {
        // Example: a 40 px band dragged down by 12.6 px becomes round(52.6) = 53, never less than
        // kMinSize; designReset restacks the page below it.
        m_design->bands[m_band].height = std::max(kMinSize, std::round(m_startHeight + delta.y()));
        designReset();
    } else {
        // Move and Resize are only set when a press selected an object, so m_object points to that
        // object here.
        QRectF& rect = m_design->bands[m_band].objects[m_object].rect;
        if (m_drag == Drag::Move) {
            rect.moveTopLeft(
                QPointF(std::round(m_startRect.x() + delta.x()), std::round(m_startRect.y() + delta.y())));
        } else {
            const bool line = m_design->bands[m_band].objects[m_object].kind == ObjectKind::Line;
            // Lines may shrink to zero in either direction, so they can be exactly horizontal or
            // vertical.
            const double minSize = line ? 0 : kMinSize;
            rect.setWidth(std::max(minSize, std::round(m_startRect.width() + delta.x())));
            rect.setHeight(std::max(minSize, std::round(m_startRect.height() + delta.y())));
        }
        update();
    }
    emit designEdited();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Only a move can change bands; resize and band-height drags simply end.
    if (m_drag == Drag::Move)
        moveToBandUnder();
    m_drag = Drag::None;
}

// The object's top is turned from band-relative into canvas coordinates, then made relative to the
// band whose body contains it. Example: top 70 in band 0 (body at 26) is 96 on the canvas; if band
// 1's body starts at 90 and is 60 high, the object moves there with top 6.
void DesignCanvas::moveToBandUnder() {
    ReportObject& object = m_design->bands[m_band].objects[m_object];
    const double top = bandTop(m_band) + object.rect.top();
    for (int b = 0; b < m_design->bands.size(); ++b) {
        // A top inside the current band's own body, in a caption or gap, or below all bands leaves
        // the object where it is.
        if (b == m_band || top < bandTop(b) || top >= bandTop(b) + m_design->bands[b].height)
            continue;
        // Copied before removeAt, which destroys the element that `object` refers to.
        ReportObject moved = object;
        moved.rect.moveTop(top - bandTop(b));
        m_design->bands[m_band].objects.removeAt(m_object);
        // Appended last, so in its new band it is drawn on top and is selected by its new index.
        m_design->bands[b].objects.append(moved);
        select(b, int(m_design->bands[b].objects.size()) - 1);
        emit designEdited();
        return;
    }
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    // Delete acts on a selected band as well as on a selected object; the arrow keys below need an
    // object.
    if (event->key() == Qt::Key_Delete) {
        deleteSelection();
        return;
    }
    if (m_band < 0 || m_object < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    QRectF& rect = m_design->bands[m_band].objects[m_object].rect;
    // With Shift the arrows change width or height by one pixel; without it they move the object
    // by one pixel.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = QPointF(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPointF(1, 0);
        break;
    case Qt::Key_Up:
        step = QPointF(0, -1);
        break;
    case Qt::Key_Down:
        step = QPointF(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (resize)
        rect.setSize(QSizeF(std::max(0.0, rect.width() + step.x()), std::max(0.0, rect.height() + step.y())));
    else
        rect.translate(step);
    update();
    emit designEdited();
}

} // namespace Platform
