#pragma once
// The till's save: the sale window's document posted by the bills' save (number "SX"/"ST" with the
// counters i14/i15, stock, customer ledger, history with the tender, day sums) and the till's points step,
// all in one transaction of the session: a sale is stored whole or not at all. A sale recalled from the
// parked ones takes that parked sale's rows with it in the same transaction, so that it is not charged
// twice.
//
// A save whose connection went while it was under way may have been stored or not: the till keeps the
// attempt and, before the sale is saved again, asks whether rows of that attempt were stored, so that a
// sale whose answer was lost is not stored a second time.

#include "rules/bills/billsave.h"
#include "till/core/suspendedsales.h"
#include "till/core/tillpoints.h"

#include <optional>

namespace Tolvin {

struct TillSaveOutcome : Rules::SaveOutcome {
    // Saved, recalled, and its parked rows were gone already (saved or deleted elsewhere): the sale on
    // screen is stored all the same, and the cashier is told.
    bool parkedSaleGone = false;
};

// A save whose outcome went with the connection: the sale as it was posted and the moment its rows carry.
struct LostSave {
    Rules::BillDocument bill;
};

// The attempt to keep after a save: one that failed once it was posting and whose connection went (a
// refusal the server answered stored nothing).
std::optional<LostSave> LostSaveOf(const Rules::SaveOutcome& outcome, const Rules::BillDocument& posted,
                                   bool connectionWent);

// The header of the attempt as it was stored (number, the customer's running number, the balance after
// it), or nothing when it was not stored. Throws DataError when the server cannot be asked.
std::optional<Rules::BillHeader> FindLostSave(Platform::AppServer& server, const LostSave& lost);

// Whether the sale on screen differs from the attempt (customer, card, lines, amounts): changes made after
// a stored attempt are not in it.
bool ChangedSinceLostSave(const LostSave& lost, const Rules::BillDocument& now);

inline const QString kLostSaveStoredNote =
    QStringLiteral("上次保存时连接断开，但本单已保存（单号 %1），没有再次保存。");
inline const QString kLostSaveChangedNote = QStringLiteral(
    "上次保存时连接断开，但本单已按当时的内容保存（单号 %1）；之后的修改没有保存，请另开新单录入。");

// `points` is read when the postings run, after `beforePosting` brought the document up to date;
// `recalled`: the parked sale the document was recalled from.
TillSaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill, const TillPoints& points,
                             bool saveEnabled, const Rules::BeforePosting& beforePosting,
                             const std::optional<ParkedSale>& recalled = std::nullopt);

} // namespace Tolvin
