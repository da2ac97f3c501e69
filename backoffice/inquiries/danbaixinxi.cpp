/*
 * Fills the front-desk shift window. Each 刷新 reloads the front-desk operators and reopens
 * danbanxinxi for its layout. For each operator it then fetches the batch-entry rows, turns them
 * into an open-shift row if there is one, and appends that row to the shown dataset. The
 * constructor builds the three server datasets, the bar and the read-only grid, then runs 刷新 once,
 * so the window opens filled.
 */
#include "backoffice/inquiries/danbaixinxi.h"

#include "backoffice/inquiries/core/shiftinquiry.h"
#include "backoffice/shell/serverdataset.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/declarefields.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"
#include "rules/providers/catalogue.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

// Registers the window class so Form42 can find the open instance through the registry.
static const WindowRegistration<TForm42> danbaixinxiRegistration;

TForm42::TForm42() : QWidget(nullptr) {
    WindowRegistry::Track(this);
    setObjectName(u"Form42"_s);
    // Closing destroys the window, after which Form42 returns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"前台当班信息"_s);
    setMinimumSize(880, 300);
    ClientDataSet3 = NewServerDataSet(this, u"ClientDataSet3"_s, Rules::Providers::kOperators);
    ClientDataSet1 = NewServerDataSet(this, u"ClientDataSet1"_s, Rules::Providers::kAnySql);
    ClientDataSet2 = NewServerDataSet(this, u"ClientDataSet2"_s, Rules::Providers::kBatchEntry);
    SpeedButton4 = Platform::namedToolButton(this, "SpeedButton4", u"刷新"_s, {.minimumSize = {64, 0}});
    SpeedButton5 = Platform::namedToolButton(this, "SpeedButton5", u"关闭"_s, {.minimumSize = {64, 0}});
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm42::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm42::SpeedButton5Click);
    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSet(ClientDataSet1);

    auto* bar = new QHBoxLayout;
    bar->addWidget(SpeedButton4);
    bar->addWidget(SpeedButton5);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(DBGrid1, 1);
    SpeedButton4Click();
}

void TForm42::SpeedButton4Click() {
    // Only operators whose 属性 is 前台操作员 get a row.
    OpenQuery(*ClientDataSet3, {u"Select * from chaozhuoyuan where 属性 = ?"_s, {u"前台操作员"_s}});
    // Reopening the empty table drops the rows of the last 刷新.
    OpenQuery(*ClientDataSet1, {u"Select * from danbanxinxi"_s, {}});
    // The amounts show as money, 应交金额 (a text column of the table) to the right like the others.
    for (const QString& amount :
         {u"Pos销售"_s, u"实收金额"_s, u"Pos退货"_s, u"实付金额"_s, u"当班时钱箱金额"_s})
        ClientDataSet1->FieldByName(amount)->DisplayFormat = u"0.00"_s;
    ClientDataSet1->FieldByName(u"应交金额"_s)->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The names are collected first, then each one drives its own query on ClientDataSet2.
    QStringList operators;
    Platform::ForEachRow(*ClientDataSet3,
                         [&] { operators << ClientDataSet3->FieldByName(u"姓名"_s)->AsString(); });
    for (const QString& name : operators) {
        // The moment is taken per operator and given both to the query's params and to OpenShift,
        // so each row is computed against the same instant its figures were fetched for.
        const QDateTime now = QDateTime::currentDateTime();
        // Closed before its params change so that Open fetches again for this operator.
        ClientDataSet2->Close();
        ClientDataSet2->CommandText.clear();
        ClientDataSet2->Params() = OpenShiftParams(name, now);
        ClientDataSet2->Open();
        const std::optional<OpenShiftRow> row = OpenShift(name, ShiftFiguresOf(*ClientDataSet2), now);
        // An operator with no open shift adds no row.
        if (!row)
            continue;
        ClientDataSet1->Append();
        const auto set = [&](const QString& field, const QVariant& value) {
            ClientDataSet1->FieldByName(field)->SetValue(value);
        };
        set(u"操作员"_s, row->operatorName);
        set(u"开单张数"_s, row->bills);
        set(u"Pos销售"_s, row->sales);
        set(u"实收金额"_s, row->received);
        set(u"Pos退货"_s, row->returns);
        set(u"实付金额"_s, row->paidOut);
        set(u"开始时间"_s, row->start);
        set(u"结束时间"_s, row->end);
        set(u"当班时钱箱金额"_s, row->drawer);
        set(u"应交金额"_s, row->due);
        // Each row is posted before the next Append.
        ClientDataSet1->Post();
    }
    // Leaves the grid on the first row after the appends.
    ClientDataSet1->First();
}

void TForm42::SpeedButton5Click() {
    Platform::closeWindow(*this);
}

TForm42* Form42() {
    return WindowRegistry::Current<TForm42>();
}

} // namespace Kavrel
