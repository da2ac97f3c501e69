// The bill header: the partner box, whose every change starts a new bill, its drop-down list of
// customers or suppliers, the partner button's pick lists, the warehouse, staff and car lists, and the
// key filters of the paid amount and the discount amount.

#include "backoffice/bills/core/partnerbalanceshown.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/listwindows/pickmode.h"
#include "backoffice/masterdata/core/searchquery.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/formatfloat.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dropdowncombobox.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/linearithmetic.h"
#include "rules/bills/partnerbalance.h"

#include <QApplication>
#include <QKeyEvent>
#include <utility>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;
using Platform::OpenQuery;

namespace {

const QString kCustomer = u"客户"_s;
const QString kSupplier = u"供应商"_s;
const QString kZeroMoney = u"0.00"_s;

// A text's rows of a list, first to last.
QStringList columnValues(ClientDataSet& data, const QString& field) {
    QStringList values;
    for (data.First(); !data.Eof(); data.Next())
        values << data.FieldByName(field)->AsString();
    return values;
}

bool isNumberKey(const QKeyEvent& key) {
    const QString text = key.text();
    if (key.key() == Qt::Key_Backspace || text.isEmpty())
        return true; // editing keys and keys that type nothing
    // Selecting the whole amount to type over it, copying it, undoing: the box's own keys.
    for (const QKeySequence::StandardKey own :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(own))
            return true;
    return text == u"-"_s || text == u"."_s || (text.size() == 1 && text[0].isDigit());
}

} // namespace

void TForm9::ConnectHeader() {
    // A change the clerk typed is told before the change itself, whose search then opens the list.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { m_partnerTyped = true; });
    connect(Edit2, &QLineEdit::textChanged, this, &TForm9::Edit2Change);
    connect(ComboBox1, &Platform::DropDownComboBox::DropDown, this, &TForm9::ComboBox1DropDown);
    connect(ComboBox8, &Platform::DropDownComboBox::DropDown, this, &TForm9::ComboBox8DropDown);
    connect(ComboBox2, &Platform::DropDownComboBox::DropDown, this, &TForm9::ComboBox2DropDown);
    connect(ComboBox3, &Platform::DropDownComboBox::DropDown, this, &TForm9::ComboBox3DropDown);
    connect(ComboBox6, &Platform::DropDownComboBox::DropDown, this, &TForm9::ComboBox6DropDown);
    DBGrid3->setColumnsFitContents(true); // a code and a name within the narrow drop-down
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, &TForm9::DBGrid3DblClick);
    connect(DBGrid3, &QAbstractItemView::clicked, this, &TForm9::DBGrid3CellClick);
    DBGrid3->OnKeyDown = [this](QKeyEvent& key) { return DBGrid3KeyPress(key); };
    // The list belongs to the partner box: it closes as soon as the focus goes anywhere else, so that it
    // never covers the box a click or a scan is meant for.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || now == Edit2 || now == DBGrid3 || DBGrid3->isAncestorOf(now))
            return;
        const bool datePicker = now == DateTimePicker1 || now == DateTimePicker2 ||
                                DateTimePicker1->isAncestorOf(now) || DateTimePicker2->isAncestorOf(now);
        if (datePicker)
            DateTimePicker1Enter();
        else
            ShowDropDown(false);
    });
    // The operator is the one logged in; the box only shows it.
    ComboBox6->setEnabled(false);
    for (QLineEdit* box : {Edit2, Edit7, Edit12})
        box->installEventFilter(this);
    connect(Edit7, &QLineEdit::textEdited, this, [this] { m_paid.Typed(); });
}

// Header reset: a change of the partner starts a new bill, except while a stored bill is viewed; the lines of
// a bill being typed stay, and so does an amount received typed for them.
void TForm9::Edit2Change() {
    const bool typed = std::exchange(m_partnerTyped, false);
    if (Form1() && Form1()->FormModeTag == kViewOnlyBillMode)
        return;
    DBGrid1->setReadOnly(false);
    DBGrid2->setEnabled(true);
    // A bill being typed keeps its lines, and with them an amount received typed for them: a partner
    // corrected after a refusal put the total back in place of the 0 of a sale on credit.
    const bool linesKept = SpeedButton1->isEnabled();
    const std::optional<QString> typedPaid =
        linesKept && m_paid.IsTyped() ? std::optional(Edit7->text()) : std::nullopt;
    if (!linesKept) {
        ReopenLines();
        Button14->setText(Rules::kNoImportedOrder);
    }
    EnableInputs(true);
    DateTimePicker1->setDateTime(QDateTime::currentDateTime());
    DateTimePicker2->setDateTime(QDateTime::currentDateTime());
    for (QLineEdit* box : {Edit4, Edit6, Edit5, Edit7})
        box->setText(kZeroMoney);
    for (QLineEdit* box : {Edit10, Edit11, Edit12})
        box->clear();
    for (QComboBox* box : QList<QComboBox*>{ComboBox2, ComboBox3, ComboBox8})
        box->setCurrentText(QString());
    m_paid.Reset();
    UpdateBillTotals();
    if (typedPaid) {
        Edit7->setText(*typedPaid);
        m_paid.Typed();
    }
    MakeBillNumber();
    SearchPartners();
    ShowPartnerBalance();
    if (typed || DBGrid3->isVisible())
        ShowDropDown(true);
}

void TForm9::EnableInputs(bool enabled) {
    for (QWidget* w :
         QList<QWidget*>{SpeedButton1, SpeedButton9, Edit2, Edit1, Edit3, Edit7, Edit9, ComboBox2, ComboBox3,
                         DateTimePicker1, DateTimePicker2, Edit4, SpeedButton10, SpeedButton11, ComboBox1,
                         ComboBox7, SpeedButton13, Edit11, SpeedButton12})
        w->setEnabled(enabled);
}

// The customers or suppliers whose code, name or pinyin contain the partner box's text.
void TForm9::SearchPartners() {
    const QString kind = SpeedButton9->text();
    const QString pattern = ContainsPattern(Edit2->text());
    if (kind == kCustomer) {
        OpenQuery(*ClientDataSet10,
                  {u"select * from neibuzenyuan where %1 or %2 or %3 order by 姓名"_s.arg(
                       ContainsTest(u"编号"_s), ContainsTest(u"姓名"_s), ContainsTest(u"拼音码"_s)),
                   {pattern, pattern, pattern}});
        for (Platform::Field* field : ClientDataSet10->Fields())
            field->Visible = field->FieldName() == u"编号"_s || field->FieldName() == u"姓名"_s;
        DBGrid3->setDataSet(ClientDataSet10);
        ClientDataSet10->First();
        ComboBox2->setCurrentText(
            ClientDataSet10->IsEmpty() ? QString() : ClientDataSet10->FieldByName(u"业务员"_s)->AsString());
    } else if (kind == kSupplier) {
        OpenQuery(*ClientDataSet11, {u"select * from gonyinshan where %1 or %2 or %3"_s.arg(
                                         ContainsTest(u"供应商编号"_s), ContainsTest(u"供应商名称"_s),
                                         ContainsTest(u"拼音码"_s)),
                                     {pattern, pattern, pattern}});
        static const QStringList shown{u"供应商编号"_s, u"供应商名称"_s, u"F1"_s, u"F2"_s,
                                       u"F3"_s,         u"F4"_s,         u"F5"_s};
        for (Platform::Field* field : ClientDataSet11->Fields())
            field->Visible = shown.contains(field->FieldName());
        DBGrid3->setDataSet(ClientDataSet11);
    }
    DBGrid3->refreshColumns();
    // The first row, which Return takes, is marked.
    if (ClientDataSet* list = PartnerList(); list && list->Active() && !list->IsEmpty()) {
        list->First();
        DBGrid3->setSelectedField(DBGrid3->columnField(0)->FieldName());
    }
}

// 累计结欠: the balance of the partner the box names, as the search list holds it.
void TForm9::ShowPartnerBalance() {
    const ClientDataSet* list = PartnerList();
    if (!list)
        return;
    const std::optional<double> balance =
        NamedPartnerBalance(*list, list == ClientDataSet10 ? u"姓名"_s : u"供应商名称"_s, Edit2->text());
    if (balance)
        Edit5->setText(Platform::formatFloat(u"0.00"_s, *balance));
}

ClientDataSet* TForm9::PartnerList() const {
    const QString kind = SpeedButton9->text();
    return kind == kCustomer ? ClientDataSet10 : kind == kSupplier ? ClientDataSet11 : nullptr;
}

// The partner's row for the print: the balance before this bill and the phone.
PrintPartnerRow TForm9::PartnerRow() {
    ClientDataSet* list = PartnerList();
    if (!list)
        return {};
    const bool customer = list == ClientDataSet10;
    OpenQuery(*list, {customer ? u"select * from neibuzenyuan where 姓名 = ?"_s
                               : u"select * from gonyinshan where 供应商名称 = ?"_s,
                      {Edit2->text().trimmed()}});
    if (list->IsEmpty())
        return {};
    PrintPartnerRow row{list->FieldByName(u"F4"_s)->Value(),
                        list->FieldByName(customer ? u"电话"_s : u"电话号码"_s)->AsString(), QVariant()};
    // A stored bill (saved, or recalled to look at) prints the balances of its own posting: a receipt or a
    // bill since has moved the partner's.
    if (!SpeedButton1->isEnabled())
        if (const auto stored = Rules::BillLedgerBalances(*ServerFor(this), windowTitle(), Edit1->text())) {
            row.previousBalance = stored->before;
            row.balance = stored->after;
        }
    return row;
}

// The list shows only with someone to pick: a name that matches nobody opens no empty list.
void TForm9::ShowDropDown(bool shown) {
    const ClientDataSet* list = PartnerList();
    if (!shown || !list || !list->Active() || list->IsEmpty()) {
        DBGrid3->hide();
        return;
    }
    DBGrid3->move(Edit2->mapTo(this, QPoint(0, Edit2->height())));
    DBGrid3->raise();
    DBGrid3->show();
}

void TForm9::PickFromDropDown() {
    ShowDropDown(false);
    ClientDataSet* list = PartnerList();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    const QString name = list->FieldByName(list == ClientDataSet10 ? u"姓名"_s : u"供应商名称"_s)->AsString();
    Edit2->setText(name);
    Edit3->setFocus();
}

void TForm9::SpeedButton9Click() {
    if (!Form1())
        return;
    if (SpeedButton9->text() == kCustomer)
        OpenPickList(*Form1(), 10, u"客户资料"_s, u"TForm5"_s, true);
    else if (SpeedButton9->text() == kSupplier)
        OpenPickList(*Form1(), 11, u"供应商资料"_s, u"TForm3"_s, true);
}

// The warehouse takes the first warehouse and the target the last, where they name none of them.
void TForm9::ComboBox1DropDown() {
    OpenQuery(*ClientDataSet18, {u"select * from chancu"_s, {}});
    const QStringList names = columnValues(*ClientDataSet18, u"仓库名称"_s);
    const bool moved = Platform::FillKeepingChoice(*ComboBox1, names, names.value(0));
    Platform::FillKeepingChoice(*ComboBox7, names, names.isEmpty() ? QString() : names.last());
    if (moved)
        ComboBox1Change();
}

void TForm9::ComboBox2DropDown() {
    FillStaffList(ComboBox2);
}

void TForm9::ComboBox3DropDown() {
    FillStaffList(ComboBox3);
}

void TForm9::ComboBox6DropDown() {
    FillStaffList(ComboBox6);
}

void TForm9::FillStaffList(QComboBox* box) {
    OpenQuery(*ClientDataSet20, {u"select * from yuangon"_s, {}});
    Platform::FillKeepingChoice(*box, columnValues(*ClientDataSet20, u"姓名"_s), box->currentText());
}

void TForm9::ComboBox8DropDown() {
    OpenQuery(*ClientDataSet25, {u"select * from chehao"_s, {}});
    Platform::FillKeepingChoice(*ComboBox8, columnValues(*ClientDataSet25, u"车号"_s),
                                ComboBox8->currentText());
}

// Up and Down in the partner box walk the search list of the partner kind.
bool TForm9::Edit2KeyDown(QKeyEvent& key) {
    ClientDataSet* list = PartnerList();
    if (!list || !list->Active() || (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down))
        return false;
    key.key() == Qt::Key_Up ? list->Prior() : list->Next();
    return true;
}

// Enter takes the drop-down list's current row; Escape closes the list, the text staying as typed.
bool TForm9::Edit2KeyPress(QKeyEvent& key) {
    if (IsEnter(key)) {
        PickFromDropDown();
        return true;
    }
    return CloseDropDownByEscape(key);
}

void TForm9::DBGrid3DblClick() {
    PickFromDropDown();
}

void TForm9::DBGrid3CellClick() {
    PickFromDropDown();
}

bool TForm9::DBGrid3KeyPress(QKeyEvent& key) {
    if (IsEnter(key)) {
        PickFromDropDown();
        return true;
    }
    if (!CloseDropDownByEscape(key))
        return false;
    Edit2->setFocus();
    return true;
}

void TForm9::DateTimePicker1Enter() {
    ShowDropDown(false);
}

bool TForm9::CloseDropDownByEscape(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Escape || !DBGrid3->isVisible())
        return false;
    ShowDropDown(false);
    return true;
}

// The paid amount takes numbers only.
bool TForm9::Edit7KeyPress(QKeyEvent& key) {
    return !IsEnter(key) && !isNumberKey(key);
}

// Enter in the discount amount settles it (empty counts as 0) and recomputes the totals; it takes
// numbers only.
bool TForm9::Edit12KeyPress(QKeyEvent& key) {
    if (IsEnter(key)) {
        Edit12Exit(true);
        return true;
    }
    return !isNumberKey(key);
}

std::optional<QString> TForm9::DiscountRefusal() const {
    return Rules::DiscountRefusal(Rules::SumBillLines(*ClientDataSet1), Edit12->text());
}

// Leaving the discount amount, or Enter in it: empty counts as 0, and the totals follow. A text that is
// no number keeps the totals as they were, and Enter says why; a discount above the amount of the lines is
// refused either way, the box taking the focus again.
void TForm9::Edit12Exit(bool tell) {
    if (Edit12->text().trimmed().isEmpty())
        Edit12->setText(u"0"_s);
    if (UpdateBillTotals())
        return;
    const std::optional<QString> refusal = DiscountRefusal();
    const bool aboveAmount = refusal == Rules::kDiscountAboveAmountMessage;
    if (!refusal || !(tell || aboveAmount))
        return;
    Platform::informationBox(*refusal);
    if (aboveAmount)
        Edit12->setFocus();
}

} // namespace Kavrel
