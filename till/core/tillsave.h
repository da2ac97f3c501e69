#pragma once
// The till's save: the sale window's document posted by the bills' save (number "SX"/"ST" with the
// counters i14/i15, stock, customer ledger, history with the tender, day sums) and the till's points step,
// all in one transaction of the session: a sale is stored whole or not at all. A sale recalled from the
// parked ones takes that parked sale's rows with it in the same transaction, so that it is not charged
// twice.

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

// `points` is read when the postings run, after `beforePosting` brought the document up to date;
// `recalled`: the parked sale the document was recalled from.
TillSaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill, const TillPoints& points,
                             bool saveEnabled, const Rules::BeforePosting& beforePosting,
                             const std::optional<ParkedSale>& recalled = std::nullopt);

} // namespace Tolvin
