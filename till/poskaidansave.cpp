// The sale window's tender and save: the tender box and its change, the goods without a price asked about,
// the shortfall rule, the price right asked again, the sale as the save takes it, and the window locked
// once it is stored.

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/dataerror.h"
#include "platform/dataset/formatfloat.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "rules/bills/billlines.h"
#include "rules/bills/linegoods.h"
#include "rules/bills/linesigns.h"
#include "till/core/lineentry.h"
#include "till/core/saleline.h"
#include "till/core/tender.h"
#include "till/core/tillmodes.h"
#include "till/core/tillrights.h"
#include "till/core/tillsave.h"
#include "till/core/unpricedgoods.h"
#include "till/core/unsavedsale.h"
#include "till/pos.h"
#include "till/poskaidan.h"

#include <QKeyEvent>

namespace Tolvin {

using Rules::SaveStatus;

bool TForm9::Edit13KeyPress(QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
        return !IsAmountKey(key.key(), key.text(), key.modifiers());
    const Tender tender = ComputeTender(Edit6->text(), Edit13->text());
    Edit14->setText(tender.change);
    Edit13->setText(tender.tendered);
    Edit7->setText(tender.taken);
    if (tender.shortfall()) {
        Platform::informationBox(kShortfallNote, Platform::kInfoTitle, this);
        FocusTender();
    }
    return false;
}

// The tender box with its text selected: the amount the cashier types replaces what it shows.
void TForm9::FocusTender() {
    Edit13->setFocus();
    Edit13->selectAll();
}

bool TForm9::Edit7KeyPress(QKeyEvent& key) {
    return !IsAmountKey(key.key(), key.text(), key.modifiers());
}

// A sale's tender against the amount due; a shortfall needs the right 允许欠款 (read now) from 1.00 on,
// and the cashier's yes below it or with the right. Refused or declined: nothing is stored.
bool TForm9::TenderRule() {
    const Tender tender = ComputeTender(Edit6->text(), Edit13->text());
    Edit13->setText(tender.tendered);
    Edit7->setText(tender.taken);
    Edit14->setText(tender.change);
    const bool mayOwe =
        tender.shortfall() && MaySellOnCredit(*m_main.ClientDataSet3, m_main.CurrentOperator());
    switch (JudgeShortfall(tender, mayOwe)) {
    case ShortfallVerdict::Covered:
        return true;
    case ShortfallVerdict::Refused:
        Platform::informationBox(kShortfallRefused, Platform::kInfoTitle, this);
        break;
    case ShortfallVerdict::Ask:
        if (Platform::questionBox(kShortfallQuestion, Platform::kInfoTitle, this))
            return true;
        break;
    }
    FocusTender();
    return false;
}

// Goods without a price go at 0.00 only when the cashier says so. No, the default, leaves the sale as it
// was, with the first such line's price cell at hand.
bool TForm9::ConfirmUnpricedGoods() {
    const Rules::UnpricedGoods unpriced = Rules::FindUnpricedGoods(*ClientDataSet1);
    if (unpriced.none() ||
        Platform::questionBox(UnpricedSaleQuestion(unpriced.names), Platform::kInfoTitle, this))
        return true;
    ClientDataSet1->SetRecNo(unpriced.firstLine + 1);
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(QStringLiteral("单价"));
    return false;
}

// A sale's line at a quantity of 0.00 or below, or a price below 0, would pay out or store a bill without
// goods (the bills' sign rule): the save stops with the goods named and the first such line's cell at hand.
// A return takes its lines as typed.
bool TForm9::ConfirmQuantities() {
    const std::optional<Rules::LineSignRefusal> refusal =
        Rules::FindLineSignRefusal(m_return ? kReturnCaption : kSaleCaption, *ClientDataSet1);
    if (!refusal)
        return true;
    Platform::informationBox(refusal->message, Platform::kInfoTitle, this);
    ClientDataSet1->SetRecNo(refusal->line + 1);
    DBGrid1->setFocus();
    DBGrid1->setSelectedField(refusal->field);
    return false;
}

// A recalled sale whose parked rows went meanwhile may be one that another till recalled and stored: the
// cashier says whether this one is paid for.
bool TForm9::ConfirmRecalledSaleGone() {
    try {
        if (!m_recalled || ParkedSaleIsThere(*m_main.SocketConnection1, *m_recalled) ||
            Platform::questionBox(kParkedSaleGoneQuestion, Platform::kInfoTitle, this))
            return true;
    } catch (const Platform::DataError&) {
        return true; // the save that follows meets the same fault and says it
    }
    FocusTender();
    return false;
}

// What a lost save compares: the sale with the card it was priced for, not a card typed for the next
// customer.
QVariantList TForm9::SaleLook(Rules::BillDocument sale) const {
    sale.header.cardNumber = m_saleCard.trimmed();
    return Rules::billLook(sale);
}

Rules::LostSaveWindow TForm9::LostSaveHooks(bool beforeSave) {
    Rules::LostSaveWindow window;
    window.look = [this] { return SaleLook(SaleDocument()); };
    // Found stored when 保存 is pressed again, the sale is being finished: its money goes into the drawer
    // now, as its lost answer never opened it. Found stored as it leaves, its money was taken when it was
    // rung up, or is not to be taken now that the cashier moves on: the drawer stays shut, and a box says so,
    // as a new sale would clear the hint line.
    window.showStored = [this, beforeSave](const Rules::StoredAttempt& stored) {
        SpeedButton1->setEnabled(false);
        ClientDataSet1->DisableControls();
        ShowSaved(Rules::storedBillHeader(m_attempts.posted(), stored), QString(), beforeSave);
    };
    if (beforeSave)
        window.inform = [this](const QString& note) {
            m_notice = m_notice.isEmpty() ? note : m_notice + QStringLiteral("  ") + note;
            ShowHint();
        };
    else
        window.inform = [this](const QString& note) {
            Platform::informationBox(note, Platform::kInfoTitle, this);
        };
    window.warn = [this](const QString& text) {
        Platform::errorBox(text, this);
        Edit10->setFocus();
    };
    window.ask = [this](const QString& question) {
        return Platform::questionBox(question, Platform::kInfoTitle, this);
    };
    window.holdsUnsavedWork = [this] {
        return HoldsUnsavedGoods(*ClientDataSet1, !SpeedButton1->isEnabled());
    };
    return window;
}

Rules::BillDocument TForm9::SaleDocument() const {
    Rules::BillDocument bill;
    Rules::BillHeader& h = bill.header;
    h.billType = windowTitle();
    h.partnerKind = SpeedButton9->text();
    h.partner = Edit2->text();
    h.billDate = DateTimePicker1->dateTime();
    h.warehouse = ComboBox1->currentText();
    h.operatorName = m_main.CurrentOperator();
    h.cardNumber = Edit9->text().trimmed();
    h.totalQuantity = ReadAmount(Edit4->text(), QStringLiteral("合计数量"));
    h.total = ReadAmount(Edit6->text(), Label5->text());
    h.received = ReadAmount(Edit7->text(), Label7->text());
    if (!m_return) {
        h.tendered = ReadAmount(Edit13->text(), Label13->text());
        h.change = ReadAmount(Edit14->text(), Label14->text());
    }
    h.billNumber = Edit1->text();
    bill.lines = Rules::ReadBillLines(*ClientDataSet1);
    return bill;
}

void TForm9::SpeedButton1Click() {
    SettleCardBox();
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    ClientDataSet1->Post(); // also a cell still being typed: 保存 and F11 take no focus from it
    if (!m_attempts.settleBeforeSave(m_main.SocketConnection1, LostSaveHooks(true)))
        return;
    if (!ConfirmQuantities() || !ConfirmUnpricedGoods() || (!m_return && !TenderRule()))
        return;
    // A price typed while the cashier had the right counts only while he still has it.
    if (SumSaleLines(*ClientDataSet1).typedPrices > 0 &&
        !MayChangePrices(*m_main.ClientDataSet3, m_main.CurrentOperator())) {
        Platform::informationBox(kNoPriceRightMessage, Platform::kInfoTitle, this);
        return;
    }
    if (!ConfirmRecalledSaleGone())
        return;
    Rules::BillDocument bill = SaleDocument(); // a box that holds no number stops here
    bill.header.attempt = m_attempts.next();
    TillPoints points{Edit9->text().trimmed(), 0};
    const TillSaveOutcome outcome = SaveTillSale(
        *m_main.SocketConnection1, bill, points, SpeedButton1->isEnabled(),
        [this, &points](Rules::BillDocument& posted) {
            SpeedButton1->setEnabled(false);
            ClientDataSet1->DisableControls();
            posted = SaleDocument();
            points.giftPoints = qint64(SumSaleLines(*ClientDataSet1).points);
            return true;
        },
        m_recalled);
    switch (outcome.status) {
    case SaveStatus::Saved:
        ShowSaved(bill.header, outcome.parkedSaleGone ? kParkedSaleGoneNote : QString());
        break;
    case SaveStatus::Stopped:
        break;
    case SaveStatus::Refused:
        Platform::informationBox(outcome.message, Platform::kInfoTitle, this);
        (outcome.focus == Rules::SaveFocus::Card ? Edit9 : Edit10)->setFocus();
        break;
    case SaveStatus::Failed:
        // Nothing was stored, or, where the connection went with the commit, the server may have stored it:
        // the next save asks first. The next number is shown again when the server can give it; the failure
        // behind it (a lost server or database) has been said once already.
        m_attempts.failed(outcome.attempt, !m_main.SocketConnection1->Connected(), bill.header,
                          SaleLook(bill));
        if (ClientDataSet1->ControlsDisabled())
            ClientDataSet1->EnableControls();
        SpeedButton1->setEnabled(true);
        Platform::errorBox(outcome.message, this);
        Platform::RefreshQuietly([this] { MakeBillNumber(); });
        break;
    }
}

void TForm9::ShowSaved(const Rules::BillHeader& stored, const QString& note, bool finished) {
    Edit1->setText(stored.billNumber);
    Edit8->setText(QString::number(stored.partnerNumber));
    Edit5->setText(Platform::formatFloat(QStringLiteral("0.00"), stored.balance));
    m_recalled.reset();
    m_attempts.saved();
    if (finished)
        OpenDrawerAfterSale();
    else
        m_notice.clear();
    // Said beside the drawer's failure, if any.
    if (!note.isEmpty())
        m_notice = m_notice.isEmpty() ? note : m_notice + QStringLiteral("  ") + note;
    LockSale(finished);
}

// A stored sale stays on screen until the next one: the goods list shows the goods taken into sales, and
// only the card and code boxes, the date, the warehouse, print, 新单 and 关闭 take input. The code box takes
// the focus, so that the next customer's first scan starts the next sale and is added to it; a sale found
// stored as it leaves the screen leaves the focus to what takes its place (a card typed for the next
// customer, left, would be checked before it is taken).
void TForm9::LockSale(bool focusCodeBox) {
    Platform::OpenQuery(*ClientDataSet2, {QStringLiteral("select * from kuchun where 选中 = ?"), {true}});
    ClientDataSet2->DisableControls();
    for (QWidget* input :
         {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(DBGrid2), static_cast<QWidget*>(SpeedButton1),
          static_cast<QWidget*>(Edit3), static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit13)})
        input->setEnabled(false);
    ShowHint(); // a stored sale asks for no price any more
    if (focusCodeBox)
        Edit10->setFocus();
}

} // namespace Tolvin
