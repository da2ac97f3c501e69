/*
 * Runs the bills' save with two till hooks in its transaction. The first reads the member card
 * before any write. The second posts the points and, for a recalled sale, removes its parked rows.
 */
#include "till/core/tillsave.h"

namespace Tolvin {

TillSaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill, const TillPoints& points,
                             bool saveEnabled, const Rules::BeforePosting& beforePosting,
                             const std::optional<ParkedSale>& recalled) {
    // Filled by the first hook and read by the second, so the points use the level read before the
    // save took any row.
    QVariantList level;
    std::optional<Rules::LaterRow> parkedRows;
    TillSaveOutcome outcome{Rules::saveBill(
        server, bill, saveEnabled, beforePosting,
        {[&](Rules::PostingSql& sql, const Rules::BillDocument&) { level = ReadTillCard(sql, points); },
         [&](Rules::PostingSql& sql, const Rules::BillDocument& posted, const QVariant& billNumber) {
             PostTillPoints(sql, posted.header, points, level, billNumber);
             if (recalled)
                 parkedRows = RemoveParkedSale(sql, *recalled);
         }})};
    // Only a saved sale that was recalled checks the deferred result; a first value of 0 means the
    // parked sale was already gone.
    if (outcome.status == Rules::SaveStatus::Saved && parkedRows)
        outcome.parkedSaleGone = parkedRows->row(server).value(0).toLongLong() == 0;
    return outcome;
}

} // namespace Tolvin
