#include "till/core/tillsave.h"

namespace Tolvin {

Rules::SaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill,
                                const TillPoints& points, bool saveEnabled,
                                const Rules::BeforePosting& beforePosting) {
    QVariantList level;
    return Rules::saveBill(
        server, bill, saveEnabled, beforePosting,
        {[&](Rules::PostingSql& sql, const Rules::BillDocument&) { level = ReadTillCard(sql, points); },
         [&](Rules::PostingSql& sql, const Rules::BillDocument& posted, const QVariant& billNumber) {
             PostTillPoints(sql, posted.header, points, level, billNumber);
         }});
}

} // namespace Tolvin
