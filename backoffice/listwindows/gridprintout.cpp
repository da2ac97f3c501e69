/*
 * Prints a list dataset as a cross-tab report. printoutDesign lays out a page with a centred
 * title, a master data band holding one cross tab, and a footer with the page count and print
 * date. GridPrintout installs that design, answers the [title] value, and just before the cross
 * tab prints fills it through FillGridCrossTab from the visible fields of every row, each
 * formatted by cellText; PrintoutKeyColumns picks the key columns. Preview only shows the report
 * after Prepare succeeds.
 */
#include "backoffice/listwindows/gridprintout.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/report/crosstab.h"
#include "platform/report/report.h"

#include <algorithm>

namespace Kavrel {

using namespace Platform;

namespace {

const QString kDateLabel = QStringLiteral("日期");
const QString kMoneyFormat = QStringLiteral("0.00");

QString cellText(const Field& field, const PrintoutConfig& config) {
    const QString label = field.Label();
    // Money columns always print with two decimals, whatever the field's own format: 12.5 prints
    // as 12.50.
    if (config.moneyLabels.contains(label))
        return formatFloat(kMoneyFormat, field.AsFloat());
    // A flag prints as the words it shows (否, not False); other values as their text.
    const bool namedFlag = field.DataType() == FieldType::Bool && !field.DisplayFormat.isEmpty();
    const QString text = namedFlag ? field.DisplayText() : field.AsString();
    // The 日期 column, when dateRule is on, and any listed date label keep only the first ten
    // characters, such as the yyyy-MM-dd part of a date-time text.
    if ((config.dateRule && label == kDateLabel) || config.dateLabels.contains(label))
        return text.left(10);
    return text;
}

ReportObject memo(const QString& name, const QRectF& rect, const QString& text, const QFont& font,
                  Qt::Alignment alignment) {
    ReportObject object;
    object.name = name;
    object.rect = rect;
    object.text = text;
    object.font = font;
    object.alignment = alignment;
    return object;
}

ReportDesign printoutDesign(int cellWidthLimit) {
    ReportDesign design;
    design.name = QStringLiteral("GridPrintout");
    // The page's content width is used so the title and the two footer halves span the printable
    // area.
    const double width = design.page.contentPx().width();
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    QFont footerFont(QStringLiteral("宋体"));
    footerFont.setPixelSize(12);
    QFont cellFont(QStringLiteral("Arial"));
    cellFont.setPointSize(10);

    ReportBand title{BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 40, {}, {}, {}, {}};
    title.objects << memo(QStringLiteral("Memo1"), QRectF(0, 4, width, 30), QStringLiteral("[title]"),
                          titleFont, Qt::AlignCenter);
    ReportBand data{BandKind::MasterData, QStringLiteral("MasterData1"), 30, {}, {}, {}, {}};
    // The cross tab is given zero width, and its cells are capped at the configured width limit.
    ReportObject cross = makeCrossTab(QStringLiteral("DBCross1"), QRectF(0, 5, 0, 20), cellFont);
    cross.maxCellWidth = cellWidthLimit;
    data.objects << cross;
    ReportBand footer{BandKind::PageFooter, QStringLiteral("PageFooter1"), 24, {}, {}, {}, {}};
    footer.objects << memo(QStringLiteral("Memo2"), QRectF(0, 2, width / 2, 20),
                           QStringLiteral("第[page]页，共[Totalpages#]页"), footerFont,
                           Qt::AlignLeft | Qt::AlignVCenter)
                   << memo(QStringLiteral("Memo3"), QRectF(width / 2, 2, width / 2, 20),
                           QStringLiteral("打印日期:[date]"), footerFont, Qt::AlignRight | Qt::AlignVCenter);
    design.bands = {title, data, footer};
    return design;
}

} // namespace

QStringList PrintoutKeyColumns(const QStringList& labels) {
    QStringList keys;
    if (labels.isEmpty())
        return keys;
    // The first column is always a key.
    keys.append(labels.first());
    // Finds the first label that is 姓名 or 往来单位 or ends in 名称.
    const auto naming = std::find_if(labels.begin(), labels.end(), [](const QString& label) {
        return label == QStringLiteral("姓名") || label == QStringLiteral("往来单位") ||
               label.endsWith(QStringLiteral("名称"));
    });
    // Skipping the first label avoids a duplicate, so there are at most two keys: [编号, 商品名称, 数量]
    // gives [编号, 商品名称], while [名称, 数量] gives [名称].
    if (naming != labels.end() && naming != labels.begin())
        keys.append(*naming);
    return keys;
}

void FillGridCrossTab(ClientDataSet& list, const PrintoutConfig& config, CrossTabData& out) {
    // The table is cleared first, so an inactive or empty list prints an empty cross tab.
    out.clear();
    if (!list.Active() || list.IsEmpty())
        return;
    // The current row is bookmarked and controls are disabled while every row is walked; the row
    // is restored afterwards only if its bookmark is still valid.
    const ClientDataSet::Bookmark here = list.GetBookmark();
    list.DisableControls();
    int n = 0;
    // n counts rows from 0 and advances together with Next.
    for (list.First(); !list.Eof(); list.Next(), ++n) {
        for (const Field* field : list.Fields()) {
            // Hidden fields are left out, so the printout shows only the grid's visible columns.
            if (field->Visible)
                out.addValue(n, field->Label(), cellText(*field, config));
        }
    }
    out.setKeyColumns(PrintoutKeyColumns(out.columns()));
    if (list.BookmarkValid(here))
        list.GotoBookmark(here);
    list.EnableControls();
}

GridPrintout::GridPrintout(QObject* window, ClientDataSet* list, PrintoutConfig config)
    : QObject(window), m_list(list), m_config(std::move(config)), m_report(new Platform::Report(this)) {
    setObjectName(QStringLiteral("GridPrintout"));
    m_report->setObjectName(QStringLiteral("frxReport1"));
    m_report->SetDesign(printoutDesign(m_config.cellWidthLimit));
    m_report->SetDocumentTitle(m_config.title);
    m_report->OnGetValue = [this](const QString& name) {
        // Only the value named title is answered, in any case; every other name gets a null
        // QVariant.
        return name.compare(QStringLiteral("title"), Qt::CaseInsensitive) == 0 ? QVariant(m_config.title)
                                                                               : QVariant();
    };
    m_report->OnBeforePrint = [this](ReportObject& object) {
        // Filling at print time makes every printout reflect the list as it stands, and only when
        // listsRows is set.
        if (object.kind == ObjectKind::CrossTab && object.crossTab && m_config.listsRows)
            FillGridCrossTab(*m_list, m_config, *object.crossTab);
    };
}

GridPrintout::~GridPrintout() = default;

bool GridPrintout::Prepare() {
    return m_report->PrepareReport();
}

void GridPrintout::Preview(QWidget* parent) {
    // A failed preparation shows nothing.
    if (Prepare())
        m_report->ShowPreparedReport(parent);
}

} // namespace Kavrel
