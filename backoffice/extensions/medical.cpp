#include "backoffice/extensions/medical.h"

#include "backoffice/extensions/core/feelines.h"
#include "backoffice/extensions/core/inpatientbill.h"
#include "backoffice/extensions/inpatientprint.h"
#include "backoffice/masterdata/common/pickmode.h"
#include "backoffice/masterdata/core/columnvalues.h"
#include "backoffice/shell/columns/zhiduanxianshi.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/report/report.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pairgrid.h"
#include "platform/ui/searchkeys.h"
#include "rules/bills/billlines.h"
#include "rules/bills/billsave.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using namespace Platform;

namespace {

const WindowRegistration<TForm61> medicalRegistration;

// FormModeTag while a stored bill is shown, and after 新单.
constexpr int kViewOnlyList = 99;
constexpr int kNewList = 88;

template <class T> T* medicalControl(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLineEdit* medicalTotalBox(QWidget* parent, const char* name) {
    auto* box = medicalControl<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setMinimumWidth(60);
    box->setMaximumWidth(90);
    return box;
}

QDateEdit* medicalDateBox(QWidget* parent, const char* name) {
    auto* date = medicalControl<QDateEdit>(parent, name);
    date->setDisplayFormat(u"yyyy-MM-dd"_s);
    date->setCalendarPopup(true);
    date->setDate(QDate::currentDate());
    return date;
}

} // namespace

TForm61::TForm61(QWidget* parent) : QWidget(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form61"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"住院清单"_s);
    setWindowState(Qt::WindowMaximized);
    AppServer* server = Form1() ? Form1()->SocketConnection1 : nullptr;

    ClientDataSet1 = medicalControl<ClientDataSet>(nullptr, "ClientDataSet1");
    ClientDataSet1->setParent(this);
    DeclareFeeLines(*ClientDataSet1);
    ClientDataSet1->AfterPost = [this](ClientDataSet&) { Edit4Click(); };
    ClientDataSet1->AfterDelete = [this](ClientDataSet&) { Edit4Click(); };
    ClientDataSet2 = medicalControl<ClientDataSet>(nullptr, "ClientDataSet2");
    ClientDataSet2->setParent(this);
    ClientDataSet2->SetRemoteServer(server);
    ClientDataSet2->ProviderName = u"DataSetProvider5"_s;
    DeclareFeeItems(*ClientDataSet2);
    ClientDataSet14 = medicalControl<ClientDataSet>(nullptr, "ClientDataSet14");
    ClientDataSet14->setParent(this);
    ClientDataSet14->SetRemoteServer(server);
    ClientDataSet14->ProviderName = u"DataSetProvider19"_s;

    Edit2 = medicalControl<QLineEdit>(this, "Edit2");
    m_tracking = {ClientDataSet14, [this] { return Edit2->text(); },
                  [this] { return DateTimePicker1->date(); }};
    TrackFeePrices(*ClientDataSet1, m_tracking);
    Edit1 = medicalControl<QLineEdit>(this, "Edit1");
    Edit1->setMinimumWidth(140);
    Edit12 = medicalControl<QLineEdit>(this, "Edit12");
    Edit12->setText(u"现金"_s);
    ComboBox7 = medicalControl<QComboBox>(this, "ComboBox7");
    ComboBox7->setEditable(true);
    Edit14 = medicalControl<QLineEdit>(this, "Edit14");
    Edit15 = medicalControl<QLineEdit>(this, "Edit15");
    DateTimePicker1 = medicalDateBox(this, "DateTimePicker1");
    DateTimePicker2 = medicalDateBox(this, "DateTimePicker2");
    Edit16 = medicalTotalBox(this, "Edit16");
    Edit17 = medicalTotalBox(this, "Edit17");
    ComboBox5 = medicalControl<QComboBox>(this, "ComboBox5");
    ComboBox5->setEditable(true);
    ComboBox5->addItems(FeeItemSearchModes());
    ComboBox5->setCurrentText(u"编号"_s);
    Edit3 = medicalControl<QLineEdit>(this, "Edit3");
    auto* header = new QGridLayout;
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

    DBGrid1 = medicalControl<DBGrid>(this, "DBGrid1");
    DBGrid1->setDataSet(ClientDataSet1);
    DBGrid1->setCancelOnExit(false);
    connect(DBGrid1, &DBGrid::exited, this, [this] { PostFeeLineOnLeave(*ClientDataSet1); });
    DBGrid1->setRowColor([](int row) { return row % 2 == 0 ? QColor(203, 216, 209) : QColor(); });
    DBGrid2 = medicalControl<DBGrid>(this, "DBGrid2");
    DBGrid2->setDataSet(ClientDataSet2);
    DBGrid2->setReadOnly(true);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->OnKeyDown = [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        DBGrid2DblClick();
        return true;
    };
    connect(DBGrid2, &QTableView::doubleClicked, this, &TForm61::DBGrid2DblClick);
    Splitter1 = medicalControl<QSplitter>(this, "Splitter1");
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(DBGrid2);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);

    Edit4 = medicalTotalBox(this, "Edit4");
    Edit4->installEventFilter(this);
    Edit6 = medicalTotalBox(this, "Edit6");
    Edit18 = medicalTotalBox(this, "Edit18");
    Edit19 = medicalTotalBox(this, "Edit19");
    Edit20 = medicalTotalBox(this, "Edit20");
    Edit21 = medicalTotalBox(this, "Edit21");
    Edit13 = medicalTotalBox(this, "Edit13");
    auto button = [this](const char* name, const QString& caption, void (TForm61::*slot)()) {
        auto* b = medicalControl<QToolButton>(this, name);
        b->setText(caption);
        b->setMinimumWidth(64);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    SpeedButton9 = button("SpeedButton9", kInpatientPartnerKind, &TForm61::SpeedButton9Click);
    SpeedButton9->hide();
    SpeedButton1 = button("SpeedButton1", u"保存"_s, &TForm61::SpeedButton1Click);
    SpeedButton5 = button("SpeedButton5", u"新单"_s, &TForm61::SpeedButton5Click);
    SpeedButton6 = button("SpeedButton6", u"前单"_s, &TForm61::SpeedButton6Click);
    SpeedButton7 = button("SpeedButton7", u"后单"_s, &TForm61::SpeedButton7Click);
    SpeedButton4 = button("SpeedButton4", u"关闭"_s, &TForm61::SpeedButton4Click);
    SpeedButton3 = button("SpeedButton3", u"打印"_s, &TForm61::SpeedButton3Click);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(u"PopupMenu3"_s);
    for (auto [name, caption, slot] :
         {std::tuple{"N5", u"打印预览"_s, &TForm61::N5Click}, {"N7", u"打印设置"_s, &TForm61::N7Click}}) {
        QAction* item = PopupMenu3->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, slot);
    }
    SpeedButton14 = button("SpeedButton14", u"打印预览"_s, &TForm61::SpeedButton14Click);
    SpeedButton8 = button("SpeedButton8", u"相关单据"_s, &TForm61::SpeedButton8Click);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    for (auto [name, caption, mode] : {std::tuple{"MenuItem1", u"新单引入单据"_s, u"新单引入单据"_s},
                                       {"N4", u"引入查看单据"_s, u"引入查看单据"_s},
                                       {"MenuItem3", u"引入订单"_s, u"订单查询"_s}}) {
        if (QString::fromLatin1(name) == u"MenuItem3"_s)
            PopupMenu2->addSeparator();
        QAction* item = PopupMenu2->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, [mode] {
            if (Form1())
                Form1()->OpenImportQuery(mode);
        });
    }
    // Two bars, so that the list fits a screen 1024 wide: the totals with the main buttons, then the
    // navigation with the category totals.
    const auto bar = [this](const QList<std::pair<QString, QLineEdit*>>& boxes,
                            const QList<QToolButton*>& lead, const QList<QToolButton*>& trail) {
        auto* row = new QHBoxLayout;
        for (QToolButton* b : lead)
            row->addWidget(b);
        for (const auto& [label, box] : boxes) {
            row->addWidget(new QLabel(label, this));
            row->addWidget(box);
        }
        row->addStretch();
        for (QToolButton* b : trail)
            row->addWidget(b);
        return row;
    };
    QHBoxLayout* totals = bar({{u"合计数量"_s, Edit4}, {u"合计金额"_s, Edit6}}, {},
                              {SpeedButton1, SpeedButton14, SpeedButton3, SpeedButton4});
    QHBoxLayout* navigation = bar({{u"医药费"_s, Edit18},
                                   {u"诊查费"_s, Edit19},
                                   {u"治疗费"_s, Edit20},
                                   {u"材料费"_s, Edit21},
                                   {u"医保目录下药品总计"_s, Edit13}},
                                  {SpeedButton6, SpeedButton7, SpeedButton5, SpeedButton8}, {});

    // The list is stored under the first warehouse and the operator logged in; neither box is shown.
    ComboBox1 = medicalControl<QComboBox>(this, "ComboBox1");
    ComboBox1->setEditable(true); // a recalled list shows its own warehouse, listed or not
    ComboBox1->hide();
    ComboBox4 = medicalControl<QComboBox>(this, "ComboBox4");
    ComboBox4->setEditable(true);
    ComboBox4->hide();
    ComboBox4->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    ComboBox4->setCurrentText(u"2"_s);
    connect(ComboBox4, &QComboBox::currentTextChanged, this, [this](const QString& decimals) {
        if (const std::optional<QString> format = FeePriceFormat(decimals))
            ClientDataSet1->FieldByName(u"单价"_s)->DisplayFormat = *format;
        DBGrid1->viewport()->update();
    });
    ComboBox6 = medicalControl<QComboBox>(this, "ComboBox6");
    ComboBox6->setEditable(true);
    ComboBox6->hide();
    ComboBox6->addItem(Form1() ? Form1()->CurrentOperator() : QString());
    if (server) {
        const QStringList warehouses =
            ColumnValues(server, u"DataSetProvider14"_s, {u"select * from chancu"_s, {}}, u"仓库名称"_s);
        ComboBox1->addItems(warehouses);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(Splitter1, 1);
    layout->addLayout(totals);
    layout->addLayout(navigation);

    connect(Edit2, &QLineEdit::textChanged, this, &TForm61::Edit2Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm61::Edit3Change);
    new SearchKeys(Edit3, ClientDataSet2, [this] { DBGrid2DblClick(); });
    new KeyPreview(this, [this](QKeyEvent& key) {
        FormKeyDown(key);
        return false;
    });
    m_printout = new InpatientPrintout(this, server, ClientDataSet1, [this] {
        const auto day = [](const QDateEdit* date) { return date->date().toString(u"yyyy-MM-dd"_s); };
        return InpatientPrintTexts{{u"kehu"_s, u"姓名:"_s + Edit2->text()},
                                   {u"danjihao"_s, u"住院号码:"_s + Edit1->text()},
                                   {u"kehudanhao"_s, u"医生姓名:"_s + Edit14->text()},
                                   {u"chuanhao"_s, u"病人床号:"_s + Edit15->text()},
                                   {u"kahao"_s, u"支付方式:"_s + Edit12->text()},
                                   {u"chanku"_s, u"病人科室:"_s + ComboBox7->currentText()},
                                   {u"riqi"_s, u"入院日期:"_s + day(DateTimePicker1)},
                                   {u"riqi1"_s, u"出院日期:"_s + day(DateTimePicker2)},
                                   {u"zhiheji"_s, u"医保目录内药品总计:"_s + Edit13->text()},
                                   {u"zhihu"_s, u"自负金额:"_s + Edit16->text()},
                                   {u"huizhong"_s, u"费用总额:"_s + Edit6->text()},
                                   {u"jinhe"_s, u"医药费:"_s + Edit18->text()},
                                   {u"shangjie"_s, u"诊查费:"_s + Edit19->text()},
                                   {u"benshou"_s, u"治疗费:"_s + Edit20->text()},
                                   {u"lieshou"_s, u"卫生材料费:"_s + Edit21->text()}};
    });
    Edit4Click();
}

TForm61::~TForm61() = default;

bool TForm61::ReadyToPrint() {
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty())
        return false;
    if (!Report::PrinterInstalled()) {
        informationBox(u"系统没有安装打印机!"_s, u"提示信息!"_s);
        return false;
    }
    if (SpeedButton1->isEnabled()) {
        SpeedButton1Click();
        if (SpeedButton1->isEnabled())
            return false; // the save failed and said why
    }
    m_printout->Report().SetDocumentNumber(Edit1->text());
    return m_printout->Prepare();
}

void TForm61::SpeedButton3Click() {
    if (ReadyToPrint())
        m_printout->Report().Print();
}

void TForm61::N5Click() {
    if (ReadyToPrint())
        m_printout->Report().ShowPreparedReport(this);
}

void TForm61::SpeedButton8Click() {
    PopupMenu2->popup(QCursor::pos());
}

void TForm61::SpeedButton14Click() {
    PopupMenu3->popup(QCursor::pos());
}

void TForm61::N7Click() {
    ShowColumnSettings(this, 1000);
}

void TForm61::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        connect(sub, &QMdiSubWindow::aboutToActivate, this, &TForm61::FormActivate, Qt::UniqueConnection);
    FormActivate();
}

// While the list can be edited: the departments anew (the first one chosen) and the fee items again.
void TForm61::FormActivate() {
    if (!SpeedButton1->isEnabled())
        return;
    Edit3->setFocus();
    const QStringList departments = ColumnValues(ClientDataSet2->RemoteServer(), u"DataSetProvider30"_s,
                                                 {u"select * from keshi"_s, {}}, u"科室"_s);
    ComboBox7->clear();
    ComboBox7->addItems(departments);
    ComboBox7->setCurrentText(departments.value(0));
    Edit3Change();
}

void TForm61::FormKeyDown(QKeyEvent& key) {
    // F6 offers nothing here: the trade bill window's auxiliary quantity box works on that window's lines.
    switch (key.key()) {
    case Qt::Key_F2:
        SpeedButton9Click();
        break;
    case Qt::Key_F3:
        Edit2->setFocus();
        break;
    case Qt::Key_F8:
        SpeedButton10Click();
        break;
    case Qt::Key_F9:
    case Qt::Key_F11:
    case Qt::Key_F12:
        Edit3->setFocus();
        break;
    default:
        break;
    }
}

bool TForm61::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit4 && event->type() == QEvent::MouseButtonPress)
        Edit4Click();
    return QWidget::eventFilter(watched, event);
}

// NewListReset: a new name starts the list anew (a saved list's lines go), dated now and numbered.
void TForm61::Edit2Change() {
    if (Form1() && Form1()->FormModeTag == kViewOnlyList)
        return;
    if (!SpeedButton1->isEnabled()) {
        EmptyLines(); // the saved list's lines go
        Lock(false);
    }
    DateTimePicker1->setDate(QDate::currentDate());
    Edit4Click();
    MakeBillNumber();
}

void TForm61::EmptyLines() {
    ClientDataSet1->Close();
    ClientDataSet1->CreateDataSet();
}

void TForm61::MakeBillNumber() {
    Edit1->setText(NextInpatientNumber(ClientDataSet2->RemoteServer(), DateTimePicker1->date()));
}

void TForm61::Edit3Change() {
    OpenQuery(*ClientDataSet2, FeeItemSearchQuery(ComboBox5->currentText(), Edit3->text()));
}

void TForm61::Edit4Click() {
    const FeeTotals t = SumFeeLines(*ClientDataSet1);
    const std::pair<QLineEdit*, double> shown[] = {
        {Edit4, t.quantity},   {Edit6, t.amount},    {Edit16, t.selfPaid},
        {Edit17, t.amount},    {Edit18, t.medicine}, {Edit19, t.examination},
        {Edit20, t.treatment}, {Edit21, t.other},    {Edit13, t.catalogue}};
    for (const auto& [box, value] : shown)
        box->setText(FeeTotalText(value));
}

void TForm61::DBGrid2DblClick() {
    if (!ClientDataSet2->Active() || ClientDataSet2->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    if (Edit2->text().trimmed().isEmpty()) {
        informationBox(u"请输入姓名!"_s, u"提示信息!"_s);
        return;
    }
    try {
        AddFeeLine(*ClientDataSet1, *ClientDataSet2, ReadFeeRule(ClientDataSet2->RemoteServer()));
        ReadFeeTrackedPrice(*ClientDataSet1, m_tracking);
    } catch (const DataError& error) {
        errorBox(error.what());
        return;
    }
    // The quantity of the line just added comes next.
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(u"领取数量"_s);
}

// Under the list's own caption neither list opens; a viewed bill's caption opens the list that picks for
// the trade bill window.
void TForm61::SpeedButton9Click() {
    if (!Form1())
        return;
    if (SpeedButton9->text() == u"客户"_s)
        OpenPickList(*Form1(), 10, u"客户资料"_s, u"TForm5"_s, true);
    else if (SpeedButton9->text() == u"供应商"_s)
        OpenPickList(*Form1(), 11, u"供应商资料"_s, u"TForm3"_s, true);
}

void TForm61::SpeedButton10Click() {
    if (ClientDataSet1->IsEmpty())
        return;
    if (messageBox(u"确实要删除此记录吗?"_s, kInfoTitle, 36) == IdYes)
        ClientDataSet1->Delete();
}

// 保存: the list as a sale of its own type, all in one transaction; an error stores nothing and the list
// can be saved again.
void TForm61::SpeedButton1Click() {
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    ClientDataSet1->CheckBrowseMode();
    Rules::BillDocument list =
        InpatientBill({Edit2->text(), QDateTime(DateTimePicker1->date(), QTime::currentTime()),
                       ComboBox1->currentText(), ComboBox6->currentText(), SpeedButton9->text()},
                      Rules::ReadBillLines(*ClientDataSet1));
    const Rules::SaveOutcome outcome =
        Rules::saveBill(*ClientDataSet2->RemoteServer(), list, SpeedButton1->isEnabled(),
                        [this](Rules::BillDocument&) { SpeedButton1->setEnabled(false); });
    switch (outcome.status) {
    case Rules::SaveStatus::Saved:
        Edit1->setText(list.header.billNumber);
        Lock(true);
        break;
    case Rules::SaveStatus::Failed:
        errorBox(outcome.message);
        SpeedButton1->setEnabled(true);
        MakeBillNumber();
        break;
    case Rules::SaveStatus::Refused:
        informationBox(outcome.message);
        break;
    case Rules::SaveStatus::Stopped:
        break;
    }
}

// A saved list stays shown, but nothing of it can change until 新单.
void TForm61::Lock(bool locked) {
    for (QWidget* w : QList<QWidget*>{SpeedButton1, Edit2, Edit3, DBGrid2, Edit1, DateTimePicker1, ComboBox1})
        w->setEnabled(!locked);
    DBGrid1->setReadOnly(locked);
}

// 新单: a new list for the patient and the clinic's boxes as they stand, without lines.
void TForm61::SpeedButton5Click() {
    if (Form1())
        Form1()->FormModeTag = kNewList;
    Edit2Change();
    EmptyLines();
    Edit4Click();
    Edit2->setFocus();
}

void TForm61::SpeedButton6Click() {
    ShowStoredBill(-1);
}

void TForm61::SpeedButton7Click() {
    ShowStoredBill(+1);
}

// What a stored list does not keep (doctor, bed, department, payment, discharge, self-pay ratios and
// categories) keeps what the window showed, so the category totals of a recalled list read 0.
void TForm61::ShowStoredBill(int step) {
    AppServer* server = ClientDataSet2->RemoteServer();
    if (Edit1->text().isEmpty())
        MakeBillNumber();
    const std::optional<Rules::SteppedNumber> stepped = StepInpatientNumber(server, Edit1->text(), step);
    if (!stepped)
        return;
    Edit1->setText(stepped->number);
    SpeedButton6->setEnabled(stepped->previousEnabled);
    SpeedButton7->setEnabled(stepped->nextEnabled);
    if (Form1())
        Form1()->FormModeTag = kViewOnlyList;
    Lock(true);
    const std::optional<RecalledInpatientList> recalled =
        LoadInpatientList(server, Edit1->text(), *ClientDataSet1);
    Edit4Click();
    if (!recalled)
        return;
    const RecalledHeader& header = recalled->header;
    Edit1->setText(header.billNumber);
    if (header.date)
        DateTimePicker1->setDate(header.date->date());
    {
        const QSignalBlocker quiet(Edit2);
        Edit2->setText(header.partner);
    }
    ComboBox6->setCurrentText(header.operatorName);
    ComboBox1->setCurrentText(recalled->warehouse);
    SpeedButton9->setText(header.partnerKind);
}

void TForm61::SpeedButton4Click() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool TForm61::FormCloseQuery() {
    ClientDataSet1->CheckBrowseMode();
    if (ClientDataSet1->IsEmpty() || Edit2->text().trimmed().isEmpty() || !SpeedButton1->isEnabled())
        return true;
    return messageBox(u"单据未保存退出吗?"_s, kInfoTitle, 36) == IdYes;
}

void TForm61::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    if (Form1())
        Form1()->SetStatusNotePanel(QString());
    event->accept();
}

TForm61* Form61() {
    return WindowRegistry::Current<TForm61>();
}

} // namespace Kavrel
