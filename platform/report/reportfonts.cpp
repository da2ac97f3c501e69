#include "platform/report/reportfonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <cmath>

namespace Platform {

namespace {

QString installedChineseFamily() {
    const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    const QStringList preferred = {QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                                   QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN")};
    for (const QString& family : preferred)
        if (families.contains(family))
            return family;
    return families.value(0);
}

void installSubstitutions() {
    static const bool done = [] {
        const QString chinese = installedChineseFamily();
        if (chinese.isEmpty())
            return true;
        const QStringList windowsFamilies = {
            QStringLiteral("宋体"),     QStringLiteral("新宋体"),         QStringLiteral("黑体"),
            QStringLiteral("隶书"),     QStringLiteral("楷体"),           QStringLiteral("楷体_GB2312"),
            QStringLiteral("仿宋"),     QStringLiteral("仿宋_GB2312"),    QStringLiteral("幼圆"),
            QStringLiteral("微软雅黑"), QStringLiteral("SimSun"),         QStringLiteral("NSimSun"),
            QStringLiteral("SimHei"),   QStringLiteral("LiSu"),           QStringLiteral("KaiTi"),
            QStringLiteral("FangSong"), QStringLiteral("Microsoft YaHei")};
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : windowsFamilies)
            if (!installed.contains(family))
                QFont::insertSubstitution(family, chinese);
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

QFont reportFont(const QFont& designFont) {
    installSubstitutions();
    QFont font = designFont;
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
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSizeF(width, metrics.height() + (lines.size() - 1) * metrics.lineSpacing());
}

} // namespace Platform
