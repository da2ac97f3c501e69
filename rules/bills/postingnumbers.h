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

// The numbers as the rows store them: plain values, or the EarlierValues of the read that draws them.
struct StoredNumbers {
    QVariant billNumber;
    QVariant partnerNumber;       // null for partner kinds without a running number
    QVariant partnerNumberText;   // the same as text, as the ledgers keep it
    std::optional<LaterRow> read; // the read that draws them, when there is one
};

// The numbers of one save: drawBillNumbers sends the increments; the query of read() gives the numbers
// as stored (the bill number written out, the partner's number), read with the save's other values in
// one round trip, or among the writes (later()) so that the rows take them on the server; numbers()
// makes them from its row.
class NumberDraw {
public:
    std::optional<Platform::BoundQuery> read() const;
    // The read sent among the writes; throws DataError at its round trip when the counters' row is
    // missing.
    StoredNumbers later(PostingSql& sql) const;
    // Throws DataError when the counters' row is missing.
    BillNumbers numbers(const QVariantList& row) const;
    // Whether the increment of the partner's number moved the balances given to drawBillNumbers too.
    bool movedBalances() const { return m_movedBalances; }

private:
    friend NumberDraw drawBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule,
                                      const BalanceMove* balances);
    BillNumbers m_kept;
    QDate m_billDate;
    QString m_prefix;
    QString m_counter; // empty: the bill keeps its number
    std::optional<PartnerTable> m_partner;
    QString m_partnerName;
    bool m_readsPartner = false;
    bool m_advances = false;
    bool m_movedBalances = false;
};

// `balances`, a move of the same partner's row, goes in the update that advances its number: the row the
// save holds longest is then written once.
NumberDraw drawBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule,
                           const BalanceMove* balances = nullptr);
BillNumbers takeBillNumbers(PostingSql& sql, const BillHeader& header, const PostingRule& rule);

} // namespace Rules
