#pragma once
// A report design: the page, the bands in the order they print, and the objects in each band.
// Lengths inside the page are report pixels (96 to the inch), the page itself is in millimetres.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>

namespace Platform {

class CrossTabData;

constexpr double kReportDpi = 96.0;
inline double mmToPx(double mm) {
    return mm * kReportDpi / 25.4;
}
inline double pxToMm(double px) {
    return px * 25.4 / kReportDpi;
}

struct ReportPageSetup {
    double widthMm = 210; // of the paper held upright
    double heightMm = 297;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{10, 10, 10, 10};
    bool titleBeforeHeader = true;
    QString printerName; // where the design prints unless the caller names a printer; empty: the default
    int copies = 1;

    QSizeF sizeMm() const; // as printed, orientation applied
    QSizeF sizePx() const;
    QRectF contentPx() const; // the page less its margins
    QPageLayout pageLayout() const;
    void setPageLayout(const QPageLayout& layout);
    bool operator==(const ReportPageSetup&) const = default;
};

enum FrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

enum class ObjectKind { Memo, Line, Picture, CrossTab };

struct ReportObject {
    ObjectKind kind = ObjectKind::Memo;
    QString name;
    QRectF rect; // within its band; a line runs from the top-left to the bottom-right corner
    bool visible = true;

    // memo
    QString text; // with [expression] placeholders
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool autoWidth = false; // widens to its text
    bool canGrow = false;   // grows downward to its wrapped text, and its band with it
    QString displayFormat;  // for numbers that an expression gives: "0.00", "#,##0.00"
    QColor textColor = Qt::black;
    QColor fill; // invalid: transparent

    // frame of a memo or a picture; width of a line
    int frame = FrameNone;
    double frameWidth = 1;
    QColor frameColor = Qt::black;

    QImage picture; // scaled into the rect, keeping its proportions

    // cross-tab: filled from code before it prints; its font is the cell font, headers are bold; the
    // rect's width, when not 0, is the widest it may grow (else the page's width). It flows over pages,
    // so it prints from data, group, footer and summary bands, not from titles or page headers and footers.
    double maxCellWidth = 200;
    std::shared_ptr<CrossTabData> crossTab;

    bool operator==(const ReportObject& other) const;
};

enum class BandKind {
    ReportTitle,
    PageHeader,
    GroupHeader,
    MasterData,
    DetailData,
    GroupFooter,
    Footer,
    PageFooter,
    ReportSummary
};

QString bandKindName(BandKind kind); // "MasterData": the name in files
BandKind bandKindFromName(const QString& name, bool* ok = nullptr);
QString bandKindCaption(BandKind kind); // the name a user reads

struct ReportBand {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 20;
    QString dataSet;   // master and detail data: the data set that repeats it; empty prints it once
    QString linkField; // detail data: only rows whose field of this name equals the master row's
    QString condition; // group header: a new group starts whenever this expression changes
    QList<ReportObject> objects;

    bool operator==(const ReportBand&) const = default;
};

struct ReportDesign {
    QString name;
    ReportPageSetup page;
    QList<ReportBand> bands;

    bool isEmpty() const { return bands.isEmpty(); }
    ReportBand* findBand(const QString& name);
    ReportObject* findObject(const QString& name);
    // A name of the form prefix + number that no band or object carries yet.
    QString uniqueName(const QString& prefix) const;
    bool operator==(const ReportDesign&) const = default;
};

// A new cross-tab object with its own data.
ReportObject makeCrossTab(const QString& name, const QRectF& rect, const QFont& font);

} // namespace Platform
