#include "backoffice/membership/huiyuandenji.h"

#include "backoffice/membership/huiyuanguanli.h"
#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "forms/memberregistration.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datetext.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/datebox.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/namedcontrols.h"
#include "rules/membership/cardrecord.h"
#include "rules/membership/registration.h"

#include <QCheckBox>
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

void TForm36::Edit11Change() {
    Platform::OpenQuery(*ClientDataSet1, Rules::CardByNumber(Edit11->text()));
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

// Edit mode: the card list's current card. Without a list or a card there is nothing to load, and 登记
// then refuses with the missing card.
void TForm36::LoadListCard() {
    SpeedButton2->setText(Rules::kChangeCaption);
    Edit11->setEnabled(false);
    TForm37* list = Form37();
    if (!list)
        return;
    {
        const QSignalBlocker quiet(Edit11);
        Edit11->setText(list->CurrentCardNumber().trimmed());
    }
    Edit11Change();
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
    const bool opening = SpeedButton2->text() == Rules::kRegisterCaption;
    // A card typed without Enter is shown first, so that its own end of validity is what is written.
    if (opening && ClientDataSet1->Active() && !ClientDataSet1->IsEmpty() &&
        ClientDataSet1->FieldByName(u"卡号"_s)->AsString() != m_shownCard)
        ShowCard(Platform::dateTimeText(QDateTime::currentDateTime()));
    Rules::HolderData data = Forms::ReadHolder(*this);
    data.birthday = DateTimePicker1->value();
    data.validTo = DateTimePicker2->value();

    const Rules::RegistrationOutcome outcome = Rules::StoreRegistration(*ClientDataSet1, data, opening);
    if (!outcome.stored) {
        Platform::informationBox(outcome.message);
        Forms::FocusRefused(*this, outcome.focus);
        return;
    }
    Platform::informationBox(Rules::RegistrationStored(opening));
    if (Edit11->isEnabled()) {
        ClearForNextCard();
        return;
    }
    if (TForm37* list = Form37()) {
        list->Search();
        list->ClientDataSet1->Locate(u"卡号"_s, Edit11->text());
    }
    SpeedButton3Click();
}

// The holder's boxes empty for the next card, the birthday too: it is no other member's. The end of
// validity comes with the next card; the sex and the flags keep what they show.
void TForm36::ClearForNextCard() {
    for (QLineEdit* box : findChildren<QLineEdit*>(Qt::FindChildrenRecursively)) {
        if (box != Edit11 && box->objectName().startsWith(u"Edit"_s))
            box->clear();
    }
    DateTimePicker1->setValue(QDate());
    Edit11->clear();
    m_shownCard.clear();
}

void TForm36::SpeedButton3Click() {
    Platform::closeWindow(*this);
}

TForm36* Form36() {
    return WindowRegistry::Current<TForm36>();
}

} // namespace Kavrel
