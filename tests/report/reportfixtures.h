#pragma once
// Designs and data shared by the report tests.

#include "platform/report/preparedreport.h"
#include "platform/report/reportdatasource.h"
#include "platform/report/reportdesign.h"

#include <memory>

namespace ReportFixtures {

using namespace Platform;

inline QFont font(const QString& family = QStringLiteral("宋体"), double points = 10, bool bold = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

inline ReportObject memo(const QString& name, const QRectF& rect, const QString& text,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    ReportObject object;
    object.name = name;
    object.rect = rect;
    object.text = text;
    object.font = font();
    object.alignment = alignment;
    return object;
}

inline ReportBand band(BandKind kind, const QString& name, double height, const QList<ReportObject>& objects,
                       const QString& dataSet = QString()) {
    ReportBand b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.objects = objects;
    b.dataSet = dataSet;
    return b;
}

// A goods list: title, column headings on every page, one band per row of "frxDBDataset1" with the
// price formatted "0.00", and the page footer with page number and count.
inline ReportDesign listDesign() {
    ReportDesign design;
    design.name = QStringLiteral("商品清单");
    design.bands = {
        band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 30,
             {memo(QStringLiteral("Title"), QRectF(0, 0, 700, 28), QStringLiteral("[title]"),
                   Qt::AlignCenter)}),
        band(BandKind::PageHeader, QStringLiteral("PageHeader1"), 20,
             {memo(QStringLiteral("HeadName"), QRectF(0, 0, 200, 20), QStringLiteral("名称")),
              memo(QStringLiteral("HeadPrice"), QRectF(200, 0, 100, 20), QStringLiteral("单价"))}),
        band(BandKind::MasterData, QStringLiteral("MasterData1"), 20,
             {memo(QStringLiteral("Name"), QRectF(0, 0, 200, 20), QStringLiteral("[frxDBDataset1.\"名称\"]")),
              memo(QStringLiteral("Price"), QRectF(200, 0, 100, 20),
                   QStringLiteral("[frxDBDataset1.\"单价\"]"), Qt::AlignRight | Qt::AlignVCenter)},
             QStringLiteral("frxDBDataset1")),
        band(BandKind::PageFooter, QStringLiteral("PageFooter1"), 20,
             {memo(QStringLiteral("PageNo"), QRectF(0, 0, 300, 20),
                   QStringLiteral("第[page]页，共[Totalpages#]页")),
              memo(QStringLiteral("PrintDate"), QRectF(400, 0, 300, 20), QStringLiteral("打印日期:[date]"))}),
    };
    design.bands[2].objects[1].displayFormat = QStringLiteral("0.00");
    return design;
}

// Rows 商品1, 商品2, ... priced 1.5, 3, 4.5, ...
inline std::shared_ptr<TableDataSource> goods(int rows) {
    auto source =
        std::make_shared<TableDataSource>(QStringList{QStringLiteral("名称"), QStringLiteral("单价")});
    for (int i = 1; i <= rows; ++i)
        source->addRow({QStringLiteral("商品%1").arg(i), 1.5 * i});
    return source;
}

// A cross-tab as printed: each run of framed header cells (bold) with the rows below it until the next
// run, the texts of every row left to right. A block continued on the next page counts again.
struct PrintedBlock {
    QStringList headers;
    QList<QStringList> rows;
};

inline QList<PrintedBlock> printedBlocks(const PreparedReport& prepared) {
    QList<PrintedBlock> blocks;
    for (const PreparedPage& page : prepared.pages) {
        const PageItem* previous = nullptr;
        for (const PageItem& item : page.items) {
            if (item.frame != FrameAll)
                continue;
            if (item.font.bold()) {
                if (!previous || !previous->font.bold())
                    blocks.append(PrintedBlock());
                blocks.last().headers.append(item.text);
            } else {
                if (!previous || previous->font.bold() || previous->rect.top() != item.rect.top())
                    blocks.last().rows.append(QStringList());
                blocks.last().rows.last().append(item.text);
            }
            previous = &item;
        }
    }
    return blocks;
}

} // namespace ReportFixtures
