#pragma once
// Member registration at the till (F5): the card the sale window has loaded is registered when it is
// "未开通" or has its holder data corrected when it is "已开通"; any other card, and the system card
// (no number), opens nothing. The till takes the shared registration rules (rules/membership), but the
// card number cannot be typed, the customer cannot be chosen and the end of validity is never written.
// A card registered here belongs to the customer "普通会员", which the registration makes on a shop that
// lacks it, as the card check makes the retail customer.

#include "rules/membership/registration.h"

#include <QString>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

// The customer of every card registered at the till.
inline const QString kRegistrationCustomer = QStringLiteral("普通会员");

enum class TillRegistrationMode { None, Register, Modify };

// What F5 opens for the sale window's card dataset and its card box.
TillRegistrationMode TillRegistrationModeOf(const Platform::ClientDataSet& cards, const QString& cardBox);
// Stores the holder data on the card in the mode (登记 opens it) under the attempt; the card keeps its end
// of validity. 登记 makes kRegistrationCustomer in the same transaction when it is missing, holding the
// counters' row; a refusal stores neither.
Rules::RegistrationOutcome StoreTillRegistration(Platform::ClientDataSet& card, Rules::HolderData data,
                                                 TillRegistrationMode mode, const QString& attempt);

} // namespace Tolvin
