#include "till/huiyuandenji.h"

#include "platform/dataset/boundquery.h"
#include "platform/dataset/clientdataset.h"
#include "platform/ui/formats.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pairgrid.h"
#include "rules/membership/cardrecord.h"
#include "till/core/tillregistration.h"
#include "till/poskaidan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tolvin {

using namespace Qt::StringLiterals;

namespace {

// The birthday the picker shows until a card gives one.
const QDateTime kDenjiDesignBirthday(QDate(2009, 10, 20), QTime(21, 4, 1));

struct DenjiCardBox {
    QLineEdit* TForm36::*box;
    const char* name;
    const char16_t* label;
    const char16_t* column; // the column shown; 登记日期 shows 发卡日期
};

const DenjiCardBox kTillDenjiCardBoxes[] = {
    {&TForm36::Edit11, "Edit11", u"卡号:", u"卡号"},
    {&TForm36::Edit12, "Edit12", u"卡等级:", u"卡等级"},
    {&TForm36::Edit13, "Edit13", u"折扣率:", u"折扣率"},
    {&TForm36::Edit14, "Edit14", u"生效日期:", u"生效日期"},
    {&TForm36::Edit15, "Edit15", u"失效日期:", u"失效日期"},
    {&TForm36::Edit16, "Edit16", u"卡状态:", u"卡状态"},
    {&TForm36::Edit17, "Edit17", u"发卡金额:", u"发卡金额"},
    {&TForm36::Edit18, "Edit18", u"登记日期:", u"发卡日期"},
    {&TForm36::Edit19, "Edit19", u"当前余额:", u"当前余额"},
    {&TForm36::Edit20, "Edit20", u"当前积分:", u"当前积分"},
};

} // namespace

TForm36::TForm36(TForm9& sale) : QDialog(&sale), m_sale(sale) {
    setObjectName(u"Form36"_s);
    setWindowTitle(u"会员登记"_s);
    ClientDataSet1 = new Platform::ClientDataSet(this);
    ClientDataSet1->setObjectName(u"ClientDataSet1"_s);
    ClientDataSet1->ProviderName = Rules::kCardProvider;
    ClientDataSet1->SetRemoteServer(sale.ClientDataSet18->RemoteServer());
    Rules::DeclareCardRecord(*ClientDataSet1);

    auto* cardGroup = new QGroupBox(u"基本信息"_s, this);
    Platform::PairGrid cardGrid(new QGridLayout(cardGroup), cardGroup);
    for (const DenjiCardBox& def : kTillDenjiCardBoxes) {
        QLineEdit*& box = this->*def.box;
        box = new QLineEdit(cardGroup);
        box->setObjectName(QString::fromLatin1(def.name));
        box->setEnabled(false);
        cardGrid.add(QString::fromUtf16(def.label), box);
    }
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
    SpeedButton1->setEnabled(false);
    for (const TillHolderBox& def : TillHolderBoxes()) {
        auto* box = new QLineEdit(holderGroup);
        box->setObjectName(QString::fromLatin1(def.name));
        if (def.label)
            holderGrid.add(QString::fromUtf16(def.label), box);
        else
            holderGrid.add(SpeedButton1, box);
    }
    HolderBox(u"Edit31"_s)->setReadOnly(true);
    HolderBox(u"Edit31"_s)->setText(u"普通会员"_s);
    ComboBox1 = new QComboBox(holderGroup);
    ComboBox1->setObjectName(u"ComboBox1"_s);
    ComboBox1->addItems({u"男"_s, u"女"_s});
    holderGrid.add(u"性别:"_s, ComboBox1);
    DateTimePicker1 = new QDateTimeEdit(kDenjiDesignBirthday, holderGroup);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setDisplayFormat(Platform::kShortDateFormat);
    DateTimePicker1->setCalendarPopup(true);
    holderGrid.add(u"生日:"_s, DateTimePicker1);

    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName(u"SpeedButton2"_s);
    SpeedButton2->setText(u"修改"_s);
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(u"SpeedButton3"_s);
    SpeedButton3->setText(u"退出"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SpeedButton2);
    buttons->addWidget(SpeedButton3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cardGroup);
    layout->addWidget(holderGroup);
    layout->addLayout(buttons);
    setFixedSize(sizeHint()); // the dialog refuses every resize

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
    if (ClientDataSet1->IsEmpty())
        return;
    // The number box's change reads the same card again.
    for (const DenjiCardBox& def : kTillDenjiCardBoxes)
        (this->*def.box)->setText(ClientDataSet1->FieldByName(QString::fromUtf16(def.column))->AsString());
    CheckBox3->setChecked(ClientDataSet1->FieldByName(u"是否积分"_s)->AsBoolean());
    CheckBox4->setChecked(ClientDataSet1->FieldByName(u"是否储值"_s)->AsBoolean());
    const TillRegistrationMode mode = TillRegistrationModeOf(*ClientDataSet1, Edit11->text());
    SpeedButton2->setText(TillRegistrationCaption(mode));
    if (mode == TillRegistrationMode::Register) {
        Edit18->setText(Platform::dateTimeText(QDateTime::currentDateTime()));
        return;
    }
    for (const TillHolderBox& def : TillHolderBoxes())
        HolderBox(QString::fromLatin1(def.name))
            ->setText(ClientDataSet1->FieldByName(QString::fromUtf16(def.column))->AsString());
    const QDateTime birthday = ClientDataSet1->FieldByName(u"生日"_s)->AsDateTime();
    m_noBirthday = !birthday.isValid();
    DateTimePicker1->setDateTime(m_noBirthday ? kDenjiDesignBirthday : birthday);
    const Platform::Field* sex = ClientDataSet1->FieldByName(u"性别"_s);
    ComboBox1->setCurrentText(sex->IsNull() || sex->AsBoolean() ? u"男"_s : u"女"_s);
}

void TForm36::Edit11Change() {
    Platform::OpenQuery(*ClientDataSet1, Rules::CardByNumber(Edit11->text()));
}

void TForm36::SpeedButton2Click() {
    const TillRegistrationMode mode =
        SpeedButton2->text() == u"登记"_s ? TillRegistrationMode::Register : TillRegistrationMode::Modify;
    Rules::HolderData data;
    data.entries.append({u"发卡日期"_s, Edit18->text()});
    for (const TillHolderBox& def : TillHolderBoxes())
        data.entries.append(
            {QString::fromUtf16(def.column), HolderBox(QString::fromLatin1(def.name))->text()});
    data.entries.append({u"性别"_s, ComboBox1->currentText()});
    // A card without a birthday keeps none unless the cashier picked one.
    const bool untouched = m_noBirthday && DateTimePicker1->dateTime() == kDenjiDesignBirthday;
    data.birthday = untouched ? QDate() : DateTimePicker1->date();

    const Rules::RegistrationOutcome outcome = StoreTillRegistration(*ClientDataSet1, data, mode);
    if (!outcome.stored) {
        Platform::informationBox(outcome.message, Platform::kInfoTitle, this);
        if (outcome.focus == Rules::RegistrationFocus::Holder)
            HolderBox(u"Edit1"_s)->setFocus();
        else if (outcome.focus == Rules::RegistrationFocus::Customer)
            HolderBox(u"Edit31"_s)->setFocus();
        return;
    }
    Platform::informationBox(TillRegistrationDone(mode), Platform::kInfoTitle, this);
    m_sale.Edit9Change();
    accept();
}

} // namespace Tolvin
