/*
 * Implements the window shared by the four settlement bills: a partner or type named in Edit1, a
 * date, lines typed into a grid over ClientDataSet1, a running total in Edit5 and an operator.
 * Picking a partner opens an empty line set and fetches the bill number. The save builds a
 * SettlementBill from the grid and hands it to saveSettlement. A save whose answer was lost is
 * kept in m_attempts, so the next save, a change of partner and closing each settle it first.
 * After a save the lines are stamped with what was stored and entry is locked; printing goes only
 * through a stored bill, filling ClientDataSet28 and handing both datasets to the report with the
 * fields the family offers.
 */
#include "backoffice/settlement/settlementwindow.h"

#include "backoffice/bills/core/amountinwords.h"
#include "backoffice/bills/core/printheader.h"
#include "backoffice/settlement/core/lostsettlement.h"
#include "backoffice/settlement/core/settlementsave.h"
#include "backoffice/shell/admin/reportheaderfooter.h"
#include "backoffice/shell/iniconfig.h"
#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/remote/socketconnection.h"
#include "platform/report/clientdatasetsource.h"
#include "platform/report/report.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/bills/lostsave.h"
#include "rules/bills/postingvalues.h"
#include "rules/providers/catalogue.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace Kavrel {

using namespace Platform;

namespace {

// Template names of the line and header datasets; templates refer to the data by these names.
const QString kLinesName = QStringLiteral("frxDBDataset1");
const QString kHeaderName = QStringLiteral("frxDBDataset2");

// The lines as the window holds them, field by field as the line table stores them.
void addLineFields(ClientDataSet& lines, const SettlementLineTable& table) {
    // 行号 is calculated rather than stored, and OnCalcFields fills it.
    Field* number = lines.AddField(QStringLiteral("行号"), FieldType::Int, 0, FieldKind::Calculated);
    number->DisplayWidth = 4;
    for (const char* name : {"日期", "单号", "客户单号"})
        lines.AddField(QString::fromUtf8(name), FieldType::Text, 50)->Visible = false;
    lines.AddField(table.itemColumn, FieldType::Text, 50)->DisplayWidth = 25;
    Field* amount = lines.AddField(QStringLiteral("金额"), FieldType::Float);
    amount->DisplayWidth = 10;
    amount->DisplayFormat = QStringLiteral("0.00");
    lines.AddField(QStringLiteral("备注"), FieldType::Text, 50)->DisplayWidth = 34;
    for (const char* name : {"客户名", "单据类型"})
        lines.AddField(QString::fromUtf8(name), FieldType::Text, 50)->Visible = false;
    // Only the Partner table stores the partner kind. ShowSaved writes 客户类型 only for that family,
    // so the field must exist then.
    if (table.storesPartnerKind)
        lines.AddField(QStringLiteral("客户类型"), FieldType::Text, 20)->Visible = false;
}

} // namespace

SettlementWindow::SettlementWindow(SettlementFamily family)
    : QWidget(nullptr), m_type(&settlementTypeByCode(family, Form1() ? Form1()->FormModeTag : 0)) {
    setAttribute(Qt::WA_DeleteOnClose);
    // With no main window, the datasets get a null server.
    AppServer* server = Form1() ? Form1()->SocketConnection1 : nullptr;
    const auto dataSet = [&](const char* name, const QString& provider) {
        auto* d = named(new ClientDataSet(this), name);
        d->SetRemoteServer(server);
        d->ProviderName = provider;
        return d;
    };
    const SettlementLineTable& table = settlementLineTable(family);
    ClientDataSet1 = dataSet("ClientDataSet1", table.provider);
    ClientDataSet20 = dataSet("ClientDataSet20", Rules::Providers::kStaff);
    ClientDataSet28 = dataSet("ClientDataSet28", Rules::Providers::kPrintHeader);
    addLineFields(*ClientDataSet1, table);
    // A line with no item gets no 行号. For example, with items on rows 1 and 3 and row 2 blank, the
    // rows show 1, nothing and 3, not 1 and 2.
    ClientDataSet1->OnCalcFields = [itemField = table.itemColumn](ClientDataSet& lines) {
        if (!lines.FieldByName(itemField)->AsString().isEmpty())
            lines.FieldByName(QStringLiteral("行号"))->SetValue(lines.RecNo());
    };
    // Every post or delete of a line recomputes Edit5 from all the lines, so the total follows
    // each committed change.
    ClientDataSet1->AfterPost = [this](ClientDataSet&) { RecomputeTotal(); };
    ClientDataSet1->AfterDelete = [this](ClientDataSet&) { RecomputeTotal(); };

    SpeedButton9 = named(new QToolButton(this), "SpeedButton9");
    Edit1 = named(new QLineEdit(this), "Edit1");
    // Edit1 is not typed into. Code sets its text, and each change runs Edit1Change.
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(200);
    connect(Edit1, &QLineEdit::textChanged, this, &SettlementWindow::Edit1Change);
    connect(SpeedButton9, &QToolButton::clicked, this, &SettlementWindow::SpeedButton9Click);

    DateTimePicker1 = namedDatePicker(this, "DateTimePicker1");
    DateTimePicker1->setDateTime(QDateTime::currentDateTime()); // after the format, which drops the time
    Label6 = namedLabel(this, "Label6", QStringLiteral("日期："), DateTimePicker1);
    Edit2 = namedReadOnlyBox(this, "Edit2");
    Label1 = namedLabel(this, "Label1", QString(), Edit2);

    DBGrid1 = named(new DBGrid(this), "DBGrid1");
    DBGrid1->setAlwaysShowEditor(true);
    // Typing into an empty grid starts the first line, as Down does.
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) {
        // Only a key that types something, with no Ctrl or Alt, on an open and empty line set,
        // starts the first line. Every other key returns false.
        if (!ClientDataSet1->Active() || !ClientDataSet1->IsEmpty() || key.text().trimmed().isEmpty() ||
            (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        ClientDataSet1->Append();
        DBGrid1->setSelectedField(settlementLineTable(m_type->family).itemColumn);
        DBGrid1->openEditor();
        // The typed character goes into the new item cell, so the key that started the line is
        // kept.
        if (auto* editor = qobject_cast<QLineEdit*>(DBGrid1->currentEditor()))
            editor->insert(key.text());
        return true;
    };
    connect(DBGrid1, &DBGrid::exited, this, &SettlementWindow::DBGrid1Exit);

    Edit5 = namedReadOnlyBox(this, "Edit5", QStringLiteral("0.00"));
    Edit5->setAlignment(Qt::AlignRight);
    Edit5->setMaximumWidth(160);
    // The filter turns a click on the read-only total into Edit5Click, which recomputes it.
    Edit5->installEventFilter(this);
    Label7 = namedLabel(this, "Label7", QStringLiteral("合计金额："), Edit5);
    ComboBox6 = makeNamed<DropDownComboBox>(this, "ComboBox6");
    ComboBox6->setEditable(true);
    ComboBox6->setMaxVisibleItems(20);
    ComboBox6->setMinimumWidth(120);
    Label16 = namedLabel(this, "Label16", QStringLiteral("操作员"), ComboBox6);
    connect(ComboBox6, &DropDownComboBox::DropDown, this, &SettlementWindow::ComboBox6DropDown);

    Button4 = named(new QPushButton(QStringLiteral("小写转大写"), this), "Button4");
    Button6 = named(new QPushButton(QStringLiteral("存入报表"), this), "Button6");
    Button4->hide();
    Button6->hide();
    connect(Button4, &QPushButton::clicked, this, &SettlementWindow::Button4Click);
    connect(Button6, &QPushButton::clicked, this, &SettlementWindow::Button6Click);

    frxReport1 = named(new Report(this), "frxReport1");
    frxReport1->OnGetValue = [this](const QString& name) -> QVariant {
        if (name.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0)
            return settlementPrintTitle(m_headerFooter.value(0), *m_type);
        static const QStringList lineNames{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                           QStringLiteral("A4")};
        const qsizetype line = lineNames.indexOf(name.toUpper());
        return line >= 0 ? QVariant(m_headerFooter.value(line)) : QVariant();
    };
    PopupMenu3 = named(new QMenu(this), "PopupMenu3");
    N5 = named(PopupMenu3->addAction(QStringLiteral("打印预览")), "N5");
    named(PopupMenu3->addSeparator(), "N8");
    N9 = named(PopupMenu3->addAction(QStringLiteral("编缉报表")), "N9");
    // 字段设置 and the separator before it exist but stay hidden.
    named(PopupMenu3->addSeparator(), "N7")->setVisible(false);
    N6 = named(PopupMenu3->addAction(QStringLiteral("字段设置")), "N6");
    N6->setVisible(false);
    connect(N5, &QAction::triggered, this, &SettlementWindow::N5Click);
    connect(N9, &QAction::triggered, this, &SettlementWindow::N9Click);

    // The bands are filled in two steps: the partner box and total now, then the date, number and
    // operator in FormCreate.
    m_topBand = new QHBoxLayout;
    m_topBand->addWidget(SpeedButton9);
    m_topBand->addWidget(Edit1);
    m_totalBand = new QHBoxLayout;
    m_totalBand->addWidget(Label7);
    m_totalBand->addWidget(Edit5);
}

SettlementWindow::~SettlementWindow() = default;

void SettlementWindow::FormCreate() {
    // FormCreate must run after the constructor: it adds the rest of the widgets to the bands made
    // there and needs ClientDataSet1 built.
    setWindowTitle(m_type->caption);
    setWindowState(Qt::WindowMaximized);
    m_topBand->addSpacing(16);
    m_topBand->addWidget(Label6);
    m_topBand->addWidget(DateTimePicker1);
    m_topBand->addSpacing(16);
    m_topBand->addWidget(Label1);
    m_topBand->addWidget(Edit2);
    m_totalBand->addStretch();
    m_totalBand->addWidget(Label16);
    m_totalBand->addWidget(ComboBox6);

    auto* toolbar = new QHBoxLayout;
    const auto button = [&](QToolButton*& target, const char* name, const QString& caption,
                            void (SettlementWindow::*slot)()) {
        target = namedToolButton(this, name, caption, {.minimumSize = {80, 0}});
        connect(target, &QToolButton::clicked, this, slot);
        toolbar->addWidget(target);
    };
    toolbar->addStretch();
    button(SpeedButton1, "SpeedButton1", QStringLiteral("保存"), &SettlementWindow::SpeedButton1Click);
    button(SpeedButton2, "SpeedButton2", QStringLiteral("打印预览"), &SettlementWindow::SpeedButton2Click);
    button(SpeedButton3, "SpeedButton3", QStringLiteral("打印"), &SettlementWindow::SpeedButton3Click);
    button(SpeedButton4, "SpeedButton4", QStringLiteral("关闭"), &SettlementWindow::SpeedButton4Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_topBand);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(m_totalBand);
    layout->addLayout(toolbar);
    // The stretch comes last, so the top band's widgets stay packed to the left.
    m_topBand->addStretch();

    // The staff list is loaded first, then the main window's current operator is put in the box;
    // with no main window the box is emptied.
    ComboBox6DropDown();
    ComboBox6->setCurrentText(Form1() ? Form1()->CurrentOperator() : QString());
    // The line set opens with no rows before the grid is bound to it.
    ClientDataSet1->CommandText = settlementLineTable(m_type->family).emptyQuery;
    ClientDataSet1->Open();
    DBGrid1->setDataSet(ClientDataSet1);
    SetItemTitle(m_type->itemTitle);
}

void SettlementWindow::SetItemTitle(const QString& title) {
    // Only the label changes. The field keeps the family's itemColumn name, which Bill and the
    // calculated 行号 read.
    ClientDataSet1->FieldByName(settlementLineTable(m_type->family).itemColumn)->DisplayLabel = title;
    ClientDataSet1->NotifyFieldsChanged();
    DBGrid1->refreshColumns();
}

void SettlementWindow::KeepPickList(QWidget* list) {
    if (list)
        m_pickLists.append(list);
}

QString SettlementWindow::TemplatePath() const {
    // A report directory set on the window takes precedence; otherwise the ini value 读取路径, empty
    // when it is absent.
    const QString directory = m_reportDirectory.isEmpty()
                                  ? IniConfigValue(QStringLiteral("读取路径"), QString())
                                  : m_reportDirectory;
    return ReportTemplatePath(directory, m_type->templateFile);
}

SettlementBill SettlementWindow::Bill() const {
    SettlementBill bill;
    bill.type = m_type;
    bill.partnerKind = PartnerKind();
    bill.partner = Edit1->text();
    bill.billDate = DateTimePicker1->dateTime();
    const QString itemField = settlementLineTable(m_type->family).itemColumn;
    // Every row is copied as it stands, by index, including rows with an empty item or a null
    // amount.
    for (int row = 0; row < ClientDataSet1->RecordCount(); ++row) {
        const auto value = [&](const QString& field) {
            return ClientDataSet1->ValueAt(row, ClientDataSet1->FieldByName(field)->Index());
        };
        bill.lines.append({value(itemField).toString(), value(QStringLiteral("金额")),
                           value(QStringLiteral("备注")).toString()});
    }
    return bill;
}

// Another partner's bill drops the lines typed, unasked; one whose save lost its answer is settled first,
// and the bill stays with its partner while it is not settled.
void SettlementWindow::Edit1Change() {
    if (Edit1->text().isEmpty())
        return;
    // Clearing holdsUnsavedWork keeps settleBeforeLeaving from asking about the lines just typed,
    // as the LostSaveHooks version would. Only a save whose answer was lost is settled here.
    Rules::LostSaveWindow hooks = LostSaveHooks();
    hooks.holdsUnsavedWork = nullptr;
    if (!m_attempts.settleBeforeLeaving(ClientDataSet1->RemoteServer(), hooks,
                                        QStringLiteral("单据未保存开新单吗?"))) {
        // The blocker keeps restoring the old name from re-entering Edit1Change.
        const QSignalBlocker quiet(Edit1);
        Edit1->setText(m_billPartner);
        return;
    }
    // m_billPartner records whose bill is open. LostSaveHooks reads it while Edit1 may already
    // show a newer pick.
    m_billPartner = Edit1->text();
    // Close then Open reruns the empty query, dropping every line typed for the previous partner.
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    // A save locks entry, so a new partner must unlock it and reset the total.
    SetEntryEnabled(true);
    Edit5->setText(QStringLiteral("0.00"));
    // The number is fetched for the new partner and kind and the picker's date.
    MakeSettlementNumber();
    if (Form1())
        Form1()->RaiseChild(this); // the pick list that wrote the name is still the active window
    DBGrid1->setFocus();
    PartnerChosen();
}

void SettlementWindow::SetEntryEnabled(bool enabled) {
    DBGrid1->setEnabled(enabled);
    SpeedButton1->setEnabled(enabled);
}

void SettlementWindow::MakeSettlementNumber() {
    ShowNumbers(nextSettlementNumbers(*ClientDataSet1->RemoteServer(), *m_type, PartnerKind(), Edit1->text(),
                                      DateTimePicker1->date()));
}

void SettlementWindow::ShowNumbers(const ShownSettlementNumbers& numbers) {
    // Of the numbers fetched, this window shows only the bill number.
    Edit2->setText(numbers.billNumber);
}

void SettlementWindow::ComboBox6DropDown() {
    // The staff list is reread on every drop-down, so staff added elsewhere appear without
    // reopening; FillKeepingChoice keeps the name already in the box.
    ClientDataSet20->Close();
    ClientDataSet20->CommandText = QStringLiteral("Select * from yuangon");
    ClientDataSet20->Open();
    QStringList names;
    for (ClientDataSet20->First(); !ClientDataSet20->Eof(); ClientDataSet20->Next())
        names.append(ClientDataSet20->FieldByName(QStringLiteral("姓名"))->AsString());
    names.sort();
    Platform::FillKeepingChoice(*ComboBox6, names, ComboBox6->currentText());
}

void SettlementWindow::CommitLine() {
    // Edit then Post commits whatever the grid holds in the current line, and AfterPost then
    // recomputes the total.
    ClientDataSet1->Edit();
    ClientDataSet1->Post();
}

void SettlementWindow::DBGrid1Exit() {
    // After a save the grid is disabled, and leaving it commits nothing.
    if (DBGrid1->isEnabled())
        CommitLine();
}

void SettlementWindow::RecomputeTotal() {
    // A zero sum reads "0.00", the text the save, the print checks and holdsUnsavedWork compare
    // against.
    Edit5->setText(amountText(settlementTotal(Bill().lines)));
}

void SettlementWindow::Edit5Click() {
    RecomputeTotal();
}

bool SettlementWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit5 && event->type() == QEvent::MouseButtonPress)
        Edit5Click();
    // The click is passed on, not consumed.
    return QWidget::eventFilter(watched, event);
}

void SettlementWindow::SpeedButton1Click() {
    // Moving focus off the grid ends its editor, and CheckBrowseMode posts a line still in edit,
    // so the total and Bill see that line.
    Edit5->setFocus();
    ClientDataSet1->CheckBrowseMode();
    RecomputeTotal();
    // While 保存 is enabled, a save whose answer was lost is settled first, and the save stops
    // unless that ends settled. A disabled 保存 skips this and goes on to saveSettlement, which
    // stops it.
    if (SpeedButton1->isEnabled() &&
        !m_attempts.settleBeforeSave(ClientDataSet1->RemoteServer(), LostSaveHooks()))
        return;
    SettlementBill bill = Bill();
    // The attempt is taken before the save, and it is the one that failed() records if the save
    // fails.
    bill.attempt = m_attempts.next();
    const SettlementOutcome outcome =
        saveSettlement(*ClientDataSet1->RemoteServer(), bill, SpeedButton1->isEnabled());
    switch (outcome.status) {
    case SettlementStatus::Saved:
        m_attempts.saved();
        // The window shows the bill as saveSettlement filled it, with its number and balances.
        ShowSaved(bill);
        break;
    case SettlementStatus::Stopped:
        if (outcome.focusKind)
            FocusKind();
        break;
    case SettlementStatus::Refused:
        informationBox(outcome.message, QStringLiteral("提示信息"), this);
        break;
    case SettlementStatus::Failed:
        // Where the connection went with the commit, the server may have stored the bill: the next save
        // and every way out ask first.
        m_attempts.failed(bill.attempt, Form1() && !Form1()->SocketConnection1->Connected(), bill,
                          SettlementLook(bill));
        errorBox(outcome.message, this);
        // The shown number is fetched again after the error.
        RefreshQuietly([this] { MakeSettlementNumber(); });
        break;
    }
}

Rules::LostSaveWindow SettlementWindow::LostSaveHooks() {
    Rules::LostSaveWindow window;
    // The bill's partner, not one just picked for the next bill.
    window.look = [this] {
        SettlementBill bill = Bill();
        bill.partner = m_billPartner;
        return SettlementLook(bill);
    };
    window.showStored = [this](const Rules::StoredAttempt& found) {
        // Its balances come from the ledger row it wrote; unread, the boxes keep what they show.
        SettlementBill stored = StoredSettlement(m_attempts.posted(), found);
        RefreshQuietly([&] { ReadStoredBalances(*ClientDataSet1->RemoteServer(), stored); });
        ShowSaved(stored);
    };
    window.inform = [this](const QString& text) { informationBox(text, QStringLiteral("提示信息"), this); };
    window.warn = [this](const QString& text) { errorBox(text, this); };
    window.ask = [this](const QString& question) {
        // Only Yes counts as agreement; any other answer keeps the window as it is.
        return Platform::messageBox(question, QStringLiteral("提示信息"), 36, this) == Platform::IdYes;
    };
    window.holdsUnsavedWork = [this] {
        // A line still in edit is posted first, so a line being typed counts.
        ClientDataSet1->CheckBrowseMode();
        // Work counts as unsaved only while 保存 is enabled and the lines sum to other than 0.00.
        // For example, lines of 5 and -5 sum to 0.00, and the window closes without asking.
        return SpeedButton1->isEnabled() &&
               amountText(settlementTotal(Bill().lines)) != QLatin1String("0.00");
    };
    return window;
}

void SettlementWindow::ShowSaved(const SettlementBill& bill) {
    // ShowSaved runs after a save, and also when a lost save is found stored.
    Edit2->setText(bill.billNumber);
    // Button4's caption becomes the total in words.
    Button4Click();
    // The lines show what was stored with them, for the print.
    const QString date = Rules::billDateText(bill.billDate);
    // Controls are off while every row is rewritten, so the grid does not follow each Edit and
    // Post.
    ClientDataSet1->DisableControls();
    for (ClientDataSet1->First(); !ClientDataSet1->Eof(); ClientDataSet1->Next()) {
        ClientDataSet1->Edit();
        Field* amount = ClientDataSet1->FieldByName(QStringLiteral("金额"));
        // A null amount stays null. Any other amount is replaced by what lineAmount makes of that
        // number alone.
        if (!amount->IsNull())
            amount->SetValue(lineAmount({QString(), amount->Value(), QString()}));
        ClientDataSet1->FieldByName(QStringLiteral("客户名"))->SetValue(bill.partner);
        ClientDataSet1->FieldByName(QStringLiteral("日期"))->SetValue(date);
        ClientDataSet1->FieldByName(QStringLiteral("单号"))->SetValue(bill.billNumber);
        ClientDataSet1->FieldByName(QStringLiteral("单据类型"))->SetValue(m_type->caption);
        // Only partner bills carry the running number and the kind; income and expense lines leave
        // both unset.
        if (m_type->family == SettlementFamily::Partner) {
            ClientDataSet1->FieldByName(QStringLiteral("客户单号"))
                ->SetValue(QString::number(bill.partnerNumber));
            ClientDataSet1->FieldByName(QStringLiteral("客户类型"))->SetValue(bill.partnerKind);
        }
        ClientDataSet1->Post();
    }
    // MergeChangeLog makes the stamped values the rows' own values, so none of them remain as
    // pending changes.
    ClientDataSet1->MergeChangeLog();
    ClientDataSet1->First();
    ClientDataSet1->EnableControls();
    // Entry stays locked until Edit1Change opens a new bill.
    SetEntryEnabled(false);
}

void SettlementWindow::Button4Click() {
    Button4->setText(AmountInWords(Edit5->text()));
}

// Adds nothing here: the partner kind, both balances and the phone stay empty.
void SettlementWindow::AddPrintValues(SettlementPrintValues&) const {}

void SettlementWindow::Button6Click() {
    SettlementPrintValues values;
    values.type = m_type;
    values.partner = Edit1->text();
    values.billNumber = Edit2->text();
    values.billDate = DateTimePicker1->dateTime();
    values.operatorName = ComboBox6->currentText();
    values.total = Edit5->text();
    AddPrintValues(values);
    FillSettlementPrintHeader(*ClientDataSet28, values);
}

bool SettlementWindow::ReadyToPrint() {
    // The line in edit is committed first, so the checks below see it.
    CommitLine();
    if (m_type->family == SettlementFamily::ItemType)
        Edit5->setFocus();
    // A bill without a partner, without lines, with a total of 0.00, or with a kind not ready does
    // not print, and nothing is said.
    if (Edit1->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty() ||
        Edit5->text() == QLatin1String("0.00") || !KindReady())
        return false;
    if (SpeedButton1->isEnabled())
        SpeedButton1Click();
    // A bill the save did not store does not print: no paper without a stored bill behind it.
    return !SpeedButton1->isEnabled();
}

void SettlementWindow::LoadReport() {
    Button6Click();
    // The header lines are read before the report runs, so OnGetValue has A1 to A4 and the title
    // to give.
    m_headerFooter = ReadReportHeaderFooter(ClientDataSet28->RemoteServer());
    frxReport1->LoadFromFile(TemplatePath());
    frxReport1->SetDocumentNumber(Edit2->text());
    // Each dataset offers only its family's fields, under the names templates use.
    frxReport1->SetDataSet(kLinesName, ClientDataSet1).offerOnly(settlementLineFields(m_type->family));
    frxReport1->SetDataSet(kHeaderName, ClientDataSet28).offerOnly(settlementHeaderFields(m_type->family));
}

void SettlementWindow::SpeedButton3Click() {
    if (!ReadyToPrint())
        return;
    LoadReport();
    if (!frxReport1->PrepareReport())
        return; // no template: nothing to print
    // An error box shows only when Print fails and leaves an error text; a failure without one
    // says nothing.
    if (!frxReport1->Print({}, this) && !frxReport1->ErrorString().isEmpty())
        errorBox(frxReport1->ErrorString(), this);
}

void SettlementWindow::N5Click() {
    if (!ReadyToPrint())
        return;
    LoadReport();
    frxReport1->ShowReport(this);
}

void SettlementWindow::N9Click() {
    // Designing needs no stored bill: no save is made, and only the current line is committed.
    CommitLine();
    Button4Click();
    LoadReport();
    frxReport1->DesignReport(this);
    // The line set is left in edit once the designer returns.
    ClientDataSet1->Edit();
}

void SettlementWindow::SpeedButton2Click() {
    PopupMenu3->popup(QCursor::pos());
}

void SettlementWindow::SpeedButton4Click() {
    closeWindow(*this);
}

bool SettlementWindow::FormCloseQuery() {
    // Once a close has passed this query, m_closing lets every later query through without asking
    // again.
    return m_closing || m_attempts.settleBeforeLeaving(ClientDataSet1->RemoteServer(), LostSaveHooks(),
                                                       QStringLiteral("单据未保存退出吗?"));
}

void SettlementWindow::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    // Open pick lists close with the window. A list already destroyed is a null QPointer and is
    // skipped.
    for (const QPointer<QWidget>& list : m_pickLists) {
        if (list)
            closeWindow(*list);
    }
    QWidget::closeEvent(event);
}

} // namespace Kavrel
