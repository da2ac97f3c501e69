#pragma once
// Member registration at the till (F5): the card the sale window has loaded is registered when it is
// "未开通" or has its holder data corrected when it is "已开通"; any other card, and the system card
// (no number), opens nothing. The till takes the shared registration rules (rules/membership), but the
// card number cannot be typed, the customer cannot be chosen and the end of validity is never written.

#include "rules/membership/registration.h"

#include <QString>
#include <span>

namespace Platform {
class ClientDataSet;
}

namespace Tolvin {

enum class TillRegistrationMode { None, Register, Modify };

// What F5 opens for the sale window's card dataset and its card box.
TillRegistrationMode TillRegistrationModeOf(const Platform::ClientDataSet& cards, const QString& cardBox);
// The action button's caption ("登记" or "修改"); the success message of a save in that mode.
QString TillRegistrationCaption(TillRegistrationMode mode);
QString TillRegistrationDone(TillRegistrationMode mode);

// One holder box of the dialog: its object name, its label and the vipcard column it shows and writes.
struct TillHolderBox {
    const char* name;
    const char16_t* label;
    const char16_t* column;
};
// The holder boxes in the order they are filled and written (性别 and 生日 have their own controls).
std::span<const TillHolderBox> TillHolderBoxes();

// Stores the holder data on the card in the mode (登记 opens it); the card keeps its end of validity.
Rules::RegistrationOutcome StoreTillRegistration(Platform::ClientDataSet& card, Rules::HolderData data,
                                                 TillRegistrationMode mode);

} // namespace Tolvin
