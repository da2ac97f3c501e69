#include "backoffice/membership/huiyuandenji.h"

#include "backoffice/membership/huiyuanguanli.h"
#include "backoffice/membership/membercontrols.h"
#include "backoffice/shell/kavmain.h"
#include "backoffice/shell/menu/windowdispatch.h"
#include "backoffice/shell/windowregistry.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/closewindow.h"
#include "platform/ui/formats.h"
#include "platform/ui/mdiactivation.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pairgrid.h"
#include "rules/membership/cardrecord.h"
#include "rules/membership/registration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kavrel {

using namespace Qt::StringLiterals;
using Platform::ClientDataSet;

namespace {

const WindowRegistration<TForm36> huiyuandenjiRegistration;

constexpr int kDenjiEditCode = 55;
constexpr int kDenjiCustomerPick = 52;
// The date both pickers show until a card is loaded into them.
const QDate kDenjiDesignDate(2009, 10, 20);
const QString kDenjiRegisterCaption = u"登记"_s;
const QString kDenjiChangeCaption = u"修改"_s;

// A box of the card and the column it shows.
struct DenjiCardBox {
    QLineEdit* TForm36::*box;
    const char* name;
    const char16_t* label;
    const char16_t* column;
};

const DenjiCardBox kDenjiCardBoxes[] = {
    {&TForm36::Edit12, "Edit12", u"卡等级", u"卡等级"},
    {&TForm36::Edit13, "Edit13", u"折扣率", u"折扣率"},
    {&TForm36::Edit14, "Edit14", u"生效日期", u"生效日期"},
    {&TForm36::Edit16, "Edit16", u"卡状态", u"卡状态"},
    {&TForm36::Edit17, "Edit17", u"发卡金额", u"发卡金额"},
    {&TForm36::Edit19, "Edit19", u"当前余额", u"当前余额"},
    {&TForm36::Edit20, "Edit20", u"当前积分", u"当前积分"},
};

// The holder's boxes, in the order they are written; the customer box is filled by the customer list.
const DenjiCardBox kDenjiHolderBoxes[] = {
    {&TForm36::Edit1, "Edit1", u"*持卡人", u"持有人"},
    {&TForm36::Edit2, "Edit2", u"联系电话", u"电话"},
    {&TForm36::Edit3, "Edit3", u"联系手机", u"手机"},
    {&TForm36::Edit31, "Edit31", nullptr, u"对应客户"},
    {&TForm36::Edit33, "Edit33", u"邮编", u"邮编"},
    {&TForm36::Edit4, "Edit4", u"身份证", u"身份证"},
    {&TForm36::Edit5, "Edit5", u"联系地址", u"联系地址"},
    {&TForm36::Edit6, "Edit6", u"居住地", u"居住地"},
    {&TForm36::Edit7, "Edit7", u"户口所在地", u"户口所在地"},
    {&TForm36::Edit8, "Edit8", u"Email", u"Email"},
    {&TForm36::Edit9, "Edit9", u"QQ", u"QQ"},
    {&TForm36::Edit10, "Edit10", u"爱好", u"爱好"},
    {&TForm36::Edit22, "Edit22", u"工作单位", u"工作单位"},
    {&TForm36::Edit21, "Edit21", u"身高", u"身高"},
    {&TForm36::Edit23, "Edit23", u"体重", u"体重"},
    {&TForm36::Edit24, "Edit24", u"血型", u"血型"},
    {&TForm36::Edit25, "Edit25", u"婚姻状况", u"婚姻状况"},
    {&TForm36::Edit26, "Edit26", u"民族", u"民族"},
    {&TForm36::Edit27, "Edit27", u"出生地", u"出生地"},
    {&TForm36::Edit28, "Edit28", u"职务", u"职务"},
    {&TForm36::Edit29, "Edit29", u"文化程度", u"文化程度"},
    {&TForm36::Edit30, "Edit30", u"收入水平", u"收入水平"},
};

QDateTimeEdit* denjiDatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateTimeEdit(kDenjiDesignDate.startOfDay(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(Platform::kShortDateFormat);
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

TForm36::TForm36(QWidget* parent) : QWidget(parent) {
    WindowRegistry::Track(this);
    setObjectName(u"Form36"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"会员登记"_s);
    ClientDataSet1 = NewCardDataSet(this);

    auto* cardGroup = new QGroupBox(u"基本信息"_s, this);
    Platform::PairGrid cardGrid(new QGridLayout(cardGroup), cardGroup);
    Edit11 = new QLineEdit(cardGroup);
    Edit11->setObjectName(u"Edit11"_s);
    cardGrid.add(u"卡号"_s, Edit11);
    for (const DenjiCardBox& def : kDenjiCardBoxes) {
        QLineEdit*& box = this->*def.box;
        box = new QLineEdit(cardGroup);
        box->setObjectName(QString::fromLatin1(def.name));
        box->setEnabled(false);
        cardGrid.add(QString::fromUtf16(def.label), box);
    }
    DateTimePicker2 = denjiDatePicker(cardGroup, "DateTimePicker2");
    cardGrid.add(u"失效日期"_s, DateTimePicker2);
    Edit18 = new QLineEdit(cardGroup);
    Edit18->setObjectName(u"Edit18"_s);
    Edit18->setEnabled(false);
    cardGrid.add(u"登记日期"_s, Edit18);
    cardGrid.skip(3); // the flags stand a row lower
    CheckBox3 = new QCheckBox(u"是否积分"_s, cardGroup);
    CheckBox3->setObjectName(u"CheckBox3"_s);
    CheckBox4 = new QCheckBox(u"是否储值"_s, cardGroup);
    CheckBox4->setObjectName(u"CheckBox4"_s);
    for (QCheckBox* check : {CheckBox3, CheckBox4}) {
        check->setEnabled(false);
        cardGrid.addControl(check);
    }

    auto* holderGroup = new QGroupBox(u"会员信息"_s, this);
    Platform::PairGrid holderGrid(new QGridLayout(holderGroup), holderGroup);
    SpeedButton1 = new QToolButton(holderGroup);
    SpeedButton1->setObjectName(u"SpeedButton1"_s);
    SpeedButton1->setText(u"*对应客户"_s);
    for (const DenjiCardBox& def : kDenjiHolderBoxes) {
        QLineEdit*& box = this->*def.box;
        box = new QLineEdit(holderGroup);
        box->setObjectName(QString::fromLatin1(def.name));
        if (def.label)
            holderGrid.add(QString::fromUtf16(def.label), box);
        else
            holderGrid.add(SpeedButton1, box);
    }
    Edit31->setReadOnly(true);
    ComboBox1 = new QComboBox(holderGroup);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->setEditable(true);
    ComboBox1->addItems({u"男"_s, u"女"_s});
    holderGrid.add(u"性别"_s, ComboBox1);
    DateTimePicker1 = denjiDatePicker(holderGroup, "DateTimePicker1");
    holderGrid.add(u"生日"_s, DateTimePicker1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto [target, name, caption] : {std::tuple{&SpeedButton2, "SpeedButton2", kDenjiRegisterCaption},
                                         std::tuple{&SpeedButton3, "SpeedButton3", u"关闭"_s}}) {
        *target = new QToolButton(this);
        (*target)->setObjectName(QString::fromLatin1(name));
        (*target)->setText(caption);
        (*target)->setMinimumWidth(72);
        buttons->addWidget(*target);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cardGroup);
    layout->addWidget(holderGroup);
    layout->addLayout(buttons);
    setFixedSize(sizeHint()); // the window keeps its size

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
    const QDateTime moment = ClientDataSet1->FieldByName(column)->AsDateTime();
    return moment.isValid() ? moment.date() : kDenjiDesignDate;
}

// The card's own boxes; the registration date shown is the one given.
void TForm36::ShowCard(const QString& registeredText) {
    m_shownCard = ClientDataSet1->FieldByName(u"卡号"_s)->AsString();
    for (const DenjiCardBox& def : kDenjiCardBoxes)
        (this->*def.box)->setText(ClientDataSet1->FieldByName(QString::fromUtf16(def.column))->AsString());
    DateTimePicker2->setDate(DateOf(u"失效日期"_s));
    Edit18->setText(registeredText);
    CheckBox3->setChecked(ClientDataSet1->FieldByName(u"是否积分"_s)->AsBoolean());
    CheckBox4->setChecked(ClientDataSet1->FieldByName(u"是否储值"_s)->AsBoolean());
}

void TForm36::ShowHolder() {
    for (const DenjiCardBox& def : kDenjiHolderBoxes)
        (this->*def.box)->setText(ClientDataSet1->FieldByName(QString::fromUtf16(def.column))->AsString());
    DateTimePicker1->setDate(DateOf(u"生日"_s));
    const Platform::Field* sex = ClientDataSet1->FieldByName(u"性别"_s);
    ComboBox1->setCurrentText(sex->IsNull() || sex->AsBoolean() ? u"男"_s : u"女"_s);
}

// Edit mode: the card list's current card. Without a list or a card there is nothing to load, and 登记
// then refuses with the missing card.
void TForm36::LoadListCard() {
    SpeedButton2->setText(kDenjiChangeCaption);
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
        SpeedButton2->setText(kDenjiRegisterCaption);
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
    const bool opening = SpeedButton2->text() == kDenjiRegisterCaption;
    // A card typed without Enter is shown first, so that its own end of validity is what is written.
    if (opening && ClientDataSet1->Active() && !ClientDataSet1->IsEmpty() &&
        ClientDataSet1->FieldByName(u"卡号"_s)->AsString() != m_shownCard)
        ShowCard(Platform::dateTimeText(QDateTime::currentDateTime()));
    Rules::HolderData data;
    data.entries.append({u"发卡日期"_s, Edit18->text()});
    for (const DenjiCardBox& def : kDenjiHolderBoxes)
        data.entries.append({QString::fromUtf16(def.column), (this->*def.box)->text()});
    data.entries.append({u"性别"_s, ComboBox1->currentText()});
    data.birthday = DateTimePicker1->date();
    data.validTo = DateTimePicker2->date();

    const Rules::RegistrationOutcome outcome = Rules::StoreRegistration(*ClientDataSet1, data, opening);
    if (!outcome.stored) {
        Platform::informationBox(outcome.message);
        switch (outcome.focus) {
        case Rules::RegistrationFocus::Holder:
            Edit1->setFocus();
            break;
        case Rules::RegistrationFocus::Customer:
            Edit31->setFocus();
            break;
        case Rules::RegistrationFocus::CardNumber:
            Edit11->setFocus();
            break;
        case Rules::RegistrationFocus::None:
            break;
        }
        return;
    }
    Platform::informationBox(opening ? u"会员卡登记成功。"_s : u"会员卡修改成功。"_s);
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

// The text boxes empty for the next card; the pickers, the sex and the flags keep what they show.
void TForm36::ClearForNextCard() {
    for (QLineEdit* box : findChildren<QLineEdit*>(Qt::FindChildrenRecursively)) {
        if (box != Edit11 && box->objectName().startsWith(u"Edit"_s))
            box->clear();
    }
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
