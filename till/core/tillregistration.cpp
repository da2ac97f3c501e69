#include "till/core/tillregistration.h"

#include "platform/dataset/clientdataset.h"
#include "till/core/membercard.h"

namespace Tolvin {

namespace {

const TillHolderBox kTillRegistrationBoxes[] = {
    {"Edit1", u"*持卡人:", u"持有人"},
    {"Edit2", u"联系电话:", u"电话"},
    {"Edit3", u"手机:", u"手机"},
    {"Edit31", nullptr, u"对应客户"},
    {"Edit33", u"邮编:", u"邮编"},
    {"Edit4", u"身份证:", u"身份证"},
    {"Edit5", u"联系地址:", u"联系地址"},
    {"Edit6", u"居住地:", u"居住地"},
    {"Edit7", u"户口所在地:", u"户口所在地"},
    {"Edit8", u"Email:", u"Email"},
    {"Edit9", u"QQ:", u"QQ"},
    {"Edit10", u"爱好:", u"爱好"},
    {"Edit22", u"工作单位:", u"工作单位"},
    {"Edit21", u"身高:", u"身高"},
    {"Edit23", u"体重:", u"体重"},
    {"Edit24", u"血型:", u"血型"},
    {"Edit25", u"婚姻状况:", u"婚姻状况"},
    {"Edit26", u"民族:", u"民族"},
    {"Edit27", u"出生地:", u"出生地"},
    {"Edit28", u"职务:", u"职务"},
    {"Edit29", u"文化程度:", u"文化程度"},
    {"Edit30", u"收入水平:", u"收入水平"},
};

} // namespace

TillRegistrationMode TillRegistrationModeOf(const Platform::ClientDataSet& cards, const QString& cardBox) {
    if (!cards.Active() || cards.IsEmpty() || cardBox.trimmed().isEmpty())
        return TillRegistrationMode::None;
    // The states compare exactly, as the sale window's own card check does.
    switch (CardVerdictOf(true, cards.FieldByName(QStringLiteral("卡状态"))->AsString())) {
    case CardVerdict::Bind:
        return TillRegistrationMode::Modify;
    case CardVerdict::NotOpened:
        return TillRegistrationMode::Register;
    default:
        return TillRegistrationMode::None;
    }
}

QString TillRegistrationCaption(TillRegistrationMode mode) {
    return mode == TillRegistrationMode::Register ? QStringLiteral("登记") : QStringLiteral("修改");
}

QString TillRegistrationDone(TillRegistrationMode mode) {
    return mode == TillRegistrationMode::Register ? QStringLiteral("会员卡登记成功。")
                                                  : QStringLiteral("会员卡修改成功。");
}

std::span<const TillHolderBox> TillHolderBoxes() {
    return kTillRegistrationBoxes;
}

Rules::RegistrationOutcome StoreTillRegistration(Platform::ClientDataSet& card, Rules::HolderData data,
                                                 TillRegistrationMode mode) {
    data.validTo.reset();
    return Rules::StoreRegistration(card, data, mode == TillRegistrationMode::Register);
}

} // namespace Tolvin
