/*
 * Turns a design font into the font used on a page, and measures text with that same font, so
 * layout and painting agree on sizes. Every measurement here goes through reportFont.
 */
#include "platform/report/reportfonts.h"

#include "platform/ui/fonts.h"

#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace Platform {

QFont reportFont(const QFont& designFont) {
    // The static makes installFontFallbacks run once, on the first call, before any report font is
    // built.
    static const QString fallback = installFontFallbacks();
    Q_UNUSED(fallback);
    QFont font = designFont;
    // A font set in points converts at 96/72. For example, 9 pt gives 12 report pixels. The result
    // is rounded and kept at least 1.
    const double pixels =
        designFont.pixelSize() > 0 ? designFont.pixelSize() : designFont.pointSizeF() * 96.0 / 72.0;
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

int textFlags(Qt::Alignment alignment, bool wordWrap) {
    return int(alignment) | (wordWrap ? int(Qt::TextWordWrap) : 0);
}

QSizeF textExtent(const QString& text, const QFont& designFont, double wrapWidth) {
    const QFontMetricsF metrics(reportFont(designFont));
    if (text.isEmpty())
        return QSizeF(0, metrics.height());
    if (wrapWidth > 0) {
        const QRectF box(0, 0, wrapWidth, 1e6);
        return metrics.boundingRect(box, textFlags(Qt::AlignLeft | Qt::AlignTop, true), text).size();
    }
    // Trailing blanks count: windows pad texts with them to widen a column.
    const QStringList lines = text.split(QLatin1Char('\n'));
    double width = 0;
    // The width is the widest line's advance. The height is one line plus lineSpacing for each
    // further line, so three lines give height + 2 × lineSpacing.
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSizeF(width, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
}

} // namespace Platform
