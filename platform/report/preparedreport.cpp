/*
 * Paints prepared pages and searches their text. paintPage draws every item in order through
 * paintItem, which fills, writes and frames text, draws lines, scales pictures, and adds frame
 * sides through paintFrame. findText scans pages through PreparedPage::text, which joins only the
 * non-empty texts of text items, so lines and pictures are never matched.
 */
#include "platform/report/preparedreport.h"

#include "platform/report/reportfonts.h"

#include <QPainter>

namespace Platform {

QString PreparedPage::text() const {
    QStringList texts;
    for (const PageItem& item : items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            texts.append(item.text);
    return texts.join(QLatin1Char('\n'));
}

int PreparedReport::findText(const QString& text, int fromPage) const {
    // An empty search text matches nothing, and a negative start page counts as page 0.
    if (text.isEmpty())
        return -1;
    for (int page = std::max(0, fromPage); page < pageCount(); ++page)
        if (pages[page].text().contains(text, Qt::CaseInsensitive))
            return page;
    return -1;
}

namespace {

void paintFrame(QPainter& painter, const PageItem& item) {
    if (item.frame == FrameNone)
        return;
    QPen pen(item.frameColor, item.frameWidth);
    // Square caps make lines on adjacent sides meet fully at the corners.
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    const QRectF& r = item.rect;
    if (item.frame & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

void paintItem(QPainter& painter, const PageItem& item) {
    switch (item.kind) {
    case PageItem::Kind::Text:
        if (item.fill.isValid())
            painter.fillRect(item.rect, item.fill);
        if (!item.text.isEmpty()) {
            painter.setFont(reportFont(item.font));
            painter.setPen(item.textColor);
            // Text is inset by kTextPadding on every side, while the fill and frame use the full
            // rect.
            const QRectF inner = item.rect.adjusted(kTextPadding, kTextPadding, -kTextPadding, -kTextPadding);
            painter.drawText(inner, textFlags(item.alignment, item.wordWrap), item.text);
        }
        paintFrame(painter, item);
        break;
    case PageItem::Kind::Line:
        painter.setPen(QPen(item.frameColor, item.frameWidth));
        painter.drawLine(item.line);
        break;
    case PageItem::Kind::Picture:
        if (!item.picture.isNull()) {
            // Scaled to fit inside the rect with its aspect ratio kept and anchored top left, so
            // any unused space is at the right or bottom.
            const QSizeF size = QSizeF(item.picture.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
            const QRectF target(item.rect.topLeft(), size);
            painter.drawImage(target, item.picture);
        }
        paintFrame(painter, item);
        break;
    }
}

void paintPage(QPainter& painter, const PreparedPage& page, const QString& highlight) {
    // save/restore returns the caller's render hints after the page is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : page.items) {
        // A text item that contains the search text, in any case, is filled yellow before it is
        // painted, so the highlight lies under the text.
        if (!highlight.isEmpty() && item.kind == PageItem::Kind::Text &&
            item.text.contains(highlight, Qt::CaseInsensitive))
            painter.fillRect(item.rect, QColor(255, 230, 120));
        paintItem(painter, item);
    }
    painter.restore();
}

} // namespace Platform
