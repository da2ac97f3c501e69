/*
 * Lists the font families the windows name and, for each one not installed, registers an installed
 * simplified-Chinese family as its substitute, so text drawn in it still has glyphs; chineseFamily
 * chooses that family.
 */
#include "platform/ui/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace Platform {

QStringList windowFontFamilies() {
    return {QStringLiteral("宋体"),        QStringLiteral("隶书"),         QStringLiteral("黑体"),
            QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋_GB2312"),  QStringLiteral("新宋体"),
            QStringLiteral("SimSun"),      QStringLiteral("MS Sans Serif")};
}

namespace {

QString chineseFamily() {
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    // Two preferred families win, in this order, when installed; otherwise the first
    // simplified-Chinese family the database lists, or empty when there is none.
    for (const QString& preferred :
         {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")}) {
        if (families.contains(preferred))
            return preferred;
    }
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

QString installFontFallbacks() {
    const QString fallback = chineseFamily();
    if (fallback.isEmpty())
        return fallback;
    for (const QString& family : windowFontFamilies()) {
        if (!QFontDatabase::hasFamily(family))
            QFont::insertSubstitution(family, fallback);
    }
    return fallback;
}

} // namespace Platform
