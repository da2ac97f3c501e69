/*
 * Holds a report's design, its named data sources and its prepared pages, and routes them to
 * layout, PDF export, printing, preview and the designer. LoadFromFile and SetDesign replace the
 * design and announce it with designChanged. SetDataSet registers sources under names compared
 * without case, and PrepareReport hands them to layoutReport together with the OnGetValue and
 * OnBeforePrint callbacks. ExportToPdf, RenderPage and PrintTo read the pages of the last
 * PrepareReport, so it must run first; of the output calls only Print prepares pages itself when
 * there are none. Load, save, export and print clear m_error first and leave the reason there when
 * they fail.
 */
#include "platform/report/report.h"

#include "platform/report/clientdatasetsource.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportxml.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace Platform {

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

// The whole design is replaced. The prepared pages keep showing the old design until the next
// PrepareReport.
void Report::SetDesign(const ReportDesign& design) {
    m_design = design;
    emit designChanged();
}

// The path becomes the file name even when reading fails, so a later SaveToFile without a path
// writes there. loadDesign runs only for an existing path. When it fails without giving a reason,
// or the file is absent, the message "file does not exist" fills m_error.
bool Report::LoadFromFile(const QString& path) {
    m_fileName = path;
    m_error.clear();
    ReportDesign design;
    const bool read = QFileInfo::exists(path) ? loadDesign(path, &design, &m_error) : false;
    if (!read && m_error.isEmpty())
        m_error = QStringLiteral("报表文件不存在: %1").arg(path);
    // A failed read still resets to an empty design, and the old prepared pages are dropped so
    // nothing of the previous report can print.
    SetDesign(read ? design : ReportDesign());
    m_prepared = PreparedReport();
    return read;
}

// An empty path falls back to the template the design came from; with neither, nothing is written.
// The target's folder is created first. m_fileName moves to the target only after a successful
// write, so a failed save-as keeps the old name.
bool Report::SaveToFile(const QString& path) {
    const QString target = path.isEmpty() ? m_fileName : path;
    m_error.clear();
    if (target.isEmpty()) {
        m_error = QStringLiteral("没有报表文件名");
        return false;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!saveDesign(target, m_design, &m_error))
        return false;
    m_fileName = target;
    return true;
}

// The name is the trimmed title, else the file name without its last extension, else the design's
// name, else "报表", with the trimmed bill number added after a dash. Example: no title, file
// "/t/shoukuan.fr3" and number " SK01 " give "shoukuan-SK01".
QString Report::DocumentName() const {
    QString name = m_documentTitle.trimmed();
    if (name.isEmpty())
        name = QFileInfo(m_fileName).completeBaseName();
    if (name.isEmpty())
        name = m_design.name.isEmpty() ? QStringLiteral("报表") : m_design.name;
    if (!m_documentNumber.trimmed().isEmpty())
        name += u'-' + m_documentNumber.trimmed();
    // Slash, backslash, colon, asterisk, question mark, double quote, angle brackets, pipe and
    // control characters become "_", so a title "A/B" gives "A_B".
    static const QRegularExpression unsafe(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])"));
    return name.replace(unsafe, QStringLiteral("_"));
}

// Removing by name first keeps at most one entry per name, compared without case. The new entry
// goes to the end, so DataSetNames lists it last.
void Report::SetDataSet(const QString& name, std::shared_ptr<const ReportDataSource> source) {
    RemoveDataSet(name);
    m_dataSets.append({name, std::move(source)});
}

// The wrapper is owned through the report's list, so keep the returned reference only while that
// name is neither replaced nor removed.
ClientDataSetSource& Report::SetDataSet(const QString& name, const ClientDataSet* dataSet) {
    auto source = std::make_shared<ClientDataSetSource>(dataSet);
    SetDataSet(name, source);
    return *source;
}

void Report::RemoveDataSet(const QString& name) {
    m_dataSets.removeIf(
        [&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList Report::DataSetNames() const {
    QStringList names;
    for (const auto& entry : m_dataSets)
        names.append(entry.first);
    return names;
}

// Because SetDataSet removes equal names first, at most one entry can match; an unknown name gives
// null.
const ReportDataSource* Report::DataSet(const QString& name) const {
    for (const auto& entry : m_dataSets)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second.get();
    return nullptr;
}

// layoutReport gets raw pointers keyed by the registered names; the sources stay owned by
// m_dataSets. The result is true when at least one page was laid out.
bool Report::PrepareReport() {
    ReportDataSets dataSets;
    for (const auto& entry : m_dataSets)
        dataSets.insert(entry.first, entry.second.get());
    m_prepared = layoutReport(m_design, dataSets, ReportCallbacks{OnGetValue, OnBeforePrint});
    return m_prepared.pageCount() > 0;
}

bool Report::ExportToPdf(const QString& path) {
    m_error.clear();
    return exportPdf(m_prepared, path, &m_error);
}

QImage Report::RenderPage(int page, double dpi) const {
    return renderPage(m_prepared, page, dpi);
}

bool Report::Print(const PrintOptions& options, QWidget* dialogParent) {
    m_error.clear();
    // Without a dialog nothing could take the job, so a machine with no printer fails at once.
    // With a dialog the person can still choose a printer or print to a file.
    if (!options.showDialog && !PrinterInstalled()) {
        m_error = QStringLiteral("系统没有安装打印机!");
        return false;
    }
    if (m_prepared.pageCount() == 0)
        PrepareReport();
    QPrinter printer(QPrinter::HighResolution);
    // A template may name a printer of another machine: then the default printer serves.
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    QString printerName = options.printerName;
    // A printer named by the caller must exist here unless the dialog lets the person pick another
    // one.
    if (!printerName.isEmpty() && !options.showDialog && !installed.contains(printerName)) {
        m_error = QStringLiteral("打印机不存在: %1").arg(printerName);
        return false;
    }
    // The design's printer serves only when this machine has it; otherwise QPrinter's default
    // printer is used.
    if (printerName.isEmpty() && installed.contains(m_design.page.printerName))
        printerName = m_design.page.printerName;
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    // Copies of 0 or less take the design's count. Full-page mode with the design's paper keeps
    // the margins the design set.
    printer.setCopyCount(options.copies > 0 ? options.copies : m_design.page.copies);
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(m_design.page));
    if (options.showDialog) {
        QPrintDialog dialog(&printer, dialogParent);
        // The range is 1 to the page count, and never below 1, so an empty report still gives the
        // dialog a valid range.
        dialog.setMinMax(1, std::max(1, PageCount()));
        if (execDialog(dialog) != QDialog::Accepted)
            return false;
    }
    PrintTo(printer);
    return true;
}

void Report::PrintTo(QPrinter& printer) const {
    printPages(m_prepared, printer);
}

void Report::ShowPreparedReport(QWidget* parent) {
    ReportPreview preview(this, parent);
    execDialog(preview);
}

// Unlike ShowPreparedReport, this lays the pages out afresh before the preview opens.
void Report::ShowReport(QWidget* parent) {
    PrepareReport();
    ShowPreparedReport(parent);
}

// The result tells whether the designer changed the design, not whether it saved it.
bool Report::DesignReport(QWidget* parent) {
    ReportDesigner designer(this, parent);
    execDialog(designer);
    return designer.isModified();
}

bool Report::PrinterInstalled() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString Report::DefaultPrinterName() {
    return QPrinterInfo::defaultPrinterName();
}

} // namespace Platform
