/*
 * Implements the page setup's geometry, the comparison of objects, the mapping between band kinds
 * and their file names and captions, and name lookups over a design's bands and objects. Paper
 * sizes are stored upright in millimetres. sizeMm swaps them for landscape, and the pixel forms
 * convert at 96 to the inch, so contentPx is in pixels of the page as printed.
 */
#include "platform/report/reportdesign.h"

#include "platform/report/crosstab.h"

namespace Platform {

QSizeF ReportPageSetup::sizeMm() const {
    const bool landscape = orientation == QPageLayout::Landscape;
    return landscape ? QSizeF(heightMm, widthMm) : QSizeF(widthMm, heightMm);
}

QSizeF ReportPageSetup::sizePx() const {
    const QSizeF mm = sizeMm();
    return QSizeF(mmToPx(mm.width()), mmToPx(mm.height()));
}

// Example: A4 portrait with 10 mm margins is about 793.7 by 1122.5 px, and 10 mm is about 37.8 px,
// so the content runs from (37.8, 37.8) to about (755.9, 1084.7).
QRectF ReportPageSetup::contentPx() const {
    const QSizeF size = sizePx();
    return QRectF(
        QPointF(mmToPx(marginsMm.left()), mmToPx(marginsMm.top())),
        QPointF(size.width() - mmToPx(marginsMm.right()), size.height() - mmToPx(marginsMm.bottom())));
}

// ExactMatch keeps custom paper from being snapped to a nearby standard size, and the orientation
// then turns it. Full-page mode lets the stored margins apply as they are, without checking them
// against a printer's printable area.
QPageLayout ReportPageSetup::pageLayout() const {
    const QPageSize size(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    layout.setMargins(marginsMm);
    return layout;
}

void ReportPageSetup::setPageLayout(const QPageLayout& layout) {
    const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
    widthMm = size.width();
    heightMm = size.height();
    orientation = layout.orientation();
    marginsMm = layout.margins(QPageLayout::Millimeter);
}

// Cross-tabs are compared only by whether each has cross-tab data. Two cross-tabs with different
// data therefore compare equal when their other fields match.
bool ReportObject::operator==(const ReportObject& o) const {
    return kind == o.kind && name == o.name && rect == o.rect && visible == o.visible && text == o.text &&
           font == o.font && alignment == o.alignment && wordWrap == o.wordWrap && autoWidth == o.autoWidth &&
           canGrow == o.canGrow && displayFormat == o.displayFormat && textColor == o.textColor &&
           fill == o.fill && frame == o.frame && frameWidth == o.frameWidth && frameColor == o.frameColor &&
           picture == o.picture && maxCellWidth == o.maxCellWidth && bool(crossTab) == bool(o.crossTab);
}

namespace {
struct BandKindEntry {
    BandKind kind;
    const char* name;
    const char* caption;
};
// One row per band kind. The three lookups below scan this table, and a kind missing from it gives
// empty strings.
const BandKindEntry kBandKinds[] = {
    {BandKind::ReportTitle, "ReportTitle", "报表标题"},
    {BandKind::PageHeader, "PageHeader", "页眉"},
    {BandKind::GroupHeader, "GroupHeader", "分组页眉"},
    {BandKind::MasterData, "MasterData", "主数据"},
    {BandKind::DetailData, "DetailData", "明细数据"},
    {BandKind::GroupFooter, "GroupFooter", "分组页脚"},
    {BandKind::Footer, "Footer", "数据页脚"},
    {BandKind::PageFooter, "PageFooter", "页脚"},
    {BandKind::ReportSummary, "ReportSummary", "报表合计"},
};
} // namespace

QString bandKindName(BandKind kind) {
    for (const auto& e : kBandKinds)
        if (e.kind == kind)
            return QString::fromLatin1(e.name);
    return QString();
}

// Matching ignores case. An unknown name sets ok to false, when ok is given, and yields
// MasterData.
BandKind bandKindFromName(const QString& name, bool* ok) {
    for (const auto& e : kBandKinds) {
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0) {
            if (ok)
                *ok = true;
            return e.kind;
        }
    }
    if (ok)
        *ok = false;
    return BandKind::MasterData;
}

QString bandKindCaption(BandKind kind) {
    for (const auto& e : kBandKinds)
        if (e.kind == kind)
            return QString::fromUtf8(e.caption);
    return QString();
}

// The first band whose name matches without case is returned. The pointer points into bands and is
// invalid once that list reallocates.
ReportBand* ReportDesign::findBand(const QString& bandName) {
    for (auto& band : bands)
        if (band.name.compare(bandName, Qt::CaseInsensitive) == 0)
            return &band;
    return nullptr;
}

ReportObject* ReportDesign::findObject(const QString& objectName) {
    for (auto& band : bands)
        for (auto& object : band.objects)
            if (object.name.compare(objectName, Qt::CaseInsensitive) == 0)
                return &object;
    return nullptr;
}

// Band names and object names share one set, compared without case, and numbering starts at 1.
// With Memo1 and memo2 taken, the prefix Memo gives Memo3.
QString ReportDesign::uniqueName(const QString& prefix) const {
    auto taken = [this](const QString& candidate) {
        for (const auto& band : bands) {
            if (band.name.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
            for (const auto& object : band.objects)
                if (object.name.compare(candidate, Qt::CaseInsensitive) == 0)
                    return true;
        }
        return false;
    };
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

// A fresh CrossTabData is created for this object. Copies of the object made later share that data
// through the shared pointer.
ReportObject makeCrossTab(const QString& name, const QRectF& rect, const QFont& font) {
    ReportObject object;
    object.kind = ObjectKind::CrossTab;
    object.name = name;
    object.rect = rect;
    object.font = font;
    object.frame = FrameAll;
    object.crossTab = std::make_shared<CrossTabData>();
    return object;
}

} // namespace Platform
