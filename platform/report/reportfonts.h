#pragma once
// Fonts and text measurement shared by layout, painting and the designer, so that text measured while
// laying a page out takes the same room when it is painted.

#include <QFont>
#include <QSizeF>
#include <QString>

namespace Platform {

constexpr double kTextPadding = 2; // between a memo's frame and its text, in report pixels

// The design font as used on a page: sized in report pixels (a point is 96/72 of them), unhinted, and
// with the Windows Chinese families ("宋体", "隶书", ...) falling back to an installed Chinese font.
QFont reportFont(const QFont& designFont);

// Size of the text in report pixels; wrapWidth > 0 wraps it at that width.
QSizeF textExtent(const QString& text, const QFont& designFont, double wrapWidth);

int textFlags(Qt::Alignment alignment, bool wordWrap);

} // namespace Platform
