/*
 * The goods ranking window uses two datasets. ClientDataSet1 holds the stored bill lines of the
 * chosen days and ClientDataSet2, the one shown, holds ranking rows built on the client. A build
 * (SpeedButton4Click, also run by SpeedButton2 and once at creation) drops the title sort, then
 * Button1Click queries the lines, computes GoodsRanking and appends one row per result.
 * Button2Click then reads the five sum aggregates into the status panels. Title clicks sort
 * ClientDataSet2 through a sort state shared by every window of the class.
 */
#include "backoffice/inquiries/shanpaihang.h"

#include "backoffice/inquiries/core/goodsranking.h"
#include "backoffice/listwindows/titleclicksort.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/statuspanels.h"
#include "rules/providers/catalogue.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::FieldType;
using Platform::named;

static const WindowRegistration<TForm29> shanpaihangRegistration;

namespace shanpaihang {

// The five amount columns, in the order of the last five ranking fields and the five status
// panels. The aggregates are named after them too.
const QStringList kAmounts{u"销售金额"_s, u"销退金额"_s, u"进货金额"_s, u"进退金额"_s, u"毛利"_s};

QList<ListField> rankingFields() {
    // The ranking rows begin with date, code and name text fields. The date is always left empty
    // by Button1Click.
    QList<ListField> fields{{u"日期"_s, {}, FieldType::Text, 20, 0, false},
                            {u"编码"_s, {}, FieldType::Text, 20, 10},
                            {u"商品名称"_s, {}, FieldType::Text, 40, 30}};
    for (const QString& amount : kAmounts)
        fields.append({amount, {}, FieldType::Float, 0, 10, true, u"0.00"_s});
    return fields;
}

// One sort state for the window class: the turn carries over to the next window.
std::shared_ptr<SortState> sortState() {
    static const auto state = std::make_shared<SortState>();
    return state;
}

} // namespace shanpaihang

TForm29::TForm29() : RangeListWindow(u"商品排行版"_s) {
    WindowRegistry::Track(this);
    setObjectName(u"Form29"_s);
    ClientDataSet1 = AddDataSet("ClientDataSet1", Rules::Providers::kHistory, {});
    ClientDataSet2 =
        AddDataSet("ClientDataSet2", Rules::Providers::kGoodsRanking, shanpaihang::rankingFields());
    for (const QString& amount : shanpaihang::kAmounts)
        ClientDataSet2->AddSumAggregate(amount, amount);

    SpeedButton2 = named(new QToolButton(Panel1), "SpeedButton2");
    SpeedButton2->setText(u"商品排行版"_s);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm29::SpeedButton2Click);
    // SpeedButton2 runs the same build, so the inherited query button is hidden.
    SpeedButton4->hide(); // the build is 商品排行版
    Button1 = named(new QPushButton(this), "Button1");
    // Button1 and Button2 are never shown and exist only to be clicked or called from code.
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, &TForm29::Button1Click);
    Button2 = named(new QPushButton(this), "Button2");
    Button2->hide();
    connect(Button2, &QPushButton::clicked, this, &TForm29::Button2Click);
    LayOut({}, new QLabel(u"至"_s, Panel1), {SpeedButton2});

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    m_panels = Platform::AddStatusPanels(StatusBar1, QList<int>(5, 130));
    layout()->addWidget(StatusBar1);

    ShowList(ClientDataSet2, {u"商品排行版"_s, shanpaihang::kAmounts, false});
    DBGrid1->setRowColor([this](int row) { return ShadeOddRows(*ClientDataSet2, row); });
    m_sort = std::make_unique<TitleClickSort>(ClientDataSet2, shanpaihang::sortState(), ColumnAliases{});
    connect(DBGrid1, &Platform::DBGrid::titleClicked, this, &TForm29::DBGrid1TitleClick);
    // The first build runs at creation with the pickers' initial dates.
    SpeedButton4Click();
}

TForm29::~TForm29() {
    m_sort->Drop();
}

void TForm29::SpeedButton4Click() {
    // The sort is dropped first, so the rebuilt rows are not shown in the previous title order.
    m_sort->Drop();
    Button1Click();
    Button2Click();
}

void TForm29::SpeedButton2Click() {
    SpeedButton4Click();
}

void TForm29::Button1Click() {
    OpenQuery(*ClientDataSet1, GoodsRankingLinesQuery(DateTimePicker1->date(), DateTimePicker2->date()));
    // The ranking is computed entirely from the lines just read, before ClientDataSet2 is
    // reopened.
    const QList<RankingRow> rows = GoodsRanking(RankingLines(*ClientDataSet1));
    // Opening sppaihang gives ClientDataSet2 its layout. The computed rows are then appended on
    // the client.
    OpenQuery(*ClientDataSet2, {u"Select * from sppaihang order by 销售金额 DESC"_s, {}});
    // The grid is not updated for each appended row, only once EnableControls runs.
    ClientDataSet2->DisableControls();
    for (const RankingRow& row : rows) {
        ClientDataSet2->Append();
        // The eight values line up with the eight fields by position: empty date, code, name, then
        // the five amounts in kAmounts order. Reordering either list would put values in the wrong
        // columns.
        const QVariantList values{QString(),           row.code,         row.name,
                                  row.sales,           row.salesReturns, row.purchases,
                                  row.purchaseReturns, row.profit};
        for (int i = 0; i < values.size(); ++i)
            ClientDataSet2->Fields()[i]->SetValue(values[i]);
        ClientDataSet2->Post();
    }
    ClientDataSet2->EnableControls();
    ClientDataSet2->First();
}

void TForm29::Button2Click() {
    // An empty ranking shows zeros rather than the totals of an earlier build.
    QList<double> sums;
    for (const QString& amount : shanpaihang::kAmounts)
        sums << ClientDataSet2->AggregateValue(amount).toDouble();
    const QStringList texts = RankingTotalPanels(sums);
    // texts.value(i) gives an empty string when fewer texts than panels come back, so no index
    // goes out of range.
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setText(texts.value(i));
}

void TForm29::DBGrid1TitleClick(int, const QString& title) {
    // Every title is handed to the sort; no column is left out here.
    m_sort->TitleClick(title);
}

TForm29* Form29() {
    return WindowRegistry::Current<TForm29>();
}

} // namespace Kavrel
