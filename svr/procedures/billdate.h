#pragma once
// A stored bill's postings moved with its history rows to another date: its ledger row takes the date and,
// when the day changes, its amounts leave the partner's day sums of the old day for those of the new day,
// so that the ledger and the day sums keep agreeing with the history. The partner's balances and the
// running balances of the other ledger rows stay as they are: the amounts do not change.

#include <QString>

namespace Sedran {

class SqlRunner;

// `date` as the history rows take it (a date read by parseDateParam). Nothing for a bill without a ledger
// row, such as a stock-only bill.
void moveBillPostings(const SqlRunner& sql, const QString& billNumber, const QString& date);

} // namespace Sedran
