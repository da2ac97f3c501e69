// The sale window's suspended sales: Page Up parks the open sale, Page Down lists the parked ones, and a
// recall brings one back with its customer, numbers, lines, mode and card, in place of the open sale (asked
// about when it holds unsaved goods). Its lines are rung up from their goods as they are now: renamed goods
// come back under their new name, goods deleted since stay out and are named in the hint line. The recalled
// sale stays parked: its save removes it.

#include "platform/dataset/clientdataset.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/messagebox.h"
#include "till/core/lineentry.h"
#include "till/core/membercard.h"
#include "till/core/suspendedsales.h"
#include "till/core/tillmodes.h"
#include "till/kuadan.h"
#include "till/pos.h"
#include "till/poskaidan.h"

namespace Tolvin {

void TForm9::Button12Click() {
    SettleCardBox();
    // A stored sale parked would come back from 取单 as a customer's waiting goods and be booked again.
    if (Edit2->text().trimmed().isEmpty() || ClientDataSet1->IsEmpty() || !SpeedButton1->isEnabled())
        return;
    if (ClientDataSet1->State() != Platform::DataSetState::Browse)
        ClientDataSet1->Post();
    // A sale whose save lost its answer is parked only once the server has found it not stored: parked
    // stored, it would come back from 取单 and be stored again (found stored, it is shown saved and locked).
    // Parking drops nothing, so nothing is asked.
    Rules::LostSaveWindow hooks = LostSaveHooks(false);
    hooks.ask = [](const QString&) { return true; };
    if (!m_attempts.settleBeforeLeaving(m_main.SocketConnection1, hooks, QString()) ||
        !SpeedButton1->isEnabled())
        return;
    SuspendSale(*m_main.SocketConnection1, *ClientDataSet1,
                {DateTimePicker1->dateTime(), Edit2->text(), Edit8->text(), Edit1->text(), windowTitle(),
                 Edit9->text()},
                m_recalled ? &*m_recalled : nullptr);
    Edit2->clear();
    Edit2->setText(kRetailCustomer);
}

void TForm9::ShowSuspendedSales() {
    Platform::OpenQuery(*ClientDataSet23, SuspendedListQuery());
    TForm5 list(*this);
    Platform::execDialog(list);
}

void TForm9::RecallSuspendedSale(qint64 number) {
    if (!MayDropSale())
        return;
    Platform::OpenQuery(*ClientDataSet23, SuspendedSaleQuery(number));
    Platform::ClientDataSet& rows = *ClientDataSet23;
    rows.First();
    const auto stored = [&rows](const QString& column) { return rows.FieldByName(column)->AsString(); };
    Edit2->clear();
    Edit2->setText(stored(QStringLiteral("对应客户")));
    if (rows.IsEmpty())
        return;
    // Remembered after the customer box started the sale afresh, which forgets the last one.
    m_recalled = ParkedSaleOf(rows);
    // The card comes back without the card box's lookup, which would start the sale afresh.
    const QString card = stored(QStringLiteral("卡号"));
    Edit9->setText(card);
    m_saleCard = card;
    LookUpCard(*ClientDataSet18, *ClientDataSet19, card);
    const QString billType = stored(QStringLiteral("单据类型"));
    if (billType == kSaleCaption || billType == kReturnCaption) {
        m_return = billType == kReturnCaption;
        ShowMode();
    }
    // The numbers it will be stored under, as the counters stand now: those it was parked with may have
    // gone to another sale meanwhile.
    MakeBillNumber();
    // Goods gone since are named in the hint line: a box would take the next scan.
    m_notice = GoodsLeftOutMessage(m_lineEntry->RecallLines(rows));
    ShowHint();
    Edit9->setFocus();
}

} // namespace Tolvin
