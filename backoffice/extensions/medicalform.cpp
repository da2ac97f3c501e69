// The inpatient list's controls and datasets, top to bottom as the form lays them out.

#include "backoffice/extensions/core/feelines.h"
#include "backoffice/extensions/core/inpatientbill.h"
#include "backoffice/extensions/medical.h"
#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/pairgrid.h"
#include "rules/providers/catalogue.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

// Every total box is made here: read-only, and bounded to 60 to 90 wide so that the seven totals
// of the two bars and the two in the header stay narrow.
QLineEdit* medicalTotalBox(QWidget* parent, const char* name) {
    auto* box = namedReadOnlyBox(parent, name);
    box->setMinimumWidth(60);
    box->setMaximumWidth(90);
    return box;
}

// A named dataset bound to the server and a provider name. The fee items and the agreed prices
// read through it; the fee lines are built without it, so they stay in the window.
ClientDataSet* medicalDataSet(QObject* owner, const char* name, AppServer* server, const QString& provider) {
    auto* data = makeNamed<ClientDataSet>(owner, name);
    data->SetRemoteServer(server);
    data->ProviderName = provider;
    return data;
}

} // namespace

// The order matters. The datasets come first because BuildGrids binds DBGrid1 and DBGrid2 to
// ClientDataSet1 and ClientDataSet2, which would still be null otherwise. Splitter1 exists only
// after BuildGrids. The bars take buttons and boxes that BuildButtons makes, so it must run before
// them.
void TForm61::BuildForm(AppServer* server) {
    // The fee lines are held in the window: they never read from the server.
    ClientDataSet1 = makeNamed<ClientDataSet>(this, "ClientDataSet1");
    DeclareFeeLines(*ClientDataSet1);
    ClientDataSet2 = medicalDataSet(this, "ClientDataSet2", server, Rules::Providers::kGoods);
    DeclareFeeItems(*ClientDataSet2);
    // No field declaration is made for ClientDataSet14, and no grid of this form shows it.
    ClientDataSet14 = medicalDataSet(this, "ClientDataSet14", server, Rules::Providers::kTrackedPrices);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildHeader());
    BuildGrids();
    // The stretch of 1 gives the splitter all spare height; the header and the two bars keep their
    // own size.
    layout->addWidget(Splitter1, 1);
    BuildButtons();
    // Two bars, so that the list fits a screen 1024 wide: the totals with the main buttons, then the
    // navigation with the category totals.
    layout->addLayout(Bar({{u"合计数量"_s, Edit4}, {u"合计金额"_s, Edit6}}, {},
                          {SpeedButton1, SpeedButton14, SpeedButton3, SpeedButton4}));
    // Bar places the lead buttons, then the labelled boxes, then a stretch, then the trailing
    // buttons. So in this bar the navigation sits at the left before the category totals, while
    // the first bar pushes its buttons to the right edge.
    layout->addLayout(Bar({{u"医药费"_s, Edit18},
                           {u"诊查费"_s, Edit19},
                           {u"治疗费"_s, Edit20},
                           {u"材料费"_s, Edit21},
                           {u"医保目录下药品总计"_s, Edit13}},
                          {SpeedButton6, SpeedButton7, SpeedButton5, SpeedButton8}, {}));
    // The hidden boxes are built last and are put in no layout.
    BuildHiddenBoxes();
}

// The patient, the stay and the clinic's boxes, the list's totals and the fee-item search, six to a row.
QGridLayout* TForm61::BuildHeader() {
    Edit2 = makeNamed<QLineEdit>(this, "Edit2");
    Edit1 = makeNamed<QLineEdit>(this, "Edit1");
    Edit1->setMinimumWidth(140);
    Edit12 = makeNamed<QLineEdit>(this, "Edit12");
    // Each new form starts with 现金 as the payment method.
    Edit12->setText(u"现金"_s);
    ComboBox7 = makeNamed<QComboBox>(this, "ComboBox7");
    ComboBox7->setEditable(true);
    Edit14 = makeNamed<QLineEdit>(this, "Edit14");
    Edit15 = makeNamed<QLineEdit>(this, "Edit15");
    // Both dates open on today, and DateTimePicker1 is the list's date.
    for (auto [picker, name] :
         {std::pair{&DateTimePicker1, "DateTimePicker1"}, {&DateTimePicker2, "DateTimePicker2"}}) {
        *picker = namedDatePicker<QDateEdit>(this, name);
        (*picker)->setDate(QDate::currentDate());
    }
    Edit16 = medicalTotalBox(this, "Edit16");
    Edit17 = medicalTotalBox(this, "Edit17");
    ComboBox5 = makeNamed<QComboBox>(this, "ComboBox5");
    ComboBox5->setEditable(true);
    ComboBox5->addItems(FeeItemSearchModes());
    // The search opens in 编号 mode; the box is editable, so a text that is not among the listed
    // modes can also stand.
    ComboBox5->setCurrentText(u"编号"_s);
    Edit3 = makeNamed<QLineEdit>(this, "Edit3");
    auto* header = new QGridLayout;
    // With six pairs to a row, the twelve label and box pairs below fill exactly two rows.
    PairGrid headerGrid(header, this, 6, Qt::AlignRight);
    for (const auto& [label, box] : QList<std::pair<QString, QWidget*>>{{u"姓名"_s, Edit2},
                                                                        {u"住院号码"_s, Edit1},
                                                                        {u"支付方式"_s, Edit12},
                                                                        {u"病人科室"_s, ComboBox7},
                                                                        {u"医生姓名"_s, Edit14},
                                                                        {u"病人床号"_s, Edit15},
                                                                        {u"入院日期"_s, DateTimePicker1},
                                                                        {u"出院日期"_s, DateTimePicker2},
                                                                        {u"自负合计"_s, Edit16},
                                                                        {u"费用总额"_s, Edit17},
                                                                        {u"按"_s, ComboBox5},
                                                                        {u"查询(F9)"_s, Edit3}})
        headerGrid.add(label, box);
    return header;
}

// The fee lines beside the fee items.
void TForm61::BuildGrids() {
    DBGrid1 = makeNamed<DBGrid>(this, "DBGrid1");
    DBGrid1->setDataSet(ClientDataSet1);
    DBGrid1->setCancelOnExit(false);
    // Rows 0, 2, 4 and so on get the shaded colour; odd rows get an empty QColor().
    DBGrid1->setRowColor([](int row) { return row % 2 == 0 ? QColor(203, 216, 209) : QColor(); });
    DBGrid2 = makeNamed<DBGrid>(this, "DBGrid2");
    DBGrid2->setDataSet(ClientDataSet2);
    // The fee items cannot be edited and are picked as whole rows, which is what a double click on
    // DBGrid2 works on.
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Splitter1 = makeNamed<QSplitter>(this, "Splitter1");
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(DBGrid2);
    // A 3 to 2 stretch gives the fee lines three fifths of the spare width and the fee items two
    // fifths.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
}

// The totals of the two bars, the buttons and their menus: PopupMenu3 the print menu, PopupMenu2 the
// inquiries in import mode for the trade bill window.
void TForm61::BuildButtons() {
    Edit4 = medicalTotalBox(this, "Edit4");
    Edit6 = medicalTotalBox(this, "Edit6");
    Edit18 = medicalTotalBox(this, "Edit18");
    Edit19 = medicalTotalBox(this, "Edit19");
    Edit20 = medicalTotalBox(this, "Edit20");
    Edit21 = medicalTotalBox(this, "Edit21");
    Edit13 = medicalTotalBox(this, "Edit13");
    // All nine buttons share a minimum width of 64. Only SpeedButton9 takes its caption from
    // kInpatientPartnerKind rather than a fixed text.
    for (auto [button, name, caption] : {std::tuple{&SpeedButton9, "SpeedButton9", kInpatientPartnerKind},
                                         {&SpeedButton1, "SpeedButton1", u"保存"_s},
                                         {&SpeedButton5, "SpeedButton5", u"新单"_s},
                                         {&SpeedButton6, "SpeedButton6", u"前单"_s},
                                         {&SpeedButton7, "SpeedButton7", u"后单"_s},
                                         {&SpeedButton4, "SpeedButton4", u"关闭"_s},
                                         {&SpeedButton3, "SpeedButton3", u"打印"_s},
                                         {&SpeedButton14, "SpeedButton14", u"打印预览"_s},
                                         {&SpeedButton8, "SpeedButton8", u"相关单据"_s}}) {
        *button = namedToolButton(this, name, caption, {.minimumSize = {64, 0}});
    }
    // SpeedButton9 is hidden and is placed in neither bar.
    SpeedButton9->hide();
    PopupMenu3 = makeNamed<QMenu>(this, "PopupMenu3");
    for (auto [name, caption, slot] :
         {std::tuple{"N5", u"打印预览"_s, &TForm61::N5Click}, {"N7", u"打印设置"_s, &TForm61::N7Click}}) {
        QAction* item = named(PopupMenu3->addAction(caption), name);
        connect(item, &QAction::triggered, this, slot);
    }
    PopupMenu2 = makeNamed<QMenu>(this, "PopupMenu2");
    // The third member is the mode handed to the trade bill window, not the caption. For MenuItem3
    // they differ: it shows 引入订单 but opens 订单查询.
    for (auto [name, caption, mode] : {std::tuple{"MenuItem1", u"新单引入单据"_s, u"新单引入单据"_s},
                                       {"N4", u"引入查看单据"_s, u"引入查看单据"_s},
                                       {"MenuItem3", u"引入订单"_s, u"订单查询"_s}}) {
        // A separator goes in just before MenuItem3, setting the order import apart from the two
        // bill imports.
        if (QString::fromLatin1(name) == u"MenuItem3"_s)
            PopupMenu2->addSeparator();
        QAction* item = named(PopupMenu2->addAction(caption), name);
        // The mode is captured by value, and Form1() is looked up at each click; when it returns
        // null the choice does nothing.
        connect(item, &QAction::triggered, this, [mode] {
            if (Form1())
                Form1()->OpenImportQuery(mode);
        });
    }
}

// A bar of buttons, labelled totals, a stretch and more buttons.
QHBoxLayout* TForm61::Bar(const QList<std::pair<QString, QLineEdit*>>& boxes, const QList<QToolButton*>& lead,
                          const QList<QToolButton*>& trail) {
    auto* row = new QHBoxLayout;
    for (QToolButton* b : lead)
        row->addWidget(b);
    for (const auto& [label, box] : boxes) {
        row->addWidget(new QLabel(label, this));
        row->addWidget(box);
    }
    // The stretch separates the lead buttons and the boxes from the trailing buttons.
    row->addStretch();
    for (QToolButton* b : trail)
        row->addWidget(b);
    return row;
}

// The list is stored under the first warehouse and the operator logged in, with prices shown to the
// decimals of ComboBox4; none of the three boxes is shown.
void TForm61::BuildHiddenBoxes() {
    ComboBox1 = makeNamed<QComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true); // a recalled list shows its own warehouse, listed or not
    ComboBox1->hide();
    ComboBox4 = makeNamed<QComboBox>(this, "ComboBox4");
    ComboBox4->setEditable(true);
    ComboBox4->hide();
    // Unit-price decimals range from 1 to 4, and the form starts at 2.
    ComboBox4->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    ComboBox4->setCurrentText(u"2"_s);
    ComboBox6 = makeNamed<QComboBox>(this, "ComboBox6");
    ComboBox6->setEditable(true);
    ComboBox6->hide();
}

} // namespace Kavrel
