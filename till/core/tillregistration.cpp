#include "till/core/tillregistration.h"

#include "platform/dataset/clientdataset.h"
#include "till/core/membercard.h"

namespace Tolvin {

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

Rules::RegistrationOutcome StoreTillRegistration(Platform::ClientDataSet& card, Rules::HolderData data,
                                                 TillRegistrationMode mode) {
    data.validTo.reset();
    return Rules::StoreRegistration(card, data, mode == TillRegistrationMode::Register);
}

} // namespace Tolvin
