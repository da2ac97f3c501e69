#pragma once
// MakeBillNumber and IncrementBillCounter inside the save's transaction: the counter of the bill type and
// the partner's running number are taken by increment in the database, so two saves never draw the same
// number.

#include "rules/bills/billdocument.h"
#include "rules/bills/partnerbalance.h"
#include "rules/bills/postingrules.h"
#include "rules/bills/postingsql.h"

namespace Rules {

struct BillNumbers {
    QString billNumber;               // unchanged for a type without number and for a reopened order
    std::optional<int> partnerNumber; // none for partner kinds without a running number
};

// The numbers of one save in two steps, so that a save reads them with its other values in one round
// trip: drawBillNumbers sends the increments and gives the query that reads the numbers back (on the
// counters' provider); numbers() makes them from its row.
class NumberDraw {
public:
    std::optional<Platform::BoundQuery> read() const;
    // Throws DataError when the counters' row is missing.
    BillNumbers numbers(const QVariantList& row) const;

private:
    friend NumberDraw drawBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule);
    BillNumbers m_kept;
    QDate m_billDate;
    QString m_prefix;
    QString m_counter; // empty: the bill keeps its number
    std::optional<PartnerTable> m_partner;
    QString m_partnerName;
    bool m_readsPartner = false;
    bool m_advances = false;
};

NumberDraw drawBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule);
BillNumbers takeBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule);

} // namespace Rules
