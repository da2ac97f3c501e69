#pragma once
// GridPrintout: the list's current rows and visible columns as one cross-tab under the window's title,
// with the page number and print date in the footer of every page. Each window gives its title, its
// money labels (printed "0.00") and whether columns titled "日期" lose their time of day.

#include <QObject>
#include <QStringList>

namespace Platform {
class ClientDataSet;
class CrossTabData;
class Report;
} // namespace Platform

namespace Kavrel {

struct PrintoutConfig {
    QString title;           // the report variable "title"
    QStringList moneyLabels; // column titles printed "0.00"
    bool dateRule = true;    // a column titled "日期" keeps its first ten characters
};

// One cell per visible field and row: row key = the row's 0-based position, column key = the field's
// label. The list's current row is where it was before.
void FillGridCrossTab(Platform::ClientDataSet& list, const PrintoutConfig& config,
                      Platform::CrossTabData& out);

class GridPrintout : public QObject {
    Q_OBJECT
public:
    GridPrintout(QObject* window, Platform::ClientDataSet* list, PrintoutConfig config);
    ~GridPrintout() override;

    const PrintoutConfig& Config() const { return m_config; }
    Platform::Report& Report() { return *m_report; }
    // Lays the pages out from the list as it is now.
    bool Prepare();
    // 打印: prepares and shows the preview, from which the user prints.
    void Preview(QWidget* parent);

private:
    Platform::ClientDataSet* m_list;
    PrintoutConfig m_config;
    Platform::Report* m_report;
};

} // namespace Kavrel
