#include "till/core/tillsave.h"

namespace Tolvin {

Rules::SaveOutcome SaveTillSale(Platform::AppServer& server, Rules::BillDocument& bill,
                                const TillPoints& points, bool saveEnabled,
                                const Rules::BeforePosting& beforePosting) {
    return Rules::saveBill(server, bill, saveEnabled, beforePosting,
                           [&points](Rules::PostingSql& sql, const Rules::BillDocument& posted) {
                               PostTillPoints(sql, posted.header, points);
                           });
}

} // namespace Tolvin
