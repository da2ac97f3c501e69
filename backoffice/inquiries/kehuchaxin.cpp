/*
 * Builds the partner summary window on the range list window. It has one server dataset of daily
 * sums and a partner box filled by typing or from the supplier or customer pick list. Below the
 * grid are two status bars of eleven panels each, labels above values. Each 查询 drops the title
 * sort, reopens the rows for the two days and the partner, and refills the value panels from the
 * rows' totals. The constructor applies the column settings and runs the first 查询 itself.
 */
#include "backoffice/inquiries/kehuchaxin.h"

#include "backoffice/inquiries/core/partnerinquiry.h"
#include "backoffice/listwindows/pickmode.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "backoffice/shell/columns/columnsettings.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/statuspanels.h"
#include "rules/providers/catalogue.h"

#include <QCursor>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;
using Platform::named;

// Registers the class so Form28 finds the open window.
static const WindowRegistration<TForm28> kehuchaxinRegistration;

namespace kehuchaxin {

QList<ListField> summaryFields() {
    const QString money = u"0.00"_s;
    // Every money column is a Float shown with two decimals.
    const auto amount = [&](const char16_t* name) {
        return ListField(QString::fromUtf16(name), {}, FieldType::Float, 0, 8, true, money);
    };
    return {{u"日期"_s, {}, FieldType::Text, 20, 10},
            {u"往来单位"_s, {}, FieldType::Text, 30, 14},
            {u"客户类型"_s, {}, FieldType::Text, 20, 9},
            amount(u"销售金额"),
            amount(u"销退金额"),
            amount(u"进货金额"),
            amount(u"进退金额"),
            amount(u"实收"),
            amount(u"实付"),
            amount(u"收款"),
            amount(u"付款"),
            {u"收支类型"_s, {}, FieldType::Text, 30, 10},
            amount(u"收入"),
            amount(u"费用")};
}

// One sort state for the window class: the turn carries over to the next window.
std::shared_ptr<SortState> sortState() {
    static const auto state = std::make_shared<SortState>();
    return state;
}

QStatusBar* totalsBar(QWidget* window, const char* name, QList<QLabel*>& panels) {
    auto* bar = named(new QStatusBar(window), name);
    // Eleven widths give eleven panels, one per total; the caller receives the labels through
    // panels.
    panels = Platform::AddStatusPanels(bar, {80, 80, 100, 80, 80, 80, 80, 80, 80, 80, 50});
    for (QLabel* panel : panels)
        panel->setAlignment(Qt::AlignCenter);
    return bar;
}

} // namespace kehuchaxin

TForm28::TForm28() : RangeListWindow(u"往来单位查询"_s) {
    WindowRegistry::Track(this);
    setObjectName(u"Form28"_s);
    ClientDataSet1 = AddDataSet("ClientDataSet1", Rules::Providers::kDaySums, kehuchaxin::summaryFields());

    SpeedButton1 = named(new QToolButton(Panel1), "SpeedButton1");
    SpeedButton1->setText(u"往来单位"_s);
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    N2 = named(PopupMenu1->addAction(u"供应商"_s), "N2");
    PopupMenu1->addSeparator();
    N1 = named(PopupMenu1->addAction(u"客户"_s), "N1");
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm28::SpeedButton1Click);
    connect(N2, &QAction::triggered, this, &TForm28::N2Click);
    connect(N1, &QAction::triggered, this, &TForm28::N1Click);
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    Edit1->setMinimumWidth(160);
    SpeedButton2 = named(new QToolButton(Panel1), "SpeedButton2");
    SpeedButton2->setText(u"字段设置"_s);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm28::SpeedButton2Click);
    Button1 = named(new QPushButton(this), "Button1");
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TForm28::Button1Click);
    Button2 = named(new QPushButton(u"往来单位字段设置"_s, this), "Button2");
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TForm28::Button2Click);
    LayOut({SpeedButton1, Edit1}, new QLabel(u"至"_s, Panel1), {SpeedButton2});

    QList<QLabel*> labels;
    StatusBar1 = kehuchaxin::totalsBar(this, "StatusBar1", labels);
    // The value panels are kept for Button1Click; the label panels are filled only once, here.
    StatusBar2 = kehuchaxin::totalsBar(this, "StatusBar2", m_values);
    const QStringList texts = PartnerTotalLabels();
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(texts.value(i));
    layout()->addWidget(StatusBar1);
    layout()->addWidget(StatusBar2);

    // The printout sums the ten money columns.
    ShowList(ClientDataSet1, {u"往来单位查询表"_s,
                              {u"销售金额"_s, u"销退金额"_s, u"进货金额"_s, u"进退金额"_s, u"实收"_s,
                               u"实付"_s, u"收款"_s, u"付款"_s, u"收入"_s, u"费用"_s},
                              true});
    DBGrid1->setRowColor([this](int row) { return ShadeOddRows(*ClientDataSet1, row); });
    // Every window of the class shares the one sort state from sortState.
    m_sort = std::make_unique<TitleClickSort>(ClientDataSet1, kehuchaxin::sortState(), ColumnAliases{});
    connect(DBGrid1, &Platform::DBGrid::titleClicked, this, &TForm28::DBGrid1TitleClick);
    m_columns = new ColumnSettings(this, u"往来单位查询表"_s, ClientDataSet1, BillListColumnAliases());
    ClientDataSet2 = named(m_columns->SettingsDataSet(), "ClientDataSet2");
    // Settings are applied before the first query, which runs from the constructor.
    Button2Click();
    SpeedButton4Click();
}

TForm28::~TForm28() {
    // Drops the sort when the window is destroyed, as each 查询 does before reopening.
    m_sort->Drop();
}

void TForm28::SpeedButton4Click() {
    // The sort is dropped before the rows are reopened.
    m_sort->Drop();
    OpenQuery(*ClientDataSet1,
              PartnerInquiryQuery(DateTimePicker1->date(), DateTimePicker2->date(), Edit1->text()));
    // The totals always follow a query.
    Button1Click();
}

void TForm28::Button1Click() {
    // Totals come from the rows now open; values past the list's end show as empty text.
    const QStringList values = PartnerTotalValues(PartnerInquiryTotals(*ClientDataSet1));
    for (int i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(values.value(i));
    // Puts the cursor back on the first row.
    ClientDataSet1->First();
}

void TForm28::SpeedButton1Click() {
    PopupMenu1->popup(QCursor::pos());
}

void TForm28::N2Click() {
    if (Form1())
        OpenPickList(*Form1(), 461, u"供应商资料"_s, u"TForm3"_s);
}

void TForm28::N1Click() {
    // The same holds for the customer pick list.
    if (Form1())
        OpenPickList(*Form1(), 462, u"客户资料"_s, u"TForm5"_s);
}

void TForm28::SpeedButton2Click() {
    ShowColumnSettings(this, 901);
}

void TForm28::Button2Click() {
    m_columns->Apply();
}

void TForm28::DBGrid1TitleClick(int, const QString& title) {
    // The column index is ignored; the sort goes by the title's text.
    m_sort->TitleClick(title);
}

TForm28* Form28() {
    return WindowRegistry::Current<TForm28>();
}

} // namespace Kavrel
