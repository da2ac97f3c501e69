/*
 * Builds and drives the shared inquiry window. A subclass constructs it, tracks itself and calls
 * Setup, which creates the dataset and its fields, the top bar, the grid with its tint and pop-up
 * menu, the hidden buttons, the column settings and the printout. Each 查询 reads the bar into a
 * filter and builds the bound query. It stores that query, puts its SQL in a hidden button, runs
 * it under a wait cursor and then calls the subclass's AfterQuery. Activating the window runs 查询
 * again, and the pop-up reruns the stored query whole or narrowed to its last lines.
 */
#include "backoffice/inquiries/inquirywindow.h"

#include "backoffice/inquiries/core/inquiryimport.h"
#include "backoffice/listwindows/gridprintout.h"
#include "backoffice/listwindows/pickmode.h"
#include "backoffice/shell/columns/columnaliases.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/waitcursor.h"

#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DBGrid;

namespace inquirywindow {

using Platform::named;

// The bar's flat, text-only buttons.
const Platform::ToolButtonLook kBarButton{.style = Qt::ToolButtonTextOnly, .autoRaise = true};

// Pickers start at today, so a new window covers only the current day.
QDateEdit* dayPicker(QWidget* parent, const char* name) {
    auto* picker = Platform::namedDatePicker<QDateEdit>(parent, name);
    picker->setDate(QDate::currentDate());
    return picker;
}

} // namespace inquirywindow

InquiryWindow::InquiryWindow() : QWidget(nullptr) {
    // Hooks MDI activation, so every activation reruns the query with the bar's current values.
    Platform::OnMdiActivate(this, [this] { FormActivate(); });
}

void InquiryWindow::Setup(InquiryConfig config) {
    using namespace inquirywindow;
    // The configuration is stored first; the bar, the hidden buttons and the settings all read it.
    m_config = std::move(config);
    setWindowTitle(m_config.caption);
    setWindowState(Qt::WindowMaximized);
    ClientDataSet1 = NewServerDataSet(this, u"ClientDataSet1"_s, m_config.provider);
    Platform::DeclareFields(*ClientDataSet1, m_config.fields);

    // The layout exists before BuildTopBar, which adds the bar to it, so the bar sits above the
    // grid.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    BuildTopBar();
    DBGrid1 = named(new DBGrid(this), "DBGrid1");
    DBGrid1->setDataSet(ClientDataSet1);
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows the subclass reports as tinted get the shade colour; the others get an invalid QColor
    // and keep their default look.
    DBGrid1->setRowColor([this](int row) {
        return RowTinted(row) ? Platform::colorFromValue(Platform::kRowShadeValue) : QColor();
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    m_layout->addWidget(DBGrid1, 1);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    named(PopupMenu2->addAction(u"显示单条"_s), "MenuItem1");
    named(PopupMenu2->addAction(u"显示明细"_s), "MenuItem3");
    // Indices 0 and 1 are the two items just added; items a subclass adds later come after them.
    connect(PopupMenu2->actions().at(0), &QAction::triggered, this, &InquiryWindow::MenuItem1Click);
    connect(PopupMenu2->actions().at(1), &QAction::triggered, this, &InquiryWindow::MenuItem3Click);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    Button1 = named(new QPushButton(this), "Button1");
    Button2 = named(new QPushButton(u"字段设置"_s, this), "Button2");
    Button3 = named(new QPushButton(this), "Button3");
    // Set after m_config, since which button holds the flag depends on lastQueryInButton1, and
    // after the buttons exist.
    ImportFlagButton()->setText(kNoImportMode);
    for (QPushButton* hidden : {Button1, Button2, Button3})
        hidden->hide();
    connect(Button2, &QPushButton::clicked, this, &InquiryWindow::Button2Click);

    m_columns = new ColumnSettings(this, m_config.columnTitle, ClientDataSet1, BillListColumnAliases());
    ClientDataSet2 = named(m_columns->SettingsDataSet(), "ClientDataSet2");
    m_printout = new GridPrintout(this, ClientDataSet1, {m_config.printTitle, {u"金额"_s, u"毛利"_s}, true});
    named(&m_printout->Report(), "frxReport1");
    // Applies the stored column settings once the dataset and the settings exist.
    Button2Click();
}

InquiryWindow::~InquiryWindow() = default;

void InquiryWindow::BuildTopBar() {
    using namespace inquirywindow;
    auto* bar = new QHBoxLayout;
    SpeedButton1 = Platform::namedToolButton(this, "SpeedButton1", u"往来单位"_s, kBarButton);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    connect(named(PopupMenu1->addAction(u"供应商"_s), "N2"), &QAction::triggered, this,
            &InquiryWindow::N2Click);
    connect(named(PopupMenu1->addAction(u"客户"_s), "N1"), &QAction::triggered, this,
            &InquiryWindow::N1Click);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(140);
    DateTimePicker1 = dayPicker(this, "DateTimePicker1");
    DateTimePicker2 = dayPicker(this, "DateTimePicker2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems(goodsKindItems());
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit2->setMinimumWidth(120);
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    ComboBox2->setEditable(true);
    ComboBox2->setMaxVisibleItems(20);
    ComboBox2->addItems(m_config.billTypes);
    SpeedButton4 = Platform::namedToolButton(this, "SpeedButton4", u"查询"_s, kBarButton);
    SpeedButton2 = Platform::namedToolButton(this, "SpeedButton2", u"字段设置"_s, kBarButton);
    SpeedButton3 = Platform::namedToolButton(this, "SpeedButton3", u"打印"_s, kBarButton);
    SpeedButton5 = Platform::namedToolButton(this, "SpeedButton5", u"关闭"_s, kBarButton);
    bar->addWidget(SpeedButton1);
    bar->addWidget(Edit1, 2);
    bar->addWidget(DateTimePicker1);
    bar->addWidget(new QLabel(u"至"_s, this));
    bar->addWidget(DateTimePicker2);
    bar->addWidget(ComboBox1);
    bar->addWidget(Edit2, 2);
    bar->addWidget(ComboBox2);
    for (QToolButton* button : {SpeedButton4, SpeedButton2, SpeedButton3, SpeedButton5})
        bar->addWidget(button);
    bar->addStretch(1);
    m_layout->addLayout(bar);
    connect(SpeedButton1, &QToolButton::clicked, this, &InquiryWindow::SpeedButton1Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &InquiryWindow::SpeedButton4Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &InquiryWindow::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &InquiryWindow::SpeedButton3Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &InquiryWindow::SpeedButton5Click);
}

QPushButton* InquiryWindow::LastQueryButton() const {
    // The two getters always return different buttons, so the SQL and the import flag never share
    // one.
    return m_config.lastQueryInButton1 ? Button1 : Button3;
}

QPushButton* InquiryWindow::ImportFlagButton() const {
    return m_config.lastQueryInButton1 ? Button3 : Button1;
}

QString InquiryWindow::ImportModeFlag() const {
    return ImportFlagButton()->text();
}

QString InquiryWindow::TextAt(int row, const QString& field) const {
    const Platform::Field* f = ClientDataSet1->FindField(field);
    // An unknown field or a row outside 0..RecordCount-1 gives an empty string; with three rows,
    // row 3 reads empty.
    return f && row >= 0 && row < ClientDataSet1->RecordCount()
               ? ClientDataSet1->ValueAt(row, f->Index()).toString()
               : QString();
}

void InquiryWindow::FormActivate() {
    SpeedButton4Click();
}

void InquiryWindow::SpeedButton4Click() {
    InquiryFilter filter;
    // Every bar value is read as shown, including the combo boxes' typed text.
    filter.firstDay = DateTimePicker1->date();
    filter.lastDay = DateTimePicker2->date();
    filter.partner = Edit1->text();
    filter.goodsKind = ComboBox1->currentText();
    filter.goods = Edit2->text();
    filter.billType = ComboBox2->currentText();
    m_lastQuery = inquiryQuery(m_config.table, filter);
    // The SQL goes into the hidden button before the run, so other code reading it sees the query
    // now shown.
    LastQueryButton()->setText(m_lastQuery.sql);
    RunQuery(m_lastQuery);
    // The subclass's hook runs only after the rows are open.
    AfterQuery();
}

void InquiryWindow::RunQuery(const Platform::BoundQuery& query) {
    // The wait cursor lasts until the open returns.
    const Platform::WaitCursor wait;
    Platform::OpenQuery(*ClientDataSet1, query);
}

void InquiryWindow::MenuItem1Click() {
    // Before any query there is nothing to narrow, so the item does nothing.
    if (m_lastQuery.sql.isEmpty())
        return;
    RunQuery(lastLinesOnly(m_lastQuery));
}

void InquiryWindow::MenuItem3Click() {
    // Reruns the stored query whole, undoing 显示单条 without rereading the bar.
    RunQuery(m_lastQuery);
}

void InquiryWindow::SpeedButton1Click() {
    PopupMenu1->popup(QCursor::pos());
}

void InquiryWindow::N1Click() {
    // The pick list opens only while the main window Form1 exists; the pick code comes from the
    // configuration.
    if (Form1())
        OpenPickList(*Form1(), m_config.customerPick, u"客户资料"_s, u"TForm5"_s);
}

void InquiryWindow::N2Click() {
    if (Form1())
        OpenPickList(*Form1(), m_config.supplierPick, u"供应商资料"_s, u"TForm3"_s);
}

void InquiryWindow::SpeedButton2Click() {
    // The settings are applied before the dialog opens, so it starts from the grid as it stands.
    Button2Click();
    ShowColumnSettings(this, m_config.columnSetupCode);
}

void InquiryWindow::Button2Click() {
    m_columns->Apply();
}

void InquiryWindow::SpeedButton3Click() {
    m_printout->Preview(this);
}

void InquiryWindow::SpeedButton5Click() {
    CloseWindow();
}

void InquiryWindow::CloseWindow() {
    Platform::closeWindow(*this);
}

} // namespace Kavrel
