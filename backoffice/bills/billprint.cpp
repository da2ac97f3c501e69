/*
 * Drives a bill window's printing, preview, template design and header/footer setup. The
 * constructor builds the report and the pop-up menu, and each menu action calls one of the click
 * slots. Print and preview first check that there is a bill with a partner and lines, and save an
 * edited bill through the hooks. They then call Load, which fills the header record, reads the
 * template and hands the report the line and header data sets under template names. The report's
 * value callback answers A1 to A4 from the header and footer lines that the last Load read.
 */
#include "backoffice/bills/billprint.h"

#include "backoffice/shell/admin/baobiaosezhi.h"
#include "backoffice/shell/admin/reportheaderfooter.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/iniconfig.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/clientdatasetsource.h"
#include "platform/report/report.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"

#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace Kavrel {

namespace {

constexpr int kBillColumnSetupCode = 1000;
// These are the data set names that templates refer to: the bill lines go under the first and the
// print header record under the second.
const QString kLinesName = QStringLiteral("frxDBDataset1");
const QString kHeaderName = QStringLiteral("frxDBDataset2");

// Re-enables the window's buttons however the print ends.
class ButtonsDisabled {
public:
    // Disables the buttons on construction and re-enables them in the destructor, so each early
    // return from the print slot leaves them enabled again.
    explicit ButtonsDisabled(const std::function<void(bool)>& set) : m_set(set) { m_set(false); }
    ~ButtonsDisabled() { m_set(true); }
    ButtonsDisabled(const ButtonsDisabled&) = delete;
    ButtonsDisabled& operator=(const ButtonsDisabled&) = delete;

private:
    // Holds a reference rather than a copy, so the function object must outlive the guard; the
    // caller passes BillPrint's own hook member.
    const std::function<void(bool)>& m_set;
};

} // namespace

// Each pair is a line field name and the name a template sees. A field whose two names are equal
// keeps its name, and a field absent from the list is hidden from templates.
const QList<std::pair<QString, QString>>& BillLineTemplateFields() {
    static const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("行号"), QStringLiteral("行号")},
        {QStringLiteral("编号"), QStringLiteral("编号")},
        {QStringLiteral("条码"), QStringLiteral("条码")},
        {QStringLiteral("名称"), QStringLiteral("名称")},
        {QStringLiteral("品牌名"), QStringLiteral("品牌名")},
        {QStringLiteral("规格"), QStringLiteral("规格")},
        {QStringLiteral("单位"), QStringLiteral("单位")},
        {QStringLiteral("领取数量"), QStringLiteral("shulian")}, // in the line's own unit
        {QStringLiteral("优惠金额"), QStringLiteral("进价")},
        {QStringLiteral("单价"), QStringLiteral("单价")},
        {QStringLiteral("开单价"), QStringLiteral("销价1")},
        {QStringLiteral("开单金额"), QStringLiteral("销价2")},
        {QStringLiteral("零售价"), QStringLiteral("销价3")},
        {QStringLiteral("批发价"), QStringLiteral("销价4")},
        {QStringLiteral("库存数量"), QStringLiteral("会员价")},
        {QStringLiteral("帐面数量"), QStringLiteral("帐面数量")},
        {QStringLiteral("折扣"), QStringLiteral("折扣")},
        {QStringLiteral("金额"), QStringLiteral("jinhe")},
        {QStringLiteral("产地"), QStringLiteral("产地")},
        {QStringLiteral("进货均价"), QStringLiteral("进货均价")},
        {QStringLiteral("dianjie"), QStringLiteral("dianjie")},
        {QStringLiteral("dianweizhekou"), QStringLiteral("dianweizhekou")},
        {QStringLiteral("备注"), QStringLiteral("备注")},
        {QStringLiteral("类别"), QStringLiteral("类别")},
    };
    return fields;
}

BillPrint::BillPrint(QWidget* window, const Platform::ClientDataSet* lines, Platform::ClientDataSet* header,
                     BillPrintHooks hooks)
    : QObject(window), m_window(window), m_lines(lines), m_header(header), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("BillPrint"));
    // Defaults to the report's own printer check; since it is a public member, it can be replaced
    // before a print.
    PrinterInstalled = &Platform::Report::PrinterInstalled;
    frxReport1 = Platform::makeNamed<Platform::Report>(this, "frxReport1");
    // Variable names are upper-cased, so "a2" maps to index 1 of m_headerFooter; any other name,
    // or an index beyond the lines read, gives an empty QVariant.
    frxReport1->OnGetValue = [this](const QString& name) -> QVariant {
        static const QStringList lineNames{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                           QStringLiteral("A4")};
        const qsizetype line = lineNames.indexOf(name.toUpper());
        return line >= 0 && line < m_headerFooter.size() ? QVariant(m_headerFooter[line]) : QVariant();
    };

    PopupMenu1 = Platform::makeNamed<QMenu>(window, "PopupMenu1");
    // Adds an action with the given object name to the pop-up and connects its triggered signal to
    // a slot of this object.
    auto item = [this](const QString& name, const QString& text, void (BillPrint::*slot)()) {
        QAction* action = Platform::named(PopupMenu1->addAction(text), name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    N5 = item(QStringLiteral("N5"), QStringLiteral("打印预览"), &BillPrint::N5Click);
    Platform::named(PopupMenu1->addSeparator(), "N6");
    N7 = item(QStringLiteral("N7"), QStringLiteral("字段设置"), &BillPrint::N7Click);
    Platform::named(PopupMenu1->addSeparator(), "N8");
    N9 = item(QStringLiteral("N9"), QStringLiteral("编缉报表"), &BillPrint::N9Click);
    Platform::named(PopupMenu1->addSeparator(), "N10");
    N1 = item(QStringLiteral("N1"), QStringLiteral("表头表尾设置"), &BillPrint::N1Click);
}

QString BillPrint::ReportDirectory() const {
    // An empty directory falls back to the 读取路径 setting of the ini configuration, whose default is
    // empty.
    return m_directory.isEmpty() ? IniConfigValue(QStringLiteral("读取路径"), QString()) : m_directory;
}

QString BillPrint::TemplatePath() const {
    return ReportTemplatePath(ReportDirectory(), m_hooks.templateFile());
}

bool BillPrint::Load() {
    const QString path = TemplatePath();
    // The header is taken once, so the header record and the report's document number carry the
    // same bill number.
    const Rules::BillHeader bill = m_hooks.header();
    FillPrintHeader(*m_header, bill, m_hooks.partnerRow());
    // Re-read on every Load, so A1 to A4 follow the header and footer settings as they stand at
    // this print.
    m_headerFooter = ReadReportHeaderFooter(m_header->RemoteServer());
    // The data sets are handed over even when the template was not read; the result is only
    // returned.
    const bool read = frxReport1->LoadFromFile(path);
    frxReport1->SetDocumentNumber(bill.billNumber);
    Platform::ClientDataSetSource& lines = frxReport1->SetDataSet(kLinesName, m_lines);
    QStringList hidden;
    // Matched case-insensitively: a field 金额 is renamed jinhe, 名称 keeps its name, and a field
    // missing from the list is collected for hiding.
    for (const Platform::Field* field : m_lines->Fields()) {
        const auto& known = BillLineTemplateFields();
        const auto named = std::find_if(known.begin(), known.end(), [&](const auto& entry) {
            return entry.first.compare(field->FieldName(), Qt::CaseInsensitive) == 0;
        });
        if (named == known.end())
            hidden.append(field->FieldName());
        else if (named->second != named->first)
            lines.renameField(field->FieldName(), named->second);
    }
    lines.hideFields(hidden);
    frxReport1->SetDataSet(kHeaderName, m_header)
        .renameField(QStringLiteral("客户"), QStringLiteral("客户名称"));
    return read;
}

bool BillPrint::HasBillToPrint() const {
    // A blank or whitespace-only partner, a closed line dataset, or one without rows each means
    // there is nothing to print.
    return !m_hooks.partner().trimmed().isEmpty() && m_lines->Active() && !m_lines->IsEmpty();
}

bool BillPrint::ReadyToPrint() {
    if (!HasBillToPrint())
        return false;
    // Checked only after HasBillToPrint, so the no-printer message appears only when there is a
    // bill.
    if (!PrinterInstalled()) {
        Platform::messageBox(QStringLiteral("系统没有安装打印机!"), QStringLiteral("提示信息!"),
                             Platform::MbIconInformation, m_window);
        return false;
    }
    return true;
}

void BillPrint::SpeedButton3Click() {
    if (!ReadyToPrint())
        return;
    // Constructed before the save, so the buttons stay disabled through save, load and print, and
    // come back on every return path.
    const ButtonsDisabled disabled(m_hooks.setButtonsEnabled);
    if (!SaveFirst())
        return;
    // Load's result is not checked here; a template that could not be read shows up as
    // PrepareReport returning false.
    Load();
    if (!frxReport1->PrepareReport())
        return; // no template: nothing to print
    // Only a failed print that carries error text shows an error box; a failure with empty text
    // stays silent.
    if (!frxReport1->Print({}, m_window) && !frxReport1->ErrorString().isEmpty())
        Platform::errorBox(frxReport1->ErrorString(), m_window);
}

// The preview needs no printer: a shop without one sends the bill as the PDF its 保存 writes.
void BillPrint::N5Click() {
    // Preview checks the bill and the save but not the printer, and it leaves the buttons enabled.
    if (!HasBillToPrint() || !SaveFirst())
        return;
    Load();
    frxReport1->ShowReport(m_window);
}

void BillPrint::N9Click() {
    // Loads first so the designer opens the bill type's template with current data sets; there is
    // no bill check, so this also works on an empty bill.
    Load();
    frxReport1->DesignReport(m_window);
}

void BillPrint::N7Click() {
    // The grid's column settings are applied before the column setup dialog opens.
    m_hooks.applyColumnSettings();
    ShowColumnSettings(m_window, kBillColumnSetupCode);
}

void BillPrint::N1Click() {
    TForm20 dialog(m_window);
    Platform::execDialog(dialog);
}

void BillPrint::SpeedButton14Click() {
    // The menu opens at the mouse position, not at the button.
    PopupMenu1->popup(QCursor::pos());
}

// A bill still being edited is saved before it prints; one that the save did not store does not print,
// for a paper without a stored bill behind it could not be found or reversed later.
bool BillPrint::SaveFirst() {
    if (!m_hooks.editable())
        return true;
    m_hooks.save();
    // Success is judged by the editable state after the save: if 保存 is still enabled, the bill was
    // not stored.
    return !m_hooks.editable();
}

} // namespace Kavrel
