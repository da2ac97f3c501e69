#include "till/core/tillsave.h"

namespace Tolvin {

Kavrel::SaveOutcome SaveTillSale(Platform::AppServer& server, Kavrel::BillDocument& bill,
                                 const TillPoints& points, bool saveEnabled,
                                 const Kavrel::BeforePosting& beforePosting) {
    return Kavrel::saveBill(server, bill, saveEnabled, beforePosting,
                            [&points](Kavrel::PostingSql& sql, const Kavrel::BillDocument& posted) {
                                PostTillPoints(sql, posted.header, points);
                            });
}

} // namespace Tolvin
