/*
 * A print-preview window over a Report's prepared pages, with a toolbar to print, open a design,
 * save a PDF, zoom, find text, set up the page, edit the design and move between pages. The
 * preview widget asks paint for pages each time it updates, and paint reads the report's prepared
 * pages. A change to the design therefore goes through refresh, which prepares the report again,
 * matches the printer's paper and updates the view. The page box and count label follow the view
 * through showPageState.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/filechooser.h"
#include "platform/report/pagesetup.h"
#include "platform/report/report.h"
#include "platform/report/reportoutput.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace Platform {

namespace {
const QString kTemplateFilter = QStringLiteral("报表文件 (*.fr3 *.xml);;所有文件 (*)");
}

// m_printer only serves as the preview's paint target; print uses a new printer. Its paper is set
// before the view is made, so the first preview uses the design's page.
ReportPreview::ReportPreview(Report* report, QWidget* parent)
    : QDialog(parent), m_report(report), m_printer(QPrinter::HighResolution) {
    setWindowTitle(QStringLiteral("打印预览"));
    setObjectName(QStringLiteral("ReportPreview"));
    resize(900, 700);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(paperLayout(report->Design().page));
    m_view = makeNamed<QPrintPreviewWidget>(this, "PreviewView", &m_printer);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paint);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageState);

    auto* bar = new QToolBar(this);
    auto action = [&](const QString& text, const QString& name, auto slot) {
        QAction* a = named(bar->addAction(text, this, slot), name);
        return a;
    };
    action(QStringLiteral("打印"), QStringLiteral("actionPrint"), &ReportPreview::print);
    action(QStringLiteral("打开"), QStringLiteral("actionOpen"), &ReportPreview::openDesign);
    action(QStringLiteral("保存"), QStringLiteral("actionSave"), &ReportPreview::saveAsPdf);
    bar->addSeparator();
    m_zoom = makeNamed<QComboBox>(bar, "zoom");
    m_zoom->addItems({QStringLiteral("页宽"), QStringLiteral("整页"), QStringLiteral("50%"),
                      QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
                      QStringLiteral("200%")});
    bar->addWidget(m_zoom);
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportPreview::applyZoom);
    action(QStringLiteral("查找"), QStringLiteral("actionFind"), &ReportPreview::find);
    action(QStringLiteral("页面设置"), QStringLiteral("actionPageSetup"), &ReportPreview::pageSetup);
    action(QStringLiteral("编辑"), QStringLiteral("actionEdit"), &ReportPreview::edit);
    bar->addSeparator();
    action(QStringLiteral("首页"), QStringLiteral("actionFirst"), [this] { goToPage(1); });
    // Steps past the first or last page are clamped by goToPage.
    action(QStringLiteral("上页"), QStringLiteral("actionPrior"), [this] { goToPage(currentPage() - 1); });
    m_page = makeNamed<QSpinBox>(bar, "page");
    m_page->setMinimum(1);
    bar->addWidget(m_page);
    connect(m_page, &QSpinBox::valueChanged, this, &ReportPreview::goToPage);
    m_pageCount = new QLabel(bar);
    bar->addWidget(m_pageCount);
    action(QStringLiteral("下页"), QStringLiteral("actionNext"), [this] { goToPage(currentPage() + 1); });
    action(QStringLiteral("末页"), QStringLiteral("actionLast"), [this] { goToPage(pageCount()); });
    bar->addSeparator();
    action(QStringLiteral("关闭"), QStringLiteral("actionClose"), &QDialog::accept);
    m_status = makeNamed<QLabel>(bar, "status");
    bar->addWidget(m_status);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    m_view->fitToWidth();
    m_view->updatePreview();
}

int ReportPreview::currentPage() const {
    return m_view->currentPage();
}

int ReportPreview::pageCount() const {
    return m_report->PageCount();
}

// The search text goes to paintPage with each page, and scale maps report pixels to the printer's
// resolution.
void ReportPreview::paint(QPrinter* printer) {
    const PreparedReport& prepared = m_report->Prepared();
    if (prepared.pageCount() == 0)
        return;
    QPainter painter(printer);
    const double scale = printer->resolution() / kReportDpi;
    for (int page = 0; page < prepared.pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        painter.resetTransform();
        painter.scale(scale, scale);
        paintPage(painter, prepared.pages[page], m_findText);
    }
}

void ReportPreview::showPageState() {
    // The blocker stops setting the box from calling goToPage again. With no pages the box still
    // shows 1 while the label reads " / 0 ".
    const QSignalBlocker blocker(m_page);
    m_page->setMaximum(std::max(1, pageCount()));
    m_page->setValue(std::max(1, currentPage()));
    m_pageCount->setText(QStringLiteral(" / %1 ").arg(pageCount()));
}

void ReportPreview::goToPage(int page) {
    if (pageCount() == 0)
        return;
    // A page outside 1 to pageCount is clamped, e.g. 0 goes to 1.
    m_view->setCurrentPage(std::clamp(page, 1, pageCount()));
    showPageState();
}

void ReportPreview::applyZoom(int index) {
    if (index == 0)
        m_view->fitToWidth();
    else if (index == 1)
        m_view->fitInView();
    else
        m_view->setZoomFactor(m_zoom->itemText(index).chopped(1).toDouble() / 100.0);
}

void ReportPreview::refresh() {
    m_report->PrepareReport();
    m_printer.setPageLayout(paperLayout(m_report->Design().page));
    m_view->updatePreview();
    showPageState();
}

bool ReportPreview::findNext(const QString& text) {
    m_findText = text;
    const PreparedReport& prepared = m_report->Prepared();
    // When findText from the current page's index returns that same index, the search restarts
    // from the next index, so a repeated find moves on. A negative result retries from index 0.
    const bool again = !text.isEmpty() && prepared.findText(text, currentPage() - 1) == currentPage() - 1;
    int page = prepared.findText(text, again ? currentPage() : currentPage() - 1);
    if (page < 0)
        page = prepared.findText(text, 0);
    // The view repaints either way, so paintPage gets the new search text.
    m_view->updatePreview();
    if (page < 0) {
        m_status->setText(QStringLiteral("未找到“%1”").arg(text));
        return false;
    }
    m_status->clear();
    goToPage(page + 1);
    return true;
}

void ReportPreview::find() {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("FindDialog"));
    dialog.setWindowTitle(QStringLiteral("查找"));
    dialog.setLabelText(QStringLiteral("查找内容:"));
    dialog.setTextValue(m_findText);
    if (execDialog(dialog) == QDialog::Accepted)
        findNext(dialog.textValue());
}

void ReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // The dialog's range runs from 1 to the page count, at least 1.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (execDialog(dialog) == QDialog::Accepted)
        m_report->PrintTo(printer);
}

void ReportPreview::pageSetup() {
    // refresh runs only when the dialog returns true; the dialog edits the design's page in place.
    if (runPageSetupDialog(&m_report->Design().page, this))
        refresh();
}

void ReportPreview::edit() {
    // refresh runs whatever the designer did, so the preview is always rebuilt.
    m_report->DesignReport(this);
    refresh();
}

bool ReportPreview::loadDesign(const QString& path) {
    // The preview refreshes even when reading fails.
    const bool read = m_report->LoadFromFile(path);
    refresh();
    return read;
}

bool ReportPreview::savePdf(const QString& path) {
    QString target = path;
    // The suffix check ignores case: "report" becomes "report.pdf", and "A.PDF" stays as it is.
    if (!target.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        target += QLatin1String(".pdf");
    if (m_report->ExportToPdf(target))
        return true;
    warningBox(QStringLiteral("保存失败: %1").arg(m_report->ErrorString()), kInfoTitle, this);
    return false;
}

QString ReportPreview::proposedPdfPath() const {
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return documents.filePath(m_report->DocumentName() + QLatin1String(".pdf"));
}

void ReportPreview::openDesign() {
    const QString path = chooseFile(this, QStringLiteral("OpenDesignDialog"), QStringLiteral("打开报表"),
                                    m_report->FileName(), kTemplateFilter, FileChoice::Open);
    if (!path.isEmpty())
        loadDesign(path);
}

void ReportPreview::saveAsPdf() {
    const QString proposed = proposedPdfPath();
    // A new account may have no documents folder yet; the dialog opens there all the same.
    QDir().mkpath(QFileInfo(proposed).absolutePath());
    const QString path = chooseFile(this, QStringLiteral("SavePdfDialog"), QStringLiteral("保存为PDF"),
                                    proposed, QStringLiteral("PDF 文件 (*.pdf)"), FileChoice::Save);
    if (!path.isEmpty())
        savePdf(path);
}

} // namespace Platform
