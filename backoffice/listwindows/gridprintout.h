#pragma once
// GridPrintout: the list's current rows and visible columns as one cross-tab under the window's title,
// with the page number and print date in the footer of every page. Each window gives its title, its
// money labels (printed "0.00"), which date columns lose their time of day and how wide a cell may grow.
// Columns that do not fit across the page print in further blocks below, each led by the columns that
// name a row (PrintoutKeyColumns), so that every figure can be told to its row.

#include <QObject>
#include <QStringList>

namespace Platform {
class ClientDataSet;
class CrossTabData;
class Report;
} // namespace Platform

namespace Kavrel {

struct PrintoutConfig {
    PrintoutConfig(QString title = {}, QStringList moneyLabels = {}, bool dateRule = true,
                   QStringList dateLabels = {}, int cellWidthLimit = 200, bool listsRows = true)
        : title(std::move(title)), moneyLabels(std::move(moneyLabels)), dateRule(dateRule),
          dateLabels(std::move(dateLabels)), cellWidthLimit(cellWidthLimit), listsRows(listsRows) {}
    QString title;            // the report variable "title"
    QStringList moneyLabels;  // column titles printed "0.00"
    bool dateRule = true;     // a column titled "日期" keeps its first ten characters
    QStringList dateLabels;   // further column titles that keep their first ten characters
    int cellWidthLimit = 200; // report pixels a cell may widen to
    bool listsRows = true;    // false: the cross-tab is left without values
};

// The columns that lead every further block: the first printed column (the list's code, date or bill
// number), and the first column labelled "名称", "姓名" or "往来单位" or whose label ends in "名称"
// (商品名称, 客户名称, 供应商名称) when that is not the first.
QStringList PrintoutKeyColumns(const QStringList& labels);

// One cell per visible field and row: row key = the row's 0-based position, column key = the field's
// label; the key columns by PrintoutKeyColumns. The list's current row is where it was before.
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
