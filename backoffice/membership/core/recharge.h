#pragma once
// Stored-value recharge: an open card that holds stored value ("已开通", 是否储值) is topped up. The
// amount is added to the balance inside the database, in one transaction with its journal row of type
// "充值", so that two recharges of one card at the same moment are both counted and a balance never
// moves without its row.

#include <QDateTime>
#include <QString>
#include <optional>

namespace Platform {
class AppServer;
class ClientDataSet;
} // namespace Platform

namespace Kavrel {

enum class RechargeCheck { Accept, NotFound, NotOpened, NotStoredValue };

// The verdict on the dataset's card.
RechargeCheck CheckRechargeCard(const Platform::ClientDataSet& card);
// The message of a refusal; empty for Accept.
QString RechargeRefusal(RechargeCheck check);

// 充值后金额 as shown: the balance before and the amount (an empty box counts 0), summed to the cent and
// formatted "0.00"; nullopt when a box holds no number.
std::optional<QString> RechargedBalanceText(const QString& before, const QString& amount);

struct RechargeEntry {
    QString card;   // the card number, blanks around it dropped
    QString amount; // as typed
    QString remark;
    QString operatorName;
    QDateTime moment;
    // The save attempt (rules/bills/saveattempt.h); the dialog gives the one whose answer was lost again when
    // it stores the same recharge after it was found not stored.
    QString attempt{};
};

struct RechargeOutcome {
    bool stored = false;
    QString message;    // the refusal; empty once stored
    double balance = 0; // the card's balance after the recharge, as stored
};

// Adds the amount to the card's balance and appends the journal row and the attempt's row (an entry
// without an attempt gets a new one), in one transaction on the server's session. Refuses an amount that is
// no number or is negative, and a card that is not (or no longer) an open stored-value card; a failing
// request rolls everything back and throws DataError.
RechargeOutcome StoreRecharge(Platform::AppServer& server, const RechargeEntry& entry);

// What the dialog says of a recharge whose lost save was found stored, instead of storing it a second time.
QString LostRechargeStoredNote(const RechargeEntry& entry, double balance);

} // namespace Kavrel
