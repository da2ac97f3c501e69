#pragma once
// The bill window's printing: 打印, and the 设置 pop-up with 打印预览, 字段设置, 编缉报表 and 表头表尾设置.
// The layout is not ours: the template of the bill type (report/xiao.fr3 for 销售单, ReportTemplatePath)
// is loaded into the report `frxReport1` and handed two data sets, "frxDBDataset1" with the bill lines
// under the names templates know (领取数量 as shulian, 金额 as jinhe, ...) and "frxDBDataset2" with the
// print header record (客户 as 客户名称); the report variables A1 to A4 carry the header and footer lines
// of 表头表尾设置. A missing template gives an empty report and no message.
//
// The window owns one BillPrint and hands it its datasets and a few hooks:
//
//     m_print = new BillPrint(this, ClientDataSet1, ClientDataSet28, {
//         .templateFile = [this] { return type ? type->reportTemplate : QString(); },
//         .partner = [this] { return Edit2->text(); }, .editable = [this] { return SpeedButton1->isEnabled();
//         }, .save = [this] { SpeedButton1Click(); }, .header = [this] { return document().header; }, ...});
//     connect(SpeedButton3, &QToolButton::clicked, m_print, &BillPrint::SpeedButton3Click);
//     connect(SpeedButton14, &QToolButton::clicked, m_print, &BillPrint::SpeedButton14Click);

#include "backoffice/bills/core/printheader.h"

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace Platform {
class ClientDataSet;
class Report;
} // namespace Platform

namespace Kavrel {

// What the print asks of its bill window.
struct BillPrintHooks {
    std::function<QString()> templateFile; // of the window's bill type ("xiao.fr3"); empty: none
    std::function<QString()> partner;      // the partner box: a bill without a partner prints nothing
    std::function<bool()> editable;        // 保存 enabled: the bill is being edited, not saved or viewed
    std::function<void()> save;            // the save sequence
    std::function<Rules::BillHeader()> header;   // the bill's header as the window shows it now
    std::function<PrintPartnerRow()> partnerRow; // 上结欠 and phone of the customer or supplier row
    std::function<void(bool)> setButtonsEnabled; // 打印, 关闭, 新单, 前单, 后单, 相关单据, 设置
    std::function<void()> applyColumnSettings;   // ApplyColumnSettings of the bill grid
};

// Template names of the line fields that templates see; every other line field is kept from them.
const QList<std::pair<QString, QString>>& BillLineTemplateFields();

class BillPrint : public QObject {
    Q_OBJECT
public:
    BillPrint(QWidget* window, const Platform::ClientDataSet* lines, Platform::ClientDataSet* header,
              BillPrintHooks hooks);

    Platform::Report& Report() { return *frxReport1; }
    QMenu* Menu() const { return PopupMenu1; }
    // Where the folder "report" lies: the program's working directory unless set.
    void SetReportDirectory(const QString& directory) { m_directory = directory; }
    QString ReportDirectory() const;
    QString TemplatePath() const; // ReportTemplatePath of the window's bill type

    // Fills the header record, loads the template and hands the report its data sets and variables;
    // false when no template was read (the report is then empty).
    bool Load();

    // The printer list; a test may stand in for it.
    std::function<bool()> PrinterInstalled;

    Platform::Report* frxReport1;
    QMenu* PopupMenu1;
    QAction* N5; // 打印预览
    QAction* N7; // 字段设置
    QAction* N9; // 编缉报表
    QAction* N1; // 表头表尾设置

public slots:
    void SpeedButton3Click();  // 打印
    void SpeedButton14Click(); // 设置: the pop-up at the mouse
    void N5Click();            // 打印预览
    void N7Click();            // 字段设置
    void N9Click();            // 编缉报表
    void N1Click();            // 表头表尾设置

private:
    // A bill with a partner and lines.
    bool HasBillToPrint() const;
    // A bill with a partner and lines, and a printer to print it on (else a message).
    bool ReadyToPrint();
    // A bill still being edited is saved first; false when it is still unsaved afterwards.
    bool SaveFirst();

    QWidget* m_window;
    const Platform::ClientDataSet* m_lines;
    Platform::ClientDataSet* m_header;
    BillPrintHooks m_hooks;
    QString m_directory;
    QStringList m_headerFooter; // A1 to A4 of the last Load
};

} // namespace Kavrel
