#include "till/poskaidan.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/dataset/formatfloat.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/application.h"
#include "platform/ui/colors.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/textfit.h"
#include "rules/bills/linegoods.h"
#include "rules/providers/catalogue.h"
#include "till/core/billnumber.h"
#include "till/core/goodsentry.h"
#include "till/core/lineentry.h"
#include "till/core/membercard.h"
#include "till/core/saledatasets.h"
#include "till/core/salekeys.h"
#include "till/core/saleline.h"
#include "till/core/tillconfig.h"
#include "till/core/tilllookups.h"
#include "till/core/tillregistration.h"
#include "till/core/tillrights.h"
#include "till/core/unpricedgoods.h"
#include "till/core/unsavedsale.h"
#include "till/huiyuandenji.h"
#include "till/pos.h"
#include "till/zhanson.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Tolvin {

namespace {

const QString kZero = QStringLiteral("0");
const QString kMoney = QStringLiteral("0.00");
const QString kWarehouseTarget = QStringLiteral("仓库");
// The longest values the boxes show whole: a bill number with a six-digit counter, an amount below one
// hundred thousand (the change may be negative), a 13-digit barcode or card number, a customer's number.
const QString kLongestBillNumber = QStringLiteral("20240307SX100000");
const QString kLongestAmount = QStringLiteral("-99999.99");
const QString kLongestCode = QStringLiteral("6901234567890");
const QString kLongestCustomerNumber = QStringLiteral("99999");
const QString kHintLook = QStringLiteral("color: navy;");
const QString kUnpricedHintLook = QStringLiteral("color: red; font-weight: bold;");
const QColor kUnpricedLine(255, 160, 160);

QFont songti(int pixels) {
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixels);
    return font;
}

// The till's large text-only buttons.
const Platform::ToolButtonLook kTillButton{.style = Qt::ToolButtonTextOnly, .minimumSize = {96, 40}};

Platform::ClientDataSet* dataSet(QObject* owner, const char* name, Platform::AppServer* server,
                                 const QString& provider) {
    auto* data = Platform::makeNamed<Platform::ClientDataSet>(owner, name);
    data->SetRemoteServer(server);
    data->ProviderName = provider;
    return data;
}

void setCaptionColour(QToolButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, colour);
    button->setPalette(palette);
}

} // namespace

TForm9::TForm9(TForm1& mainWindow)
    : QDialog(&mainWindow), m_main(mainWindow), m_ownReturn(mainWindow.Tag == ReturnMode),
      m_return(m_ownReturn) {
    setObjectName(QStringLiteral("Form9"));
    setFont(songti(13));
    setSizeGripEnabled(false);

    Platform::AppServer* server = m_main.SocketConnection1;
    ClientDataSet1 = dataSet(this, "ClientDataSet1", server, Rules::Providers::kBillLines);
    ClientDataSet2 = dataSet(this, "ClientDataSet2", server, Rules::Providers::kGoods);
    ClientDataSet8 = dataSet(this, "ClientDataSet8", server, Rules::Providers::kCounters);
    ClientDataSet10 = dataSet(this, "ClientDataSet10", server, Rules::Providers::kCustomers);
    ClientDataSet14 = dataSet(this, "ClientDataSet14", server, Rules::Providers::kTrackedPrices);
    ClientDataSet18 = dataSet(this, "ClientDataSet18", server, Rules::Providers::kCards);
    ClientDataSet19 = dataSet(this, "ClientDataSet19", server, Rules::Providers::kLevels);
    ClientDataSet21 = dataSet(this, "ClientDataSet21", server, Rules::Providers::kGifts);
    DeclareGiftOffer(*ClientDataSet21);
    ClientDataSet22 = dataSet(this, "ClientDataSet22", server, Rules::Providers::kSpecialPrices);
    ClientDataSet23 = dataSet(this, "ClientDataSet23", server, Rules::Providers::kParkedSales);
    ClientDataSet24 = dataSet(this, "ClientDataSet24", server, Rules::Providers::kStock);
    ClientDataSet25 = dataSet(this, "ClientDataSet25", server, Rules::Providers::kWarehouses);
    DeclareSaleLines(*ClientDataSet1, m_return);
    ClientDataSet1->CommandText = QStringLiteral("select * from linchu");
    // ClientDataSet1CalcFields; ClientDataSet1AfterPost and ClientDataSet1AfterDelete run the totals.
    ClientDataSet1->OnCalcFields = [this](Platform::ClientDataSet& lines) {
        CalculateSaleLine(lines, m_return);
    };
    ClientDataSet1->AfterPost = [this](Platform::ClientDataSet&) { Edit4Click(); };
    ClientDataSet1->AfterDelete = [this](Platform::ClientDataSet&) { Edit4Click(); };
    // ClientDataSet1AfterOpen: every new sale starts with the unit list "个".
    ClientDataSet1->AfterOpen = [this](Platform::ClientDataSet&) {
        DBGrid1->setPickList(QStringLiteral("单位"), {QStringLiteral("个")});
    };
    DeclareGoodsList(*ClientDataSet2);
    ClientDataSet2->OnCalcFields = [](Platform::ClientDataSet& goods) { CalculateGoodsStock(goods); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QWidget(this);
    BuildTopBand(top);
    layout->addWidget(top);
    BuildMiddleBand();
    layout->addWidget(Splitter2, 1);
    layout->addWidget(BuildBottomBand());
    ArrangeNarrow(false);

    connect(Edit2, &QLineEdit::textChanged, this, &TForm9::Edit2Change);
    connect(ComboBox1, &Platform::DropDownComboBox::DropDown, this, &TForm9::ComboBox1DropDown);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm9::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm9::SpeedButton5Click);
    connect(DBGrid1, &Platform::DBGrid::exited, this, &TForm9::DBGrid1Exit);
    connect(DBGrid1, &Platform::DBGrid::columnEntered, this, &TForm9::DBGrid1ColEnter);
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) { return DBGrid1KeyDown(key); };
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, &TForm9::DBGrid2DblClick);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm9::Edit3Change);
    connect(Edit6, &QLineEdit::textChanged, this, &TForm9::Edit6Change);
    connect(Button6, &QPushButton::clicked, this, &TForm9::Button6Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm9::SpeedButton1Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm9::SpeedButton3Click);
    connect(Button9, &QPushButton::clicked, this, &TForm9::Button9Click);
    connect(Button14, &QPushButton::clicked, this, &TForm9::Button14Click);
    for (QLineEdit* watched : {Edit1, Edit8, Edit4, Edit3, Edit9, Edit10, Edit13, Edit7})
        watched->installEventFilter(this);
    // The card is taken when the focus has gone to another control of this window, not when another window
    // (a message box, a dialog, a drop-down list) takes it or the window closes. It is taken once the box has
    // lost the focus, so that a card refused puts it back with the number selected: taken while the box was
    // losing it, the box's own leaving came after and cleared the selection and hid the cursor.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old == Edit9 && now && isAncestorOf(now))
            Platform::runGuarded([this] { TakeCard(); });
    });

    SaleLineContext context;
    context.customer = [this] { return Edit2->text(); };
    context.billDate = [this] { return DateTimePicker1->date(); };
    context.cashierName = [this] { return m_main.CurrentOperator(); };
    context.typingPrice = [this] {
        const Platform::Field* cell = DBGrid1->fieldBeingWritten();
        return cell && cell->FieldName() == QStringLiteral("单价");
    };
    context.returning = [this] { return m_return; };
    context.inform = [this](const QString& text) {
        if (m_scanning)
            RefuseScan(text);
        else
            Platform::informationBox(text, Platform::kInfoTitle, this);
    };
    m_lineEntry = std::make_unique<SaleLineEntry>(
        SaleLineDataSets{ClientDataSet1, ClientDataSet2, ClientDataSet22, ClientDataSet10, ClientDataSet18,
                         ClientDataSet19, ClientDataSet24, ClientDataSet14, m_main.ClientDataSet3},
        std::move(context));
    new Platform::KeyPreview(
        this, [this](QKeyEvent& key) { return FormKeyDown(key); },
        [this](QKeyEvent& key) { return FormKeyPress(key); });

    FormCreate();
}

TForm9::~TForm9() {
    // The card box's exit must not run while the window is taken apart.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void TForm9::BuildTopBand(QWidget* band) {
    m_topBand = new QGridLayout(band);
    m_topBand->setContentsMargins(0, 0, 0, 0);
    m_topBand->setSpacing(4);
    Edit2 = Platform::namedReadOnlyBox(band, "Edit2");
    DateTimePicker1 = Platform::namedDatePicker<QDateEdit>(band, "DateTimePicker1");
    Edit1 = Platform::namedReadOnlyBox(band, "Edit1");
    Edit8 = Platform::namedReadOnlyBox(band, "Edit8");
    ComboBox1 = Platform::makeNamed<Platform::DropDownComboBox>(band, "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(120);
    Edit3 = Platform::makeNamed<QLineEdit>(band, "Edit3");
    SpeedButton9 = Platform::namedToolButton(band, "SpeedButton9", QStringLiteral("客户"), kTillButton);
    SpeedButton9->hide();
    Platform::WidenToShow(*Edit1, kLongestBillNumber);
    Platform::WidenToShow(*Edit8, kLongestCustomerNumber);
    Label11 = Platform::namedLabel(band, "Label11", QStringLiteral("仓库"));
    Label15 = Platform::namedLabel(band, "Label15", QStringLiteral("编号名称查询(F12)："));
    // The bill's boxes; the warehouse and the search follow them where ArrangeNarrow puts them.
    const QList<QWidget*> bill = {
        Platform::namedLabel(band, "Label1", QStringLiteral("对应客户：")), Edit2,
        Platform::namedLabel(band, "Label2", QStringLiteral("日期：")),     DateTimePicker1,
        Platform::namedLabel(band, "Label3", QStringLiteral("单号：")),     Edit1,
        Platform::namedLabel(band, "Label8", QStringLiteral("客户单号：")), Edit8};
    for (qsizetype i = 0; i < bill.size(); ++i)
        m_topBand->addWidget(bill[i], 0, int(i));
    m_topBand->setColumnStretch(1, 2);
    m_topBand->setColumnStretch(5, 2);
    m_topBand->setColumnStretch(7, 1);
}

void TForm9::BuildMiddleBand() {
    Splitter2 = Platform::makeNamed<QSplitter>(this, "Splitter2", Qt::Horizontal);
    Splitter2->setHandleWidth(2);
    Splitter2->setChildrenCollapsible(false);
    Panel2 = Platform::makeNamed<QWidget>(Splitter2, "Panel2");
    Panel3 = Platform::makeNamed<QWidget>(Splitter2, "Panel3");
    Panel3->setMinimumWidth(1);
    Splitter2->addWidget(Panel2);
    Splitter2->addWidget(Panel3);
    // A wider window widens the lines; the goods list keeps the width the cashier gave it.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);

    DBGrid1 = Platform::makeNamed<Platform::DBGrid>(Panel2, "DBGrid1");
    DBGrid1->setFont(songti(20));
    DBGrid1->setAlwaysShowEditor(true);
    QPalette lines = DBGrid1->palette();
    lines.setColor(QPalette::Base, Platform::colorFromValue(15790320));
    DBGrid1->setPalette(lines);
    const QString fixedCells = QStringLiteral("QHeaderView::section { background-color: %1; color: blue; }")
                                   .arg(Platform::colorFromValue(15132390).name());
    DBGrid1->horizontalHeader()->setStyleSheet(fixedCells);
    DBGrid1->verticalHeader()->setStyleSheet(fixedCells);
    // DBGrid1DrawColumnCell: the first, third, ... line is tinted; a line without a price stands out.
    DBGrid1->setRowColor(
        [this, shading = Platform::oddRowShading(Platform::colorFromValue(13752523))](int row) {
            return Rules::LineHasNoPrice(*ClientDataSet1, row) ? kUnpricedLine : shading(row);
        });
    DBGrid1->setDataSet(ClientDataSet1);
    auto* left = new QVBoxLayout(Panel2);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(DBGrid1);

    DBGrid2 = Platform::makeNamed<Platform::DBGrid>(Panel3, "DBGrid2");
    DBGrid2->setFont(songti(12));
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->setDataSet(ClientDataSet2);
    auto* right = new QVBoxLayout(Panel3);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(DBGrid2);
}

QWidget* TForm9::BuildBottomBand() {
    auto* band = new QWidget(this);
    auto* column = new QVBoxLayout(band);
    column->setContentsMargins(0, 0, 0, 0);
    m_hint = QStringLiteral("提示：F2条码 F3卡号 F4客户来款 F5会员信息 F6打印 F7赠送礼品 F8删除 Page Up挂单 "
                            "Page Down取单 End 开钱箱 F11 保存 Home 打印");
    Label12 = Platform::namedLabel(band, "Label12", m_hint);
    Label12->setStyleSheet(kHintLook);
    // The goods without a price may be many: their names are cut at the window's edge, never widen it.
    Label12->setMinimumWidth(1);
    column->addWidget(Label12);

    auto* fields = new QGridLayout();
    column->addLayout(fields);
    Label4 = Platform::namedLabel(band, "Label4", QStringLiteral("合计数量"));
    Label5 = Platform::namedLabel(band, "Label5", QStringLiteral("应收金额"));
    Label7 = Platform::namedLabel(band, "Label7", QStringLiteral("实收金额"));
    Label13 = Platform::namedLabel(band, "Label13", QStringLiteral("客户来款"));
    Label14 = Platform::namedLabel(band, "Label14", QStringLiteral("找零"));
    Label9 = Platform::namedLabel(band, "Label9", QStringLiteral("卡号"));
    Label10 = Platform::namedLabel(band, "Label10", QStringLiteral("条码"));
    Label6 = Platform::namedLabel(band, "Label6", QStringLiteral("累计结欠"));
    Edit4 = Platform::namedReadOnlyBox(band, "Edit4", kZero);
    Edit6 = Platform::namedReadOnlyBox(band, "Edit6", kZero);
    Edit7 = Platform::namedReadOnlyBox(band, "Edit7", kZero);
    Edit13 = Platform::makeNamed<QLineEdit>(band, "Edit13", kZero);
    Edit14 = Platform::namedReadOnlyBox(band, "Edit14", kZero);
    Edit9 = Platform::makeNamed<QLineEdit>(band, "Edit9");
    Edit10 = Platform::makeNamed<QLineEdit>(band, "Edit10");
    Edit5 = Platform::namedReadOnlyBox(band, "Edit5");
    Label6->hide();
    Edit5->hide();
    // Each label above its box, so that on a screen of 1024 × 768 the five figures stand in one row and
    // the card, the code and the commands in the next, every box wide enough for its longest value.
    const QList<QPair<QLabel*, QLineEdit*>> large = {{Label4, Edit4},   {Label5, Edit6},   {Label7, Edit7},
                                                     {Label13, Edit13}, {Label14, Edit14}, {Label9, Edit9},
                                                     {Label10, Edit10}};
    for (qsizetype i = 0; i < large.size(); ++i) {
        for (QWidget* w : {static_cast<QWidget*>(large[i].first), static_cast<QWidget*>(large[i].second)}) {
            w->setFont(songti(29));
            w->setStyleSheet(QStringLiteral("color: blue;"));
        }
        const bool figure = i < 5;
        Platform::WidenToShow(*large[i].second, figure ? kLongestAmount : kLongestCode);
        if (figure) {
            fields->addWidget(large[i].first, 0, int(i) * 2, 1, 2);
            fields->addWidget(large[i].second, 1, int(i) * 2, 1, 2);
        }
    }

    for (int col = 0; col < 10; ++col)
        fields->setColumnStretch(col, 1);

    SpeedButton1 = Platform::namedToolButton(band, "SpeedButton1", QStringLiteral("保存"), kTillButton);
    SpeedButton3 = Platform::namedToolButton(band, "SpeedButton3", QStringLiteral(" Pos打印"), kTillButton);
    SpeedButton5 = Platform::namedToolButton(band, "SpeedButton5", QStringLiteral("新单"), kTillButton);
    SpeedButton4 = Platform::namedToolButton(band, "SpeedButton4", QStringLiteral("关闭"), kTillButton);
    m_commands = new QGridLayout();
    m_commands->addWidget(Label6, 0, 4);
    m_commands->addWidget(Edit5, 0, 5);
    m_fields = fields;

    Button6 = Platform::makeNamed<QPushButton>(band, "Button6", QStringLiteral("价格追踪"));
    Button11 = Platform::makeNamed<QPushButton>(band, "Button11", QStringLiteral("赠送礼品积分"));
    Button9 = Platform::makeNamed<QPushButton>(band, "Button9", QStringLiteral("Pos打印过程"));
    Button14 = Platform::makeNamed<QPushButton>(band, "Button14", QStringLiteral("开钱箱"));
    for (QPushButton* hidden : {Button6, Button11, Button9, Button14}) {
        hidden->setAutoDefault(false);
        hidden->hide();
    }
    return band;
}

namespace {

struct Cell {
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

void moveTo(QGridLayout* grid, QWidget* widget, const Cell& cell) {
    grid->removeWidget(widget);
    grid->addWidget(widget, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
}

} // namespace

// As designed the warehouse and the search end the bill's row, the card and code boxes stand under the first
// two figures and the commands in one row beside them. On a narrow screen the bill's row would leave the
// customer and the search no room, and the columns under a code box, each as wide as half of it, no room
// for the five figures: there the warehouse and the search take a second row (the search under the bill's
// numbers), each box three of the ten columns, and the commands two rows of two.
void TForm9::ArrangeNarrow(bool narrow) {
    struct Placing {
        QGridLayout* grid;
        QWidget* widget;
        Cell designed;
        Cell narrow;
    };
    const QList<Placing> placings = {
        {m_topBand, Label11, {0, 8}, {1, 0}},
        {m_topBand, ComboBox1, {0, 9}, {1, 1}},
        {m_topBand, Label15, {0, 10}, {1, 2, 1, 2}},
        {m_topBand, Edit3, {0, 11}, {1, 4, 1, 4}},
        {m_fields, Label9, {2, 0, 1, 2}, {2, 0, 1, 3}},
        {m_fields, Edit9, {3, 0, 1, 2}, {3, 0, 1, 3}},
        {m_fields, Label10, {2, 2, 1, 2}, {2, 3, 1, 3}},
        {m_fields, Edit10, {3, 2, 1, 2}, {3, 3, 1, 3}},
        {m_commands, SpeedButton1, {0, 0}, {0, 0}},
        {m_commands, SpeedButton3, {0, 1}, {0, 1}},
        {m_commands, SpeedButton5, {0, 2}, {1, 0}},
        {m_commands, SpeedButton4, {0, 3}, {1, 1}},
    };
    for (const Placing& placing : placings)
        moveTo(placing.grid, placing.widget, narrow ? placing.narrow : placing.designed);
    // The warehouse's and the search's columns, empty on a narrow screen, take no width there.
    m_topBand->setColumnStretch(9, narrow ? 0 : 1);
    m_topBand->setColumnStretch(11, narrow ? 0 : 2);
    m_fields->removeItem(m_commands);
    const Cell commands = narrow ? Cell{2, 6, 2, 4} : Cell{3, 4, 1, 6};
    m_fields->addLayout(m_commands, commands.row, commands.column, commands.rowSpan, commands.columnSpan);
}

void TForm9::FormCreate() {
    ComboBox1DropDown();
    m_billDay = QDate::currentDate();
    DateTimePicker1->setDate(m_billDay);
    ClientDataSet1->Open();
    ShowMode();
}

void TForm9::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormActivate();
}

void TForm9::FormActivate() {
    // With no warehouse kept yet (a new till) the first one stays, as the window's creation put it: a sale
    // without a warehouse moved the shop's total but no warehouse's stock.
    const QString kept = TillConfigValue(QStringLiteral("getchancumin"), kWarehouseTarget);
    if (!kept.isEmpty())
        ComboBox1->setCurrentText(kept);
    ClientDataSet19->Close();
    ClientDataSet19->CommandText = QStringLiteral("Select * from vipdenji where 等级名称 = '********'");
    ClientDataSet19->Open();
    // The card box's change and exit: the sale is bound to its card, or to the system card.
    Edit9Change();
    Edit9Exit();
    // The width kept at closing is not restored: the goods list opens when it is wanted.
    ShowGoodsListAsStrip();
    ShowMode();
    Edit10->setFocus();
}

// The mode's controls: a sale shows the tender and change and fills the amount taken itself; a return
// hides them and takes the amount paid out as typed.
void TForm9::ShowMode() {
    setWindowTitle(m_return ? kReturnCaption : kSaleCaption);
    if (Platform::Field* quantity = ClientDataSet1->FindField(QStringLiteral("领取数量"))) {
        quantity->DisplayLabel = QString::fromUtf16(SaleQuantityLabel(m_return));
        ClientDataSet1->NotifyFieldsChanged();
    }
    for (QWidget* tender : {static_cast<QWidget*>(Label13), static_cast<QWidget*>(Edit13),
                            static_cast<QWidget*>(Label14), static_cast<QWidget*>(Edit14)})
        tender->setVisible(!m_return);
    Label5->setText(m_return ? QStringLiteral("应付金额") : QStringLiteral("应收金额"));
    Label7->setText(m_return ? QStringLiteral("实付金额") : QStringLiteral("实收金额"));
    Edit7->setReadOnly(!m_return);
    Edit7->setStyleSheet(m_return ? QStringLiteral("color: blue; background-color: white;")
                                  : QStringLiteral("color: blue; background-color: rgb(166, 202, 240);"));
}

void TForm9::Edit2Change() {
    ClientDataSet1->Close();
    ClientDataSet1->Open();
    // The save freezes the lists' display; a new sale lets them follow their rows again.
    for (Platform::ClientDataSet* data : {ClientDataSet1, ClientDataSet2}) {
        while (data->ControlsDisabled())
            data->EnableControls();
    }
    for (QWidget* input :
         {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBGrid2), static_cast<QWidget*>(SpeedButton1),
          static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit13)})
        input->setEnabled(true);
    SetPrinted(false);
    m_notice.clear();
    m_refusedScans.clear();
    m_recalled.reset();
    // The leaving sale's lost save was settled before it went: a new sale's save never asks about it (it
    // showed the new goods saved under the old number and opened the drawer with nothing stored).
    m_attempts.dropped();
    // A recalled sale of the other kind changed the window's mode for itself alone: a return recalled in
    // the sale window must not turn the next customer's sale into a refund.
    if (m_return != m_ownReturn) {
        m_return = m_ownReturn;
        ShowMode();
    }
    for (QLineEdit* figure : {Edit13, Edit14, Edit7, Edit4, Edit6})
        figure->setText(kZero);
    if (const QDate day = NewSaleDate(DateTimePicker1->date(), m_billDay, QDate::currentDate());
        day != DateTimePicker1->date()) {
        m_billDay = day;
        DateTimePicker1->setDate(day);
    }
    ShowHint();
    MakeBillNumber();
}

bool TForm9::Printed() const {
    return SpeedButton3->palette().color(QPalette::ButtonText) == QColor(Qt::black);
}

void TForm9::SetPrinted(bool printed) {
    setCaptionColour(SpeedButton3, printed ? Qt::black : Qt::blue);
}

void TForm9::MakeBillNumber() {
    const BillNumberPreview preview = Tolvin::MakeBillNumber(
        *ClientDataSet8, *ClientDataSet10, DateTimePicker1->date(), m_return, Edit2->text());
    Edit1->setText(preview.billNumber);
    Edit8->setText(preview.customerNumber);
}

void TForm9::Edit1Click() {
    MakeBillNumber();
}

void TForm9::Edit4Click() {
    const SaleTotals totals = SumSaleLines(*ClientDataSet1);
    Edit4->setText(Platform::formatFloat(kMoney, totals.quantity));
    Edit6->setText(Platform::formatFloat(kMoney, totals.amount));
    Button11->setText(Platform::formatFloat(kMoney, totals.points));
    if (m_return)
        Edit7->setText(Platform::formatFloat(kMoney, totals.amount));
    ShowHint();
}

// A sale being rung up with goods that have no price names them, until they are priced or gone; the
// cashier types the price into the marked line while the scanner goes on. The sale's notice and the scans
// it refused stand before them, so that none hides another. A member card without a stored level is named
// last: the sale goes on, but earns the member no points.
void TForm9::ShowHint() {
    const Rules::UnpricedGoods unpriced =
        SpeedButton1->isEnabled() ? Rules::FindUnpricedGoods(*ClientDataSet1) : Rules::UnpricedGoods();
    QStringList said;
    if (!m_notice.isEmpty())
        said << m_notice;
    said << m_refusedScans;
    if (!unpriced.none())
        said << UnpricedGoodsHint(unpriced.names,
                                  MayChangePrices(*m_main.ClientDataSet3, m_main.CurrentOperator()));
    if (const QString level = CardLevelHint(*ClientDataSet18, *ClientDataSet19); !level.isEmpty())
        said << level;
    Label12->setText(said.isEmpty() ? m_hint : said.join(QStringLiteral("  ")));
    Label12->setStyleSheet(said.isEmpty() ? kHintLook : kUnpricedHintLook);
}

void TForm9::ComboBox1DropDown() {
    const QStringList names = WarehouseNames(*ClientDataSet25);
    Platform::FillKeepingChoice(*ComboBox1, names, names.value(0));
}

void TForm9::DBGrid1Exit() {
    if (ClientDataSet1->IsEmpty())
        return;
    ClientDataSet1->Edit();
    ClientDataSet1->Post();
}

bool TForm9::FormKeyDown(QKeyEvent& key) {
    const SaleKey action = SaleKeyAction(key.key());
    switch (action) {
    case SaleKey::None:
        return false;
    case SaleKey::FocusCode:
    case SaleKey::FocusCard:
    case SaleKey::FocusSearch: {
        // Selected, so that what is typed or scanned next replaces what the box holds: a refused code had
        // the next scan appended and refused in turn, and "80029001" is nobody's card.
        QLineEdit* box = action == SaleKey::FocusCode ? Edit10 : action == SaleKey::FocusCard ? Edit9 : Edit3;
        box->setFocus();
        box->selectAll();
        break;
    }
    case SaleKey::FocusTender:
        FocusTender();
        break;
    case SaleKey::DeleteLine:
        DeleteCurrentLine();
        break;
    case SaleKey::Gifts:
        ShowGifts();
        break;
    case SaleKey::Save:
        Platform::runGuarded([this] { SpeedButton1Click(); });
        break;
    case SaleKey::Print:
        Platform::runGuarded([this] { SpeedButton3Click(); });
        break;
    case SaleKey::OpenDrawer:
        Platform::runGuarded([this] { OpenDrawerAfterPassword(); });
        break;
    case SaleKey::Suspend:
        Platform::runGuarded([this] { Button12Click(); });
        break;
    case SaleKey::Recall:
        Platform::runGuarded([this] { ShowSuspendedSales(); });
        break;
    case SaleKey::MemberInfo:
        Platform::runGuarded([this] { ShowRegistration(); });
        break;
    }
    return true;
}

bool TForm9::FormKeyPress(QKeyEvent& key) {
    // After a save, Enter anywhere starts the next sale; the focused control then has the key as well. A card
    // number ended by it is the next sale's: the card box keeps it for its own Enter, which takes it.
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !SpeedButton1->isEnabled()) {
        const bool cardEnded = Edit9->hasFocus();
        const QString card = Edit9->text();
        SpeedButton5Click();
        if (cardEnded) {
            Edit9->setText(card);
            Edit9->setFocus();
        }
    }
    return false;
}

// A stored sale's lines are the bill: one taken off the screen would show, and reprint, a total that was
// never stored.
void TForm9::DeleteCurrentLine() {
    if (ClientDataSet1->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    if (Platform::questionBox(QStringLiteral("确实要删除此记录吗?"), Platform::kInfoTitle, this))
        ClientDataSet1->Delete();
}

void TForm9::ShowGifts() {
    // A gift added to a stored sale would leave the shop with goods that no bill or card records.
    if (m_return || !SpeedButton1->isEnabled())
        return;
    Edit6Change();
    // The gift dataset holds the gifts that the member's points reach; the gift window offers them.
    if (!ClientDataSet21->Active() || ClientDataSet21->IsEmpty()) {
        Platform::informationBox(QStringLiteral("该会员没有待赠送礼品。"), Platform::kInfoTitle, this);
        return;
    }
    TForm4 gifts(*this);
    Platform::execDialog(gifts);
}

void TForm9::ShowRegistration() {
    // A number typed and not yet entered names the card F5 asks about: it is looked up first.
    if (!CardLoaded(*ClientDataSet18, Edit9->text()))
        Edit9Change();
    if (TillRegistrationModeOf(*ClientDataSet18, Edit9->text()) == TillRegistrationMode::None)
        return;
    TForm36 registration(*this);
    Platform::execDialog(registration);
}

GiftRedemption TForm9::RedeemGift() {
    const QString name = ClientDataSet21->FieldByName(QStringLiteral("商品名称"))->AsString();
    Platform::OpenQuery(*ClientDataSet2, GiftGoodsQuery(name));
    if (ClientDataSet2->IsEmpty())
        return GiftRedemption::NoGoods;
    if (ClientDataSet2->RecordCount() > 1) {
        // Two goods items of that name: they are shown for the cashier to see.
        if (GoodsListIsStrip())
            OpenGoodsList();
        return GiftRedemption::SeveralGoods;
    }
    if (!m_lineEntry->AddGoodsLine())
        return GiftRedemption::NoLine;
    m_lineEntry->GiveAsGift(GiftPointsChange(*ClientDataSet21),
                            ClientDataSet21->FieldByName(QStringLiteral("每次赠送量"))->AsFloat());
    return GiftRedemption::Added;
}

void TForm9::SpeedButton5Click() {
    if (!MayDropSale())
        return;
    Edit2->clear();
    Edit2->setText(kRetailCustomer);
    // A card held by the last sale goes: the system card is loaded in its place, and its customer, the
    // retail customer, is bound at once, so that the goods scanned next (the Enter that started this sale
    // looks them up) are taken.
    Edit9->clear();
    TakeCard();
    // The cursor waits for the next scan in the code box, as after a save: left in the tender box, a
    // scanned code was taken as the amount the customer handed over.
    Edit10->setFocus();
}

void TForm9::Edit3Change() {
    // The goods list starts as a strip: the first search opens it.
    if (GoodsListIsStrip()) {
        OpenGoodsList();
        m_searchOpenedList = true;
    }
    Platform::OpenQuery(*ClientDataSet2, GoodsSearchQuery(Edit3->text()));
}

bool TForm9::GoodsListIsStrip() const {
    return Splitter2->sizes().value(1) < 10;
}

void TForm9::OpenGoodsList() {
    const GoodsListOpening opening =
        Tolvin::OpenGoodsList(Splitter2->size(), Splitter2->handleWidth(), width(),
                              DBGrid1->widthThroughField(QStringLiteral("金额")),
                              DBGrid2->widthThroughField(QStringLiteral("名称")));
    Splitter2->setOrientation(opening.orientation);
    const int length = opening.orientation == Qt::Horizontal ? Splitter2->width() : Splitter2->height();
    Splitter2->setSizes({opening.lines, length - Splitter2->handleWidth() - opening.lines});
}

// The lines take the whole width but a strip for the goods list, which the cashier widens with the
// splitter or a search opens.
void TForm9::ShowGoodsListAsStrip() {
    constexpr int strip = 6;
    m_searchOpenedList = false;
    Splitter2->setOrientation(Qt::Horizontal);
    Splitter2->setSizes({Splitter2->width() - Splitter2->handleWidth() - strip, strip});
}

bool TForm9::Edit3KeyDown(QKeyEvent& key) {
    if (!ClientDataSet2->Active())
        return false;
    if (key.key() == Qt::Key_Up)
        ClientDataSet2->Prior();
    else if (key.key() == Qt::Key_Down)
        ClientDataSet2->Next();
    return false;
}

bool TForm9::Edit3KeyPress(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    // A scan lands here after Enter in the line grid: it is taken as the code box takes it, and the list
    // that its digits opened goes back to its strip.
    const bool listed = ClientDataSet2->Active() && !ClientDataSet2->IsEmpty();
    if (SearchEnterAction(Edit3->text(), listed) == SearchEnter::Scan) {
        const QString entry = Edit3->text();
        {
            const QSignalBlocker noSearch(Edit3);
            Edit3->clear();
        }
        if (m_searchOpenedList)
            ShowGoodsListAsStrip();
        Edit10->setText(entry);
        EnterCode();
        return false;
    }
    DBGrid2DblClick();
    return false;
}

void TForm9::DBGrid2DblClick() {
    if (!m_lineEntry->AddGoodsLine())
        return;
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(QStringLiteral("领取数量"));
}

bool TForm9::Edit10KeyPress(QKeyEvent& key) {
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && !Edit10->text().isEmpty())
        EnterCode();
    return false;
}

void TForm9::EnterCode() {
    const QScopedValueRollback scanning(m_scanning, true);
    const QString entry = Edit10->text();
    Platform::OpenQuery(*ClientDataSet2, CodeLookupQuery(entry));
    if (ClientDataSet2->IsEmpty()) {
        RefuseScan(EntryNotFoundMessage(entry));
        // The code stays for the cashier to see, selected: the next scan replaces it rather than being
        // added to it and refused in turn.
        Edit10->setFocus();
        Edit10->selectAll();
        return;
    }
    ClientDataSet2->First();
    DBGrid2DblClick();
    Edit10->clear();
    Edit10->setFocus();
}

// A scanner types the next code right behind: a box would take its Return and lose its goods, and the
// cashier, not looking, would see nothing. The hint line names each refusal until the next sale, in red,
// and the till beeps.
void TForm9::RefuseScan(const QString& message) {
    if (!m_refusedScans.contains(message))
        m_refusedScans << message;
    ShowHint();
    QApplication::beep();
}

// The line keys of the code box; the box has the keys as well.
bool TForm9::Edit10KeyDown(QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Left:
        if (!m_lineEntry->StepQuantity(-1))
            QApplication::beep(); // refused as a scan is, without a box
        break;
    case Qt::Key_Right:
        m_lineEntry->StepQuantity(1);
        break;
    case Qt::Key_Up:
        ClientDataSet1->Prior();
        break;
    case Qt::Key_Down:
        ClientDataSet1->Next();
        break;
    case Qt::Key_Insert:
        m_lineEntry->NextUnit();
        break;
    default:
        break;
    }
    return false;
}

bool TForm9::DBGrid1KeyDown(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return false;
    const Platform::Field* field = DBGrid1->selectedField();
    if (field && field->FieldName() == QStringLiteral("单位")) {
        UnitList();
    } else {
        // Selected, so that the barcode scanned next replaces the last search instead of joining it.
        Edit3->setFocus();
        Edit3->selectAll();
    }
    return true;
}

void TForm9::DBGrid1ColEnter(int column) {
    const Platform::Field* field = DBGrid1->columnField(column);
    if (field && field->FieldName() == QStringLiteral("单位"))
        UnitList();
}

// The units of the current line's goods drop down in its 单位 cell; a blank line only opens the cell.
void TForm9::UnitList() {
    DBGrid1->openEditor();
    if (ClientDataSet1->IsEmpty() ||
        ClientDataSet1->FieldByName(QStringLiteral("名称"))->AsString().trimmed().isEmpty())
        return;
    DBGrid1->setPickList(QStringLiteral("单位"), m_lineEntry->UnitsOfLine());
    DBGrid1->sendPickKey(true);
}

void TForm9::Button6Click() {
    m_lineEntry->WriteTrackedPrice();
}

// A card found starts the sale afresh. Typed over goods rung up and not yet saved, it asks first: only a key
// pressed while the question stands answers it (the keys a reader or the cashier typed behind the number
// answer nothing), and no, the default, puts the sale's own card back.
void TForm9::Edit9Change() {
    if (!LookUpCard(*ClientDataSet18, *ClientDataSet19, Edit9->text()))
        return;
    const auto keepSale = [this] {
        Edit9->setText(m_saleCard);
        LookUpCard(*ClientDataSet18, *ClientDataSet19, m_saleCard);
    };
    // A sale whose save lost its answer leaves only once the server has said what became of it. The card
    // typed is the next customer's, not a change of that sale.
    if (Edit9->isModified()) {
        Rules::LostSaveWindow hooks = LostSaveHooks(false);
        hooks.ask = [this](const QString& question) {
            return Platform::questionAfterEntry(question, Platform::kInfoTitle, this);
        };
        if (!m_attempts.settleBeforeLeaving(m_main.SocketConnection1, hooks, kCardClearsSaleQuestion))
            return keepSale();
    }
    m_saleCard = Edit9->text();
    Edit2->setText(QString());
}

void TForm9::CardRegistered(bool opened) {
    if (!opened) {
        // The holder's data binds no other customer and prices nothing: the sale goes on with its goods.
        LookUpCard(*ClientDataSet18, *ClientDataSet19, Edit9->text());
        return;
    }
    // An opened card starts the sale afresh as a card typed over it does: a lost save settled first, then
    // the question over goods rung up.
    Edit9->setModified(true);
    Edit9Change();
}

// A card number is complete when it is entered (Enter, or a card reader's Enter) or the box is left: only
// then is it looked up, when it is not the card loaded already, and checked. Looked up on every digit, a
// card over goods rung up was asked about on its last digit, and the reader's Enter answered no.
bool TForm9::TakeCard() {
    if (!CardLoaded(*ClientDataSet18, Edit9->text()))
        Edit9Change();
    return Edit9Exit();
}

// A number typed into the card box and not entered is taken before the sale is stored or parked, as its
// Enter would take it: the sale is stored under the card it was priced for.
void TForm9::SettleCardBox() {
    if (!CardLoaded(*ClientDataSet18, Edit9->text()))
        TakeCard();
}

// Only digits and Backspace reach the card box. Enter takes the card there and then; once it is bound the
// cursor goes to the code box, where the goods scanned next belong: left in the card box, the next scan ran
// on behind the card's number, which was refused and the member dropped.
bool TForm9::Edit9KeyPress(QKeyEvent& key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        if (TakeCard())
            Edit10->setFocus();
        return false;
    }
    const QString text = key.text();
    return !(key.key() == Qt::Key_Backspace || (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9'));
}

bool TForm9::Edit9Exit() {
    const CardVerdict verdict = CheckCard(*ClientDataSet18, *ClientDataSet10, Edit9->text());
    if (verdict == CardVerdict::Bind) {
        Edit2->setText(CardCustomer(*ClientDataSet18));
        return true;
    }
    const QString message = CardMessage(verdict);
    if (message.isEmpty())
        return false;
    Platform::informationBox(message, Platform::kInfoTitle, this);
    // The number stays for the cashier to see, selected: the box takes digits and Backspace only, and the
    // next number typed or scanned ran on behind the refused one.
    Edit9->setFocus();
    Edit9->selectAll();
    return false;
}

void TForm9::Edit6Change() {
    Platform::OpenQuery(*ClientDataSet21, GiftQuery(GiftLookupPoints(*ClientDataSet18, *ClientDataSet19,
                                                                     Edit6->text().toDouble(),
                                                                     SumSaleLines(*ClientDataSet1).points)));
    // A return takes no gift (F7 does nothing there), and its points go down, not up to a gift.
    m_hint = GiftHint(!m_return && !ClientDataSet21->IsEmpty());
    ShowHint();
}

void TForm9::SpeedButton4Click() {
    close();
}

// Goods rung up and not stored go only when the cashier says so: a stray 新单 or 关闭 lost the customer's
// whole basket. No, the default, leaves the sale as it was, the code box ready for the next scan.
// A sale whose save lost its answer is asked about first: it may have been stored, and the question would
// be false; the server unreachable, it stays.
bool TForm9::MayDropSale() {
    if (m_attempts.settleBeforeLeaving(m_main.SocketConnection1, LostSaveHooks(false),
                                       kDropUnsavedSaleQuestion))
        return true;
    Edit10->setFocus();
    return false;
}

// 关闭, and the close of the window itself (its title bar, Alt+F4).
void TForm9::closeEvent(QCloseEvent* event) {
    if (!MayDropSale()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm9::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel command: Escape closes nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm9::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Edit1 || watched == Edit8)
            Platform::runGuarded([this] { Edit1Click(); });
        else if (watched == Edit4)
            Platform::runGuarded([this] { Edit4Click(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(event);
        bool taken = false;
        // Key down first, then the keys that type a character, as the controls' handlers are written.
        const auto handle = [&](bool (TForm9::*keyDown)(QKeyEvent&), bool (TForm9::*keyPress)(QKeyEvent&)) {
            Platform::runGuarded([&] {
                taken = keyDown && (this->*keyDown)(key);
                if (!taken && !key.text().isEmpty() && keyPress)
                    taken = (this->*keyPress)(key);
            });
        };
        if (watched == Edit3)
            handle(&TForm9::Edit3KeyDown, &TForm9::Edit3KeyPress);
        else if (watched == Edit9)
            handle(nullptr, &TForm9::Edit9KeyPress);
        else if (watched == Edit10)
            handle(&TForm9::Edit10KeyDown, &TForm9::Edit10KeyPress);
        else if (watched == Edit13)
            handle(nullptr, &TForm9::Edit13KeyPress);
        else if (watched == Edit7)
            handle(nullptr, &TForm9::Edit7KeyPress);
        if (taken)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm9::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TForm9::FormClose() {
    TillConfigValue(QString::number(Panel2->width()), QString());
    TillConfigValue(ComboBox1->currentText(), kWarehouseTarget);
}

} // namespace Tolvin
