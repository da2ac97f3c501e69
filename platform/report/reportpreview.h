#pragma once
// The preview window of a prepared report: print, zoom, page navigation, page set-up, loading another
// design, find, edit in the designer, and 保存 of the prepared pages as a PDF. The design itself is
// saved from the designer only.

#include <QDialog>
#include <QPrinter>

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QSpinBox;

namespace Platform {

class Report;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Report* report, QWidget* parent = nullptr);

    QPrintPreviewWidget* view() const { return m_view; }
    int currentPage() const; // from 1
    int pageCount() const;

    // Goes to the next page, from the current one, whose text holds the text, and marks it there;
    // false when no page does.
    bool findNext(const QString& text);
    bool loadDesign(const QString& path); // then prepares afresh
    // Writes the prepared pages as a PDF; a path without ".pdf" gets it. Says why when it cannot.
    bool savePdf(const QString& path);
    // Where 保存 proposes to write: the report's DocumentName() in the user's documents folder.
    QString proposedPdfPath() const;
    void refresh(); // prepares the report afresh and shows it

public slots:
    void print();
    void pageSetup();
    void edit();
    void find();
    void openDesign();
    void saveAsPdf();
    void goToPage(int page);

private:
    void paint(QPrinter* printer);
    void showPageState();
    void applyZoom(int index);

    Report* m_report;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view;
    QSpinBox* m_page;
    QLabel* m_pageCount;
    QLabel* m_status;
    QComboBox* m_zoom;
    QString m_findText;
};

} // namespace Platform
