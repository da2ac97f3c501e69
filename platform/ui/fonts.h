#pragma once
// The windows name the fonts of the machines they were drawn on ("宋体", "隶书", ...). Where such a font
// is missing, an installed Chinese font stands in for it, so that Chinese text never shows as boxes.

#include <QString>
#include <QStringList>

namespace Platform {

// The font families the windows name.
QStringList windowFontFamilies();

// Substitutes an installed Chinese font (WenQuanYi Zen Hei where present) for each missing family of
// windowFontFamilies(); returns the family used, empty when no Chinese font is installed.
// Call once after the application object exists.
QString installFontFallbacks();

} // namespace Platform
