#pragma once
// The till's save: the sale window's document posted by the bills' save (number "SX"/"ST" with the
// counters i14/i15, stock, customer ledger, history with the tender, day sums) and the till's points step,
// all in one transaction of the session: a sale is stored whole or not at all.

#include "rules/bills/billsave.h"
#include "till/core/tillpoints.h"

namespace Tolvin {

// `points` is read when the postings run, after `beforePosting` brought the document up to date.
Rules::SaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill,
                                const TillPoints& points, bool saveEnabled,
                                const Rules::BeforePosting& beforePosting);

} // namespace Tolvin
