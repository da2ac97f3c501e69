/*
 * Paints prepared pages onto a PDF file, a printer or an image. Each goes through paintPage with
 * the painter scaled from report pixels to the device's resolution.
 */
#include "platform/report/reportoutput.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace Platform {

namespace {

// Covers pages first to last inclusive. The transform is reset per page so the scale does not
// compound, and newPage comes only between pages because the device starts with one.
void paintPages(QPainter& painter, QPagedPaintDevice& device, const PreparedReport& report, int first,
                int last, double resolution) {
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        painter.resetTransform();
        painter.scale(resolution / kReportDpi, resolution / kReportDpi);
        paintPage(painter, report.pages[page]);
    }
}

} // namespace

QPageLayout paperLayout(const ReportPageSetup& page) {
    // ExactMatch keeps the design's millimetre size rather than snapping to a nearby standard
    // paper.
    const QPageSize size(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, page.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool exportPdf(const PreparedReport& report, const QString& path, QString* error) {
    constexpr int resolution = 300;
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setCreator(QStringLiteral("kv"));
    writer.setPageLayout(paperLayout(report.page));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    if (report.pageCount() > 0)
        paintPages(painter, writer, report, 0, report.pageCount() - 1, resolution);
    return painter.end();
}

void printPages(const PreparedReport& report, QPrinter& printer) {
    if (report.pageCount() == 0)
        return;
    int first = 0;
    int last = report.pageCount() - 1;
    // The typed range is 1-based and is clamped into the report. For example, pages 2 to 9 of a
    // 5-page report print indices 1 to 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(last, printer.fromPage() - 1);
        last = std::clamp(printer.toPage() - 1, first, last);
    }
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(report.page));
    QPainter painter(&printer);
    paintPages(painter, printer, report, first, last, printer.resolution());
}

QImage renderPage(const PreparedReport& report, int page, double dpi) {
    // At twice kReportDpi the image is twice the page's size in report pixels. A page index out of
    // range gives a blank white page of that size.
    const QSizeF size = report.page.sizePx() * (dpi / kReportDpi);
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    image.fill(Qt::white);
    if (page >= 0 && page < report.pageCount()) {
        QPainter painter(&image);
        painter.scale(dpi / kReportDpi, dpi / kReportDpi);
        paintPage(painter, report.pages[page]);
    }
    return image;
}

} // namespace Platform
