#pragma once
// MakeBillNumber and IncrementBillCounter inside the save's transaction: the counter of the bill type and
// the partner's running number are taken by increment in the database, so two saves never draw the same
// number.

#include "rules/bills/billdocument.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

struct BillNumbers {
    QString billNumber;               // unchanged for a type without number and for a reopened order
    std::optional<int> partnerNumber; // none for partner kinds without a running number
};

BillNumbers takeBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule);

} // namespace Rules
