// The bill window's controls and datasets, top to bottom as the form lays them out.

#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/namedcontrols.h"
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
using Platform::makeNamed;
using Platform::namedDatePicker;
using Platform::namedLabel;
using Platform::namedToolButton;

namespace {

// Each painted bar (the header panel and the two bars built by Bar) is filled with this colour,
// turned into a QColor by Platform::colorFromValue inside paint().
constexpr int kPanelColour = 12896949;
constexpr int kOddLineColour = 16379109; // red 229, green 236, blue 249

// The bar buttons: text only, one height for every bar.
const Platform::ToolButtonLook kBarButton{.style = Qt::ToolButtonTextOnly, .minimumSize = {0, 26}};

// The box is created as a child of parent, which owns and deletes it. Editable boxes keep the
// default palette, and only read-only ones get a changed Base colour.
QLineEdit* lineEdit(const char* name, QWidget* parent, bool readOnly = false) {
    auto* edit = makeNamed<QLineEdit>(parent, name);
    edit->setReadOnly(readOnly);
    if (readOnly) { // read-only boxes are drawn in the money-green colour
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor(192, 220, 192));
        edit->setPalette(palette);
    }
    return edit;
}

// The drop-downs are editable, so a value can be typed as well as picked from the list. The
// minimum width of 90 stops them from collapsing when the window narrows.
DropDownComboBox* dropDown(const char* name, QWidget* parent) {
    auto* box = makeNamed<DropDownComboBox>(parent, name);
    box->setEditable(true);
    box->setMinimumWidth(90);
    return box;
}

// A plain child QWidget does not fill its own background, so without setAutoFillBackground the
// Window colour set on the next lines would never be drawn.
void paint(QWidget* panel) {
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Platform::colorFromValue(kPanelColour));
    panel->setPalette(palette);
}

// The grid is bound to its dataset here, so that dataset must already exist when the grid is
// built. Every other row is shaded with kOddLineColour.
DBGrid* grid(const char* name, QWidget* parent, ClientDataSet* data) {
    auto* g = makeNamed<DBGrid>(parent, name);
    g->setDataSet(data);
    g->setRowColor(Platform::oddRowShading(Platform::colorFromValue(kOddLineColour)));
    return g;
}

} // namespace

// The datasets are made before any control because BuildMiddle binds DBGrid1, DBGrid2 and DBGrid4
// to ClientDataSet1, ClientDataSet2 and ClientDataSet26 as it creates them. The window is then
// stacked from top to bottom as header, splitter, lower bar and footer, and only the splitter
// stretches vertically.
void TForm9::BuildForm() {
    QFont font(u"宋体"_s);
    font.setPixelSize(13);
    setFont(font);

    // CommandText is set before m_lines wraps ClientDataSet1, so the bill-lines helper is created
    // over a dataset that already has its query. ClientDataSet24 is built from the same provider
    // further down.
    ClientDataSet1 = NewServerDataSet(this, u"ClientDataSet1"_s, Rules::Providers::kBillLines);
    ClientDataSet1->CommandText = u"select * from linchu"_s;
    m_lines = std::make_unique<Rules::BillLines>(*ClientDataSet1);
    ClientDataSet2 = NewServerDataSet(this, u"ClientDataSet2"_s, Rules::Providers::kGoods);
    Rules::DeclareBillGoods(*ClientDataSet2);
    ClientDataSet26 = NewServerDataSet(this, u"ClientDataSet26"_s, Rules::Providers::kAnySql);
    Rules::DeclareBillStock(*ClientDataSet26);
    ClientDataSet8 = NewServerDataSet(this, u"ClientDataSet8"_s, Rules::Providers::kCounters);
    ClientDataSet4 = NewServerDataSet(this, u"ClientDataSet4"_s, Rules::Providers::kCards);
    ClientDataSet5 = NewServerDataSet(this, u"ClientDataSet5"_s, Rules::Providers::kLevels);
    ClientDataSet13 = NewServerDataSet(this, u"ClientDataSet13"_s, Rules::Providers::kHistory);
    ClientDataSet28 = NewServerDataSet(this, u"ClientDataSet28"_s, Rules::Providers::kPrintHeader);
    ClientDataSet10 = NewServerDataSet(this, u"ClientDataSet10"_s, Rules::Providers::kCustomers);
    ClientDataSet11 = NewServerDataSet(this, u"ClientDataSet11"_s, Rules::Providers::kSuppliers);
    ClientDataSet18 = NewServerDataSet(this, u"ClientDataSet18"_s, Rules::Providers::kWarehouses);
    ClientDataSet20 = NewServerDataSet(this, u"ClientDataSet20"_s, Rules::Providers::kStaff);
    ClientDataSet24 = NewServerDataSet(this, u"ClientDataSet24"_s, Rules::Providers::kBillLines);
    ClientDataSet25 = NewServerDataSet(this, u"ClientDataSet25"_s, Rules::Providers::kAnySql);
    ClientDataSet14 = NewServerDataSet(this, u"ClientDataSet14"_s, Rules::Providers::kTrackedPrices);
    ClientDataSet19 = NewServerDataSet(this, u"ClientDataSet19"_s, Rules::Providers::kStock);
    ClientDataSet22 = NewServerDataSet(this, u"ClientDataSet22"_s, Rules::Providers::kSpecialPrices);

    // Zero margins and spacing let the painted bars meet edge to edge. Stretch 1 on the splitter
    // gives it all spare height, so the header and the two fixed-height bars keep their size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader());
    // BuildMiddle returns nothing but fills Splitter2, so it has to run before the next line adds
    // Splitter2 to the layout.
    BuildMiddle();
    layout->addWidget(Splitter2, 1);
    layout->addWidget(BuildLowerPanel());
    layout->addWidget(BuildFooter());

    // The partner drop-down list floats under the partner box.
    DBGrid3 = makeNamed<DBGrid>(this, "DBGrid3");
    // DBGrid3 is a child of the form but sits in no layout, so only its own size and position
    // decide where it appears. It stays hidden until it is shown.
    DBGrid3->setReadOnly(true);
    DBGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid3->horizontalHeader()->hide();
    DBGrid3->resize(295, 217);
    DBGrid3->hide();

    // Button14 is created hidden and is given its caption from Rules::kNoImportedOrder.
    Button14 = makeNamed<QPushButton>(this, "Button14");
    Button14->setText(Rules::kNoImportedOrder);
    Button14->hide();
}

// Panel1 gets the paint and a 4-pixel border, and panel5 inside it holds a grid of three rows. All
// controls are created first and placed afterwards, so this creation order has no effect on where
// they sit.
QWidget* TForm9::BuildHeader() {
    Panel1 = makeNamed<QWidget>(this, "Panel1");
    paint(Panel1);
    auto* panel5 = makeNamed<QWidget>(Panel1, "Panel5");
    auto* outer = new QVBoxLayout(Panel1);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(panel5);
    auto* g = new QGridLayout(panel5);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);

    SpeedButton9 = namedToolButton(panel5, "SpeedButton9", u"客户(F2)"_s, kBarButton);
    Edit2 = lineEdit("Edit2", panel5);
    Edit1 = lineEdit("Edit1", panel5, true);
    Label8 = namedLabel(panel5, "Label8", u"客户单号"_s);
    Edit8 = lineEdit("Edit8", panel5, true);
    DateTimePicker1 = namedDatePicker(panel5, "DateTimePicker1");
    SpeedButton13 = namedToolButton(panel5, "SpeedButton13", u"会员卡号(F4)"_s, kBarButton);
    Edit11 = lineEdit("Edit11", panel5);
    ComboBox1 = dropDown("ComboBox1", panel5);
    Label18 = namedLabel(panel5, "Label18", u"调拔到仓库"_s);
    ComboBox7 = dropDown("ComboBox7", panel5);
    Label20 = namedLabel(panel5, "Label20", u"车号"_s);
    ComboBox8 = dropDown("ComboBox8", panel5);
    Edit9 = lineEdit("Edit9", panel5);
    ComboBox4 = makeNamed<QComboBox>(panel5, "ComboBox4");
    ComboBox4->setEditable(true);
    // The box offers the choices 1 to 4 and starts on 2. Because it is editable, a value outside
    // that list can still be typed.
    ComboBox4->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    ComboBox4->setCurrentText(u"2"_s);
    SpeedButton10 = namedToolButton(panel5, "SpeedButton10", u"删除(F8)"_s, kBarButton);
    ComboBox5 = makeNamed<QComboBox>(panel5, "ComboBox5");
    ComboBox5->setEditable(true);
    // The search modes come from Rules::BillGoodsSearchModes, and the goods search reads the
    // chosen text back through ComboBox5->currentText().
    ComboBox5->addItems(Rules::BillGoodsSearchModes());
    Edit3 = lineEdit("Edit3", panel5);
    Label19 = namedLabel(panel5, "Label19", u"收款日期"_s);
    DateTimePicker2 = namedDatePicker(panel5, "DateTimePicker2");
    CheckBox1 = makeNamed<QCheckBox>(panel5, "CheckBox1");
    CheckBox1->setText(u"全选"_s);
    SpeedButton12 = namedToolButton(panel5, "SpeedButton12", u"车牌号码(F3)"_s, kBarButton);
    Edit10 = lineEdit("Edit10", panel5, true);
    SpeedButton11 = namedToolButton(panel5, "SpeedButton11", u"增加(F3)"_s, kBarButton);
    SpeedButton15 = namedToolButton(panel5, "SpeedButton15", u"导出"_s, kBarButton);

    // In the grid, row 0 holds the partner, the bill number, the second number and the dates. Row
    // 1 holds the card and the warehouses, and row 2 holds the barcode, the price decimals,
    // delete, and the search with its mode.
    g->addWidget(SpeedButton9, 0, 0);
    g->addWidget(Edit2, 0, 1);
    g->addWidget(new QLabel(u"单号"_s, panel5), 0, 2);
    g->addWidget(Edit1, 0, 3);
    g->addWidget(Label8, 0, 4);
    g->addWidget(Edit8, 0, 5);
    g->addWidget(new QLabel(u"录单日期"_s, panel5), 0, 6);
    g->addWidget(DateTimePicker1, 0, 7);
    g->addWidget(Label19, 0, 8);
    g->addWidget(DateTimePicker2, 0, 9);
    g->addWidget(SpeedButton13, 1, 0);
    g->addWidget(Edit11, 1, 1);
    g->addWidget(new QLabel(u"仓库"_s, panel5), 1, 2);
    g->addWidget(ComboBox1, 1, 3);
    g->addWidget(Label18, 1, 4);
    g->addWidget(ComboBox7, 1, 5);
    g->addWidget(Label20, 1, 6);
    g->addWidget(ComboBox8, 1, 7);
    g->addWidget(new QLabel(u"条码"_s, panel5), 2, 0);
    g->addWidget(Edit9, 2, 1);
    g->addWidget(new QLabel(u"单价小数"_s, panel5), 2, 2);
    g->addWidget(ComboBox4, 2, 3);
    g->addWidget(SpeedButton10, 2, 4);
    g->addWidget(new QLabel(u"按"_s, panel5), 2, 5, Qt::AlignRight);
    g->addWidget(ComboBox5, 2, 6);
    g->addWidget(new QLabel(u"查询(F9)"_s, panel5), 2, 7, Qt::AlignRight);
    // The search box spans columns 8 and 9, so it uses the width that the hidden date picker takes
    // in row 0.
    g->addWidget(Edit3, 2, 8, 1, 2);
    g->addWidget(CheckBox1, 2, 10);
    // Widths that keep every bill type within a screen 1024 wide; wider windows stretch the last column.
    for (QLineEdit* box : {Edit2, Edit11, Edit9})
        box->setMinimumWidth(120);
    Edit1->setMinimumWidth(140); // a six-digit counter's number in full
    Edit3->setMinimumWidth(150);
    Edit8->setMinimumWidth(60);
    g->setColumnStretch(11, 1);
    // These controls are still created and placed in the grid. A layout ignores hidden widgets, so
    // their cells take no space until a control is shown.
    for (QWidget* hidden : QList<QWidget*>{Label18, ComboBox7, Label19, DateTimePicker2, CheckBox1,
                                           SpeedButton12, Edit10, SpeedButton11, SpeedButton15})
        hidden->hide();
    return Panel1;
}

// The left side of the splitter holds the bill lines. The right side holds the goods list above
// the stock grid.
void TForm9::BuildMiddle() {
    Splitter2 = makeNamed<QSplitter>(this, "Splitter2");
    Panel2 = makeNamed<QWidget>(Splitter2, "Panel2");
    auto* lines = new QVBoxLayout(Panel2);
    lines->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = grid("DBGrid1", Panel2, ClientDataSet1);
    DBGrid1->setAlwaysShowEditor(true);
    DBGrid1->setCancelOnExit(false);
    lines->addWidget(DBGrid1);

    Panel3 = makeNamed<QWidget>(Splitter2, "Panel3");
    auto* goods = new QVBoxLayout(Panel3);
    goods->setContentsMargins(0, 0, 0, 0);
    goods->setSpacing(0);
    DBGrid2 = grid("DBGrid2", Panel3, ClientDataSet2);
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid4 = grid("DBGrid4", Panel3, ClientDataSet26);
    DBGrid4->setReadOnly(true);
    // The stock grid keeps a fixed height of 129, and the goods list above it, added with stretch
    // 1, takes the rest of the panel's height.
    DBGrid4->setFixedHeight(129);
    goods->addWidget(DBGrid2, 1);
    goods->addWidget(DBGrid4);
    Splitter2->addWidget(Panel2);
    Splitter2->addWidget(Panel3);
    // Only the goods panel (index 1) gets a stretch factor, so when the window is resized the
    // extra width goes to the goods side and the lines panel keeps its width.
    Splitter2->setStretchFactor(1, 1);
}

// A painted bar of the form with one row of controls: (label, control) pairs, a stretch, the buttons.
QWidget* TForm9::Bar(const char* name, int height, const QList<std::pair<QWidget*, QWidget*>>& boxes,
                     const QList<QToolButton*>& buttons) {
    // The panel's height is fixed by the caller: 41 for the lower bar and 46 for the footer.
    auto* panel = makeNamed<QWidget>(this, name);
    paint(panel);
    panel->setFixedHeight(height);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    // Each caption and control was created with the form as parent, and setParent moves it onto
    // this panel before it is laid out. The labels, boxes and buttons keep the order given by the
    // caller.
    for (const auto& [caption, box] : boxes) {
        caption->setParent(panel);
        box->setParent(panel);
        row->addWidget(caption);
        row->addWidget(box);
    }
    // The stretch between the boxes and the buttons pushes the buttons to the right end of the
    // bar, whatever the window width.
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
    Label13 = namedLabel(this, "Label13", u"送货人"_s);
    ComboBox3 = dropDown("ComboBox3", this);
    ComboBox6 = dropDown("ComboBox6", this);
    Label17 = namedLabel(this, "Label17", u"优惠金额"_s);
    Edit12 = lineEdit("Edit12", this);
    // The discount box starts at 0 rather than empty, so a bill with no discount still holds a
    // number.
    Edit12->setText(u"0"_s);
    Edit12->setFixedWidth(90);
    SpeedButton6 = namedToolButton(this, "SpeedButton6", u"前单"_s, kBarButton);
    SpeedButton7 = namedToolButton(this, "SpeedButton7", u"后单"_s, kBarButton);
    SpeedButton5 = namedToolButton(this, "SpeedButton5", u"新单"_s, kBarButton);
    SpeedButton8 = namedToolButton(this, "SpeedButton8", u"相关单据"_s, kBarButton);
    return Bar("Panel7", 41,
               {{new QLabel(u"业务员"_s, this), ComboBox2},
                {Label13, ComboBox3},
                {new QLabel(u"操作员"_s, this), ComboBox6},
                {Label17, Edit12}},
               {SpeedButton6, SpeedButton7, SpeedButton5, SpeedButton8});
}

QWidget* TForm9::BuildFooter() {
    // The first three footer boxes are read-only and so get the read-only colour. Only Edit7 can
    // be typed into, and it starts at 0.
    Edit4 = lineEdit("Edit4", this, true);
    Edit6 = lineEdit("Edit6", this, true);
    Label4 = namedLabel(this, "Label4", u"累计结欠"_s);
    Edit5 = lineEdit("Edit5", this, true);
    Label7 = namedLabel(this, "Label7", u"实收金额"_s);
    Edit7 = lineEdit("Edit7", this);
    Edit7->setText(u"0"_s);
    // All four footer boxes share one fixed width of 100, so the amounts line up whatever their
    // length.
    for (QLineEdit* box : {Edit4, Edit6, Edit5, Edit7})
        box->setFixedWidth(100);
    SpeedButton1 = namedToolButton(this, "SpeedButton1", u"保存"_s, kBarButton);
    SpeedButton14 = namedToolButton(this, "SpeedButton14", u"设置"_s, kBarButton);
    SpeedButton3 = namedToolButton(this, "SpeedButton3", u"打印"_s, kBarButton);
    SpeedButton4 = namedToolButton(this, "SpeedButton4", u"关闭"_s, kBarButton);
    return Bar("Panel4", 46,
               {{new QLabel(u"合计数量"_s, this), Edit4},
                {new QLabel(u"合计金额"_s, this), Edit6},
                {Label4, Edit5},
                {Label7, Edit7}},
               {SpeedButton1, SpeedButton14, SpeedButton3, SpeedButton4});
}

} // namespace Kavrel
