#include "backoffice/membership/huiyuandenji.h"

#include "backoffice/membership/huiyuanguanli.h"
#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "forms/memberregistration.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/remote/socketconnection.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/datebox.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/membership/cardrecord.h"
#include "rules/membership/registration.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

const WindowRegistration<TForm36> huiyuandenjiRegistration;

constexpr int kDenjiEditCode = 55;
constexpr int kDenjiCustomerPick = 52;

} // namespace

TForm36::TForm36(QWidget* parent) : QWidget(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form36"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"会员登记"_s);
    ClientDataSet1 = NewCardDataSet(this);

    // Both dates empty until a card gives them: a date the card has not is never shown, nor stored.
    DateTimePicker2 = Platform::makeNamed<Platform::DateBox>(this, "DateTimePicker2");
    DateTimePicker1 = Platform::makeNamed<Platform::DateBox>(this, "DateTimePicker1");
    QGroupBox* cardGroup =
        Forms::BuildCardGroup(this, Forms::RegistrationLabels::BackOffice, DateTimePicker2);
    const Forms::HolderGroup holder =
        Forms::BuildHolderGroup(this, Forms::RegistrationLabels::BackOffice, DateTimePicker1);
    // The boxes by the names the window's code and tests use.
    for (auto [box, name] : {std::pair{&Edit11, "Edit11"},
                             {&Edit12, "Edit12"},
                             {&Edit13, "Edit13"},
                             {&Edit14, "Edit14"},
                             {&Edit16, "Edit16"},
                             {&Edit17, "Edit17"},
                             {&Edit18, "Edit18"},
                             {&Edit19, "Edit19"},
                             {&Edit20, "Edit20"},
                             {&Edit1, "Edit1"},
                             {&Edit2, "Edit2"},
                             {&Edit3, "Edit3"},
                             {&Edit4, "Edit4"},
                             {&Edit5, "Edit5"},
                             {&Edit6, "Edit6"},
                             {&Edit7, "Edit7"},
                             {&Edit8, "Edit8"},
                             {&Edit9, "Edit9"},
                             {&Edit10, "Edit10"},
                             {&Edit21, "Edit21"},
                             {&Edit22, "Edit22"},
                             {&Edit23, "Edit23"},
                             {&Edit24, "Edit24"},
                             {&Edit25, "Edit25"},
                             {&Edit26, "Edit26"},
                             {&Edit27, "Edit27"},
                             {&Edit28, "Edit28"},
                             {&Edit29, "Edit29"},
                             {&Edit30, "Edit30"},
                             {&Edit31, "Edit31"},
                             {&Edit33, "Edit33"}})
        *box = findChild<QLineEdit*>(QString::fromLatin1(name));
    CheckBox3 = findChild<QCheckBox*>(u"CheckBox3"_s);
    CheckBox4 = findChild<QCheckBox*>(u"CheckBox4"_s);
    SpeedButton1 = holder.customerButton;
    ComboBox1 = holder.sex;
    ComboBox1->setEditable(true);

    const Forms::RegistrationButtons buttons =
        Forms::LayOutRegistration(this, cardGroup, holder.group, Rules::kRegisterCaption, u"关闭"_s);
    SpeedButton2 = buttons.action;
    SpeedButton3 = buttons.close;

    connect(Edit11, &QLineEdit::textChanged, this, &TForm36::Edit11Change);
    FilterBoxKeys(Edit11, {}, [this] { Edit11Enter(); });
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm36::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm36::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm36::SpeedButton3Click);
    Platform::OnMdiActivate(this, [this] { FormActivate(); });
}

void TForm36::FormActivate() {
    if (Edit11->isEnabled())
        Edit11->setFocus();
    if (Form1() && Form1()->FormModeTag == kDenjiEditCode)
        LoadListCard();
}

// Another number typed: the card shown goes once a lost registration of it is settled; kept, its number
// comes back.
void TForm36::Edit11Change() {
    if (!MayTakeCard(Edit11->text(), true)) {
        const QSignalBlocker quiet(Edit11);
        Edit11->setText(m_attempts.posted().card);
        return;
    }
    ReadCard();
}

void TForm36::ReadCard() {
    Platform::OpenQuery(*ClientDataSet1, Rules::CardByNumber(Edit11->text()));
}

// Another card into the window (typed, or the card list's to edit): a registration of the card shown whose
// answer was lost is settled first. False keeps the card shown: its registration was found not stored and
// the clerk keeps it, or the server cannot say. A card found registered so leaves the window as after 登记.
bool TForm36::MayTakeCard(const QString& number, bool typed) {
    if (number.trimmed() == m_attempts.posted().card)
        return true;
    Rules::LostSaveWindow hooks = LostSaveHooks();
    if (typed) // the digits typed behind the first answer nothing
        hooks.ask = [this](const QString& question) {
            return Platform::questionAfterEntry(question, Platform::kInfoTitle, this);
        };
    m_foundStored = false;
    const QString question =
        m_attempts.posted().opening ? u"确实要放弃本卡的登记吗?"_s : u"确实要放弃本卡的修改吗?"_s;
    if (!m_attempts.settleBeforeLeaving(ClientDataSet1->RemoteServer(), hooks, question))
        return false;
    if (std::exchange(m_foundStored, false))
        ClearForNextCard();
    return true;
}

void TForm36::Edit11Enter() {
    const Rules::RegistrationCheck check = Rules::CheckCardForRegistration(*ClientDataSet1);
    if (check != Rules::RegistrationCheck::Accept) {
        Platform::informationBox(Rules::RegistrationRefusal(check));
        if (check != Rules::RegistrationCheck::NotFound)
            Edit11->setFocus();
        return;
    }
    ShowCard(Platform::dateTimeText(QDateTime::currentDateTime()));
    Edit1->setFocus();
}

QDate TForm36::DateOf(const QString& column) const {
    const Platform::Field* field = ClientDataSet1->FieldByName(column);
    return field->IsNull() ? QDate() : field->AsDateTime().date();
}

// The card's own boxes; the registration date shown is the one given.
void TForm36::ShowCard(const QString& registeredText) {
    m_shownCard = ClientDataSet1->FieldByName(u"卡号"_s)->AsString();
    Forms::ShowCard(*this, *ClientDataSet1);
    DateTimePicker2->setValue(DateOf(u"失效日期"_s));
    Edit18->setText(registeredText);
}

void TForm36::ShowHolder() {
    Forms::ShowHolder(*this, *ClientDataSet1);
    DateTimePicker1->setValue(DateOf(u"生日"_s));
}

// Edit mode: the card list's current card, once a lost registration of the card shown is settled; boxes
// may not come while the window is being activated, so that one is settled after the activation.
void TForm36::LoadListCard() {
    TForm37* list = Form37();
    const QString number = list ? list->CurrentCardNumber().trimmed() : QString();
    const auto take = [this, number] {
        if (MayTakeCard(number, false))
            LoadCard(number);
    };
    if (m_attempts.lost() && number != m_attempts.posted().card)
        QMetaObject::invokeMethod(this, take, Qt::QueuedConnection);
    else
        take();
}

// Edit mode on the card: the number fixed, 修改, or 登记 for a card not yet open. Without a card there is
// nothing to load, and 登记 then refuses with the missing card.
void TForm36::LoadCard(const QString& number) {
    SpeedButton2->setText(Rules::kChangeCaption);
    Edit11->setEnabled(false);
    {
        const QSignalBlocker quiet(Edit11);
        Edit11->setText(number);
    }
    ReadCard();
    if (ClientDataSet1->IsEmpty())
        return;
    ShowCard(ClientDataSet1->FieldByName(u"发卡日期"_s)->AsString());
    if (Rules::CardStateOf(*ClientDataSet1) == Rules::CardState::kNotOpened) {
        SpeedButton2->setText(Rules::kRegisterCaption);
        Edit18->setText(Platform::dateTimeText(QDateTime::currentDateTime()));
    } else {
        ShowHolder();
    }
}

void TForm36::SpeedButton1Click() {
    if (Form1())
        ShowChildByCaption(*Form1(), kDenjiCustomerPick, u"客户资料"_s, u"TForm5"_s);
}

void TForm36::SpeedButton2Click() {
    m_foundStored = false;
    if (!m_attempts.settleBeforeSave(ClientDataSet1->RemoteServer(), LostSaveHooks())) {
        if (m_foundStored)
            TakeNextCard(); // as after a registration stored now
        return;
    }
    const bool opening = SpeedButton2->text() == Rules::kRegisterCaption;
    // A card the server could not give again after a failure is read now.
    if (!ClientDataSet1->Active())
        ReadCard();
    // A card typed without Enter is shown first, so that its own end of validity is what is written.
    if (opening && !ClientDataSet1->IsEmpty() &&
        ClientDataSet1->FieldByName(u"卡号"_s)->AsString() != m_shownCard)
        ShowCard(Platform::dateTimeText(QDateTime::currentDateTime()));
    Rules::HolderData data = Forms::ReadHolder(*this);
    data.birthday = DateTimePicker1->value();
    data.validTo = DateTimePicker2->value();

    const Rules::PostedRegistration posted{Edit11->text().trimmed(), opening};
    const Rules::RegistrationOutcome outcome =
        Rules::StoreRegistration(*ClientDataSet1, data, opening, {m_attempts.next()});
    if (outcome.stored) {
        m_attempts.saved();
        Platform::informationBox(Rules::RegistrationStored(opening));
        RefreshCardList(posted.card);
        TakeNextCard();
        return;
    }
    // Where the connection went with the commit, the server may have stored it: the next 登记 and every way
    // out ask first, and until then nothing says it failed.
    if (m_attempts.failed(outcome.attempt, Form1() && !Form1()->SocketConnection1->Connected(), posted)) {
        Platform::errorBox(outcome.reason);
    } else {
        Platform::informationBox(outcome.message);
        Forms::FocusRefused(*this, outcome.focus);
    }
    if (!outcome.attempt.isEmpty()) {
        Platform::RefreshQuietly([this] { ReadCard(); });
        RefreshCardList(posted.card);
    }
}

Rules::LostSaveWindow TForm36::LostSaveHooks() {
    return Forms::RegistrationLostSaveHooks(this, m_attempts, [this] {
        m_foundStored = true;
        RefreshCardList(m_attempts.posted().card);
    });
}

// The card list, when open, reads its cards again, the card current, so that it shows the card as the
// server holds it now. A list holding deletions not sent keeps them (its own 刷 新 refuses then too); one the
// server cannot fill now stays empty until its next 查询.
void TForm36::RefreshCardList(const QString& card) {
    TForm37* list = Form37();
    if (!list || list->ClientDataSet1->ChangeCount() > 0)
        return;
    Platform::RefreshQuietly([list, &card] {
        list->Search();
        list->ClientDataSet1->Locate(u"卡号"_s, card);
    });
}

// What follows a registration stored, or found stored: the window takes the next card, or, editing the
// card list's card, closes.
void TForm36::TakeNextCard() {
    if (!Edit11->isEnabled()) {
        SpeedButton3Click();
        return;
    }
    ClearForNextCard();
    Edit11->clear();
}

// The holder's boxes empty for the next card, the birthday too: it is no other member's. The end of
// validity comes with the next card; the sex and the flags keep what they show.
void TForm36::ClearForNextCard() {
    for (QLineEdit* box : findChildren<QLineEdit*>(Qt::FindChildrenRecursively)) {
        if (box != Edit11 && box->objectName().startsWith(u"Edit"_s))
            box->clear();
    }
    DateTimePicker1->setValue(QDate());
    m_shownCard.clear();
}

void TForm36::SpeedButton3Click() {
    Platform::closeWindow(*this);
}

void TForm36::closeEvent(QCloseEvent* event) {
    if (!m_attempts.settleBeforeLeaving(ClientDataSet1->RemoteServer(), LostSaveHooks(),
                                        u"确实要退出吗?"_s)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

TForm36* Form36() {
    return WindowRegistry::Current<TForm36>();
}

} // namespace Kavrel
