#pragma once
// The rows a save appends for the lines of a bill: history rows (shanchaxin) and order lines (shanding).
// Lines without a name are left out; the bill's totals stand on the row of its last named line, so that
// readers find one row per bill with "合计金额 is not null".

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

// The number, partner running number and balance under which the rows are stored.
struct StoredAs {
    QString billNumber;
    std::optional<int> partnerNumber; // none for bills without a partner running number
    double balance = 0;               // the partner's balance after the bill (F4 of the rows)
};

RowsToAppend historyRows(const BillDocument& bill, const PostingRule& rule, const StoredAs& stored);
RowsToAppend orderRows(const BillDocument& bill, const StoredAs& stored);

} // namespace Rules
