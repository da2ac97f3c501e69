/*
 * Turns a report design into prepared pages in one pass. layoutReport makes a LayoutRun, and its
 * run places the title and headers on the first page, splits the bands into data sections, and
 * repeats each section's bands over the rows of their data sets. It then places the summary and
 * closes the last page. Each band is first built into items relative to its corner, then placed at
 * m_y, and a new page starts when it does not fit. Cross-tabs flow on their own and may span
 * pages. Page numbers and the page count travel as marks in the text, filled in at placement and
 * at the end.
 */
#include "platform/report/reportlayout.h"

#include "platform/dataset/datetext.h"
#include "platform/report/crosstab.h"
#include "platform/report/expression.h"
#include "platform/report/reportfonts.h"
#include "platform/report/valueformat.h"

#include <QDateTime>

namespace Platform {

namespace {

// Stand for the page count until every page exists, and for the page number until the band is placed
// (a band built for one page may move onto the next).
const QString kTotalPagesMark = QStringLiteral("\uE000");
const QString kPageMark = QStringLiteral("\uE001");
constexpr double kCrossTabGap = 8; // between the column groups of a cross-tab that runs across

// Indices into design.bands: one master band and the bands that travel with it, as collected by
// sections().
struct DataSection {
    QList<int> groupHeaders; // outermost first
    int master = -1;
    QList<int> details;
    QList<int> groupFooters; // innermost first
    QList<int> footers;
};

// A band as built for the current row. Its height includes any grown memos. Cross-tabs are kept
// out of items because they flow past the band's height.
struct BandInstance {
    double height = 0;
    QList<PageItem> items; // relative to the band's top-left corner
    QList<ReportObject> crossTabs;
};

class LayoutRun {
public:
    // Data-set names are lowered here and on every lookup, so a band naming "Orders" finds a set
    // supplied as "orders". The time is read once, so every date and time in one run agrees.
    LayoutRun(const ReportDesign& design, const ReportDataSets& dataSets, const ReportCallbacks& callbacks)
        : m_design(design), m_callbacks(callbacks), m_content(design.page.contentPx()),
          m_today(QDateTime::currentDateTime()) {
        for (auto it = dataSets.begin(); it != dataSets.end(); ++it)
            m_dataSets.insert(it.key().toLower(), it.value());
    }

    PreparedReport run();

private:
    QList<DataSection> sections() const;
    void runSection(const DataSection& section);
    void startPage(bool first);
    void finishPage();
    void newPage();
    void placeFixed(BandKind kind);
    void placeBand(const ReportBand& band);
    BandInstance build(const ReportBand& band);
    double flowCrossTab(const ReportObject& object, double bandTop);
    void emitItems(const QList<PageItem>& items, double top);
    QString evaluate(const QString& expression, const QString& format);
    const ReportDataSource* dataSet(const QString& name) const { return m_dataSets.value(name.toLower()); }
    void setRow(const QString& dataSetName, int row) { m_rows.insert(dataSetName.toLower(), row); }
    int rowOf(const QString& dataSetName) const { return m_rows.value(dataSetName.toLower(), 0); }

    const ReportDesign& m_design;
    const ReportCallbacks& m_callbacks;
    QHash<QString, const ReportDataSource*> m_dataSets;
    QHash<QString, int> m_rows; // current row of each data set
    QRectF m_content;
    QDateTime m_today;
    PreparedReport m_result;
    double m_y = 0;       // where the next band goes
    double m_pageTop = 0; // below the headers of the current page
    double m_bottom = 0;  // above the page footers
    double m_footerHeight = 0;
    int m_line = 0; // running number of the current master row, from 1
};

// A design without bands returns the page setup with no pages. Footer heights are summed before
// the first page, so m_bottom already leaves room on it. Summary bands flow after all sections.
// Only once finishPage has closed the last page is the count known, so then every total-pages mark
// on every page becomes that count, e.g. "3".
PreparedReport LayoutRun::run() {
    m_result.page = m_design.page;
    if (m_design.isEmpty())
        return m_result;
    for (const ReportBand& band : m_design.bands)
        if (band.kind == BandKind::PageFooter)
            m_footerHeight += band.height;
    startPage(true);
    for (const DataSection& section : sections())
        runSection(section);
    for (const ReportBand& band : m_design.bands)
        if (band.kind == BandKind::ReportSummary)
            placeBand(band);
    finishPage();
    const QString total = QString::number(m_result.pageCount());
    for (PreparedPage& page : m_result.pages)
        for (PageItem& item : page.items)
            item.text.replace(kTotalPagesMark, total);
    return m_result;
}

// Group headers wait for the next master band and become its headers. Details, group footers and
// footers attach to the latest master. Such bands before any master are dropped, as are headers
// after the last one. For example, GroupHeader, Master, Detail, GroupFooter, Master gives {headers
// [0], master 1, details [2], groupFooters [3]} and {master 4}.
QList<DataSection> LayoutRun::sections() const {
    QList<DataSection> result;
    QList<int> pendingHeaders;
    for (int i = 0; i < m_design.bands.size(); ++i) {
        switch (m_design.bands[i].kind) {
        case BandKind::GroupHeader:
            pendingHeaders.append(i);
            break;
        case BandKind::MasterData:
            result.append(DataSection{pendingHeaders, i, {}, {}, {}});
            pendingHeaders.clear();
            break;
        case BandKind::DetailData:
            if (!result.isEmpty())
                result.last().details.append(i);
            break;
        case BandKind::GroupFooter:
            if (!result.isEmpty())
                result.last().groupFooters.append(i);
            break;
        case BandKind::Footer:
            if (!result.isEmpty())
                result.last().footers.append(i);
            break;
        default:
            break;
        }
    }
    return result;
}

// A master without a data set prints once, and one naming a set that is not supplied prints not at
// all. For each row the group conditions are expanded and compared with the previous row's. The
// outermost group that changed closes with every inner group, and then they reopen.
void LayoutRun::runSection(const DataSection& section) {
    const ReportBand& master = m_design.bands[section.master];
    const ReportDataSource* source = dataSet(master.dataSet);
    const int rows = master.dataSet.isEmpty() ? 1 : (source ? source->rowCount() : 0);
    const int groups = int(section.groupHeaders.size());
    auto footerOf = [&](int group) -> const ReportBand* {
        // With three groups, group 0 (outermost) maps to footer index 2. Fewer footers than
        // headers leave the outer groups with a null footer.
        const int index = groups - 1 - group; // footers come innermost first
        return index >= 0 && index < section.groupFooters.size()
                   ? &m_design.bands[section.groupFooters[index]]
                   : nullptr;
    };
    auto closeGroups = [&](int from) {
        for (int g = groups - 1; g >= from; --g)
            if (const ReportBand* footer = footerOf(g))
                placeBand(*footer);
    };
    QStringList groupValues(groups);
    for (int row = 0; row < rows; ++row) {
        int changed = -1;
        QStringList values;
        setRow(master.dataSet, row);
        for (int g = 0; g < groups; ++g) {
            const QString& condition = m_design.bands[section.groupHeaders[g]].condition;
            values.append(expandText(condition, [this](const QString& e) { return evaluate(e, QString()); }));
            if (changed < 0 && (row == 0 || values[g] != groupValues[g]))
                changed = g;
        }
        if (changed >= 0) {
            // Footers print with the row set back to the previous row, so their fields show the
            // closing group's last row, not the new one.
            if (row > 0) {
                setRow(master.dataSet, row - 1);
                closeGroups(changed);
                setRow(master.dataSet, row);
            }
            for (int g = changed; g < groups; ++g)
                placeBand(m_design.bands[section.groupHeaders[g]]);
            groupValues = values;
        }
        m_line = row + 1;
        placeBand(master);
        for (int detailIndex : section.details) {
            const ReportBand& detail = m_design.bands[detailIndex];
            const ReportDataSource* detailSource = dataSet(detail.dataSet);
            if (!detailSource)
                continue;
            // A detail row prints when its link field equals the master row's value in the field
            // of the same name. With no link field, every detail row prints under each master row.
            const int masterField = source ? source->fieldIndex(detail.linkField) : -1;
            const int detailField = detailSource->fieldIndex(detail.linkField);
            const QVariant key = masterField >= 0 ? source->value(row, masterField) : QVariant();
            for (int detailRow = 0; detailRow < detailSource->rowCount(); ++detailRow) {
                if (!detail.linkField.isEmpty() &&
                    (detailField < 0 || detailSource->value(detailRow, detailField) != key))
                    continue;
                setRow(detail.dataSet, detailRow);
                placeBand(detail);
            }
        }
    }
    // Groups close only if a row printed; section footers print either way.
    if (rows > 0)
        closeGroups(0);
    for (int footer : section.footers)
        placeBand(m_design.bands[footer]);
}

// ReportTitle prints only on the first page, above or below the page header as the page setup
// says. m_pageTop marks where body bands start, which is how placeBand tells a page that holds no
// body band yet.
void LayoutRun::startPage(bool first) {
    m_result.pages.append(PreparedPage());
    m_y = m_content.top();
    m_bottom = m_content.bottom() - m_footerHeight;
    const bool titleFirst = m_design.page.titleBeforeHeader;
    if (first && titleFirst)
        placeFixed(BandKind::ReportTitle);
    placeFixed(BandKind::PageHeader);
    if (first && !titleFirst)
        placeFixed(BandKind::ReportTitle);
    m_pageTop = m_y;
}

void LayoutRun::finishPage() {
    m_y = m_content.bottom() - m_footerHeight;
    placeFixed(BandKind::PageFooter);
}

void LayoutRun::newPage() {
    finishPage();
    startPage(false);
}

void LayoutRun::placeFixed(BandKind kind) {
    for (const ReportBand& band : m_design.bands) {
        if (band.kind != kind)
            continue;
        const BandInstance instance = build(band);
        emitItems(instance.items, m_y);
        // A page footer advances by its design height even if a memo in it grew, keeping to the
        // strip reserved by m_footerHeight.
        m_y += kind == BandKind::PageFooter ? band.height : instance.height;
    }
}

void LayoutRun::placeBand(const ReportBand& band) {
    const BandInstance instance = build(band);
    // A band that does not fit moves to a new page, unless the page has no body band yet. In that
    // case it stays and runs past m_bottom, so a band taller than the page does not open page
    // after page.
    if (m_y + instance.height > m_bottom && m_y > m_pageTop)
        newPage();
    emitItems(instance.items, m_y);
    double end = m_y + instance.height;
    for (const ReportObject& crossTab : instance.crossTabs) {
        // The space the band has below the cross-tab is added after the cross-tab's flow. For
        // example, a band 50 high with a cross-tab ending at 30 adds 20 below the last row.
        const double below = std::max(0.0, band.height - crossTab.rect.bottom());
        end = std::max(end, flowCrossTab(crossTab, m_y) + below);
    }
    m_y = end;
}

// Each object is copied before beforePrint, so a callback can change text or visibility without
// touching the design. Hidden objects give no item. A memo that can grow makes the band reach its
// grown bottom.
BandInstance LayoutRun::build(const ReportBand& band) {
    BandInstance instance;
    instance.height = band.height;
    for (const ReportObject& designed : band.objects) {
        ReportObject object = designed;
        if (m_callbacks.beforePrint)
            m_callbacks.beforePrint(object);
        if (!object.visible)
            continue;
        PageItem item;
        item.rect = object.rect;
        item.frame = object.frame;
        item.frameWidth = object.frameWidth;
        item.frameColor = object.frameColor;
        switch (object.kind) {
        case ObjectKind::Memo: {
            item.text =
                expandText(object.text, [&](const QString& e) { return evaluate(e, object.displayFormat); });
            item.font = object.font;
            item.alignment = object.alignment;
            item.wordWrap = object.wordWrap;
            item.textColor = object.textColor;
            item.fill = object.fill;
            if (object.autoWidth)
                item.rect.setWidth(textExtent(item.text, object.font, 0).width() + 2 * kTextPadding);
            if (object.canGrow) {
                const double wrap = object.wordWrap ? item.rect.width() - 2 * kTextPadding : 0;
                const double needed = textExtent(item.text, object.font, wrap).height() + 2 * kTextPadding;
                item.rect.setHeight(std::max(item.rect.height(), needed));
                instance.height = std::max(instance.height, item.rect.bottom());
            }
            break;
        }
        case ObjectKind::Line:
            item.kind = PageItem::Kind::Line;
            item.line = QLineF(object.rect.topLeft(), object.rect.bottomRight());
            break;
        case ObjectKind::Picture:
            item.kind = PageItem::Kind::Picture;
            item.picture = object.picture;
            break;
        case ObjectKind::CrossTab:
            // A cross-tab becomes no item of its own. The continue skips the append, and a
            // cross-tab without data is dropped.
            if (object.crossTab)
                instance.crossTabs.append(object);
            continue;
        }
        instance.items.append(item);
    }
    return instance;
}

// Flows the grid straight onto the current page from the cross-tab's position. Columns that do not
// fit the width are split into blocks by columnBlocks, and each block prints below the previous
// one. The header row repeats on every page a block reaches. The return value is the y where the
// last block ended.
double LayoutRun::flowCrossTab(const ReportObject& object, double bandTop) {
    const CrossTabGrid grid = measureCrossTab(*object.crossTab, object.font, object.maxCellWidth);
    double y = bandTop + object.rect.top();
    if (grid.headers.isEmpty())
        return y;
    const double left = m_content.left() + object.rect.left();
    double available = m_content.right() - left;
    if (object.rect.width() > 0)
        available = std::min(available, object.rect.width());
    QFont headerFont = object.font;
    headerFont.setBold(true);
    auto cell = [&](double x, double top, double width, double height, const QString& text, bool header) {
        PageItem item;
        item.rect = QRectF(x, top, width, height);
        item.text = text;
        item.font = header ? headerFont : object.font;
        item.alignment = header ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter);
        item.wordWrap = true;
        item.frame = FrameAll;
        item.frameWidth = object.frameWidth;
        item.frameColor = object.frameColor;
        m_result.pages.last().items.append(item);
    };
    const int rows = int(grid.cells.size());
    const QList<QList<int>> blocks = grid.columnBlocks(available);
    for (qsizetype b = 0; b < blocks.size(); ++b) {
        const QList<int>& block = blocks[b];
        if (b > 0)
            y += kCrossTabGap;
        int row = 0;
        do {
            // The header and the next row must both fit, or a new page starts, unless the page
            // still has no body band.
            const double needed = grid.headerHeight + (row < rows ? grid.rowHeights[row] : 0);
            if (y + needed > m_bottom && y > m_pageTop) {
                newPage();
                y = m_y;
            }
            double x = left;
            for (int c : block) {
                cell(x, y, grid.columnWidths[c], grid.headerHeight, grid.headers[c], true);
                x += grid.columnWidths[c];
            }
            y += grid.headerHeight;
            bool firstOnPage = true;
            // At least one row follows each header even if it overflows, so every pass makes
            // progress.
            while (row < rows && (firstOnPage || y + grid.rowHeights[row] <= m_bottom)) {
                x = left;
                for (int c : block) {
                    cell(x, y, grid.columnWidths[c], grid.rowHeights[row], grid.cells[row][c], false);
                    x += grid.columnWidths[c];
                }
                y += grid.rowHeights[row];
                ++row;
                firstOnPage = false;
            }
            if (row < rows) {
                newPage();
                y = m_y;
            }
        } while (row < rows);
    }
    return y;
}

// The page-number mark takes the number of pages existing now, which is the page the band lands
// on, since placeBand has already broken the page. Items move from band coordinates to the page by
// the content's left edge and the band's top.
void LayoutRun::emitItems(const QList<PageItem>& items, double top) {
    PreparedPage& page = m_result.pages.last();
    const QString number = QString::number(m_result.pageCount());
    for (PageItem item : items) {
        item.text.replace(kPageMark, number);
        item.rect.translate(m_content.left(), top);
        item.line.translate(m_content.left(), top);
        page.items.append(item);
    }
}

// Names match without case. A sum adds every row of its field, whatever the current row, reading
// each value as text, so non-numeric text adds 0; an unknown set or field sums to 0. A field
// reference reads the set's current row, and a set unknown here falls through to getValue.
// Anything unresolved gives an empty string.
QString LayoutRun::evaluate(const QString& expression, const QString& format) {
    const QString name = expression.toLower();
    if (name == QLatin1String("page") || name == QLatin1String("page#"))
        return kPageMark;
    if (name == QLatin1String("totalpages") || name == QLatin1String("totalpages#"))
        return kTotalPagesMark;
    if (name == QLatin1String("line") || name == QLatin1String("line#"))
        return QString::number(m_line);
    if (name == QLatin1String("date"))
        return Platform::dateText(m_today.date());
    if (name == QLatin1String("time"))
        return Platform::timeText(m_today.time());
    if (const auto sum = parseSum(expression)) {
        const ReportDataSource* source = dataSet(sum->dataSet);
        const int field = source ? source->fieldIndex(sum->field) : -1;
        double total = 0;
        for (int row = 0; field >= 0 && row < source->rowCount(); ++row)
            total += source->value(row, field).toString().toDouble();
        return formatValue(total, format);
    }
    if (const auto reference = parseFieldReference(expression)) {
        if (const ReportDataSource* source = dataSet(reference->dataSet)) {
            const int field = source->fieldIndex(reference->field);
            if (field < 0)
                return QString();
            const int row = rowOf(reference->dataSet);
            return format.isEmpty() ? source->displayText(row, field)
                                    : formatValue(source->value(row, field), format);
        }
    }
    if (m_callbacks.getValue) {
        const QVariant value = m_callbacks.getValue(expression);
        if (value.isValid())
            return formatValue(value, format);
    }
    return QString();
}

} // namespace

PreparedReport layoutReport(const ReportDesign& design, const ReportDataSets& dataSets,
                            const ReportCallbacks& callbacks) {
    return LayoutRun(design, dataSets, callbacks).run();
}

} // namespace Platform
