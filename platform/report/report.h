#pragma once
// The report a window owns: its design (held in the window or read from a template file), the data
// sets and variables it prints, and the ways out: preview, printer, PDF, designer.

#include "platform/report/preparedreport.h"
#include "platform/report/reportdatasource.h"
#include "platform/report/reportdesign.h"

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace Platform {

class ClientDataSet;
class ClientDataSetSource;

struct PrintOptions {
    QString printerName; // empty: the design's printer, else the default printer
    bool showDialog = false;
    int copies = 0; // 0: as the design says
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    // --- the design
    ReportDesign& Design() { return m_design; }
    const ReportDesign& Design() const { return m_design; }
    void SetDesign(const ReportDesign& design);
    // Reads a template file. A missing or unreadable file leaves an empty design and shows nothing;
    // the result tells whether a design was read (ErrorString gives the reason when not).
    bool LoadFromFile(const QString& path);
    // Writes the design to the path, or with an empty path to the template it came from.
    bool SaveToFile(const QString& path = QString());
    // The template the design belongs to; empty for a design held in its window.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& path) { m_fileName = path; }
    QString ErrorString() const { return m_error; }

    // --- the name the prepared pages are saved under (the preview's 保存): the report's name and the
    // number of the bill it prints, "shoukuan-SK2024010100001". The report's name is the title the
    // window gives, else the template's file name without its extension, else the design's name.
    void SetDocumentTitle(const QString& title) { m_documentTitle = title; }
    void SetDocumentNumber(const QString& number) { m_documentNumber = number; }
    // Safe as a file name: characters that no file name may hold become "_".
    QString DocumentName() const;

    // --- data, under the names that designs use
    void SetDataSet(const QString& name, std::shared_ptr<const ReportDataSource> source);
    // A client dataset; the returned source can hide fields or give them template names.
    ClientDataSetSource& SetDataSet(const QString& name, const ClientDataSet* dataSet);
    void RemoveDataSet(const QString& name);
    QStringList DataSetNames() const;
    const ReportDataSource* DataSet(const QString& name) const;

    // The value of a report variable; an invalid QVariant when the window has none.
    std::function<QVariant(const QString& name)> OnGetValue;
    // Runs for every object just before it prints (fills cross-tabs, changes texts).
    std::function<void(ReportObject& object)> OnBeforePrint;

    // --- output
    // Lays the pages out afresh; false when the design has no bands (an empty report).
    bool PrepareReport();
    const PreparedReport& Prepared() const { return m_prepared; }
    int PageCount() const { return m_prepared.pageCount(); }
    bool ExportToPdf(const QString& path); // the prepared pages
    QImage RenderPage(int page, double dpi = kReportDpi) const;
    // Prints the prepared pages (prepares them first when there are none); false when no printer is
    // there (the print dialog can still print to a file) or the print dialog was cancelled.
    bool Print(const PrintOptions& options = {}, QWidget* dialogParent = nullptr);
    void PrintTo(QPrinter& printer) const;
    // Modal preview of the prepared pages.
    void ShowPreparedReport(QWidget* parent = nullptr);
    void ShowReport(QWidget* parent = nullptr);
    // Modal designer on the design; true when the design was changed.
    bool DesignReport(QWidget* parent = nullptr);

    static bool PrinterInstalled();
    static QString DefaultPrinterName();

signals:
    void designChanged();

private:
    ReportDesign m_design;
    QString m_fileName;
    QString m_error;
    QString m_documentTitle;
    QString m_documentNumber;
    QList<std::pair<QString, std::shared_ptr<const ReportDataSource>>> m_dataSets;
    PreparedReport m_prepared;
};

} // namespace Platform
