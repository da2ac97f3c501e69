/*
 * Lays out the banded income and expense type report and fills its page header at print time.
 * Design builds a page header band (header line, title, page number, page count, print date,
 * column headings) and a master data band bound to the dataset named ClientDataSet1. The detail
 * band's three cells read 项目编号, 项目名称 and 备注 of each row, and Memo and Row turn millimetre
 * rectangles into report objects. ItemTypePrintout binds the list under that name, and Prepare
 * fills the header line and runs the layout twice so the page count can be printed.
 */
#include "backoffice/masterdata/lists/itemtypeprintout.h"

#include "backoffice/shell/admin/reportheaderfooter.h"

#include "platform/dataset/clientdataset.h"
#include "platform/report/reportdesign.h"

namespace Kavrel {

namespace {

using Platform::mmToPx;

const QString kDataSet = QStringLiteral("ClientDataSet1");
const QStringList kColumns = {QStringLiteral("项目编号"), QStringLiteral("项目名称"), QStringLiteral("备注")};
// Column widths in mm, in the order of kColumns; they add up to 190, the width of the title
// labels. Row reads one width per text, so it takes at most three texts.
constexpr double kColumnMm[] = {50, 60, 80};

Platform::ReportObject Memo(const QString& name, const QString& text, const QRectF& rectMm, int points,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, int frame = 0) {
    Platform::ReportObject memo;
    memo.name = name;
    memo.text = text;
    // Every coordinate is given in millimetres and converted to pixels one by one, so callers keep
    // their whole layout in mm.
    memo.rect =
        QRectF(mmToPx(rectMm.x()), mmToPx(rectMm.y()), mmToPx(rectMm.width()), mmToPx(rectMm.height()));
    memo.font = QFont(QStringLiteral("宋体"));
    memo.font.setPointSize(points);
    memo.alignment = alignment;
    memo.frame = frame;
    return memo;
}

// One cell per column: framed left and right (the vertical rules), and below when it closes a line.
QList<Platform::ReportObject> Row(const QString& prefix, const QStringList& texts, double topMm, int points,
                                  int frame) {
    QList<Platform::ReportObject> cells;
    // Cells sit side by side, with left edges at 0, 50 and 110 mm and a height of 7 mm each; their
    // names run prefix1, prefix2, prefix3.
    double x = 0;
    for (int i = 0; i < texts.size(); ++i) {
        cells << Memo(prefix + QString::number(i + 1), texts[i], QRectF(x, topMm, kColumnMm[i], 7), points,
                      Qt::AlignLeft | Qt::AlignVCenter, frame);
        x += kColumnMm[i];
    }
    return cells;
}

Platform::ReportDesign Design() {
    Platform::ReportDesign design;
    design.name = QStringLiteral("收支类型表");
    Platform::ReportBand header;
    header.kind = Platform::BandKind::PageHeader;
    header.name = QStringLiteral("PageHeader1");
    // 38 mm holds the two 8 mm title lines, the 6 mm page and date line at 19 mm, and the 7 mm
    // heading row at 28 mm, which ends at 35.
    header.height = mmToPx(38);
    // QRLabel1 starts empty; Prepare writes the report header line into it before each print.
    header.objects << Memo(QStringLiteral("QRLabel1"), QString(), QRectF(0, 0, 190, 8), 14, Qt::AlignCenter)
                   << Memo(QStringLiteral("QRLabel2"), QStringLiteral("收支类型表"), QRectF(0, 9, 190, 8), 14,
                           Qt::AlignCenter)
                   << Memo(QStringLiteral("QRSysData1"), QStringLiteral("第[Page#]页，"),
                           QRectF(0, 19, 30, 6), 10)
                   << Memo(QStringLiteral("QRLabel3"), QString(), QRectF(30, 19, 30, 6), 10)
                   << Memo(QStringLiteral("QRSysData2"), QStringLiteral("打印日期：[Date]"),
                           QRectF(130, 19, 60, 6), 10, Qt::AlignRight | Qt::AlignVCenter);
    header.objects << Row(QStringLiteral("Heading"), kColumns, 28, 10, Platform::FrameAll);
    Platform::ReportBand detail;
    detail.kind = Platform::BandKind::MasterData;
    detail.name = QStringLiteral("DetailBand1");
    detail.dataSet = kDataSet;
    detail.height = mmToPx(7);
    QStringList fields;
    for (const QString& column : kColumns)
        fields << QStringLiteral("[%1.\"%2\"]").arg(kDataSet, column);
    // The heading cells are framed on all sides, but detail cells have no top rule. The rule of
    // the line above closes each one, so rules are not doubled.
    detail.objects << Row(QStringLiteral("QRDBText"), fields, 0, 10,
                          Platform::FrameLeft | Platform::FrameRight | Platform::FrameBottom);
    design.bands << header << detail;
    return design;
}

} // namespace

QString ReadReportHeaderLine(Platform::AppServer* server) {
    // Takes the first of the header and footer lines read from the server.
    return ReadReportHeaderFooter(server).first();
}

ItemTypePrintout::ItemTypePrintout(const Platform::ClientDataSet* list) {
    m_report.SetDesign(Design());
    // Binds the list under kDataSet, the name the detail band and its field expressions refer to.
    m_report.SetDataSet(kDataSet, list);
}

int ItemTypePrintout::Prepare(const QString& headerLine) {
    Platform::ReportDesign& design = m_report.Design();
    design.findObject(QStringLiteral("QRLabel1"))->text = headerLine;
    // The first pass runs with the count label empty, since the page count is not known yet.
    design.findObject(QStringLiteral("QRLabel3"))->text.clear();
    if (!m_report.PrepareReport())
        return 0;
    // Example: if the first pass gives 3 pages, the label becomes 共3页 beside 第[Page#]页，, and the
    // second pass lays the pages out with it. Either pass failing yields 0.
    design.findObject(QStringLiteral("QRLabel3"))->text = QStringLiteral("共%1页").arg(m_report.PageCount());
    return m_report.PrepareReport() ? m_report.PageCount() : 0;
}

} // namespace Kavrel
