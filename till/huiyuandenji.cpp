/*
 * Runs the till's member registration dialog over the sale window. When shown, it reads the card
 * typed in the sale's card box and fills the card and holder groups. It sets the action to 登记 for
 * a card to register, otherwise to 修改. The action stores the holder data through
 * StoreTillRegistration under an attempt tracker. The tracker settles an earlier save whose
 * outcome was lost, before a new save and before closing. On close the sale window is told of a
 * registration, or re-reads its card when something was sent.
 */
#include "till/huiyuandenji.h"

#include "forms/memberregistration.h"
#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/datebox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "platform/ui/owncaption.h"
#include "platform/ui/placement.h"
#include "rules/membership/cardrecord.h"
#include "till/core/membercard.h"
#include "till/core/tillregistration.h"
#include "till/pos.h"
#include "till/poskaidan.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

namespace Tolvin {

using namespace Qt::StringLiterals;

TForm36::TForm36(TForm9& sale) : QDialog(&sale), m_sale(sale) {
    setObjectName(u"Form36"_s);
    setWindowTitle(u"会员登记"_s);
    ClientDataSet1 = Platform::makeNamed<Platform::ClientDataSet>(this, "ClientDataSet1");
    ClientDataSet1->ProviderName = Rules::Providers::kCards;
    // Uses the server of the sale's card dataset, so the registration goes through the sale
    // window's connection.
    ClientDataSet1->SetRemoteServer(sale.ClientDataSet18->RemoteServer());
    Rules::DeclareCardRecord(*ClientDataSet1);

    QGroupBox* cardGroup = Forms::BuildCardGroup(this, Forms::RegistrationLabels::Till);
    // The card boxes are made by BuildCardGroup and bound here by their object names.
    for (auto [box, name] : {std::pair{&Edit11, "Edit11"},
                             {&Edit12, "Edit12"},
                             {&Edit13, "Edit13"},
                             {&Edit14, "Edit14"},
                             {&Edit15, "Edit15"},
                             {&Edit16, "Edit16"},
                             {&Edit17, "Edit17"},
                             {&Edit18, "Edit18"},
                             {&Edit19, "Edit19"},
                             {&Edit20, "Edit20"}})
        *box = findChild<QLineEdit*>(QString::fromLatin1(name));
    // The card number cannot be typed; it comes only from the sale's card box.
    Edit11->setEnabled(false);
    CheckBox3 = findChild<QCheckBox*>(u"CheckBox3"_s);
    CheckBox4 = findChild<QCheckBox*>(u"CheckBox4"_s);

    // Empty until a card gives a birthday: a date the card has not is never shown, nor stored.
    DateTimePicker1 = Platform::makeNamed<Platform::DateBox>(this, "DateTimePicker1");
    const Forms::HolderGroup holder =
        Forms::BuildHolderGroup(this, Forms::RegistrationLabels::Till, DateTimePicker1);
    SpeedButton1 = holder.customerButton;
    // The customer cannot be chosen: every card registered here belongs to 普通会员, shown in Edit31.
    SpeedButton1->setEnabled(false);
    ComboBox1 = holder.sex;
    HolderBox(u"Edit31"_s)->setText(kRegistrationCustomer);

    const Forms::RegistrationButtons buttons =
        Forms::LayOutRegistration(this, cardGroup, holder.group, Rules::kChangeCaption, u"退出"_s);
    SpeedButton2 = buttons.action;
    SpeedButton3 = buttons.close;
    // Over the sale window, above its hint line, which stays in view.
    Platform::ShowOwnCaption(*this);
    Platform::CentreAbove(*this, *sale.Label12);

    connect(Edit11, &QLineEdit::textChanged, this, &TForm36::Edit11Change);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm36::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
}

QLineEdit* TForm36::HolderBox(const QString& name) const {
    return findChild<QLineEdit*>(name);
}

void TForm36::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TForm36::FormActivate() {
    Platform::OpenQuery(*ClientDataSet1, Rules::CardByNumber(m_sale.Edit9->text()));
    // A number with no card leaves the boxes empty and the 修改 caption the dialog was built with.
    if (ClientDataSet1->IsEmpty())
        return;
    // The number box, shown first, reads the same card again as it changes.
    Forms::ShowCard(*this, *ClientDataSet1);
    // The mode is read from the number that ShowCard put in Edit11. A card 未开通 gives Register; 已开通
    // gives Modify.
    const TillRegistrationMode mode = TillRegistrationModeOf(*ClientDataSet1, Edit11->text());
    SpeedButton2->setText(mode == TillRegistrationMode::Register ? Rules::kRegisterCaption
                                                                 : Rules::kChangeCaption);
    // A card to register shows today's moment in Edit18 and no holder data, and returns before the
    // birthday, so the picker stays empty.
    if (mode == TillRegistrationMode::Register) {
        Edit18->setText(Platform::dateTimeText(QDateTime::currentDateTime()));
        return;
    }
    Forms::ShowHolder(*this, *ClientDataSet1);
    const Platform::Field* birthday = ClientDataSet1->FieldByName(u"生日"_s);
    // A null birthday sets an invalid date, which leaves the picker empty.
    DateTimePicker1->setValue(birthday->IsNull() ? QDate() : birthday->AsDateTime().date());
}

void TForm36::Edit11Change() {
    // Reopens the card dataset on whatever number is in the box; a number with no card leaves it
    // empty.
    Platform::OpenQuery(*ClientDataSet1, Rules::CardByNumber(Edit11->text()));
}

void TForm36::SpeedButton2Click() {
    // An earlier attempt whose outcome was lost is settled first. When it cannot be settled
    // nothing is sent; when it is found stored as a registration, the dialog closes.
    if (!m_attempts.settleBeforeSave(ClientDataSet1->RemoteServer(), LostSaveHooks())) {
        if (m_registered)
            accept(); // found stored: as after a registration stored now
        return;
    }
    // The mode comes from the caption FormActivate set, not from the card's state now.
    const TillRegistrationMode mode = SpeedButton2->text() == Rules::kRegisterCaption
                                          ? TillRegistrationMode::Register
                                          : TillRegistrationMode::Modify;
    Rules::HolderData data = Forms::ReadHolder(*this);
    data.birthday = DateTimePicker1->value();
    // A card the server could not give again after a failure is read now.
    if (!ClientDataSet1->Active())
        Edit11Change();

    // Kept with the attempt, so a lost save can later be matched to the trimmed number and to
    // whether it opened the card.
    const Rules::PostedRegistration posted{Edit11->text().trimmed(), mode == TillRegistrationMode::Register};
    const Rules::RegistrationOutcome outcome =
        StoreTillRegistration(*ClientDataSet1, data, mode, m_attempts.next());
    if (outcome.stored) {
        // The tracker learns the attempt succeeded, so done() has nothing to settle.
        m_attempts.saved();
        Platform::informationBox(Rules::RegistrationStored(posted.opening), Platform::kInfoTitle, this);
        // Holds whether the stored save opened the card; done() passes it on to the sale window.
        m_registered = posted.opening;
        accept();
        return;
    }
    // Where the connection went with the commit, the server may have stored it: the next 登记 and the
    // close ask first, and until then nothing says it failed.
    if (m_attempts.failed(outcome.attempt, !m_sale.MainWindow().SocketConnection1->Connected(), posted)) {
        Platform::errorBox(outcome.reason, this);
    } else {
        Platform::informationBox(outcome.message, Platform::kInfoTitle, this);
        Forms::FocusRefused(*this, outcome.focus);
    }
    // An attempt that reached the server may have changed the card, so done() re-reads the sale's
    // card and the dialog re-reads its own quietly.
    if (!outcome.attempt.isEmpty()) {
        m_sent = true;
        Platform::RefreshQuietly([this] { Edit11Change(); });
    }
}

Rules::LostSaveWindow TForm36::LostSaveHooks() {
    // A lost save found stored later records its opening flag as a stored save does, and the
    // dialog then closes as after a registration.
    return Forms::RegistrationLostSaveHooks(this, m_attempts,
                                            [this] { m_registered = m_attempts.posted().opening; });
}

void TForm36::done(int result) {
    // Every close, by 退出 or by the window's close, comes through done(), so a lost save is settled
    // before leaving, with the question given.
    if (!m_attempts.settleBeforeLeaving(ClientDataSet1->RemoteServer(), LostSaveHooks(),
                                        u"确实要退出吗?"_s)) {
        if (!m_attempts.lost())
            return;           // found not stored, and the cashier stays to register it
        m_attempts.dropped(); // not known: said, and the dialog closes all the same (see the header)
    }
    QDialog::done(result);
    // A registration is handed to the sale window. Otherwise, if anything was sent, the sale's
    // card lookup runs again on its card box, so it shows the card as the server holds it.
    if (m_registered)
        m_sale.CardRegistered(*m_registered);
    else if (m_sent)
        Platform::RefreshQuietly(
            [this] { LookUpCard(*m_sale.ClientDataSet18, *m_sale.ClientDataSet19, m_sale.Edit9->text()); });
}

} // namespace Tolvin
