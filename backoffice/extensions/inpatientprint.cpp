/*
 * Builds the inpatient printout from a fixed report design. The page header holds the title and
 * eight patient boxes, one band holds a cross-tab of the fee lines, and a last band holds the
 * totals and the page count. InpatientPrintout owns the report and answers its variables: the
 * title and the note line come from the baobiao table at each request, and every other variable
 * comes from the window's texts callback. Before the cross-tab prints, FillFeeCrossTab fills it
 * again from the fee-line set, with numbers formatted and fee names padded.
 */
#include "backoffice/extensions/inpatientprint.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/report/crosstab.h"
#include "platform/report/report.h"
#include "rules/providers/catalogue.h"

#include <QStringEncoder>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

// Fields under these labels print as numbers with two decimals.
const QStringList kFeeNumberLabels{u"费用数量"_s, u"费用单价"_s, u"费用金额"_s, u"自负金额"_s};
// Fee names shorter than this many encoded bytes are padded with spaces up to it.
constexpr int kFeeNameBytes = 35;

QString feeCellText(const Field& field) {
    const QString text = field.AsString();
    // Blank cells stay as they are, so an empty number field does not print 0.00.
    if (text.trimmed().isEmpty())
        return text;
    if (kFeeNumberLabels.contains(field.Label()))
        return formatFloat(u"0.00"_s, field.AsFloat());
    if (field.Label() == u"费用名称"_s) {
        QStringEncoder gbk("GBK");
        // In GBK a Chinese character takes two bytes; for example, a name of 10 such characters is
        // 20 bytes and gets 15 spaces.
        const int bytes = int(QByteArray(gbk.encode(text)).size());
        return bytes < kFeeNameBytes ? text + QString(kFeeNameBytes - bytes, u' ') : text;
    }
    return text;
}

ReportObject inpatientMemo(const QString& name, const QRectF& rect, const QString& text, const QFont& font) {
    ReportObject memo;
    memo.name = name;
    memo.rect = rect;
    memo.text = text;
    memo.font = font;
    // Each memo widens to fit its text; the title turns this off so that it is centred across the
    // full width.
    memo.autoWidth = true;
    return memo;
}

ReportDesign inpatientDesign() {
    ReportDesign design;
    design.name = u"frxReport1"_s;
    design.page.widthMm = 210;
    design.page.heightMm = 140;
    design.page.marginsMm = QMarginsF(10, 5, 10, 2);
    // All boxes are laid out as fractions of the content width inside the margins.
    const double width = design.page.contentPx().width();
    QFont titleFont(u"黑体"_s);
    titleFont.setPixelSize(19);
    QFont textFont(u"Arial"_s);
    textFont.setPixelSize(13);
    QFont cellFont(u"宋体"_s);
    cellFont.setPixelSize(15);

    ReportBand header{BandKind::PageHeader, u"PageHeader1"_s, 66, {}, {}, {}, {}};
    // [title1] is a report variable, which Value answers at print time.
    ReportObject title = inpatientMemo(u"Memo1"_s, QRectF(0, 0, width, 24), u"[title1]"_s, titleFont);
    title.autoWidth = false;
    title.alignment = Qt::AlignCenter;
    header.objects << title;
    const QStringList rows[] = {{u"kehu"_s, u"kahao"_s, u"kehudanhao"_s, u"riqi"_s},
                                {u"danjihao"_s, u"chanku"_s, u"chuanhao"_s, u"riqi1"_s}};
    // Memo numbers run on across the bands from Memo2: the header takes Memo2 to Memo9, the totals
    // Memo10 to Memo16, and the page line Memo17.
    int memo = 2;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < rows[row].size(); ++column)
            header.objects << inpatientMemo(u"Memo%1"_s.arg(memo++),
                                            QRectF(column * width / 4, 26 + row * 20, width / 4, 18),
                                            u"[%1]"_s.arg(rows[row][column]), textFont);

    ReportBand lines{BandKind::MasterData, u"MasterData1"_s, 30, {}, {}, {}, {}};
    // The cross-tab's cells are not in the design; OnBeforePrint fills them when the report
    // prints.
    ReportObject cross = makeCrossTab(u"Cross1"_s, QRectF(0, 4, 0, 20), cellFont);
    cross.maxCellWidth = 800;
    lines.objects << cross;

    ReportBand totals{BandKind::MasterData, u"MasterData2"_s, 64, {}, {}, {}, {}};
    const QStringList totalRows[] = {{u"jinhe"_s, u"shangjie"_s, u"benshou"_s, u"lieshou"_s},
                                     {u"zhiheji"_s, u"zhihu"_s, u"huizhong"_s}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < totalRows[row].size(); ++column)
            totals.objects << inpatientMemo(u"Memo%1"_s.arg(memo++),
                                            QRectF(column * width / 4, 2 + row * 20, width / 4, 18),
                                            u"[%1]"_s.arg(totalRows[row][column]), textFont);
    // The last memo takes the current number without moving the counter on, which here gives
    // Memo17.
    totals.objects << inpatientMemo(u"Memo%1"_s.arg(memo), QRectF(0, 44, width / 2, 18),
                                    u"第[page]页，共[Totalpages#]页"_s, textFont);
    design.bands = {header, lines, totals};
    return design;
}

} // namespace

void FillFeeCrossTab(ClientDataSet& lines, CrossTabData& out) {
    out.clear();
    int row = 0;
    // The row index advances with the cursor, one cross-tab row per record; only visible fields
    // become columns, keyed by their label.
    for (lines.First(); !lines.Eof(); lines.Next(), ++row) {
        for (const Field* field : lines.Fields())
            if (field->Visible)
                out.addValue(row, field->Label(), feeCellText(*field));
    }
    // The cursor is left on the last record after the walk.
    lines.Last();
}

InpatientPrintout::InpatientPrintout(QObject* window, AppServer* server, ClientDataSet* lines,
                                     std::function<InpatientPrintTexts()> texts)
    : QObject(window), m_server(server), m_lines(lines), m_texts(std::move(texts)),
      m_report(new Platform::Report(this)) {
    m_report->setObjectName(u"frxReport1"_s);
    m_report->SetDesign(inpatientDesign());
    m_report->SetDocumentTitle(u"住院清单"_s);
    // Every bracketed variable name in the design is resolved through Value when the report asks
    // for it.
    m_report->OnGetValue = [this](const QString& name) { return Value(name); };
    // Only the cross-tab object is filled; every other object prints as designed.
    m_report->OnBeforePrint = [this](ReportObject& object) {
        if (object.kind == ObjectKind::CrossTab && object.crossTab)
            FillFeeCrossTab(*m_lines, *object.crossTab);
    };
}

bool InpatientPrintout::Prepare() {
    return m_report->PrepareReport();
}

// The header lines are read for every variable asked, so a print shows what is stored at that moment.
QVariant InpatientPrintout::Value(const QString& name) {
    // The title reads A1 and the note reads A3 from the first baobiao row; an empty table gives
    // empty text, and the title then reads only [药品清单].
    if (name == u"title1"_s || name == u"beizhu"_s) {
        ClientDataSet header;
        header.SetRemoteServer(m_server);
        header.ProviderName = Rules::Providers::kCounters;
        OpenQuery(header, {u"select A1, A3 from baobiao"_s, {}});
        const QString line = header.IsEmpty()
                                 ? QString()
                                 : header.FieldByName(name == u"title1"_s ? u"A1"_s : u"A3"_s)->AsString();
        return name == u"title1"_s ? line + u"[药品清单]"_s : line;
    }
    // title2 always prints as empty text.
    if (name == u"title2"_s)
        return QString();
    // The window's texts are taken again for each variable; a name that the callback lacks gives
    // an empty value.
    const InpatientPrintTexts texts = m_texts();
    const auto found = texts.constFind(name);
    return found == texts.constEnd() ? QVariant() : QVariant(*found);
}

} // namespace Kavrel
