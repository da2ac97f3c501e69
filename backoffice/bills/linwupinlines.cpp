// The line grid and the window's keys: what Enter does in each column, leaving the grid, deleting a
// line, the totals after every change of the lines, and the function keys of the window.

#include "backoffice/bills/linwupin.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/linearithmetic.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

// Columns whose cell opens its pick list as soon as it is entered; the unit column fills it first.
bool picksFromList(const QString& label) {
    return label == u"价格追踪"_s || label == u"赠品"_s;
}

const QString kUnitLabel = u"单位"_s;

} // namespace

bool TForm9::IsEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

void TForm9::ConnectLines() {
    m_lines->hooks.codeTyped = [this](const QString& code) { CodeTyped(code); };
    ClientDataSet1->AfterPost = [this](ClientDataSet&) { ClientDataSet1AfterPost(); };
    ClientDataSet1->AfterDelete = [this](ClientDataSet&) { ClientDataSet1AfterDelete(); };
    ClientDataSet1->AfterOpen = [this](ClientDataSet&) { ClientDataSet1AfterOpen(); };
    DBGrid1->OnKeyDown = [this](QKeyEvent& key) { return DBGrid1KeyDown(key); };
    connect(DBGrid1, &Platform::DBGrid::columnEntered, this, &TForm9::DBGrid1ColEnter);
    connect(DBGrid1, &Platform::DBGrid::exited, this, &TForm9::DBGrid1Exit);
}

// UpdateBillTotals: 合计数量, then 合计金额 less the discount amount, proposed as 实收金额 too unless an
// amount typed there stands (PaidAmount); false (the totals keep what they showed) while the discount
// amount is not a number.
bool TForm9::UpdateBillTotals() {
    if (windowTitle() == Rules::kPriceAdjustmentCaption)
        return true;
    const Rules::LineSums sums = Rules::SumBillLines(*ClientDataSet1);
    if (Edit12->text().trimmed().isEmpty())
        Edit12->setText(u"0"_s);
    const std::optional<Rules::BillTotalsText> totals = Rules::BillTotals(sums, Edit12->text());
    if (!totals)
        return false;
    Edit4->setText(totals->quantity);
    Edit12->setText(totals->discount);
    const QString oldTotal = Edit6->text();
    Edit6->setText(totals->amount);
    if (const std::optional<QString> paid = m_paid.Recomputed(oldTotal, totals->amount))
        Edit7->setText(*paid);
    return true;
}

void TForm9::ClientDataSet1AfterPost() {
    UpdateBillTotals();
}

void TForm9::ClientDataSet1AfterDelete() {
    m_addedSearch.clear();
    UpdateBillTotals();
}

// A fresh line list: the flag columns pick 是 or 否, the unit column starts with 个 until a line's goods
// fill it with their units.
void TForm9::ClientDataSet1AfterOpen() {
    m_addedSearch.clear();
    DBGrid1->setPickList(u"追踪"_s, {Rules::kTracked, Rules::kNotTracked});
    DBGrid1->setPickList(u"赠品"_s, {Rules::kTracked, Rules::kNotTracked});
    DBGrid1->setPickList(u"单位"_s, {u"个"_s});
}

void TForm9::Edit4Click() {
    UpdateBillTotals();
}

void TForm9::DBGrid1ColEnter() {
    Platform::Field* field = DBGrid1->selectedField();
    if (!field || DBGrid1->isReadOnly())
        return;
    if (field->Label() == kUnitLabel)
        FillUnitList();
    else if (picksFromList(field->Label()))
        DBGrid1->sendPickKey(true);
}

bool TForm9::DBGrid1KeyDown(QKeyEvent& key) {
    if (!IsEnter(key))
        return false;
    Platform::Field* field = DBGrid1->selectedField();
    const QString label = field ? field->Label() : QString();
    if (label == kUnitLabel) {
        FillUnitList();
        return true;
    }
    if (picksFromList(label)) {
        DBGrid1->sendPickKey(true);
        return true;
    }
    // Enter finishes the cell: the line is posted on the way to the search box; after a goods code the
    // quantity of that line comes next. A value the cell refused stays there for the clerk to correct.
    if (!DBGrid1->commitEditor())
        return true;
    Edit3->setFocus();
    if (label == u"编号"_s) {
        DBGrid1->setFocus();
        DBGrid1->setSelectedField(u"领取数量"_s);
    }
    return true;
}

// Leaving the grid posts the line being edited; an empty grid gets one empty line. A total it changes is
// proposed as 实收金额, unless the grid was left by a click on a button (PaidAmount).
void TForm9::DBGrid1Exit() {
    if (!ClientDataSet1->Active() || DBGrid1->isReadOnly())
        return;
    if (ClientDataSet1->State() == Platform::DataSetState::Browse) {
        if (ClientDataSet1->IsEmpty())
            ClientDataSet1->Append();
        else
            ClientDataSet1->Edit();
    }
    const Rules::FlagScope hold(m_paid.held, FocusOnNoInput());
    ClientDataSet1->Post();
}

// A click on a button of the window (保存, 打印), which takes no focus, or on its frame.
bool TForm9::FocusOnNoInput() const {
    const QWidget* now = QApplication::focusWidget();
    return now && (now == parentWidget() || now == this || qobject_cast<const QAbstractButton*>(now));
}

void TForm9::SpeedButton10Click() {
    if (ClientDataSet1->IsEmpty())
        return;
    if (Platform::questionBox(u"确实要删除此记录吗?"_s))
        ClientDataSet1->Delete();
}

bool TForm9::FormKeyDown(QKeyEvent& key) {
    if (key.key() == Qt::Key_D && key.modifiers().testFlag(Qt::AltModifier)) {
        CancelExtraUnit();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_F2:
        SpeedButton9Click();
        return true;
    case Qt::Key_F3:
        Edit2->setFocus();
        return true;
    case Qt::Key_F4:
        SpeedButton13->click();
        return true;
    case Qt::Key_F6:
        ShowGoodsQuery();
        return true;
    case Qt::Key_F8:
        SpeedButton10Click();
        return true;
    case Qt::Key_F9:
    case Qt::Key_F11:
    case Qt::Key_F12:
        Edit3->setFocus();
        return true;
    default:
        return false;
    }
}

} // namespace Kavrel
