#pragma once
// PostDailyPartnerSummary: the bill's amount due and amount taken added to the partner's row of the day in
// kehuchaxin, made when the day has none. Sums move relatively inside the save's transaction.

#include "backoffice/bills/core/billdocument.h"
#include "backoffice/bills/core/postingrules.h"
#include "backoffice/bills/core/postingsql.h"

namespace Kavrel {

void postDaySums(PostingSql& sql, const BillHeader& header, DaySums sums);

} // namespace Kavrel
