/*
 * Builds the shared master-list window and carries out its toolbar, search, pick and close
 * behaviour over one client dataset, ClientDataSet1. The constructor lays out only the widgets;
 * Setup must follow it, since it reads the configuration into the fields, the sort, the printout
 * and the grid's colouring, and then runs the first search. Saving keeps a map of refused rows,
 * refilled from the dataset's update errors after each send and emptied whenever the dataset
 * resets; the grid's row colour and tooltip read it. Double-clicks and Enter go through the pick
 * table first and fall back to editing.
 */
#include "backoffice/listwindows/masterlistwindow.h"

#include "backoffice/listwindows/recordinputbox.h"
#include "backoffice/listwindows/sendchanges.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/unsavedchanges.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Platform;

namespace {

// Rows the server refused stand out from any shading.
constexpr QColor kRefusedRowColor(255, 190, 190);

} // namespace

// The window destroys itself when closed. The dataset gets a remote server only when the main
// frame exists, so a window built without it has none set here.
MasterListWindow::MasterListWindow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    ClientDataSet1 = makeNamed<ClientDataSet>(this, "ClientDataSet1");
    if (Form1())
        ClientDataSet1->SetRemoteServer(Form1()->SocketConnection1);

    Panel1 = makeNamed<QFrame>(this, "Panel1");
    Panel1->setAutoFillBackground(true);
    QPalette panel = Panel1->palette();
    panel.setColor(QPalette::Window, colorFromValue(12896949));
    Panel1->setPalette(panel);
    // One row of buttons high, whatever the window's height: the grid takes the rest.
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(4, 2, 4, 2);
    // Creates one toolbar button, stores it in the member passed by reference, wires its click to
    // the given slot and appends it, so buttons sit left to right in call order until
    // ArrangeToolbar changes it.
    auto button = [&](QToolButton*& target, const char* name, const QString& caption,
                      void (MasterListWindow::*slot)()) {
        target = namedToolButton(Panel1, name, caption, {.autoRaise = true, .minimumSize = {64, 0}});
        connect(target, &QToolButton::clicked, this, slot);
        bar->addWidget(target);
    };
    button(SpeedButton1, "SpeedButton1", QStringLiteral("新  增"), &MasterListWindow::SpeedButton1Click);
    button(SpeedButton2, "SpeedButton2", QStringLiteral("编  辑"), &MasterListWindow::SpeedButton2Click);
    button(SpeedButton4, "SpeedButton4", QStringLiteral("刷 新"), &MasterListWindow::SpeedButton4Click);
    button(SpeedButton3, "SpeedButton3", QStringLiteral("保 存"), &MasterListWindow::SpeedButton3Click);
    button(SpeedButton5, "SpeedButton5", QStringLiteral("删 除"), &MasterListWindow::SpeedButton5Click);
    button(SpeedButton8, "SpeedButton8", QStringLiteral("字段设置"), &MasterListWindow::SpeedButton8Click);
    button(SpeedButton6, "SpeedButton6", QStringLiteral("打 印"), &MasterListWindow::SpeedButton6Click);
    button(SpeedButton7, "SpeedButton7", QStringLiteral("关闭"), &MasterListWindow::SpeedButton7Click);
    bar->addStretch();
    ComboBox1 = makeNamed<QComboBox>(Panel1, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(100);
    Edit1 = makeNamed<QLineEdit>(Panel1, "Edit1");
    Edit1->setMinimumWidth(180);
    // The window filters the search box's keys so that Up, Down and Enter act on the list (see
    // eventFilter).
    Edit1->installEventFilter(this);
    SearchLabel = makeNamed<QLabel>(Panel1, "SearchLabel");
    SearchLabel->setBuddy(Edit1);
    SearchLabel->hide();
    bar->addWidget(ComboBox1);
    bar->addWidget(SearchLabel);
    bar->addWidget(Edit1);

    DBGrid1 = makeNamed<DBGrid>(this, "DBGrid1");
    DBGrid1->setStyleSheet(
        QStringLiteral("QTableView { background: rgb(240,240,240); }"
                       "QHeaderView::section { background: rgb(230,230,230); color: blue; }"));
    connect(DBGrid1, &QTableView::doubleClicked, this, &MasterListWindow::DBGrid1DblClick);
    // The refused rows' places hold until the rows are fetched, sorted or filtered again.
    connect(ClientDataSet1, &ClientDataSet::dataReset, this, [this] { m_refused.clear(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

// Each definition adds one field in table order, calculated ones as calculated fields, and copies
// its label, width, visibility and format onto it.
void AddListFields(ClientDataSet& dataSet, const QList<ListField>& fields) {
    for (const ListField& def : fields) {
        Field* field = dataSet.AddField(def.name, def.type, def.size,
                                        def.calculated ? FieldKind::Calculated : FieldKind::Data);
        field->DisplayLabel = def.label;
        field->DisplayWidth = def.width;
        field->Visible = def.visible;
        field->DisplayFormat = def.format;
    }
}

// Row 0 (record 1) and row 2 get the shade; row 1 gets an invalid colour, which leaves the grid's
// own background.
QColor ShadeOddRows(const ClientDataSet&, int row) {
    return row % 2 == 0 ? colorFromValue(kRowShadeValue) : QColor();
}

MasterListWindow::~MasterListWindow() = default;

// Runs after the constructor: everything below reads m_config, and the grid is bound only after
// the fields are declared.
void MasterListWindow::Setup(MasterListConfig config) {
    m_config = std::move(config);
    setWindowTitle(m_config.caption);
    setWindowState(Qt::WindowMaximized);
    ClientDataSet1->ProviderName = m_config.provider;
    AddListFields(*ClientDataSet1, m_config.fields);
    ClientDataSet1->OnCalcFields = m_config.calcFields;
    // A window kind that shares no sort state still gets one of its own, so the title sort always
    // has a state to keep.
    if (!m_config.sortState)
        m_config.sortState = std::make_shared<SortState>();
    m_sort = std::make_unique<TitleClickSort>(ClientDataSet1, m_config.sortState, m_config.titleAliases);
    m_printout = new GridPrintout(this, ClientDataSet1, m_config.printout);
    // m_columns stays null without a columnTitle, which Button2Click checks before applying the
    // settings.
    if (!m_config.columnTitle.isEmpty())
        m_columns = new ColumnSettings(this, m_config.columnTitle, ClientDataSet1, m_config.titleAliases);
    SpeedButton8->setVisible(m_config.columnSetupCode != 0);
    if (m_config.titleSorts)
        connect(DBGrid1, &DBGrid::titleClicked, this, &MasterListWindow::DBGrid1TitleClick);

    DBGrid1->setDataSet(ClientDataSet1);
    DBGrid1->setReadOnly(!m_config.editInPlace);
    DBGrid1->setSelectionBehavior(m_config.editInPlace ? QAbstractItemView::SelectItems
                                                       : QAbstractItemView::SelectRows);
    // Refused rows win over the window's own colouring; with no rowColor function every other row
    // keeps the grid's colour. The second argument decides whether coloured rows keep their colour
    // when selected.
    DBGrid1->setRowColor(
        [this](int row) {
            if (m_refused.contains(row))
                return kRefusedRowColor;
            return m_config.rowColor ? m_config.rowColor(*ClientDataSet1, row) : QColor();
        },
        m_config.shadeSelected);
    // QHash::value gives an empty string for a row that was not refused, so only refused rows show
    // a tooltip.
    DBGrid1->setRowToolTip([this](int row) { return m_refused.value(row); });
    if (m_config.editInPlace) {
        SpeedButton1->setText(QStringLiteral("新 增"));
        SpeedButton2->setText(QStringLiteral("编 辑"));
        ArrangeToolbar({SpeedButton1, SpeedButton2, SpeedButton5, SpeedButton3, SpeedButton4, SpeedButton6,
                        SpeedButton8, SpeedButton7});
    }
    if (m_config.enterOnGridPicks) {
        // Only Return and Enter are taken; returning false leaves every other key to the grid.
        DBGrid1->OnKeyDown = [this](QKeyEvent& key) {
            if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
                return false;
            DBGrid1DblClick();
            return true;
        };
    }
    if (m_config.addMenu) {
        PopupMenu1 = makeNamed<QMenu>(this, "PopupMenu1");
        // The mode is captured by value, so each menu item opens the box in its own mode, which
        // ShowInputBox stores in Tag.
        for (auto [name, caption, mode] :
             {std::tuple{"N1", "空白新增", BoxMode::Add}, {"N3", "复制新增", BoxMode::CopyAdd}}) {
            QAction* item = named(PopupMenu1->addAction(QString::fromUtf8(caption)), name);
            connect(item, &QAction::triggered, this, [this, mode] { ShowInputBox(int(mode)); });
        }
    }
    SearchLabel->setText(m_config.searchLabel);
    SearchLabel->setVisible(!m_config.searchLabel.isEmpty());
    // The search box hides without search modes and the selector unless there are at least two, so
    // a single mode searches without offering a choice.
    Edit1->setVisible(!m_config.searchModes.isEmpty());
    ComboBox1->setVisible(m_config.searchModes.size() > 1);
    for (const SearchMode& mode : m_config.searchModes)
        ComboBox1->addItem(mode.name);
    if (!m_config.searchModes.isEmpty())
        ComboBox1->setCurrentIndex(0);
    // The first search runs before either signal is connected, so filling the selector and the
    // start state search only once; the column settings are then applied to the list just opened.
    Search();
    Button2Click();
    connect(Edit1, &QLineEdit::textChanged, this, &MasterListWindow::Search);
    if (m_config.searchOnModeChange)
        connect(ComboBox1, &QComboBox::currentTextChanged, this, &MasterListWindow::Search);
}

// Takes the selector's text as typed, which may match no item; unknownMode then decides what is
// listed.
void MasterListWindow::Search() {
    RunSearch(BuildSearchQuery(m_config.table, m_config.searchModes, ComboBox1->currentText(), Edit1->text(),
                               m_config.unknownMode));
}

// An empty statement stands for the last one: it goes again with the values it had, which the server
// does not keep.
void MasterListWindow::RunSearch(const BoundQuery& query) {
    m_sort->Drop();
    // An empty statement reloads only when rows are open; otherwise the query goes to OpenQuery as
    // it is.
    if (query.sql.isEmpty() && ClientDataSet1->Active())
        Reload();
    else
        OpenQuery(*ClientDataSet1, query);
}

// The base list has no input box; returning null makes ShowInputBox do nothing, which suits lists
// edited in place.
QDialog* MasterListWindow::CreateInputBox(const BoxTarget&) {
    return nullptr;
}

void MasterListWindow::ShowInputBox(int mode) {
    // Tag is written before the box is built and stays written even when no box results. The
    // unique_ptr destroys the box once its modal run ends.
    Tag = mode;
    std::unique_ptr<QDialog> box(CreateInputBox({this, ClientDataSet1, BoxMode(mode)}));
    if (box)
        execDialog(*box);
}

QSplitter* MasterListWindow::PlaceBesideGrid(QWidget* panel) {
    auto* splitter = makeNamed<QSplitter>(this, "Splitter1");
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    splitter->setChildrenCollapsible(false);
    // The replacement must come while the grid is still in the layout; adding it to the splitter
    // afterwards reparents it, leaving the grid on the left and the panel on the right.
    layout()->replaceWidget(DBGrid1, splitter); // keeps the grid's stretch
    splitter->addWidget(DBGrid1);
    splitter->addWidget(panel);
    return splitter;
}

void MasterListWindow::SpeedButton1Click() {
    // MayStore may stop the add before anything happens; after it the menu wins over an appended
    // row, which wins over the input box in mode 1.
    if (!MayStore(*this))
        return;
    if (PopupMenu1)
        PopupMenu1->popup(QCursor::pos());
    else if (m_config.editInPlace)
        ClientDataSet1->Append();
    else
        ShowInputBox(1);
}

void MasterListWindow::SpeedButton2Click() {
    // Nothing to edit without open rows.
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    if (m_config.editInPlace)
        ClientDataSet1->Edit();
    else
        ShowInputBox(2);
}

void MasterListWindow::SpeedButton3Click() {
    SendChangeLog();
}

int MasterListWindow::SendChangeLog() {
    ClientDataSet1->CheckBrowseMode();
    // The refused count comes from SendChanges; the tint is redrawn from the dataset's update
    // errors whatever it returns.
    const int refused = SendChanges(*ClientDataSet1);
    MarkRefusedRows();
    return refused;
}

void MasterListWindow::MarkRefusedRows() {
    // The map is rebuilt from scratch, so rows accepted on this send lose their tint.
    m_refused.clear();
    // Update errors carry 1-based record numbers while the grid asks by 0-based row: recNo 3 marks
    // row 2.
    for (const UpdateError& error : ClientDataSet1->UpdateErrors()) {
        if (error.recNo > 0) // a refused deletion has no row to mark
            m_refused.insert(error.recNo - 1, Platform::RefusalForUser(error.message));
    }
    // Repaints the rows so the new colours and tooltips show at once.
    DBGrid1->viewport()->update();
}

void MasterListWindow::SpeedButton4Click() {
    ClientDataSet1->CheckBrowseMode();
    // No pending changes: reload. Changes pending in a list edited in place: send them instead.
    // Otherwise only a notice, and the rows stay as they are.
    if (ClientDataSet1->ChangeCount() == 0)
        Reload();
    else if (m_config.editInPlace)
        SendChangeLog();
    else
        informationBox(QStringLiteral("数据已修改，请保存后再刷新。"), QStringLiteral("提示信息!"));
}

void MasterListWindow::Reload() {
    if (ClientDataSet1->Active())
        ClientDataSet1->Refresh();
    else
        ClientDataSet1->Open(); // the last search failed: its statement is tried again
}

void MasterListWindow::ArrangeToolbar(const QList<QWidget*>& order) {
    // The toolbar's layout is the QHBoxLayout built in the constructor, so the cast holds.
    auto* bar = static_cast<QBoxLayout*>(Panel1->layout());
    // Each control is taken out and put back at index i: asking for SpeedButton5 first moves it
    // from position 4 to 0 and shifts the buttons before it one place right; the stretch, selector
    // and search box keep their order after the named ones.
    for (int i = 0; i < order.size(); ++i) {
        bar->removeWidget(order[i]);
        bar->insertWidget(i, order[i]);
    }
}

void MasterListWindow::SpeedButton5Click() {
    if (!ClientDataSet1->Active() || ClientDataSet1->IsEmpty())
        return;
    if (!MayStore(*this))
        return;
    // Without a deleteStep the generic question is asked and the delete is never refused.
    const DeleteStep step =
        m_config.deleteStep ? m_config.deleteStep(*ClientDataSet1) : DeleteStep{false, kDeleteQuestion};
    // A refused step only informs; otherwise the row goes only when the answer is IdYes.
    if (step.refused)
        informationBox(step.text);
    else if (messageBox(step.text, kInfoTitle, 36) == IdYes)
        DeleteCurrent();
}

void MasterListWindow::DeleteCurrent() {
    ClientDataSet1->Delete();
}

void MasterListWindow::SpeedButton6Click() {
    m_printout->Preview(this);
}

void MasterListWindow::SpeedButton7Click() {
    closeWindow(*this);
}

void MasterListWindow::SpeedButton8Click() {
    ShowColumnSettings(this, m_config.columnSetupCode);
}

void MasterListWindow::Button2Click() {
    if (m_columns)
        m_columns->Apply();
}

void MasterListWindow::DBGrid1DblClick() {
    // Without the main frame the code is 0, which counts as a pick only if the table serves 0.
    const int code = Form1() ? Form1()->FormModeTag : 0;
    switch (RunPick(m_config.picks, code, *ClientDataSet1)) {
    case PickResult::NotAPick:
        // Only a list with an input box edits on a double-click that is no pick.
        if (!m_config.editInPlace)
            SpeedButton2Click();
        break;
    case PickResult::Done:
        ReturnToAsker(PickAsker(m_config.picks, code));
        SpeedButton7Click();
        break;
    case PickResult::Refused:
        // A refused pick writes nothing and leaves the list open for another choice.
        break;
    }
}

void MasterListWindow::DBGrid1TitleClick(int, const QString& title) {
    m_sort->TitleClick(title);
}

bool MasterListWindow::FormCloseQuery() {
    // Windows that do not ask close regardless of pending changes.
    return !m_config.asksBeforeClose || MayCloseOverUnsavedChanges(*ClientDataSet1);
}

// Once the program or the window has decided to close, nothing asks again.
void MasterListWindow::FormClose() {
    m_closed = true;
    if (m_sort)
        m_sort->Drop();
}

void MasterListWindow::closeEvent(QCloseEvent* event) {
    // Read before FormClose sets m_closed: a window already closed by the program neither asks nor
    // hands the focus back, while a user's close does both.
    const bool closingWithTheProgram = m_closed;
    if (!closingWithTheProgram && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    if (!closingWithTheProgram && Form1())
        ReturnToAskerOnClose(m_config.picks, Form1()->FormModeTag, *this);
}

void MasterListWindow::FormViewOnly() {
    // SpeedButton1 stays enabled only when adds is false, since the button then serves the window
    // in another way.
    SpeedButton1->setEnabled(!m_config.adds);
    SpeedButton3->setEnabled(false);
    SpeedButton5->setEnabled(false);
    if (m_config.editInPlace) {
        SpeedButton2->setEnabled(false);
        DBGrid1->setReadOnly(true);
    }
}

void MasterListWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent runs on every show; UniqueConnection keeps a single connection to the MDI
    // subwindow however often that happens. A window outside an MDI subwindow gets no activation
    // handler.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &MasterListWindow::FormActivate,
                Qt::UniqueConnection);
    Edit1->setFocus();
}

void MasterListWindow::FormActivate() {
    Platform::FocusAfterActivation(this, Edit1);
}

bool MasterListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // Up and Down step the list's current row while the typing stays in the search box;
        // returning true keeps the line edit from acting on these keys.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
            ClientDataSet1->Prior();
            return true;
        case Qt::Key_Down:
            ClientDataSet1->Next();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            DBGrid1DblClick();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Kavrel
