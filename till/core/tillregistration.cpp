/*
 * Decides what F5 opens from the loaded card's state, and stores the holder data through the
 * shared registration save. A 登记 also hooks the making of the till's registration customer into
 * that save's transaction.
 */
#include "till/core/tillregistration.h"

#include "platform/dataset/clientdataset.h"
#include "rules/bills/countersrow.h"
#include "rules/providers/catalogue.h"
#include "till/core/membercard.h"

namespace Tolvin {

TillRegistrationMode TillRegistrationModeOf(const Platform::ClientDataSet& cards, const QString& cardBox) {
    // An inactive or empty card dataset, or a blank card box (the system card), opens nothing, and
    // the card state is never read.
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
                                                 TillRegistrationMode mode, const QString& attempt) {
    // Clearing validTo keeps any end of validity out of the data, so the stored card keeps its
    // own.
    data.validTo.reset();
    Rules::RegistrationSave save{attempt};
    // Without its customer the new card's goods priced 0.00 and its sales were refused ("客户名不存在").
    if (mode == TillRegistrationMode::Register)
        save.alsoPost = [](Platform::AppServer& server) {
            // Runs in the registration's transaction: the counters' row is held first, then 普通会员
            // is made on a shop that lacks it, so a refused registration stores neither.
            Rules::HoldCountersRow(server);
            Platform::ClientDataSet customers;
            customers.SetRemoteServer(&server);
            customers.ProviderName = Rules::Providers::kCustomers;
            MakeMissingCustomer(customers, kRegistrationCustomer);
        };
    return Rules::StoreRegistration(card, data, mode == TillRegistrationMode::Register, save);
}

} // namespace Tolvin
