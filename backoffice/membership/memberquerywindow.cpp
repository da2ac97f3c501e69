/*
 * Builds the shared frame of the member query windows: a maximised, delete-on-close widget holding
 * two date pickers, a slot for the derived window's search controls, four buttons and a read-only,
 * row-selecting grid over ClientDataSet1. The dataset is created before the printout and the
 * column settings, which both take it. A derived window declares its fields and its search
 * controls and then calls Start, which runs its own query and applies the column settings.
 */
#include "backoffice/membership/memberquerywindow.h"

#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

MemberQueryWindow::MemberQueryWindow(const MemberQueryConfig& config, QWidget* parent)
    : QWidget(parent), m_config(config) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(config.caption);
    setWindowState(Qt::WindowMaximized);
    // Created first, because the grid, the printout and the column settings all receive it.
    ClientDataSet1 = NewMemberDataSet(this, QStringLiteral("ClientDataSet1"), config.provider);

    auto* bar = new QHBoxLayout;
    // Both pickers start on today's date; a derived window may move them, as the birthday reminder
    // does with the second.
    auto picker = [&](QDateTimeEdit*& target, const char* name) {
        target = Platform::namedDatePicker(this, name);
        target->setDate(QDate::currentDate());
    };
    picker(DateTimePicker1, "DateTimePicker1");
    picker(DateTimePicker2, "DateTimePicker2");
    bar->addWidget(DateTimePicker1);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(DateTimePicker2);
    // Kept so that SearchBar can give it to derived windows; it sits between the date range and
    // the buttons.
    m_search = new QHBoxLayout;
    bar->addLayout(m_search);
    AddBarButton(this, bar, SpeedButton4, "SpeedButton4", QStringLiteral("查询"),
                 &MemberQueryWindow::SpeedButton4Click);
    AddBarButton(this, bar, SpeedButton3, "SpeedButton3", QStringLiteral("打印"),
                 &MemberQueryWindow::SpeedButton3Click);
    AddBarButton(this, bar, SpeedButton8, "SpeedButton8", QStringLiteral("字段设置"),
                 &MemberQueryWindow::SpeedButton8Click);
    AddBarButton(this, bar, SpeedButton5, "SpeedButton5", QStringLiteral("关闭"),
                 &MemberQueryWindow::SpeedButton5Click);
    bar->addStretch();

    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSet(ClientDataSet1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1);

    m_printout = new GridPrintout(this, ClientDataSet1, config.printout);
    m_columns = new ColumnSettings(this, config.columnTitle, ClientDataSet1, config.aliases);
    m_columns->SettingsDataSet()->setObjectName(QStringLiteral("ClientDataSet3"));
}

MemberQueryWindow::~MemberQueryWindow() = default;

// Must be called from the derived constructor after the fields are declared. SpeedButton4Click is
// pure here and dispatches to the derived override only once construction has reached the derived
// class. The column settings are then applied to the fields the query has just filled.
void MemberQueryWindow::Start() {
    SpeedButton4Click();
    Button2Click();
}

void MemberQueryWindow::SpeedButton3Click() {
    m_printout->Preview(this);
}

void MemberQueryWindow::SpeedButton8Click() {
    ShowColumnSettings(this, m_config.columnSetupCode);
}

void MemberQueryWindow::SpeedButton5Click() {
    Platform::closeWindow(*this);
}

// Reapplies the column settings to the grid's dataset; the column-settings dialog calls back here.
void MemberQueryWindow::Button2Click() {
    m_columns->Apply();
}

} // namespace Kavrel
