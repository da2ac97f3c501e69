// The bill number shown before the save, the bill as the save takes it, 保存 and 新单.

#include "backoffice/bills/core/unpricedlines.h"
#include "backoffice/bills/linwupin.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/serverdataset.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/formatfloat.h"
#include "platform/dataset/numbertext.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/billnumber.h"
#include "rules/bills/billsave.h"
#include "rules/bills/linegoods.h"

namespace Kavrel {

using namespace Qt::StringLiterals;

namespace {

double boxNumber(const QLineEdit* box) {
    return Platform::ReadNumberText(box->text()).value;
}

} // namespace

// MakeBillNumber: the number the bill will most likely get and the partner's next running number. The
// save takes the real ones inside its transaction.
void TForm9::MakeBillNumber() {
    if (m_orderEdit)
        return;
    const QString caption = windowTitle();
    const Rules::NumberSources sources = Rules::numberSourcesFor(caption, SpeedButton9->text());
    const std::optional<Platform::BoundQuery> query = Rules::numberSourcesQuery(sources, Edit2->text());
    if (!query)
        return;
    Platform::OpenQuery(*ClientDataSet8, *query);
    QVariantList stored;
    for (int column = 0; column < ClientDataSet8->FieldCount(); ++column)
        stored << ClientDataSet8->ValueAt(0, column);
    const Rules::ShownNumbers shown = Rules::nextNumbers(caption, sources, DateTimePicker1->date(), stored);
    if (shown.billNumber)
        Edit1->setText(*shown.billNumber);
    if (shown.partnerNumber)
        Edit8->setText(QString::number(*shown.partnerNumber));
}

Rules::BillDocument TForm9::Document() const {
    Rules::BillDocument bill;
    Rules::BillHeader& h = bill.header;
    h.billType = windowTitle();
    h.partnerKind = SpeedButton9->text();
    h.partner = Edit2->text();
    h.billDate = DateTimePicker1->dateTime();
    h.collectionDate = DateTimePicker2->dateTime();
    h.warehouse = ComboBox1->currentText();
    h.targetWarehouse = ComboBox7->currentText();
    h.salesman = ComboBox2->currentText();
    h.deliverer = ComboBox3->currentText();
    h.operatorName = Form1() ? Form1()->CurrentOperator() : QString();
    h.carNumber = ComboBox8->currentText();
    h.carPlate = Edit10->text();
    h.cardNumber = Edit11->text().trimmed();
    h.totalQuantity = boxNumber(Edit4);
    h.total = boxNumber(Edit6);
    h.discountAmount = boxNumber(Edit12);
    h.received = boxNumber(Edit7);
    h.balance = boxNumber(Edit5);
    h.reopenedOrder = m_orderEdit;
    h.billNumber = Edit1->text();
    h.partnerNumber = Edit8->text().toInt(); // printed as 客户单号 / 供应商单号; the save draws its own
    h.importedOrder = Button14->text();
    bill.lines = Rules::ReadBillLines(*ClientDataSet1);
    return bill;
}

void TForm9::SpeedButton1Click() {
    ShowDropDown(false);
    // An untyped window has nothing to save.
    if (!Type() || !Form1())
        return;
    if (SpeedButton1->isEnabled() && !m_attempts.settleBeforeSave(ServerFor(this), LostSaveHooks()))
        return;
    // The click took the focus from a cell still being typed into, or the save writes it with its line: a
    // total that changes so, over an amount typed for the old one, is proposed in its place, and the clerk
    // sees it before anything is stored.
    const bool paidTyped = m_paid.IsTyped();
    if (!UpdateBillTotals()) {
        Platform::informationBox(DiscountRefusal().value_or(QString()));
        Edit12->setFocus();
        return;
    }
    if (!PaidAmountStands(paidTyped))
        return;
    if (!Type()->paidLabel.isEmpty() && SpeedButton1->isEnabled()) {
        const PaidAmountReading paid = ReadPaidAmount(Type()->paidLabel, Edit7->text(), !m_paid.IsTyped());
        if (!paid.amount) {
            Platform::informationBox(paid.refusal);
            Edit7->setFocus();
            return;
        }
    }
    Rules::BillDocument bill = Document();
    bill.header.attempt = m_attempts.next();
    const Rules::SaveOutcome outcome = Rules::saveBill(
        *ServerFor(this), bill, SpeedButton1->isEnabled(), [this, paidTyped](Rules::BillDocument& posted) {
            if (!MaySaveUnpricedLines())
                return false;
            SpeedButton1->setEnabled(false);
            if (ClientDataSet1->State() != Platform::DataSetState::Browse)
                ClientDataSet1->Post();
            UpdateBillTotals();
            if (!PaidAmountStands(paidTyped)) {
                SpeedButton1->setEnabled(true);
                return false;
            }
            posted = Document();
            return true;
        });
    switch (outcome.status) {
    case Rules::SaveStatus::Saved:
        m_attempts.saved();
        // A stock-take moved from the stock the save found, which a sale since the line was added changed.
        if (Type()->stockTaking)
            Rules::WriteBookQuantities(*ClientDataSet1, bill.lines);
        ShowSaved(bill.header);
        break;
    case Rules::SaveStatus::Stopped:
        break;
    case Rules::SaveStatus::Refused:
        Platform::informationBox(outcome.message);
        (outcome.focus == Rules::SaveFocus::Card              ? Edit11
         : outcome.focus == Rules::SaveFocus::Discount        ? Edit12
         : outcome.focus == Rules::SaveFocus::TargetWarehouse ? static_cast<QWidget*>(ComboBox7)
         : outcome.focus == Rules::SaveFocus::Lines           ? static_cast<QWidget*>(DBGrid1)
                                                              : Edit2)
            ->setFocus();
        // The line refused, with the cell to correct at hand.
        if (outcome.focus == Rules::SaveFocus::Lines && outcome.line >= 0) {
            ClientDataSet1->SetRecNo(outcome.line + 1);
            DBGrid1->setSelectedField(outcome.field);
        }
        break;
    case Rules::SaveStatus::Failed:
        // Where the connection went with the commit, the server may have stored the bill: the next save
        // and every way out ask first.
        m_attempts.failed(outcome.attempt, !Form1()->SocketConnection1->Connected(), bill.header,
                          Rules::billLook(bill));
        Platform::errorBox(outcome.message);
        SpeedButton1->setEnabled(true);
        Platform::RefreshQuietly([this] { MakeBillNumber(); });
        break;
    }
}

bool TForm9::PaidAmountStands(bool typed) {
    if (!typed || m_paid.IsTyped())
        return true;
    Platform::informationBox(PaidAmountGaveWayMessage(Type()->paidLabel, Edit6->text()));
    Edit7->setFocus();
    return false;
}

Rules::LostSaveWindow TForm9::LostSaveHooks() {
    Rules::LostSaveWindow window;
    window.look = [this] { return Rules::billLook(Document()); };
    window.showStored = [this](const Rules::StoredAttempt& stored) {
        ShowSaved(Rules::storedBillHeader(m_attempts.posted(), stored));
    };
    window.inform = [](const QString& text) { Platform::informationBox(text); };
    window.warn = [](const QString& text) { Platform::errorBox(text); };
    window.ask = [](const QString& question) { return Platform::questionBox(question); };
    window.holdsUnsavedWork = [this] { return HoldsUnsavedLines(); };
    return window;
}

bool TForm9::MayLeaveBill(const QString& question) {
    return m_attempts.settleBeforeLeaving(ServerFor(this), LostSaveHooks(), question);
}

void TForm9::ShowSaved(const Rules::BillHeader& stored) {
    Edit1->setText(stored.billNumber);
    if (stored.partnerNumber > 0)
        Edit8->setText(QString::number(stored.partnerNumber));
    Edit5->setText(Platform::formatFloat(u"0.00"_s, stored.balance));
    Edit7->setText(Platform::formatFloat(u"0.00"_s, stored.received));
    Button14->setText(Rules::kNoImportedOrder);
    m_orderEdit = false;
    LockBill();
    // The goods list and the stock beside it showed the stock before this bill: the next bill would be
    // typed against it. The bill is stored, so a failed refresh only leaves them as they were.
    Platform::RefreshQuietly([this] { ClientDataSet2->Refresh(); });
}

// Goods without a price go at 0.00 only when the clerk says so. No, the default, leaves the bill as it was,
// with the first such line's price cell at hand.
bool TForm9::MaySaveUnpricedLines() {
    if (!AsksAboutUnpricedLines(*Type()))
        return true;
    const Rules::UnpricedGoods unpriced = Rules::FindUnpricedGoods(*ClientDataSet1);
    if (unpriced.none() || Platform::questionBox(UnpricedBillQuestion(unpriced.names)))
        return true;
    ClientDataSet1->SetRecNo(unpriced.firstLine + 1);
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(u"单价"_s);
    return false;
}

// A saved bill stays on screen, locked, until a new bill is started.
void TForm9::LockBill() {
    DBGrid1->setReadOnly(true);
    DBGrid2->setEnabled(false);
    for (QWidget* w : QList<QWidget*>{SpeedButton1, Edit3, SpeedButton10, SpeedButton11, Edit7, SpeedButton13,
                                      SpeedButton12, Edit11, ComboBox1, ComboBox7, Edit2})
        w->setEnabled(false);
}

void TForm9::FormViewOnly() {
    LockBill();
    SpeedButton5->setEnabled(false);
}

// 新单: a new bill of the window's type, without lines. Lines not stored go only when the clerk says so,
// as when the window closes.
bool TForm9::SpeedButton5Click() {
    if (!MayLeaveBill(u"单据未保存开新单吗?"_s))
        return false;
    // 前单 and 后单 step from the new bill's number, as from a window just opened: once at the first or the
    // last bill, they stayed off until the window was closed.
    SpeedButton6->setEnabled(true);
    SpeedButton7->setEnabled(true);
    if (Form1())
        Form1()->FormModeTag = kNewBillMode;
    // The old lines go before the header is reset, so that its totals are the new bill's.
    ReopenLines();
    Edit2Change();
    DBGrid1->setReadOnly(false);
    DBGrid2->setEnabled(true);
    m_orderEdit = false;
    Button14->setText(Rules::kNoImportedOrder);
    // The new bill starts where an activation starts one, with a code in the goods search; the inquiries
    // run 新单 from their own window, which hands over to this one afterwards.
    Platform::FocusAfterActivation(this, Edit3);
    return true;
}

} // namespace Kavrel
