/*
 * The constructor builds the toolbar, the search box and the grid; Setup then binds them to one
 * PriceGridConfig. Setup gives the dataset the main window's connection, the provider and the
 * fields, adds a printout and, when a title is given, column settings, and runs the first search.
 * Each keystroke in the search box reopens the query over the configured columns. 保存 sends the
 * cached changes, and closing asks before cached changes are lost; 新 增 is left to subclasses.
 */
#include "backoffice/masterdata/pricing/pricegridwindow.h"

#include "backoffice/masterdata/common/sendchanges.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using Platform::ClientDataSet;

PriceGridWindow::PriceGridWindow(QWidget* parent) : QWidget(parent), ClientDataSet1(new ClientDataSet(this)) {
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));
    auto* bar = new QHBoxLayout;
    // Creates one auto-raised toolbar button, stores it in the named member and wires its click to
    // the slot; the bar shows the buttons in call order.
    auto button = [&](QToolButton*& target, const char* name, const QString& caption,
                      void (PriceGridWindow::*slot)()) {
        target = new QToolButton(this);
        target->setObjectName(QString::fromLatin1(name));
        target->setText(caption);
        target->setAutoRaise(true);
        connect(target, &QToolButton::clicked, this, slot);
        bar->addWidget(target);
    };
    button(SpeedButton1, "SpeedButton1", QStringLiteral("新 增"), &PriceGridWindow::SpeedButton1Click);
    button(SpeedButton2, "SpeedButton2", QStringLiteral("编 辑"), &PriceGridWindow::SpeedButton2Click);
    button(SpeedButton5, "SpeedButton5", QStringLiteral("删 除"), &PriceGridWindow::SpeedButton5Click);
    button(SpeedButton3, "SpeedButton3", QStringLiteral("保 存"), &PriceGridWindow::SpeedButton3Click);
    button(SpeedButton4, "SpeedButton4", QStringLiteral("刷 新"), &PriceGridWindow::SpeedButton4Click);
    button(SpeedButton6, "SpeedButton6", QStringLiteral("打 印"), &PriceGridWindow::SpeedButton6Click);
    button(SpeedButton8, "SpeedButton8", QStringLiteral("字段设置"), &PriceGridWindow::SpeedButton8Click);
    button(SpeedButton7, "SpeedButton7", QStringLiteral("关闭"), &PriceGridWindow::SpeedButton7Click);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("编号名称"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    bar->addWidget(Edit1);
    DBGrid1 = new Platform::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1);
}

PriceGridWindow::~PriceGridWindow() = default;

void PriceGridWindow::Setup(PriceGridConfig config) {
    m_config = std::move(config);
    setWindowTitle(m_config.caption);
    setWindowState(Qt::WindowMaximized);
    // Without a Form1, the dataset gets no remote server.
    ClientDataSet1->SetRemoteServer(Form1() ? Form1()->SocketConnection1 : nullptr);
    ClientDataSet1->ProviderName = m_config.provider;
    AddListFields(*ClientDataSet1, m_config.fields);
    m_printout = new GridPrintout(this, ClientDataSet1, m_config.printout);
    // An empty columnTitle leaves m_columns null, and Button2Click then does nothing.
    if (!m_config.columnTitle.isEmpty())
        m_columns = new ColumnSettings(this, m_config.columnTitle, ClientDataSet1);
    SpeedButton8->setVisible(m_config.columnSetupCode != 0);
    DBGrid1->setDataSet(ClientDataSet1);
    // Search runs once here; the textChanged connection is made last, so only later typing runs it
    // again.
    Search();
    Button2Click();
    connect(Edit1, &QLineEdit::textChanged, this, &PriceGridWindow::Search);
}

void PriceGridWindow::Search() {
    // The search box always uses one mode built on the spot, named 编号名称 and covering
    // searchColumns, so the config carries no modes of its own.
    const QString mode = QStringLiteral("编号名称");
    OpenQuery(*ClientDataSet1,
              BuildSearchQuery(m_config.table, {{mode, m_config.searchColumns, 0, {}}}, mode, Edit1->text()));
}

void PriceGridWindow::SpeedButton2Click() {
    // On an empty list the button does nothing instead of entering edit mode.
    if (!ClientDataSet1->IsEmpty())
        ClientDataSet1->Edit();
}

void PriceGridWindow::SpeedButton3Click() {
    // Any row still being edited is ended first, so it is part of what is sent.
    ClientDataSet1->CheckBrowseMode();
    SendChanges(*ClientDataSet1);
}

void PriceGridWindow::SpeedButton4Click() {
    ClientDataSet1->CheckBrowseMode();
    // ChangeCount is read after CheckBrowseMode, so an unfinished edit counts; with nothing
    // pending, the current search text is simply queried again.
    if (ClientDataSet1->ChangeCount() > 0)
        SpeedButton3Click();
    else
        Search();
}

void PriceGridWindow::SpeedButton5Click() {
    if (!ClientDataSet1->IsEmpty() && Platform::questionBox(QStringLiteral("确实要删除此记录吗?")))
        ClientDataSet1->Delete();
}

void PriceGridWindow::SpeedButton6Click() {
    m_printout->Preview(this);
}

void PriceGridWindow::SpeedButton7Click() {
    // Inside an MDI area the window is the subwindow's widget, so the subwindow is closed;
    // otherwise the window closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void PriceGridWindow::SpeedButton8Click() {
    // Guarded as well as hidden, so a direct call with code 0 does nothing.
    if (m_config.columnSetupCode != 0)
        ShowColumnSettings(this, m_config.columnSetupCode);
}

void PriceGridWindow::Button2Click() {
    if (m_columns)
        m_columns->Apply();
}

void PriceGridWindow::closeEvent(QCloseEvent* event) {
    // Same order as 刷新: end the row, then count the changes; the close goes ahead when nothing is
    // cached or the user answers yes.
    ClientDataSet1->CheckBrowseMode();
    if (ClientDataSet1->ChangeCount() > 0 &&
        Platform::messageBox(QStringLiteral("数据已修改未保存退出吗?"), Platform::kInfoTitle, 36) !=
            Platform::IdYes) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace Kavrel
