/*
 * Edits operator rights in the "权限设置" window. The left grid lists the operators of chaozhuoyuan,
 * and each change of the current operator refreshes the right side. For a back-office operator it
 * shows his qian rows, where a click on 修改 or 查看 toggles and stores a right. For a till operator
 * it shows three check boxes bound to his A1 to A3 fields. An operator is added by opening the
 * staff list with a pick code and receiving the chosen person through StaffPick. Closing asks
 * about unsaved operator changes.
 */
#include "backoffice/shell/admin/qianxian.h"

#include "backoffice/shell/admin/empti.h"
#include "backoffice/shell/admin/operators.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/menurights.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/mimaxiugai.h"
#include "backoffice/shell/unsavedchanges.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/viewonly.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbedits.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;

namespace {
const WindowRegistration<TForm16> qianxianRegistration;

// Creates a named check box bound to a field of the operator dataset, so ticking it edits that
// field of the current operator; 保存 applies such edits.
Platform::DBCheckBox* rightBox(QWidget* parent, const QString& name, const QString& text,
                               Platform::ClientDataSet* operators, const QString& field) {
    auto* box = Platform::makeNamed<Platform::DBCheckBox>(parent, name, text);
    box->setDataField(operators, field);
    return box;
}
} // namespace

TForm16::TForm16() {
    WindowRegistry::Track(this);
    setObjectName(u"Form16"_s);
    setWindowTitle(u"权限设置"_s);

    // Without a main window, both datasets get a null server.
    Platform::AppServer* server = Form1() ? Form1()->SocketConnection1 : nullptr;
    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->SetRemoteServer(server);
    ClientDataSet1->ProviderName = Rules::Providers::kOperators;
    ClientDataSet1->AddField(u"编号"_s, FieldType::Text, 20)->Visible = false;
    ClientDataSet1->AddField(u"姓名"_s, FieldType::Text, 30)->DisplayWidth = 21;
    ClientDataSet1->AddField(u"Pass"_s, FieldType::Text, 128)->Visible = false;
    ClientDataSet1->AddField(u"Power"_s, FieldType::Text, 20)->Visible = false;
    ClientDataSet1->AddField(u"属性"_s, FieldType::Text, 20)->DisplayWidth = 12;
    ClientDataSet1->AddField(u"状态"_s, FieldType::Text, 10)->Visible = false;
    // A1 to A9 are declared, but only A1 to A3 get check boxes here.
    for (int i = 1; i <= 9; ++i)
        ClientDataSet1->AddField(u"A%1"_s.arg(i), FieldType::Bool)->Visible = false;

    ClientDataSet2 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet2");
    ClientDataSet2->SetRemoteServer(server);
    ClientDataSet2->ProviderName = Rules::Providers::kRights;
    ClientDataSet2->AddField(u"Xinming"_s, FieldType::Text, 20)->Visible = false;
    ClientDataSet2->AddField(u"Pianhao"_s, FieldType::Text, 15)->Visible = false;
    ClientDataSet2->AddField(u"Qianxian"_s, FieldType::Text, 30)->DisplayLabel = u"权限"_s;
    // DBGrid2CellClick passes these display labels to ToggleRight as the column title. They must
    // stay exactly 修改 and 查看, or clicks stop toggling anything.
    for (const auto& [name, label] : {std::pair{u"edit"_s, u"修改"_s}, std::pair{u"chakan"_s, u"查看"_s}}) {
        Platform::Field* flag = ClientDataSet2->AddField(name, FieldType::Bool);
        flag->DisplayLabel = label;
        // Shows a tick for true and nothing for false.
        flag->DisplayFormat = u"√;"_s;
        flag->DisplayWidth = 6;
    }
    ClientDataSet2->AddField(u"Yinxi"_s, FieldType::Bool)->Visible = false;

    auto* toolbar = new QToolBar(this);
    toolbar->addWidget(SpeedButton1 = Platform::namedToolButton(this, "SpeedButton1", u"新增"_s));
    toolbar->addWidget(SpeedButton2 = Platform::namedToolButton(this, "SpeedButton2", u"删除"_s));
    toolbar->addWidget(SpeedButton3 = Platform::namedToolButton(this, "SpeedButton3", u"修改密码"_s));
    toolbar->addWidget(SpeedButton5 = Platform::namedToolButton(this, "SpeedButton5", u"删除表中数据"_s));
    toolbar->addWidget(SpeedButton6 = Platform::namedToolButton(this, "SpeedButton6", u"保存"_s));
    toolbar->addWidget(SpeedButton4 = Platform::namedToolButton(this, "SpeedButton4", u"关闭"_s));
    PopupMenu1 = Platform::makeNamed<QMenu>(this, "PopupMenu1");
    // The action texts are the operator kinds themselves.
    QAction* backOffice = Platform::named(PopupMenu1->addAction(kBackOfficeOperator), "N1");
    QAction* till = Platform::named(PopupMenu1->addAction(kTillOperator), "N2");

    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSet(ClientDataSet1);

    PageControl1 = Platform::makeNamed<QTabWidget>(this, "PageControl1");
    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid2");
    DBGrid2->setReadOnly(true);
    DBGrid2->setDataSet(ClientDataSet2);
    DBGrid2->setRowColor([this](int row) {
        // The field is looked up by name; if it is absent, no row is coloured.
        const Platform::Field* flag = ClientDataSet2->FindField(u"Yinxi"_s);
        return flag && ClientDataSet2->ValueAt(row, flag->Index()).toBool()
                   ? Platform::colorFromValue(10274786)
                   : QColor();
    });
    // Tab 0 is the back-office rights grid and tab 1 the till page; DBGrid1CellClick selects the
    // tab by these indexes.
    PageControl1->addTab(DBGrid2, kBackOfficeOperator);
    auto* tillPage = new QWidget(this);
    GroupBox1 = Platform::makeNamed<QGroupBox>(tillPage, "GroupBox1", u"前台权限"_s);
    CheckBox1 = rightBox(GroupBox1, u"CheckBox1"_s, u"允许修改单价"_s, ClientDataSet1, u"A1"_s);
    CheckBox2 = rightBox(GroupBox1, u"CheckBox2"_s, u"允许修改折扣"_s, ClientDataSet1, u"A2"_s);
    CheckBox3 = rightBox(GroupBox1, u"CheckBox3"_s, u"允许欠款"_s, ClientDataSet1, u"A3"_s);
    auto* boxes = new QVBoxLayout(GroupBox1);
    for (QWidget* box : {CheckBox1, CheckBox2, CheckBox3})
        boxes->addWidget(box);
    auto* tillLayout = new QVBoxLayout(tillPage);
    tillLayout->addWidget(GroupBox1);
    tillLayout->addStretch();
    PageControl1->addTab(tillPage, kTillOperator);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(PageControl1);
    splitter->setSizes({260, 540});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter);
    resize(800, 560);
    setWindowState(Qt::WindowMaximized);

    // 新增 adds nothing directly. It pops up the kind menu, and each kind opens the staff list with
    // its own pick code.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { PopupMenu1->popup(QCursor::pos()); });
    connect(backOffice, &QAction::triggered, this, &TForm16::N1Click);
    connect(till, &QAction::triggered, this, &TForm16::N2Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm16::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm16::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm16::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm16::SpeedButton6Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm16::SpeedButton4Click);
    // Every way the current operator changes (a click, the keys, an add, a delete, a refused add taken
    // back, a reopen) shows his rights, never those of the operator shown before.
    connect(ClientDataSet1, &Platform::ClientDataSet::currentChanged, this, &TForm16::DBGrid1CellClick);
    connect(DBGrid2, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { DBGrid2CellClick(index.column()); });

    FormCreate();
}

void TForm16::FormCreate() {
    OpenOperators(*ClientDataSet1);
}

void TForm16::LoadOperatorRights() {
    // Passes the current operator's name, code and kind to the dataset-level loader.
    Kavrel::LoadOperatorRights(*ClientDataSet2, ClientDataSet1->FieldByName(u"姓名"_s)->AsString(),
                               ClientDataSet1->FieldByName(u"编号"_s)->AsString(),
                               ClientDataSet1->FieldByName(u"属性"_s)->AsString());
}

void TForm16::DBGrid1CellClick() {
    // An operator being appended has no name yet: he is shown once he is stored.
    if (ClientDataSet1->State() != Platform::DataSetState::Browse || ClientDataSet1->IsEmpty())
        return;
    const bool till = ClientDataSet1->FieldByName(u"属性"_s)->AsString() == kTillOperator;
    PageControl1->setCurrentIndex(till ? 1 : 0);
    // A till operator's rights rows are only shown as denied and are not stored, so his grid is
    // disabled.
    DBGrid2->setEnabled(!till);
    // The till boxes are editable only for a till operator, and only when the window is not
    // view-only.
    GroupBox1->setEnabled(till && !Platform::IsViewOnly(this));
    LoadOperatorRights();
}

void TForm16::DBGrid2CellClick(int column) {
    // A click becomes the label of the column's field; a column with no field does nothing.
    if (const Platform::Field* field = DBGrid2->columnField(column))
        ToggleRight(*ClientDataSet2, field->Label());
}

void TForm16::OpenStaffList(int pickCode) {
    if (TForm1* frame = Form1())
        ShowChildByCaption(*frame, pickCode, u"内部职员"_s, u"TForm26"_s);
}

void TForm16::N1Click() {
    OpenStaffList(kPickBackOfficeOperator);
}

void TForm16::N2Click() {
    OpenStaffList(kPickTillOperator);
}

bool TForm16::StaffPick(const QString& name, const QString& code) {
    // The pick code is read from the main window's FormModeTag. Only the two operator pick codes
    // make this an operator add; any other value returns false and adds nothing.
    const int pickCode = Form1() ? Form1()->FormModeTag : 0;
    if (pickCode != kPickBackOfficeOperator && pickCode != kPickTillOperator)
        return false;
    const QString refused =
        AddOperator(*ClientDataSet1, name, code,
                    pickCode == kPickBackOfficeOperator ? kBackOfficeOperator : kTillOperator);
    if (!refused.isEmpty()) {
        // A name that is already an operator is reported, and nothing is added.
        Platform::informationBox(refused, Platform::kInfoTitle, this);
        return false;
    }
    DBGrid1CellClick(); // storing the new operator left him current without a move
    return true;
}

void TForm16::SpeedButton2Click() {
    // The administrator is refused here before any question is asked; DeleteOperator checks again.
    if (ClientDataSet1->IsEmpty() || ClientDataSet1->FieldByName(u"姓名"_s)->AsString() == kAdministratorName)
        return;
    if (!Platform::questionBox(u"确实要删除此操作员吗?"_s, Platform::kInfoTitle, this))
        return;
    // The operator and his rights rows are deleted together, and the operator list is reopened.
    DeleteOperator(*ClientDataSet1, *ClientDataSet2);
}

void TForm16::SpeedButton3Click() {
    if (ClientDataSet1->IsEmpty())
        return;
    TForm17 dialog(ClientDataSet1, this);
    Platform::execDialog(dialog);
}

void TForm16::SpeedButton5Click() {
    TForm18 dialog(this);
    Platform::execDialog(dialog);
}

void TForm16::SpeedButton6Click() {
    // CheckBrowseMode posts a pending edit, such as a ticked till box, before the apply. On
    // refusal only the first error is shown, and the changes stay pending.
    ClientDataSet1->CheckBrowseMode();
    if (ClientDataSet1->ApplyUpdates(-1) > 0)
        Platform::warningBox(Platform::RefusalForUser(ClientDataSet1->UpdateErrors().first().message),
                             Platform::kInfoTitle, this);
}

void TForm16::FormViewOnly() {
    // View-only disables every button that stores data or opens a dialog that does; only 关闭 stays
    // enabled.
    for (QToolButton* storing : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton5, SpeedButton6})
        storing->setEnabled(false);
}

void TForm16::SpeedButton4Click() {
    Platform::closeWindow(*this);
}

bool TForm16::FormCloseQuery() {
    // Once FormClose has run, later close requests pass without asking again.
    return m_closed || MayCloseOverUnsavedChanges(*ClientDataSet1);
}

void TForm16::FormClose() {
    m_closed = true;
}

void TForm16::closeEvent(QCloseEvent* event) {
    // A refused close keeps the window open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QWidget::closeEvent(event);
}

bool StaffPick(const QString& name, const QString& code) {
    // Hands the pick to the TForm16 the registry returns as current; without one, the result is
    // false.
    TForm16* editor = WindowRegistry::Current<TForm16>();
    return editor && editor->StaffPick(name, code);
}

} // namespace Kavrel
