// The bill window's controls and datasets, top to bottom as the form lays them out.

#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/kavmain.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/formats.h"
#include "rules/bills/billgoods.h"
#include "rules/providers/catalogue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::DBGrid;
using Platform::DropDownComboBox;

namespace {

constexpr int kPanelColour = 12896949;
constexpr int kOddLineColour = 16379109; // red 229, green 236, blue 249

template <class T> T* named(const char* name, QWidget* parent) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromUtf8(name));
    return l;
}

QLineEdit* lineEdit(const char* name, QWidget* parent, bool readOnly = false) {
    auto* edit = named<QLineEdit>(name, parent);
    edit->setReadOnly(readOnly);
    if (readOnly) { // read-only boxes are drawn in the money-green colour
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor(192, 220, 192));
        edit->setPalette(palette);
    }
    return edit;
}

QToolButton* speedButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = named<QToolButton>(name, parent);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumHeight(26);
    return button;
}

DropDownComboBox* dropDown(const char* name, QWidget* parent) {
    auto* box = named<DropDownComboBox>(name, parent);
    box->setEditable(true);
    box->setMinimumWidth(90);
    return box;
}

QDateTimeEdit* datePicker(const char* name, QWidget* parent) {
    auto* picker = named<QDateTimeEdit>(name, parent);
    picker->setDisplayFormat(Platform::kShortDateFormat);
    picker->setCalendarPopup(true);
    return picker;
}

ClientDataSet* dataSet(QObject* owner, const char* name, const QString& provider) {
    auto* data = new ClientDataSet(owner);
    data->setObjectName(QString::fromUtf8(name));
    data->SetRemoteServer(Form1() ? Form1()->SocketConnection1 : nullptr);
    data->ProviderName = provider;
    return data;
}

void paint(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Platform::colorFromValue(kPanelColour));
    panel->setPalette(palette);
}

DBGrid* grid(const char* name, QWidget* parent, ClientDataSet* data) {
    auto* g = named<DBGrid>(name, parent);
    g->setDataSet(data);
    g->setRowColor(Platform::oddRowShading(Platform::colorFromValue(kOddLineColour)));
    return g;
}

} // namespace

void TForm9::BuildForm() {
    QFont font(u"宋体"_s);
    font.setPixelSize(13);
    setFont(font);

    ClientDataSet1 = dataSet(this, "ClientDataSet1", Rules::Providers::kBillLines);
    ClientDataSet1->CommandText = u"select * from linchu"_s;
    m_lines = std::make_unique<Rules::BillLines>(*ClientDataSet1);
    ClientDataSet2 = dataSet(this, "ClientDataSet2", Rules::Providers::kGoods);
    Rules::DeclareBillGoods(*ClientDataSet2);
    ClientDataSet26 = dataSet(this, "ClientDataSet26", Rules::Providers::kAnySql);
    Rules::DeclareBillStock(*ClientDataSet26);
    ClientDataSet8 = dataSet(this, "ClientDataSet8", Rules::Providers::kCounters);
    ClientDataSet4 = dataSet(this, "ClientDataSet4", Rules::Providers::kCards);
    ClientDataSet5 = dataSet(this, "ClientDataSet5", Rules::Providers::kLevels);
    ClientDataSet13 = dataSet(this, "ClientDataSet13", Rules::Providers::kHistory);
    ClientDataSet28 = dataSet(this, "ClientDataSet28", Rules::Providers::kPrintHeader);
    ClientDataSet10 = dataSet(this, "ClientDataSet10", Rules::Providers::kCustomers);
    ClientDataSet11 = dataSet(this, "ClientDataSet11", Rules::Providers::kSuppliers);
    ClientDataSet18 = dataSet(this, "ClientDataSet18", Rules::Providers::kWarehouses);
    ClientDataSet20 = dataSet(this, "ClientDataSet20", Rules::Providers::kStaff);
    ClientDataSet24 = dataSet(this, "ClientDataSet24", Rules::Providers::kBillLines);
    ClientDataSet25 = dataSet(this, "ClientDataSet25", Rules::Providers::kAnySql);
    ClientDataSet14 = dataSet(this, "ClientDataSet14", Rules::Providers::kTrackedPrices);
    ClientDataSet19 = dataSet(this, "ClientDataSet19", Rules::Providers::kStock);
    ClientDataSet22 = dataSet(this, "ClientDataSet22", Rules::Providers::kSpecialPrices);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    BuildMiddle();
    layout->addWidget(Splitter2, 1);
    layout->addWidget(BuildLowerPanel());
    layout->addWidget(BuildFooter());

    // The partner drop-down list floats under the partner box.
    DBGrid3 = named<DBGrid>("DBGrid3", this);
    DBGrid3->setReadOnly(true);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->horizontalHeader()->hide();
    DBGrid3->resize(295, 217);
    DBGrid3->hide();

    Button14 = named<QPushButton>("Button14", this);
    Button14->setText(Rules::kNoImportedOrder);
    Button14->hide();
}

QWidget* TForm9::BuildHeader() {
    Panel1 = named<QWidget>("Panel1", this);
    paint(Panel1);
    auto* panel5 = named<QWidget>("Panel5", Panel1);
    auto* outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(panel5);
    auto* g = new QGridLayout(panel5);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);

    SpeedButton9 = speedButton(u"客户(F2)"_s, "SpeedButton9", panel5);
    Edit2 = lineEdit("Edit2", panel5);
    Edit1 = lineEdit("Edit1", panel5, true);
    Label8 = label(u"客户单号"_s, panel5, "Label8");
    Edit8 = lineEdit("Edit8", panel5, true);
    DateTimePicker1 = datePicker("DateTimePicker1", panel5);
    SpeedButton13 = speedButton(u"会员卡号(F4)"_s, "SpeedButton13", panel5);
    Edit11 = lineEdit("Edit11", panel5);
    ComboBox1 = dropDown("ComboBox1", panel5);
    Label18 = label(u"调拔到仓库"_s, panel5, "Label18");
    ComboBox7 = dropDown("ComboBox7", panel5);
    Label20 = label(u"车号"_s, panel5, "Label20");
    ComboBox8 = dropDown("ComboBox8", panel5);
    Edit9 = lineEdit("Edit9", panel5);
    ComboBox4 = named<QComboBox>("ComboBox4", panel5);
    ComboBox4->setEditable(true);
    ComboBox4->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    ComboBox4->setCurrentText(u"2"_s);
    SpeedButton10 = speedButton(u"删除(F8)"_s, "SpeedButton10", panel5);
    ComboBox5 = named<QComboBox>("ComboBox5", panel5);
    ComboBox5->setEditable(true);
    ComboBox5->addItems(Rules::BillGoodsSearchModes());
    Edit3 = lineEdit("Edit3", panel5);
    Label19 = label(u"收款日期"_s, panel5, "Label19");
    DateTimePicker2 = datePicker("DateTimePicker2", panel5);
    CheckBox1 = named<QCheckBox>("CheckBox1", panel5);
    CheckBox1->setText(u"全选"_s);
    SpeedButton12 = speedButton(u"车牌号码(F3)"_s, "SpeedButton12", panel5);
    Edit10 = lineEdit("Edit10", panel5, true);
    SpeedButton11 = speedButton(u"增加(F3)"_s, "SpeedButton11", panel5);
    SpeedButton15 = speedButton(u"导出"_s, "SpeedButton15", panel5);

    g->addWidget(SpeedButton9, 0, 0);
    g->addWidget(Edit2, 0, 1);
    g->addWidget(label(u"单号"_s, panel5), 0, 2);
    g->addWidget(Edit1, 0, 3);
    g->addWidget(Label8, 0, 4);
    g->addWidget(Edit8, 0, 5);
    g->addWidget(label(u"录单日期"_s, panel5), 0, 6);
    g->addWidget(DateTimePicker1, 0, 7);
    g->addWidget(Label19, 0, 8);
    g->addWidget(DateTimePicker2, 0, 9);
    g->addWidget(SpeedButton13, 1, 0);
    g->addWidget(Edit11, 1, 1);
    g->addWidget(label(u"仓库"_s, panel5), 1, 2);
    g->addWidget(ComboBox1, 1, 3);
    g->addWidget(Label18, 1, 4);
    g->addWidget(ComboBox7, 1, 5);
    g->addWidget(Label20, 1, 6);
    g->addWidget(ComboBox8, 1, 7);
    g->addWidget(label(u"条码"_s, panel5), 2, 0);
    g->addWidget(Edit9, 2, 1);
    g->addWidget(label(u"单价小数"_s, panel5), 2, 2);
    g->addWidget(ComboBox4, 2, 3);
    g->addWidget(SpeedButton10, 2, 4);
    g->addWidget(label(u"按"_s, panel5), 2, 5, Qt::AlignRight);
    g->addWidget(ComboBox5, 2, 6);
    g->addWidget(label(u"查询(F9)"_s, panel5), 2, 7, Qt::AlignRight);
    g->addWidget(Edit3, 2, 8, 1, 2);
    g->addWidget(CheckBox1, 2, 10);
    // Widths that keep every bill type within a screen 1024 wide; wider windows stretch the last column.
    for (QLineEdit* box : {Edit2, Edit11, Edit9})
        box->setMinimumWidth(120);
    Edit1->setMinimumWidth(140); // a six-digit counter's number in full
    Edit3->setMinimumWidth(150);
    Edit8->setMinimumWidth(60);
    g->setColumnStretch(11, 1);
    for (QWidget* hidden : QList<QWidget*>{Label18, ComboBox7, Label19, DateTimePicker2, CheckBox1,
                                           SpeedButton12, Edit10, SpeedButton11, SpeedButton15})
        hidden->hide();
    return Panel1;
}

void TForm9::BuildMiddle() {
    Splitter2 = named<QSplitter>("Splitter2", this);
    Panel2 = named<QWidget>("Panel2", Splitter2);
    auto* lines = new QVBoxLayout(Panel2);
    lines->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = grid("DBGrid1", Panel2, ClientDataSet1);
    DBGrid1->setAlwaysShowEditor(true);
    DBGrid1->setCancelOnExit(false);
    lines->addWidget(DBGrid1);

    Panel3 = named<QWidget>("Panel3", Splitter2);
    auto* goods = new QVBoxLayout(Panel3);
    goods->setContentsMargins(0, 0, 0, 0);
    goods->setSpacing(0);
    DBGrid2 = grid("DBGrid2", Panel3, ClientDataSet2);
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid4 = grid("DBGrid4", Panel3, ClientDataSet26);
    DBGrid4->setReadOnly(true);
    DBGrid4->setFixedHeight(129);
    goods->addWidget(DBGrid2, 1);
    goods->addWidget(DBGrid4);
    Splitter2->addWidget(Panel2);
    Splitter2->addWidget(Panel3);
    Splitter2->setStretchFactor(1, 1);
}

// A painted bar of the form with one row of controls: (label, control) pairs, a stretch, the buttons.
QWidget* TForm9::Bar(const char* name, int height, const QList<std::pair<QWidget*, QWidget*>>& boxes,
                     const QList<QToolButton*>& buttons) {
    auto* panel = named<QWidget>(name, this);
    paint(panel);
    panel->setFixedHeight(height);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    for (const auto& [caption, box] : boxes) {
        caption->setParent(panel);
        box->setParent(panel);
        row->addWidget(caption);
        row->addWidget(box);
    }
    row->addStretch(1);
    for (QToolButton* button : buttons) {
        button->setParent(panel);
        button->setMinimumWidth(64);
        row->addWidget(button);
    }
    return panel;
}

QWidget* TForm9::BuildLowerPanel() {
    ComboBox2 = dropDown("ComboBox2", this);
    Label13 = label(u"送货人"_s, this, "Label13");
    ComboBox3 = dropDown("ComboBox3", this);
    ComboBox6 = dropDown("ComboBox6", this);
    Label17 = label(u"优惠金额"_s, this, "Label17");
    Edit12 = lineEdit("Edit12", this);
    Edit12->setText(u"0"_s);
    Edit12->setFixedWidth(90);
    SpeedButton6 = speedButton(u"前单"_s, "SpeedButton6", this);
    SpeedButton7 = speedButton(u"后单"_s, "SpeedButton7", this);
    SpeedButton5 = speedButton(u"新单"_s, "SpeedButton5", this);
    SpeedButton8 = speedButton(u"相关单据"_s, "SpeedButton8", this);
    return Bar("Panel7", 41,
               {{label(u"业务员"_s, this), ComboBox2},
                {Label13, ComboBox3},
                {label(u"操作员"_s, this), ComboBox6},
                {Label17, Edit12}},
               {SpeedButton6, SpeedButton7, SpeedButton5, SpeedButton8});
}

QWidget* TForm9::BuildFooter() {
    Edit4 = lineEdit("Edit4", this, true);
    Edit6 = lineEdit("Edit6", this, true);
    Label4 = label(u"累计结欠"_s, this, "Label4");
    Edit5 = lineEdit("Edit5", this, true);
    Label7 = label(u"实收金额"_s, this, "Label7");
    Edit7 = lineEdit("Edit7", this);
    Edit7->setText(u"0"_s);
    for (QLineEdit* box : {Edit4, Edit6, Edit5, Edit7})
        box->setFixedWidth(100);
    SpeedButton1 = speedButton(u"保存"_s, "SpeedButton1", this);
    SpeedButton14 = speedButton(u"设置"_s, "SpeedButton14", this);
    SpeedButton3 = speedButton(u"打印"_s, "SpeedButton3", this);
    SpeedButton4 = speedButton(u"关闭"_s, "SpeedButton4", this);
    return Bar("Panel4", 46,
               {{label(u"合计数量"_s, this), Edit4},
                {label(u"合计金额"_s, this), Edit6},
                {Label4, Edit5},
                {Label7, Edit7}},
               {SpeedButton1, SpeedButton14, SpeedButton3, SpeedButton4});
}

} // namespace Kavrel
