#pragma once
// A prepared report: finished pages of positioned items, ready to paint on any device.

#include "platform/report/reportdesign.h"

#include <QLineF>
#include <QList>
#include <QStringList>

class QPainter;

namespace Platform {

struct PageItem {
    enum class Kind { Text, Line, Picture };
    Kind kind = Kind::Text;
    QRectF rect; // on the page, report pixels
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor textColor = Qt::black;
    QColor fill;
    int frame = FrameNone;
    double frameWidth = 1;
    QColor frameColor = Qt::black;
    QImage picture;
    QLineF line;
};

struct PreparedPage {
    QList<PageItem> items;
    QString text() const; // the texts of the page in the order they were laid out, one per line
};

struct PreparedReport {
    ReportPageSetup page;
    QList<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    QString pageText(int page) const { return pages.value(page).text(); }
    // Pages whose text contains the given text, from a page on; -1 when none.
    int findText(const QString& text, int fromPage) const;
};

// Paints one item or page; the painter's unit is the report pixel.
void paintItem(QPainter& painter, const PageItem& item);
void paintPage(QPainter& painter, const PreparedPage& page, const QString& highlight = QString());

} // namespace Platform
