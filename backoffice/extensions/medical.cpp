/*
 * Runs the inpatient fee list window: patient and stay boxes above, a grid of fee lines in
 * ClientDataSet1 filled from a searchable grid of fee items in ClientDataSet2, totals that are
 * recomputed after each post or delete, and a printout. Typing a name starts a new, numbered list.
 * Adding an item prices the line by the rule and then by the patient's tracked price. Saving
 * stores the list as a bill and locks the window, and the step buttons show stored lists locked.
 * Before a new list, a step or closing, m_attempts settles any save whose outcome is still open.
 */
#include "backoffice/extensions/medical.h"

#include "backoffice/extensions/core/feelines.h"
#include "backoffice/extensions/core/inpatientbill.h"
#include "backoffice/extensions/inpatientprint.h"
#include "backoffice/listwindows/pickmode.h"
#include "backoffice/masterdata/core/columnvalues.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/remote/socketconnection.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/searchkeys.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billsave.h"
#include "rules/providers/catalogue.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

const WindowRegistration<TForm61> medicalRegistration;

// FormModeTag while a stored bill is shown, and after 新单.
constexpr int kViewOnlyList = 99;
constexpr int kNewList = 88;

} // namespace

TForm61::TForm61(QWidget* parent) : QWidget(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form61"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"住院清单"_s);
    setWindowState(Qt::WindowMaximized);
    // With no main window the server is null, and FormCreate then fills no warehouses.
    AppServer* server = Form1() ? Form1()->SocketConnection1 : nullptr;
    // The widgets are built before anything connects to them.
    BuildForm(server);
    ConnectHandlers();
    BuildPrintout(server);
    FormCreate(server);
}

TForm61::~TForm61() = default;

void TForm61::ConnectHandlers() {
    Platform::OnMdiActivate(this, [this] { FormActivate(); });
    // The tracking reads the name box and the admission date at each call, so later edits to
    // either take effect.
    m_tracking = {ClientDataSet14, [this] { return Edit2->text(); },
                  [this] { return DateTimePicker1->date(); }};
    // From here on, changes to a line's price or flag write tracked prices back into
    // ClientDataSet14.
    TrackFeePrices(*ClientDataSet1, m_tracking);
    // Each posted or deleted line refreshes the total boxes.
    ClientDataSet1->AfterPost = [this](ClientDataSet&) { Edit4Click(); };
    ClientDataSet1->AfterDelete = [this](ClientDataSet&) { Edit4Click(); };
    // Leaving the line grid posts any pending edit without appending a blank line.
    connect(DBGrid1, &DBGrid::exited, this, [this] { PostFeeLineOnLeave(*ClientDataSet1); });
    // Return or Enter in the item grid adds the current item, as a double-click does; every other
    // key is passed on.
    DBGrid2->OnKeyDown = [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        DBGrid2DblClick();
        return true;
    };
    connect(DBGrid2, &QTableView::doubleClicked, this, &TForm61::DBGrid2DblClick);
    // A mouse press on the quantity-total box recomputes the totals, through eventFilter.
    Edit4->installEventFilter(this);
    for (auto [button, slot] : {std::pair{SpeedButton9, &TForm61::SpeedButton9Click},
                                {SpeedButton1, &TForm61::SpeedButton1Click},
                                {SpeedButton5, &TForm61::SpeedButton5Click},
                                {SpeedButton6, &TForm61::SpeedButton6Click},
                                {SpeedButton7, &TForm61::SpeedButton7Click},
                                {SpeedButton4, &TForm61::SpeedButton4Click},
                                {SpeedButton3, &TForm61::SpeedButton3Click},
                                {SpeedButton14, &TForm61::SpeedButton14Click},
                                {SpeedButton8, &TForm61::SpeedButton8Click}})
        connect(button, &QToolButton::clicked, this, slot);
    // A decimals text that is not valid leaves the price format as it was, but the grid is
    // repainted either way.
    connect(ComboBox4, &QComboBox::currentTextChanged, this, [this](const QString& decimals) {
        if (const std::optional<QString> format = FeePriceFormat(decimals))
            ClientDataSet1->FieldByName(u"单价"_s)->DisplayFormat = *format;
        DBGrid1->viewport()->update();
    });
    connect(Edit2, &QLineEdit::textChanged, this, &TForm61::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm61::Edit3Change);
    new SearchKeys(Edit3, ClientDataSet2, [this] { DBGrid2DblClick(); });
    // Returning false lets each key go on to its widget after the shortcuts have run.
    new KeyPreview(this, [this](QKeyEvent& key) {
        FormKeyDown(key);
        return false;
    });
}

// The operator logged in, the warehouses, and the totals of no lines.
void TForm61::FormCreate(AppServer* server) {
    ComboBox6->addItem(Form1() ? Form1()->CurrentOperator() : QString());
    if (server) {
        const QStringList warehouses = ColumnValues(server, Rules::Providers::kWarehouses,
                                                    {u"select * from chancu"_s, {}}, u"仓库名称"_s);
        ComboBox1->addItems(warehouses);
    }
    // With no lines yet, every total box shows 0.0.
    Edit4Click();
}

// The printout reads the header boxes as they stand when it is made.
void TForm61::BuildPrintout(AppServer* server) {
    // The callback runs for each variable request, so each box is read as it stands at that
    // moment.
    m_printout = new InpatientPrintout(this, server, ClientDataSet1, [this] {
        const auto day = [](const QDateEdit* date) { return Platform::dateText(date->date()); };
        return InpatientPrintTexts{{u"kehu"_s, u"姓名:"_s + Edit2->text()},
                                   {u"danjihao"_s, u"住院号码:"_s + Edit1->text()},
                                   {u"kehudanhao"_s, u"医生姓名:"_s + Edit14->text()},
                                   {u"chuanhao"_s, u"病人床号:"_s + Edit15->text()},
                                   {u"kahao"_s, u"支付方式:"_s + Edit12->text()},
                                   {u"chanku"_s, u"病人科室:"_s + ComboBox7->currentText()},
                                   {u"riqi"_s, u"入院日期:"_s + day(DateTimePicker1)},
                                   {u"riqi1"_s, u"出院日期:"_s + day(DateTimePicker2)},
                                   {u"zhiheji"_s, u"医保目录内药品总计:"_s + Edit13->text()},
                                   {u"zhihu"_s, u"自负金额:"_s + Edit16->text()},
                                   {u"huizhong"_s, u"费用总额:"_s + Edit6->text()},
                                   {u"jinhe"_s, u"医药费:"_s + Edit18->text()},
                                   {u"shangjie"_s, u"诊查费:"_s + Edit19->text()},
                                   {u"benshou"_s, u"治疗费:"_s + Edit20->text()},
                                   {u"lieshou"_s, u"卫生材料费:"_s + Edit21->text()}};
    });
}

bool TForm61::ReadyToPrint() {
    // Nothing prints without a patient name or at least one line.
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty())
        return false;
    if (!Report::PrinterInstalled()) {
        informationBox(u"系统没有安装打印机!"_s, u"提示信息!"_s);
        return false;
    }
    // An unsaved list is saved first; if the save button is still enabled afterwards, the list was
    // not saved and printing stops.
    if (SpeedButton1->isEnabled()) {
        SpeedButton1Click();
        if (SpeedButton1->isEnabled())
            return false; // the save failed and said why
    }
    // The document number is the number box as it stands after any save, since a save may have
    // replaced it.
    m_printout->Report().SetDocumentNumber(Edit1->text());
    return m_printout->Prepare();
}

void TForm61::SpeedButton3Click() {
    if (ReadyToPrint())
        m_printout->Report().Print();
}

// Shows a preview after the same checks and the same save as printing.
void TForm61::N5Click() {
    if (ReadyToPrint())
        m_printout->Report().ShowPreparedReport(this);
}

void TForm61::SpeedButton8Click() {
    PopupMenu2->popup(QCursor::pos());
}

void TForm61::SpeedButton14Click() {
    PopupMenu3->popup(QCursor::pos());
}

void TForm61::N7Click() {
    ShowColumnSettings(this, 1000);
}

// Showing the window runs the same refresh as MDI activation.
void TForm61::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormActivate();
}

// While the list can be edited: the departments anew (the one chosen stays, else the first) and the fee
// items again.
void TForm61::FormActivate() {
    // A saved or viewed list is locked, and activation then refreshes nothing.
    if (!SpeedButton1->isEnabled())
        return;
    Edit3->setFocus();
    const QStringList departments = ColumnValues(ClientDataSet2->RemoteServer(), Rules::Providers::kAnySql,
                                                 {u"select * from keshi"_s, {}}, u"科室"_s);
    // The chosen department stays if it is still in the list; otherwise the first one is taken.
    Platform::FillKeepingChoice(*ComboBox7, departments, departments.value(0));
    // The item search runs again with the current text and mode.
    Edit3Change();
}

void TForm61::FormKeyDown(QKeyEvent& key) {
    // F6 offers nothing here: the trade bill window's auxiliary quantity box works on that window's lines.
    switch (key.key()) {
    case Qt::Key_F2:
        SpeedButton9Click();
        break;
    case Qt::Key_F3:
        Edit2->setFocus();
        break;
    case Qt::Key_F8:
        SpeedButton10Click();
        break;
    case Qt::Key_F9:
    case Qt::Key_F11:
    case Qt::Key_F12:
        Edit3->setFocus();
        break;
    default:
        break;
    }
}

bool TForm61::eventFilter(QObject* watched, QEvent* event) {
    // The press is still passed on after the totals are refreshed.
    if (watched == Edit4 && event->type() == QEvent::MouseButtonPress)
        Edit4Click();
    return QWidget::eventFilter(watched, event);
}

// NewListReset: a new name starts the list anew (a saved list's lines go), dated now and numbered.
void TForm61::Edit2Change() {
    // In view-only mode a name change does nothing; 新单 sets kNewList before it calls here, so that
    // it goes ahead.
    if (Form1() && Form1()->FormModeTag == kViewOnlyList)
        return;
    // A disabled save button marks a list that is saved or viewed, so the window is unlocked for
    // the new one.
    if (!SpeedButton1->isEnabled()) {
        EmptyLines(); // the saved list's lines go
        Lock(false);
    }
    // The date is set before MakeBillNumber, which derives the number from this date.
    DateTimePicker1->setDate(QDate::currentDate());
    Edit4Click();
    MakeBillNumber();
}

void TForm61::EmptyLines() {
    // Closing and creating again leaves an empty set with the same fields.
    ClientDataSet1->Close();
    ClientDataSet1->CreateDataSet();
}

void TForm61::MakeBillNumber() {
    Edit1->setText(NextInpatientNumber(ClientDataSet2->RemoteServer(), DateTimePicker1->date()));
}

void TForm61::Edit3Change() {
    // Each keystroke runs the search again; an empty text lists the first 200 items.
    OpenQuery(*ClientDataSet2, FeeItemSearchQuery(ComboBox5->currentText(), Edit3->text()));
}

void TForm61::Edit4Click() {
    const FeeTotals t = SumFeeLines(*ClientDataSet1);
    // Edit6 and Edit17 both show the total amount; Edit21 shows the 其它 total.
    const std::pair<QLineEdit*, double> shown[] = {
        {Edit4, t.quantity},   {Edit6, t.amount},    {Edit16, t.selfPaid},
        {Edit17, t.amount},    {Edit18, t.medicine}, {Edit19, t.examination},
        {Edit20, t.treatment}, {Edit21, t.other},    {Edit13, t.catalogue}};
    for (const auto& [box, value] : shown)
        box->setText(FeeTotalText(value));
}

void TForm61::DBGrid2DblClick() {
    // Nothing is added from an item set that is closed or empty, or while the list is locked.
    if (!ClientDataSet2->Active() || ClientDataSet2->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    if (Edit2->text().trimmed().isEmpty()) {
        informationBox(u"请输入姓名!"_s, u"提示信息!"_s);
        return;
    }
    try {
        // The rule is read from tiaojia on every addition, and a tracked price for the patient
        // then replaces the rule's price. A pricing error cancels the new line and shows its
        // message.
        AddFeeLine(*ClientDataSet1, *ClientDataSet2, ReadFeeRule(ClientDataSet2->RemoteServer()));
        ReadFeeTrackedPrice(*ClientDataSet1, m_tracking);
    } catch (const DataError& error) {
        errorBox(error.what());
        return;
    }
    // The quantity of the line just added comes next.
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(u"领取数量"_s);
}

// Under the list's own caption neither list opens; a viewed bill's caption opens the list that picks for
// the trade bill window.
void TForm61::SpeedButton9Click() {
    if (!Form1())
        return;
    if (SpeedButton9->text() == u"客户"_s)
        OpenPickList(*Form1(), 10, u"客户资料"_s, u"TForm5"_s, true);
    else if (SpeedButton9->text() == u"供应商"_s)
        OpenPickList(*Form1(), 11, u"供应商资料"_s, u"TForm3"_s, true);
}

void TForm61::SpeedButton10Click() {
    // There is nothing to delete without a line; the deletion asks first, and AfterDelete then
    // refreshes the totals.
    if (ClientDataSet1->IsEmpty())
        return;
    if (messageBox(u"确实要删除此记录吗?"_s, kInfoTitle, 36) == IdYes)
        ClientDataSet1->Delete();
}

// 保存: the list as a sale of its own type, all in one transaction; an error stores nothing and the list
// can be saved again.
void TForm61::SpeedButton1Click() {
    // Saving needs a name, at least one line and an enabled save button.
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    // A line still being edited is posted before the lines are read.
    ClientDataSet1->CheckBrowseMode();
    // Any earlier attempt whose outcome is still open is settled first; if it cannot be settled,
    // nothing is saved.
    if (!m_attempts.settleBeforeSave(ClientDataSet2->RemoteServer(), LostSaveHooks(false)))
        return;
    Rules::BillDocument list = List();
    // Each save takes the next attempt from m_attempts, and the outcome below reports that attempt
    // back to it.
    list.header.attempt = m_attempts.next();
    const Rules::SaveOutcome outcome = Rules::saveBill(
        *ClientDataSet2->RemoteServer(), list, SpeedButton1->isEnabled(), [this](Rules::BillDocument&) {
            SpeedButton1->setEnabled(false);
            return true;
        });
    switch (outcome.status) {
    case Rules::SaveStatus::Saved:
        m_attempts.saved();
        // The save put the real number into the document, and it replaces the number shown before.
        Edit1->setText(list.header.billNumber);
        Lock(true);
        break;
    case Rules::SaveStatus::Failed:
        // Where the connection went with the commit, the server may have stored the list.
        m_attempts.failed(outcome.attempt, Form1() && !Form1()->SocketConnection1->Connected(), list.header,
                          Rules::billLook(list));
        errorBox(outcome.message);
        // The button is enabled again so the list can be saved once more, under a number derived
        // anew.
        SpeedButton1->setEnabled(true);
        MakeBillNumber();
        break;
    case Rules::SaveStatus::Refused:
        informationBox(outcome.message);
        break;
    case Rules::SaveStatus::Stopped:
        break;
    }
}

// The bill's moment is the admission day at the current clock time, and the partner kind is the
// button's caption.
Rules::BillDocument TForm61::List() const {
    return InpatientBill({Edit2->text(), QDateTime(DateTimePicker1->date(), QTime::currentTime()),
                          ComboBox1->currentText(), ComboBox6->currentText(), SpeedButton9->text()},
                         Rules::ReadBillLines(*ClientDataSet1));
}

Rules::LostSaveWindow TForm61::LostSaveHooks(bool closing) {
    Rules::LostSaveWindow window;
    // The look builds the bill from the window as it stands when it is asked for.
    window.look = [this] { return Rules::billLook(List()); };
    window.showStored = [this](const Rules::StoredAttempt& stored) {
        Edit1->setText(stored.billNumber);
        Lock(true);
    };
    window.inform = [this](const QString& text) { informationBox(text, kInfoTitle, this); };
    window.warn = [this](const QString& text) { errorBox(text, this); };
    window.ask = [this](const QString& question) {
        return messageBox(question, kInfoTitle, 36, this) == IdYes;
    };
    // The hook that tells whether unsaved work would be lost is given only when closing.
    if (closing)
        window.holdsUnsavedWork = [this] { return HoldsUnsavedList(); };
    return window;
}

bool TForm61::HoldsUnsavedList() {
    ClientDataSet1->CheckBrowseMode();
    // A list counts as unsaved when it has lines, a name and an enabled save button.
    return !ClientDataSet1->IsEmpty() && !Edit2->text().trimmed().isEmpty() && SpeedButton1->isEnabled();
}

// A saved list stays shown, but nothing of it can change until 新单.
void TForm61::Lock(bool locked) {
    // The name box is disabled too, so it cannot start a new list while locked; the line grid
    // turns read-only instead of disabled.
    for (QWidget* w : QList<QWidget*>{SpeedButton1, Edit2, Edit3, DBGrid2, Edit1, DateTimePicker1, ComboBox1})
        w->setEnabled(!locked);
    DBGrid1->setReadOnly(locked);
}

// 新单: a new list for the patient and the clinic's boxes as they stand, without lines.
void TForm61::SpeedButton5Click() {
    // An earlier save whose outcome is open is settled, or the user is asked, before the list is
    // dropped.
    if (!m_attempts.settleBeforeLeaving(ClientDataSet2->RemoteServer(), LostSaveHooks(false),
                                        u"单据未保存开新单吗?"_s))
        return;
    // kNewList ends view-only mode, so Edit2Change goes ahead.
    if (Form1())
        Form1()->FormModeTag = kNewList;
    Edit2Change();
    // The lines are emptied here as well, since Edit2Change empties them only when the list was
    // locked.
    EmptyLines();
    Edit4Click();
    Edit2->setFocus();
}

void TForm61::SpeedButton6Click() {
    ShowStoredBill(-1);
}

void TForm61::SpeedButton7Click() {
    ShowStoredBill(+1);
}

// What a stored list does not keep (doctor, bed, department, payment, discharge, self-pay ratios and
// categories) keeps what the window showed, so the category totals of a recalled list read 0.
void TForm61::ShowStoredBill(int step) {
    AppServer* server = ClientDataSet2->RemoteServer();
    if (!m_attempts.settleBeforeLeaving(server, LostSaveHooks(false), u"单据未保存查看其他单据吗?"_s))
        return;
    // A blank number box first gets the next number for the shown date, so that stepping has a
    // start.
    if (Edit1->text().isEmpty())
        MakeBillNumber();
    const std::optional<Rules::SteppedNumber> stepped = StepInpatientNumber(server, Edit1->text(), step);
    // When no step is possible, the window stays as it is.
    if (!stepped)
        return;
    Edit1->setText(stepped->number);
    SpeedButton6->setEnabled(stepped->previousEnabled);
    SpeedButton7->setEnabled(stepped->nextEnabled);
    // View-only mode keeps the name box's change handler from starting a new list while a stored
    // bill is shown.
    if (Form1())
        Form1()->FormModeTag = kViewOnlyList;
    Lock(true);
    const std::optional<RecalledInpatientList> recalled =
        LoadInpatientList(server, Edit1->text(), *ClientDataSet1);
    // The totals are recomputed even when no bill was found, in which case the lines are empty.
    Edit4Click();
    // A number that no bill has leaves the header boxes as they were.
    if (!recalled)
        return;
    const RecalledHeader& header = recalled->header;
    Edit1->setText(header.billNumber);
    if (header.date)
        DateTimePicker1->setDate(header.date->date());
    {
        // textChanged is blocked so that setting the name does not start a new list.
        const QSignalBlocker quiet(Edit2);
        Edit2->setText(header.partner);
    }
    ComboBox6->setCurrentText(header.operatorName);
    ComboBox1->setCurrentText(recalled->warehouse);
    SpeedButton9->setText(header.partnerKind);
}

void TForm61::SpeedButton4Click() {
    // Inside an MDI area the sub-window is closed; otherwise the widget itself is closed.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool TForm61::FormCloseQuery() {
    return m_attempts.settleBeforeLeaving(ClientDataSet2->RemoteServer(), LostSaveHooks(true),
                                          u"单据未保存退出吗?"_s);
}

void TForm61::closeEvent(QCloseEvent* event) {
    // The close is refused when a save attempt cannot be settled or the user declines.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (Form1())
        Form1()->SetStatusNotePanel(QString());
    event->accept();
}

TForm61* Form61() {
    return WindowRegistry::Current<TForm61>();
}

} // namespace Kavrel
