#pragma once
// The inpatient fee list's printout, a design held by the window (frxReport1) on paper 210 × 140 mm: the
// title from the report header line A1 with "[药品清单]", the patient and the stay, the fee lines as a
// cross-tab, and the totals by category. The window gives the texts of its boxes; the header lines A1
// and A3 are read afresh for each print.

#include <QHash>
#include <QObject>
#include <functional>

namespace Platform {
class AppServer;
class ClientDataSet;
class CrossTabData;
class Report;
} // namespace Platform

namespace Kavrel {

// The report's variables from the window's boxes (kehu, danjihao, riqi, jinhe, ...), without the header
// lines.
using InpatientPrintTexts = QHash<QString, QString>;

// The fee lines as the cross-tab shows them: every visible field under its label; quantities, prices and
// amounts "0.00", a fee name filled with blanks to 35 bytes (GBK). The lines stay on their last row.
void FillFeeCrossTab(Platform::ClientDataSet& lines, Platform::CrossTabData& out);

class InpatientPrintout : public QObject {
    Q_OBJECT
public:
    InpatientPrintout(QObject* window, Platform::AppServer* server, Platform::ClientDataSet* lines,
                      std::function<InpatientPrintTexts()> texts);

    Platform::Report& Report() { return *m_report; }
    // Lays the pages out from the window as it is now.
    bool Prepare();

private:
    QVariant Value(const QString& name);

    Platform::AppServer* m_server;
    Platform::ClientDataSet* m_lines;
    std::function<InpatientPrintTexts()> m_texts;
    Platform::Report* m_report;
};

} // namespace Kavrel
